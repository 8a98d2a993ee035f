#pragma once
// "Clientes": the client catalogue. A client is found by code, tax number (Nit) or name, or
// begun new from any of the three; its type proposes a code; it is saved with its credit limit,
// credit days, state and custom fields, deleted while nothing names it, and its card exported as
// a picture through a layout document.

#include "accounts/TeclasSiguiente.h"
#include "ui/MarcoDocumento.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo {

class ModeloCamposCliente;
namespace compras {
class DocumentoPlantilla;
}
namespace clientes {
struct DatosCliente;
}

class frmClientes : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmClientes(QWidget* parent = nullptr);
    ~frmClientes() override;

    /// Back to the idle state: fields empty, custom fields re-read, page 0.
    void LimpiarCliente();
    /// Proposes the code of the chosen type.
    void GenerarCodigo();
    void ImprimirFicha();
    void MenuAcciones();
    void btnAceptar_Click();
    void btnEliminar_Click();
    /// Custom fields: the definitions (no values), the values of a client, and their save.
    void CargarCampos();
    void CargarDatosCampos(int idCliente);
    /// Shows page 0 (general) or 1 (custom fields).
    void MostrarPagina(int i);

    int IdCliente() const { return idCliente_; }
    int IdTipoC() const { return idTipoC_; }
    bool Cambio() const { return cambio_; }
    bool Nuevo() const { return nuevo_; }
    bool Editando() const { return editando_; }

    QLineEdit* txtNit;
    QLineEdit* txtCodigo;
    QLineEdit* txtNombres;
    QLineEdit* txtApellidos;
    QLineEdit* txtDireccion;
    QLineEdit* txtTelefono;
    QLineEdit* txtTipoC;
    QLineEdit* txtLimite;
    QLineEdit* txtNDias;
    QLineEdit* txtCliente;
    QLabel* lblNombres;
    QLabel* lblApellidos;
    QCheckBox* chkCredito;
    QCheckBox* chkHabil;
    QCheckBox* chkQuib;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnEliminar;
    QPushButton* btnPrint;
    QPushButton* btnExit; ///< the frame's close button
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QWidget* picDatosC[2];
    QLabel* lblDatosC[2];
    QTableView* dgrCampos;
    ModeloCamposCliente* rsCampos;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool enReposo() const { return !nuevo_ && !editando_; }
    void txtCodigo_Enter();
    void txtNit_Enter();
    void txtNombres_Enter();
    void txtTipoC_Enter();
    /// The client found by a look-up; `porCodigo`/`porNit` choose the fields whose Enter moves on.
    void cargar(const clientes::DatosCliente& d, std::initializer_list<QLineEdit*> siguientes);
    /// "¿Cliente Nuevo?" answered Yes: the new state with the fields whose Enter moves on.
    bool clienteNuevo(const QString& pregunta, QLineEdit* foco, std::initializer_list<QLineEdit*> siguientes);
    void chkCredito_Click();
    void cambiado();
    void agregarCampo();
    void quitarCampo();

    int idCliente_ = 0;
    int idTipoC_ = 0;
    bool cambio_ = false;
    bool nuevo_ = false;
    bool editando_ = false;
    bool ocupado_ = false;
    bool contador_ = false;
    int pagina_ = 0;
    clientes::TeclasSiguiente teclas_;
    std::unique_ptr<compras::DocumentoPlantilla> documento_;
};

} // namespace zelbo
