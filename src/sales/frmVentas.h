#pragma once
// The sales screen: the sale grid, the entry fields and the totals. A thin controller: the sale,
// its lines, prices and totals live in Venta, LineasVenta and PrecioVenta.

#include "sales/LineasVenta.h"
#include "sales/ModeloVenta.h"
#include "sales/PrecioVenta.h"
#include "sales/Venta.h"

#include <QDateTime>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace zelbo {

class frmVentas : public QWidget {
    Q_OBJECT
public:
    explicit frmVentas(QWidget* padre = nullptr);
    ~frmVentas() override;

    // ---- public procedures ----
    void NuevaVenta();
    void CalcularLinea();
    int BuscarLinea(int IdProducto, int IdDerivado, double IdTipo);
    void CalcularTotales();
    void Producto(int lnIdP, double inCant, int IdPrecio, int tipo, bool blNoEditable, Dinero PrecioDirecto,
                  const QString& Notas);
    void Derivado(int lnIdP, int lnIdD, double inCant, int IdPrecio, Dinero PrecioDirecto, const QString& Notas);
    void ValidarExistencia(int IdProducto, double Cantidad, int IdTipo, double Adicional);
    void ValidarExistenciaDerivado(int IdProducto, int IdDerivado, double Cantidad);
    Dinero ObtenerPrecio(int IdProSer, int& IdDerivado, int IdTipo, int IdPrecio, int& CMin);
    Dinero PrecioDeLista(int IdPrecio);
    void RecalcularPrecios();
    void TotalColeccion(qint64 IdColeccion, int CantidadAnterior, int CantidadNueva);
    /// Fills `dgrPrecios` with the prices of the line `inFila`'s item; false when it has none.
    bool CargarPrecios(int IdTipo, int IdProSer, int IdDerivado);
    /// Fills `mshDerivados` with the product's presentations; false when it has none.
    bool CargarDerivados(int IdProducto);

    // ---- sale entry: what the cashier types (product, pending item, editors, client) ----
    void Servicio(int lnIdS, double inCant, int IdPrecio, const QString& Notas);
    void DatosCliente(int lnIdCliente);
    /// Loads the combo `lnIdProductoSel` with the quantity in `txtCantidadP`.
    void CargarCombo();
    /// Takes a quantity off the last line of an item; the line goes when nothing is left.
    void QuitarDeLista(int IdProducto, int IdDerivado, int IdTipo, double Cantidad);
    Dinero DialogoDescuento(Dinero Monto, Dinero Valor, bool PrecioDirecto, bool CeroAlCancelar);
    /// Ctrl+A on a line: the item goes on the day's suggested purchase order.
    void OrdenCompraSugerida();
    /// Fills `dgrVentas` with the client's last prices of the item.
    void UltimosPrecios(int IdTipo, int IdProSer, int IdDerivado);
    /// Fills `dcbEgreso`: the rooms, or with a route seller the rooms and his truck ("Rutero").
    void CargarSalas(int& IdRutero);
    void HabilitarCampos(bool Habilitar);
    /// The option menus of the screen's modes (the screen's life builds them).
    void MenuVenta();
    void MenuRutero();
    void MenuTerminal();
    bool blCantidadCombo = false;
    bool blVentaCargada = false;
    bool blCargandoVenta = false;
    bool blModoEliminar = false;
    bool blPreview = false;
    bool blDetalleConPrecio = false;

    /// The sale and its state, as the other parts of the screen reach them.
    ventas::Venta& venta() { return venta_; }
    ventas::PrecioVenta& precios() { return precio_; }
    /// Kitchen order and receipt; the terminal installs the real ones.
    void instalarTerminal(ventas::ServiciosTerminal* t) { venta_.instalarTerminal(t); }

    // ---- public members other screens read and set ----
    int plnIdMov = 0;
    int lnidventa = 0;
    bool pblErrorRes = false;
    bool pblErrorDoc = false;
    bool pblPagoCredito = false;
    bool pblPagoDoc = false;
    bool pblEsRutero = false;
    bool pblNoEditarProd = false;
    bool pblBodegaRMA = false;
    bool pblREIMPRESION = false;
    bool pblCargaEnVenta = false;
    int plnIdOrdenServicio = 0;
    int llnIDPrecioBusqueda = 0;
    bool Cancelo = false;

    // ---- entry state of the screen ----
    bool blTeclasActivas = true;
    bool blCamposHabilitados = true;
    bool blEditandoCelda = false;
    bool chkConservar = false;
    int lnIdRutero = 0;
    int lnIdProductoSel = 0, lnIdDerivadoSel = 0, inTipoItemSel = 0;
    int inCantidadAnterior = 0;
    int lnIdCotizacion = -1;
    QDateTime dtInicioVenta;
    QString stEmailCliente;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construir();
    void llenarSalas();
    void leerCampos();
    void mostrar(const QString& aviso = QString());
    void teclaCosto();

    ventas::Venta venta_;
    ventas::PrecioVenta precio_{venta_};
    ventas::LineasVenta lineas_{venta_, precio_};
    ventas::ModeloVenta* modelo_ = nullptr;

    QTableView* mshVenta = nullptr;
    QTableWidget* dgrPrecios = nullptr;
    QTableWidget* mshDerivados = nullptr;
    QLineEdit* txtProducto = nullptr;
    QLineEdit* txtProductoF = nullptr;
    QLineEdit* txtCantidadP = nullptr;
    QLineEdit* txtCantidadPF = nullptr;
    QComboBox* dcbEgreso = nullptr;
    QDateEdit* dtpFecha = nullptr;
    QLineEdit* txtNotasF = nullptr;
    QLineEdit* txtSubTotal1 = nullptr;
    QLineEdit* txtCosto = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLineEdit* txtTotal1F = nullptr;
    QLineEdit* txtAhorro = nullptr;
    QLineEdit* txtPuntos = nullptr;
    QLineEdit* txtTotalPeso = nullptr;
    QLineEdit* txtTLetras = nullptr;
    QLabel* lblSubTotal = nullptr;
    QLabel* lblArticulos = nullptr;
    QLabel* lblPAcum = nullptr;
    QLabel* lblContVenta = nullptr;
    QPlainTextEdit* txtVenta = nullptr;

    // ---- sale entry: controls and handlers ----
    void crearControlesEntrada();
    void limpiarEntrada();
    bool filtroEntrada(QObject* objeto, QEvent* evento);
    bool enCaptura() const;
    bool modoTerminal() const;
    bool modoCodigo() const;
    void alProducto();
    void alProductoPorModo();
    void cambiarModoProducto();
    bool txtProducto_KeyPress(int tecla, const QString& caracter);
    void codigoIngresado(QString t);
    void descripcionIngresada(const QString& caracter);
    void separarColeccion(int idColeccion);
    void txtProductoF_Enter();
    void txtCantidadP_KeyPress(int tecla);
    void deshacerCombo(const QList<QPair<int, int>>& deshacer);
    void mshDerivados_Enter();
    void cerrarEmergente();
    bool mshVenta_KeyPress(int tecla, const QString& caracter);
    void abrirEditor(QLineEdit* editor);
    void txtCantidad_LostFocus();
    void recontarColeccion(qint64 id);
    void abrirPrecio(bool directo, const QString& caracter);
    void txtPrecio_LostFocus();
    void txtDesc_Validate();
    void txtDesc_Otorgado();
    void txtDesc_Quitar();
    void distribuirDescuento(bool otorgado);
    void txtCliente_KeyPress(int tecla, const QString& caracter);
    void txtNit_KeyPress(int tecla, const QString& caracter);
    void cambiarNit();
    void clienteDeLista(int id, QLineEdit* campo);
    bool modoTerminalCliente() const;
    bool mshVenta_KeyDown(int tecla, Qt::KeyboardModifiers mods);
    void consultarExistencia(int fila);
    void mostrarTexto(const QString& texto);
    void ponerEmergente(QWidget* w, int fila, int col = -1);
    void listaDePrecios(int fila);
    void dgrPrecios_Enter();
    void mostrarCosto(bool codigo, int fila);
    void precioDeLista(int fila);
    void quitarLinea(int fila);
    void quitarTexto(int fila);
    void reemplazarColeccion(int fila);
    void cerrarVista(QWidget* w, bool alGrid);
    void cerrarCosto(bool conEsc);
    void dcbEgreso_Change();
    void dcbVendedor_Change();
    void txtTotal_Desbloquear();
    void txtTotal_Validate(bool aplicar);

    QLabel* lblProd = nullptr;
    QLabel* lblProdF = nullptr;
    QPushButton* btnBusqueda = nullptr;
    QLineEdit* txtCantidad = nullptr;
    QLineEdit* txtPrecio = nullptr;
    QString stCaptionPrecio;      ///< "(Precio Directo)" or "(Descuento)"
    QString stFormatoPrecioBox;   ///< edit format of `txtPrecio`; "##0.00%" = a percentage
    int inModoPrecio = 0;         ///< 0 direct price, 1 discount
    QString stFormatoDesc;        ///< edit format of `txtDesc`
    QLineEdit* txtNit = nullptr;
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtNombres = nullptr;
    QLineEdit* txtApellidos = nullptr;
    QLineEdit* txtTelefono = nullptr;
    QLineEdit* txtDireccion = nullptr;
    QLineEdit* txtCodigo = nullptr;
    QLabel* lblNit = nullptr;
    QLabel* lblNombre = nullptr;
    QPushButton* btnBusquedaC = nullptr;
    QTableWidget* mshCampos = nullptr;
    QPlainTextEdit* txtDescripcion = nullptr;
    QLineEdit* txtCostoU = nullptr;
    QLineEdit* txtCostoCod = nullptr;
    QTableWidget* dgrVentas = nullptr;
    QComboBox* dcbVendedor = nullptr;
    QLineEdit* txtCodigoV = nullptr;
};

/// Registers the sales screen with the menu.
void RegistrarPantallaVentas();

} // namespace zelbo
