#pragma once
// The product screen: look a product up by barcode, code or name (or create it), edit its
// fields, prices, stock limits and kind (combo or collection), save or delete it. Opened from
// the menu, or modally by the purchase and receipt screens to create one product.

#include "catalog/BufferPrecios.h"
#include "catalog/DialogoPrecios.h"
#include "catalog/Producto.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace zelbo::catalogo {

class ModeloLimites;
class ModeloPrecios;
class frmDetalleCombo;

class frmProductos : public DialogoPrecios {
    Q_OBJECT
public:
    explicit frmProductos(QWidget* padre = nullptr);
    ~frmProductos() override;

    int llnIdProducto = 0;
    int llnIdProveedor = 1;
    bool Cancelo = false;
    bool lblLlamada = false;

    void NuevoProducto();
    void LimpiarProducto();
    void lblPrecios_Click(int Index);
    void MenuAcciones();
    /// Puts the focus on a grid cell, in edit mode, its text selected.
    void EditarCelda(int columna, int fila, QTableView* grid);

    bool modoNuevo() const { return nuevo_; }
    bool modoMostrado() const { return mostrado_; }
    bool cambiado() const { return cambiado_; }
    BufferPrecios& precios() { return precios_; }
    frmDetalleCombo* detalleCombo() { return combo_; }

    QLineEdit *txtCodBar, *txtCodigo, *txtProducto, *txtDescripcion, *txtFamilia, *txtMarca, *txtProveedor;
    QLineEdit *txtUnidades, *txtCosto, *txtPeso;
    QLabel *lblCosto, *lblFamilia, *lblMarca;
    QCheckBox *chkHabil, *chkNSerie, *chkOrdenE, *chkCombo, *chkColeccion;
    QPushButton *btnCombo, *btnColeccion, *btnAceptar, *btnCancelar, *btnEliminar, *btnAdd, *btnSup;
    QPushButton *btnDerivados, *btnDocumentacion, *btnExit, *btnMin;
    QPushButton* lblPrecios[2];
    QWidget* picPrecios[2];
    QTableView *dgrPrecios, *dgrExistencias;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Activar() override;
    void MostrarProducto(const DatosProducto& d, int tipo);
    bool ValidarProducto();
    bool GuardarProducto();
    void Aceptar();
    void Cancelar();
    void Eliminar();
    void Agregar();
    void Suprimir();
    void Derivados();
    void buscarCodigo(QLineEdit* caja);
    void buscarNombre();
    void buscarLista(QLineEdit* caja, quint8 tipo, int& clave);
    void buscarProveedor();
    /// The family, brand or supplier box holds a name not looked up since it was typed.
    bool sinBuscar(const QLineEdit* caja) const;
    /// Looks up the name in the family, brand or supplier box, as Enter there does.
    void buscarCatalogo(QLineEdit* caja);
    void salirCosto();
    void primerPrecio();
    void cambioCombo();
    void cambioColeccion();
    void clickCombo();
    void unaFilaNueva();
    void desmarcarSolo(QCheckBox* caja);
    DatosProducto datos() const;
    void proximoCampo(QLineEdit* caja, bool conEnter);
    void mensajeLimite(int mensaje, int fila);

    BufferPrecios precios_;
    std::vector<LimiteExistencia> limites_;
    ModeloPrecios* modeloPrecios_;
    ModeloLimites* modeloLimites_;
    frmDetalleCombo* combo_ = nullptr; // a child of the screen
    bool nuevo_ = false, mostrado_ = false, cambiado_ = false, limitado_ = false, llenando_ = false;
    int IdFamilia = 0, IdMarca = 0, IdGen = 0, tipo_ = 1;
    QString costoAnterior_;
    QString costoCargado_; ///< the product's cost as loaded or last saved; empty for a new one
    bool costoDejado_ = false; ///< the cost box was left since the screen was cleared
};

} // namespace zelbo::catalogo
