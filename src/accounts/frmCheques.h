#pragma once
// Cheques written on the business's accounts. From the menu or the reconciliation the screen
// records each cheque itself (optionally charged to an expense) and prints it once stored; as
// the cheque dialog of the purchase and payables screens it only collects the data.

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmCheques : public QDialog {
    Q_OBJECT
public:
    explicit frmCheques(QWidget* parent = nullptr);

    /// Resets the screen: lists, today, number and amount 0, payee and reference empty.
    void Inicio();
    /// Records the cheque on the screen (own use); true once committed. Shows its own errors.
    bool Guardar();
    /// Takes the mode from `byLlamada` (1 own use, else the dialog) and lays the screen out.
    void TomarModo();
    /// Chooses the account by key and refreshes its balances and print settings.
    void ElegirCuenta(int idCuenta);
    bool usoPropio() const { return modo_ == 1; }

    bool Acepto = false;

    QComboBox* dcbCuenta;
    QDateEdit* dtpFecha;
    QLineEdit* txtNDoc;
    QLineEdit* txtPago;
    QLineEdit* txtMonto;
    QLineEdit* txtRef;
    QLineEdit* txtTLetras;
    QComboBox* dcbGastos;
    QLabel* lblGasto;
    QLabel* picRef;
    QLabel* lblBalance[6];
    QCheckBox* chkQuib;
    QPushButton* btnPrint;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

    /// The account's stored layout, printer and orientation.
    QString stArchivo;
    QString stPuerto;
    QString stImpresora;
    int byOrientacion = 0;

    void Aceptar();
    void Cancelar();
    void Salir();
    /// Chooses the account's layout and printer and stores them (own use prints after saving).
    void Imprimir();
    /// Prints the values on the screen through the account's layout; true when it printed.
    bool ImprimirDatos();
    /// The expense typed in `dcbGastos`: found, created after asking, or none.
    void BuscarGasto();
    void MenuAcciones();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CargarListas();
    bool ValidarCheque();
    void RefrescarCuenta();
    QString subclave() const;

    int modo_ = 1;
};

/// Registers the cheque dialog and the printing of stored cheques.
void RegistrarDialogosCheque();

} // namespace zelbo
