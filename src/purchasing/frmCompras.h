#pragma once
// The purchase screen: supplier, document, lines, payments and the save. The lines and their
// rules live in Compra.h, the posting in PosteoCompra.h; this class moves values between the
// controls and them.

#include "posting/CapturaSeries.h"
#include "purchasing/Compra.h"
#include "ui/MarcoDocumento.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zelbo {
class EntradaBusqueda;
}

namespace zelbo::catalogo {
class frmPrecios;
}

namespace zelbo::compras {

class DocumentoPlantilla;

class frmCompras : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmCompras(QWidget* padre = nullptr);
    ~frmCompras() override;

    int llnIdProveedor = 0;

    // State of the purchase being entered.
    bool blCargarOrden = false;
    bool blCargarEnvio = false;
    bool blCargarCompra = false;
    bool blCompraCargada = false;
    int lnIdMovPV = 0;
    bool blActualizarCosto = false;
    bool blProveedorElegido = false;
    bool blFechaIModificada = false;
    int inFila = 0;
    int inGrupoCombo = 0;
    bool blComboEnCurso = false;
    Dinero cyDescuento;
    Dinero cyDescuentoAnterior;
    int lnIdProducto = 0;
    int lnIdDerivado = 0;
    PagosCompra pagos;

    void LimpiarPantalla();
    void BloquearCampos(bool Bloquear);
    void MenuAcciones();
    void CargarDocumentos();
    void CargarDestinos();
    void btnAceptar_Click();
    void btnNuevo_Click();
    void btnAdd_Click();
    void btnSup_Click();
    void EditarPago();
    bool ExistePago(const QString& texto) const { return pagos.ExistePago(texto); }

    void AgregarProducto(int IdProducto, double Cantidad);
    void AgregarDerivado(int IdDerivado, double Cantidad);
    void AgregarCombo(int LineaPuesta, double Cantidad);
    void AgregarDescuento(Dinero Monto);
    bool CargarDerivados(int IdProducto);
    void CalcularImporteLinea();
    void CalcularTotalesCompra();

    // Loading an order, a shipment or a stored purchase; printing; the price update.
    void btnCargar_Click();
    void CargarSeleccion(int Id);
    /// Leaving the number box: offers to show the supplier's stored purchase of that number.
    void txtDocRg_Validate();
    void ImprimirCompra();
    void btnModificar_Click();

    QLabel* lblDetalle;
    QLineEdit* txtProveedor;
    QCheckBox* chkConservar;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QCheckBox* chkIngreso;
    QComboBox* dcbIngreso;
    QDateEdit* dtpFechaI;
    QPushButton* btnCargar;
    QLabel* lblCargas;
    QLabel* lblProd;
    QPushButton* btnProd;
    QLineEdit* txtProducto;
    GridLineas* mshCompra;
    ListaEmergente* mshDerivados;
    QListWidget* lstDocPago;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QDateEdit* dtpFechaPago;
    QLabel* lblTC;
    QLineEdit* txtTC;
    QLineEdit* txtSubTotal;
    QLineEdit* txtDesc;
    QLineEdit* txtTotal;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QLineEdit* txtNotasG;
    QLineEdit* txtTLetras;
    QLineEdit* txtDescripcion; ///< the stock or long description of a line, over its cell
    QCheckBox* chkQuib;
    QPushButton* btnPrint;
    QPushButton* btnModificar;
    QLineEdit* txtUsuario;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum Clase { Cantidad = 1, Precio, Monto, Descuento, Lote, FechaV, Ubicacion };
    ModeloLineas* m() const;
    void llenarTeclas();
    bool teclaGrid(QKeyEvent* e);
    void teclaProducto(QKeyEvent* e);
    /// A typed code: its product, presentation or combo line, or the question to create one;
    /// `conLista` (typed in name mode) opens the list for a text that is no code.
    void productoPorCodigo(const QString& texto, bool conLista);
    void productoPorLista();
    void mostrarModoProducto();
    void escribirEdicion(int fila, int col, const QString& texto, int clase);
    void borrarLinea();
    void mostrarSobreCelda(const QString& texto);
    void buscarProveedor();
    void chkIngreso_Click();
    void cambioFecha();
    void aplicarDescuento();
    void crearProducto(const QString& texto, bool esCodigo);
    void lineaCombo(int fila);
    void enlaceCombo(int fila);
    void mostrarPagos();
    void guardarRegistro();
    double tc() const;
    /// The row an item line goes into, per the target-row rule.
    int filaDestino();

    /// Builds the print and price-update controls and wires the loads (the constructor).
    void prepararCarga();
    void cargarOrden(int id);
    void cargarEnvio(int id);
    void cargarCompra(int id);
    int lineasUsadas() const;

    std::unique_ptr<existencias::CapturaSeries> fNSerie;
    std::unique_ptr<DocumentoPlantilla> documento_;
    std::unique_ptr<catalogo::frmPrecios> fPrecios;
    bool descuentoEnCurso_ = false;
    EntradaBusqueda* entradaProducto_ = nullptr;
};

void RegistrarPantallasCompras();

} // namespace zelbo::compras
