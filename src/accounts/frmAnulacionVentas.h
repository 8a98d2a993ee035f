#pragma once
// "Anulación de Ventas": the sales of a date range; the chosen one is annulled as a whole.

#include "accounts/PantallaAnulacion.h"

namespace zelbo {

class frmAnulacionVentas : public PantallaAnulacion {
    Q_OBJECT
public:
    explicit frmAnulacionVentas(QWidget* parent = nullptr);

protected:
    anulaciones::Consulta consulta() const override;
    QString rechazo(int fila) const override;
    Resultado anularFila(int fila) override;
    bool recargarSiFalla() const override { return false; }
};

} // namespace zelbo
