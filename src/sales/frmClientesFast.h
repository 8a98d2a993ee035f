#pragma once
// Quick client dialog: finds the client of a document by code, tax number or name, offers the
// final consumer and a new client, runs the credit check, and stores a new client or the edits
// of a loaded one. Shown through BuscarCliente, or driven without being shown by the sales
// screen through its public key procedures.

#include <QDialog>
#include <QSet>

class QLabel;
class QLineEdit;
class QTableView;

namespace zelbo {

class ModeloCamposCliente;

class frmClientesFast : public QDialog {
    Q_OBJECT
public:
    explicit frmClientesFast(QWidget* parent = nullptr);

    int llnIdCliente = 0;   ///< -1 cancelled, 0 final consumer or none yet
    qint16 linVendedor = 0; ///< only this seller's clients are accepted (0: any)
    int llnIdTipoC = 1;
    bool ClienteValido = false;
    bool VENTA = false;
    bool Cancelo = false;

    void Form_Load();
    void txtCodigo_KeyPress(qint16& KeyAscii);
    void txtNit_KeyPress(qint16& KeyAscii);
    void txtNombres_KeyPress(qint16& KeyAscii);
    /// Copies a client into the fields: 0 the row of the last search, else that client.
    void Cliente(int IdCliente);
    /// Validates and stores; true when the dialog may hide with `llnIdCliente`.
    bool Aceptar();
    /// Fills the information panel for `llnIdCliente` and shows it.
    void CargarInfo();

    QLineEdit* txtNit;
    QLineEdit* txtCodigo;
    QLineEdit* txtNombres;
    QLineEdit* txtApellidos;
    QLineEdit* txtDireccion;
    QLineEdit* txtTelefono;
    QLineEdit* txtLimite;
    QLabel* lblTipoC;
    QLabel* lblEstado;
    QWidget* fmeInfo;
    QLineEdit* txtCredito;
    QLineEdit* txtSaldo;
    QLineEdit* txtDisponible;
    QLineEdit* txtMora;
    QLabel* lblInfoMora;
    QLineEdit* txtFecha;
    QLineEdit* txtFechaU;
    QLineEdit* txtCompras;
    QTableView* dgrCampos;
    ModeloCamposCliente* lrsCampos;
    /// Adds a field of the user's (its name still to be typed).
    void AgregarCampo();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LimpiarCliente();
    void CancelarCliente();
    void ocultar();
    bool enBusqueda() const { return !blNuevo && !blEditar; }
    /// Loads the client found: the seller test (searches by code or tax number), the credit
    /// check, back to the search state when it refuses.
    void encontrado(int idCliente, bool porCodigo);
    void clienteNuevo(QLineEdit* foco, std::initializer_list<QLineEdit*> ampliar);
    bool consumidorFinal(bool soloSiVisible);
    void aceptarConEnter();
    void siguiente(QLineEdit* desde);

    bool blNuevo = false;
    bool blEditar = false;
    bool blCambio = false;
    bool blInfo = false;
    int idEncontrado_ = 0;
    QHash<QLineEdit*, QSet<int>> teclasSiguiente_;
    QList<QLineEdit*> orden_;
};

/// Opens the dialog for BuscarCliente/BuscarClienteVendedor: the client chosen, -1 cancelled.
int MostrarClientesFast(qint16 linVendedor);

} // namespace zelbo
