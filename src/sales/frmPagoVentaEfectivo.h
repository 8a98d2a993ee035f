#pragma once
// Payment of a sale in cash alone: the cash received, the change, the register it goes into.
// Showing it writes nothing; the caller posts with `Guardar` when its own transaction says so.

#include "core/Dinero.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmPagoVentaEfectivo : public QDialog {
    Q_OBJECT
public:
    /// `plnIDRutero` and `plnIdPVenta` choose the registers offered (set before loading).
    explicit frmPagoVentaEfectivo(int plnIDRutero = 0, int plnIdPVenta = 0, QWidget* parent = nullptr);
    ~frmPagoVentaEfectivo() override;

    Dinero TotalAPagar;
    QString stDescripcion;
    int lnIdMov = 0;
    int plnIDRutero = 0;
    int plnIdPVenta = 0;
    bool Cancelo = false;

    /// Posts the cash (nothing when the total is 0) inside the caller's transaction, or one of
    /// its own. An empty `stFecha` becomes today. `lnIdMovCj` 0 takes a new key and receives the
    /// key used. Failures are thrown; the caller shows them after its rollback.
    void Guardar(QString& stFecha, int& lnIdMovCj);
    void Guardar();
    /// What puts back the balance `Guardar` moves, for a save run again after a rollback.
    std::function<void()> Recordar();
    /// Acceptance: the checks, then the dialog hides.
    void btnAceptar_Click();

    /// Register chosen (0 = none).
    int IdCaja() const;
    Dinero Monto(QLineEdit* campo) const;
    void PonerMonto(QLineEdit* campo, Dinero v);

    QLineEdit* txtTotal;
    QLineEdit* txtEfectivo;
    QLineEdit* txtDif;
    QComboBox* dcbCaja;
    QLabel* lblCaja;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cargarCajas();
    void calcularVuelto();
};

} // namespace zelbo
