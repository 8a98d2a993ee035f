#pragma once
// Suppliers: the writes of the supplier catalogue, each one transaction with its log row, and
// the screen that keeps them.

#include "ui/EstiloDialogos.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zelbo::compras {

struct DatosProveedor {
    int idProveedor = 0; ///< 0: a new supplier
    QString codigo, proveedor, direccion, tel, contacto;
    bool habilitado = true;
};

/// Inserts or updates the supplier and logs it ('15'); returns its key. Empty optional
/// fields are stored as "----". Throws ErrorBaseDatos.
int GuardarProveedor(DatosProveedor d);
/// Deletes the supplier and logs it; the default supplier (key 1) is refused.
void EliminarProveedor(int idProveedor, const QString& nombre);

/// The lookup of a screen's supplier field: the list by the typed text, and the catalogue for
/// a name the list lacks. Returns the supplier's key with its name in `texto`; 0 when none was
/// chosen (`texto` then holds what the field keeps: the list's text after a cancel, else empty).
int BuscarProveedor(QString& texto);

class frmProveedores : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmProveedores(QWidget* padre = nullptr);

    bool lblSave = false;
    bool lblNuevo = false;
    /// The key handed back to the opener (caller modes 2 and 3): the saved supplier, 0 when
    /// the catalogue was left without saving.
    int llnIdProveedor = 0;

    void LimpiarPantalla();
    void MenuAcciones();
    void btnAceptar_Click();
    void btnEliminar_Click();
    void Salir();

    QLineEdit* txtCodigo;
    QLineEdit* txtProveedor;
    QLineEdit* txtDireccion;
    QLineEdit* txtTelefono;
    QLineEdit* txtContacto;
    QCheckBox* chkHabil;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnEliminar;
    QPushButton* btnExit;

protected:
    bool atenderTecla(QKeyEvent* e) override;

private:
    void buscar();
    void cambio();
    int modo() const { return property("Tag").toInt(); }

    bool blCargado = false;
    int lnIdProveedor = 0;
};

void RegistrarPantallasProveedores();

} // namespace zelbo::compras
