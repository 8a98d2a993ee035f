#pragma once
// "Vendedores": one seller or route seller at a time, found by name through the sellers' list
// or started anew, edited on three tabs (General, Clientes, Facturación), with his assigned
// clients moved between two grids; accepted, cancelled or deleted.

#include "ui/MarcoDocumento.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo::ruta {

class PanelPestana;

class frmVendedores : public QDialog {
    Q_OBJECT
public:
    /// `llamada` is the caller mode: 2 hides the deletion, always saves on Aceptar and empties
    /// the sales screen's client on leaving; any other value is the ordinary screen.
    explicit frmVendedores(quint8 llamada = 0, QWidget* parent = nullptr);

    void LimpiarVendedor();
    /// Shows tab Index (0 General, 1 Clientes, 2 Facturación).
    void lblVendedores_Click(int Index);
    void CopiarNombres(int Index);
    void MenuAcciones();
    /// Enter in the name: finds the seller, or offers to create him.
    void BuscarVendedor();
    void btnAceptar_Click();
    void btnEliminar_Click();
    void btnAdd_Click();
    void btnSup_Click();
    void btnCancelar_Click();
    void btnExit_Click();
    /// What the screen does each time it becomes the active window.
    void Activar();

    // General
    QLineEdit* txtNombres;
    QLineEdit* txtApellidos;
    QComboBox* dcbPVenta;
    QLineEdit* txtComision;
    QComboBox* dcbComision;
    QLineEdit* txtCodigo;
    QComboBox* dcbUsuario;
    QLineEdit* txtRuta;
    QCheckBox* chkHabil;
    QCheckBox* chkRutero;
    // Clientes
    QTableView* dgrClientesP;
    QTableView* dgrClientes;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    // Facturación
    QLineEdit* txtNombresC;
    QLineEdit* txtApellidosC;
    QLineEdit* txtDireccionC;
    QLineEdit* txtNitC;
    QLineEdit* txtTelC;
    QLineEdit* txtTipoC;
    QCheckBox* chkCredito;
    QLineEdit* txtLimite;
    QLineEdit* txtNDias;

    QLabel* lblTitulo[2];
    QLabel* lblVendedores[3];
    QWidget* picVendedores[3];
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnEliminar;
    QPushButton* btnExit;

    // Screen state.
    int llnIdVendedor = 0;
    bool lblNuevo = false;
    bool lblCargado = false;
    bool lblSave = false;
    bool lblDisponibles = false;
    int llnIdRuta = 0;
    int llnIdTipoC = 0;
    QStandardItemModel* lrsClientes;
    QStandardItemModel* lrsClientesP;
    quint8 modoLlamada() const { return llamada_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void construir();
    void cargarListas();
    void cargarVendedor(int id);
    void chkRutero_Click();
    void chkCredito_Click();
    void llenarDisponibles();
    void buscarEnCampo(QLineEdit* campo, quint8 tipo, int& id);
    void cambioBusqueda(QLineEdit* campo, int& id);
    void sucio();
    /// Enter in the field moves to the next one ("{Down},{Enter}") or stays for a search ("{Down}").
    static void enterAvanza(QLineEdit* campo, bool si);

    quint8 llamada_ = 0;
    PanelPestana* panel_[3];
    MapaTeclas teclas_;
};

} // namespace zelbo::ruta
