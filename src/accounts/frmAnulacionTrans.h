#pragma once
// "Anulación de Transacciones": the operations of one kind in a date range (purchases, stock,
// cash and bank movements, payments, settlements, waiting sales, kitchen and service orders);
// the chosen one is annulled as a whole.

#include "accounts/PantallaAnulacion.h"

class QComboBox;

namespace zelbo {

class frmAnulacionTrans : public PantallaAnulacion {
    Q_OBJECT
public:
    explicit frmAnulacionTrans(QWidget* parent = nullptr);

    QComboBox* cmbMovimientos;

protected:
    anulaciones::Consulta consulta() const override;
    QString rechazo(int fila) const override;
    Resultado anularFila(int fila) override;
    bool recargarSiFalla() const override { return true; }
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

} // namespace zelbo
