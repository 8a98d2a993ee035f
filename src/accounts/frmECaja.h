#pragma once
// "Egreso de Caja": the register, date, cash document, number, description and amount of a
// payment another screen makes out of a register. It writes nothing of the withdrawal; the
// caller posts it.

#include <QDialog>
#include <QVariantList>
#include <QVariantMap>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmECaja : public QDialog {
    Q_OBJECT
public:
    explicit frmECaja(QWidget* parent = nullptr);

    bool Acepto = false;
    /// Date today, number 0, description and amount empty; register and document stay.
    void Inicio();
    void CargarListasEgreso();
    void CargarCajasEgreso();
    void CargarDocumentosEgreso();
    bool ValidarEgreso();
    void btnAceptar_Click();
    void btnCancelar_Click();

    QComboBox* dcbCaja;
    QDateEdit* dtpFecha;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QLineEdit* txtDescrip;
    QLineEdit* txtMonto;
    QLabel* lblBalance[2];
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

    /// Reads the chosen register's balance into `lblBalance`.
    void MostrarBalance();
    /// Per register (key as text), what the caller's other lines not yet posted take from it.
    QVariantMap pendientes;
    /// The document and number shown are the caller's payment's: fixed, and checked by it.
    bool documentoDelPago = false;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend bool EjecutarDialogoEgresoCaja(QVariantList& Datos);
    void documentoCambiado();
    /// A self-numbering document shows the number its posting will take: `dado` while still
    /// free, else the counter's proposal. Other documents show `dado`.
    void ponerNumero(qint64 dado);
    /// The proposal last shown, so that a change to a typed-number document does not carry it.
    qint64 propuesta_ = 0;
    /// True when the amount leaves the register at zero or above, or the user goes on anyway.
    bool avisarBajoCero();
};

/// The caller's side: fills the shared dialog from Datos, shows it and writes Datos back when
/// the user accepted.
bool EjecutarDialogoEgresoCaja(QVariantList& Datos);
/// Drops the shared dialog, so that its next use reads its lists again.
void DescargarDialogoEgresoCaja();

} // namespace zelbo
