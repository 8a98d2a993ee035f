#pragma once
// The sales screen: the sale grid, the entry fields and the totals. A thin controller: the sale,
// its lines, prices and totals live in Venta, LineasVenta and PrecioVenta.

#include "posting/CapturaSeries.h"
#include "posting/Numeracion.h"
#include "sales/LineasVenta.h"
#include "sales/ModeloVenta.h"
#include "sales/CargaDocumentos.h"
#include "sales/PosteoVenta.h"
#include "sales/PrecioVenta.h"
#include "sales/Venta.h"

#include <QDateTime>
#include <QDialog>
#include <QWidget>
#include <utility>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QSpinBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace zelbo {

/// Marks the screen's event filters that hand other widgets' events to the screen: they go
/// before the screen's children do.
inline constexpr char kFiltroDePantalla[] = "filtroDePantalla";

class EntradaBusqueda;

namespace ventas {
class TerminalVentas;
}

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
    bool blCantidadCombo = false;
    bool blCargandoVenta = false;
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
    int plnCambioOrden = 0; ///< the order's change stamp, read before its lines
    int llnIDPrecioBusqueda = 0;
    bool Cancelo = false;

    // ---- entry state of the screen ----
    bool blTeclasActivas = true;
    bool blCamposHabilitados = true;
    bool blEditandoCelda = false;
    bool chkConservar = false;
    int lnIdRutero = 0;
    int lnIdProductoSel = 0, lnIdDerivadoSel = 0, inTipoItemSel = 0;
    /// The product a scan found and its kind, so that its quantity's Enter need not read it again.
    std::pair<int, int> tipoEscaneado_{0, 0};
    int inCantidadAnterior = 0;
    int lnIdCotizacion = -1;
    int lnIdMovCotizacion = 0; ///< the loaded quotation's movement: a replacement stored since has another
    QDateTime dtInicioVenta;
    QString stEmailCliente;

    // ---- screen life, keys and option menus ----
    /// Set-up of the window; the constructor runs it (reprint mode set before, see Reimpresion).
    void Form_Load();
    void Form_Activate();
    /// The window's key preview: a key it takes comes back with KeyCode 0.
    void Form_KeyDown(int& KeyCode, int Shift);
    bool MenuTerminal();
    void MenuVenta();
    void MenuRutero();
    void LimpiarVenta();
    /// The notes editor over line `fila` (Enter keeps the text, Esc puts the old one back).
    void EditarNotas(int fila);
    void btnNuevo_Click();
    /// Shown again from the menu: a sale already stored (concluded, or annulled since) is not
    /// the current sale any more, and a new one starts; so it does in a window closed since.
    void Reabrir();
    void btnExit_Click();
    void btnPrint_Click();
    void chkCotizacion_Click();
    void chkConsignacion_Click();
    void chkPedido_Click();
    /// The window unloads unless a started terminal sale printed line by line is still open.
    bool PuedeCerrar() const;
    /// Creates a sales window in reprint mode (the shell's reprint item on stations that are not
    /// authorised).
    static frmVentas* Reimpresion();
    /// Moves the grid's goods from the room to the route seller's truck; false when nothing was
    /// stored (the user was told why).
    bool Consignar();
    /// Fills the grid with what the route seller's truck holds (`lnIdRutero` = N > 0).
    void CargarConsignado(int& lnIdRutero);
    /// False when the annulment was refused (its message shown): nothing of it was kept.
    bool AnularVentaInconclusa();
    // Procedures of the receipt and the document output that the keys and menus call.
    void ImprimirDocumento(int opcion);
    void EnviarEmail();
    void ImprimirEncabezado();
    bool PrepararDetalleDoc();
    void btnCotizacion_Click();
    void LeerFormatoTicket();

    // ---- stored documents brought back into the screen ----
    /// A quotation by its number; 0 = the one chosen in the quotation dialog `dialogo`.
    void CargarCotizacion(qint64 numero, int idElegida = 0);
    /// Stored sales or orders: by the document and `numero` when `idVenta` is 0; `claves` lists
    /// several sales ("12,14"), empty for `idVenta` alone (and receives it).
    void CargarDocumentoVenta(qint64 numero, int idVenta, QString& claves);
    /// A concluded workshop order as a new sale.
    void CargarOrdenS(int idOrdenServicio);
    /// The sale document a loaded workshop order is billed under.
    void documentoDeVentaParaOrden(int idDocOrden, qint64 nDocOrden);
    /// Enter in `txtDocRg`: a number already stored is offered for loading.
    void txtDocRg_KeyPress(int tecla);

    bool blPreview = false;
    bool blVentaRutero = false;
    bool blVentaCargada = false;
    bool blModoEliminar = false;
    bool blColumnaIdPrecio = false;
    bool blCargandoDocumento = false;
    int lnIdVentaCargada = -1;
    int inTipoDocumento = 0;
    QString stResolucion, stFechaResolucion, stRangoResolucion, stSerie;
    QString stModoGaveta, stEcoGaveta, stImpresora, stNotasPrevias;
    bool blImpresoraAbierta = false;
    // ---- receipt, layout documents and e-mail ----
    /// The screen's terminal (a child of the screen).
    ventas::TerminalVentas& terminal() { return *terminal_; }
    // ---- conclusion, document and numbering ----
    /// F10, the Aceptar button and the menus' accepting entries (1); one part of a split sale (2).
    void btnAceptar_Click(int b);
    void CargarDocumentos(int inCompleta);
    void SeleccionarDocumento();
    void dcbDocRg_Click(int Area);
    /// Ctrl+F10: this conclusion takes its payment through the full dialog.
    bool blPagoCompleto = false;
    bool blPagoEfectivo = false;
    bool blHayVuelto = false;
    bool blErrorGuardar = false;
    bool blSinExistencia = false;
    bool blDocumentoCargado = false;
    bool blImprimirRecibo = false;
    int lnIdMovPV = 0;
    int inIdResolucion = 0;
    qint64 lnAlResolucion = 0;
    double dbNDocCotizacion = 0;
    QString stQuib, stPort, stPrinter, stPaper;
    int byCopias = 0, byOrientacion = 0;
    /// The stored sales loaded into the screen and the lines of the last one.
    struct DetalleCargado {
        int IdProser = 0;
        int IdDerivado = 0;
        double Cantidad = 0;
    };
    std::vector<ventas::VentaCargada> rsVentaCargada;
    std::vector<DetalleCargado> rsDetalleCargado;
    QComboBox* dcbDocRg = nullptr;
    QSpinBox* txtDocRg = nullptr;
    QLabel* lblDocRg = nullptr;
    QCheckBox* chkCotizacion = nullptr;
    QCheckBox* chkConsignacion = nullptr;
    QCheckBox* chkPedido = nullptr;
    QCheckBox* chkDespacho = nullptr;
    QCheckBox* chkQuib = nullptr;
    QFrame* fmePVenta = nullptr;
    QComboBox* dcbVendedor = nullptr;
    QLineEdit* txtCodigoV = nullptr;
    QLineEdit* txtNotasG = nullptr;
    QLineEdit* txtEfectivo = nullptr;
    QLineEdit* txtVuelto = nullptr;
    QLabel* lblFormaPago = nullptr;
    QLabel* lblFechaPago = nullptr;
    QLabel* lblCotizacion = nullptr;
    QLabel* lblCompany[2] = {nullptr, nullptr};
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCotizacion = nullptr;
    QFrame* fmeEfectivo = nullptr;
    QFrame* fmeCashDrawer = nullptr;
    /// The sale's lines: the grid under the picture `imgDetalle1`, or the grid alone, taller, on a
    /// terminal (and while lines are taken off one printed line by line).
    QFrame* fmeDetalleVenta = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // ---- conclusion, document and numbering ----
    void crearControlesConclusion();
    /// The document part of a new sale.
    void reiniciarConclusion();
    bool ValidarVendedor();
    bool ValidarVenta();
    void AjustarPantallaDoc();
    bool CapturarSeries(int IdMovPVBD);
    void AnotarSeries();
    bool PagoConclusion();
    bool PosteoConclusion(int b);
    void CompletarVenta();
    void ConcluirCotizacion(bool nAuto);
    ventas::VentaPorGuardar documentoConclusion() const;
    QString textoCampo(const char* nombre) const;
    bool terminalPOS() const;
    std::unique_ptr<existencias::CapturaSeries> frmSeries;
    void crearControlesCarga();
    /// The work of F8 / `btnCotizacion` and of Enter in `txtDocRg`, run under their handlers.
    void cargarDesdeBoton();
    void cargarPorNumero();
    /// The price editor's value applied to line `r` (throws ErrorMonto for an amount out of range).
    void aplicarPrecio(int r, const QString& texto);
    bool cargarLinea(int idTipo, int idProSer, int idDerivado, double cantidad, Dinero precio, const QString& notas,
                     bool servicios);
    void cargarEncabezado(const ventas::EncabezadoCargado& e, bool& seguir);
    std::unique_ptr<QDialog> pagoConclusion_;
    /// The number `txtDocRg` shows as the document's proposal, until the user types or steps.
    PropuestaNumero propuestaDoc_;
    /// True when `n` of `idDocRg` is the proposal left as shown, which the save may move on from.
    bool numeroPropuesto(int idDocRg, qint64 n) const;
    /// After the document's number was refused as taken.
    void numeroRechazado();
    /// Shows why the save of document `nDoc` failed (`propuesto`: the number was the proposal).
    void mostrarFallaGuardado(const ErrorBaseDatos& e, int idDocRg, qint64 nDoc, bool propuesto);
    bool documentosLeidos_ = false;
    int inDespacho_ = 0;

    void construir();
    /// The grid's place in its frame: filling it on the desk; on a terminal, taller and alone in
    /// a frame of fixed height, a pixel taller still while lines are taken off, and back under
    /// the picture, as designed, when that ends.
    enum class Detalle { Mostrador, Diseno, Terminal, Eliminar };
    void disponerDetalle(Detalle d);
    void colocarDetalle();
    int detalleArriba_ = 0, detalleAlto_ = 0;
    void llenarSalas();
    void leerCampos();
    void mostrar(const QString& aviso = QString());
    void teclaCosto();

    ventas::Venta venta_;
    ventas::PrecioVenta precio_{venta_};
    ventas::LineasVenta lineas_{venta_, precio_};
    ventas::ModeloVenta* modelo_ = nullptr;

    QTableView* mshVenta = nullptr;
    QLabel* imgDetalle1 = nullptr;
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
    QLabel* lblDescuento = nullptr;
    QLabel* lblTotalPeso = nullptr;
    QLabel* lblArticulos = nullptr;
    QLabel* lblPAcum = nullptr;
    QLabel* lblContVenta = nullptr;
    QPlainTextEdit* txtVenta = nullptr;

    // ---- controls of the screen's life, keys and menus ----
    void crearControlesTerminal();
    void descargar();
    void notaTerminada(QLineEdit* nota, bool aceptada);
    void cambiarModoEliminar();
    void clicTipoDocumento(QCheckBox* caja);
    void instalarFiltroNotas();
    void configurarRutero(bool conSalas);
    /// The route-seller list; true, with the seller set up, when one was chosen.
    bool elegirRutero();
    bool confirmarNuevaVenta();
    void cuadreRutero();
    void consignarRutero();
    void cargarConsignado();
    QPushButton* btnNuevo = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnMin = nullptr;
    QPushButton* btnExit = nullptr;
    QCheckBox* chkConservarCaja = nullptr;
    QLineEdit* txtUsuario = nullptr;
    QLineEdit* txtNotas = nullptr;
    QLabel* lblDoc = nullptr;
    QLabel* lblResolucion = nullptr;
    QLabel* lblAviso = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblNameSombra = nullptr; ///< `lblName`(1)
    QLabel* lblRutero = nullptr;
    QLabel* picReimpresion = nullptr;
    QLabel* lblF4 = nullptr;
    QList<QLabel*> etiquetasTeclas; ///< lblF2, lblF3, lblF10, lblF7, lblF5 (hidden in deletion mode)
    bool cierreForzado_ = false;
    bool cerrada_ = false; ///< closed since it was last shown: its next showing starts afresh
    static inline bool siguienteReimpresion_ = false;
    // ---- receipt, layout documents and e-mail ----
    void crearTerminal();
    ventas::TerminalVentas* terminal_ = nullptr;
    // ---- sale entry: controls and handlers ----
    void crearControlesEntrada();
    void limpiarEntrada();
    bool filtroEntrada(QObject* objeto, QEvent* evento);
    bool enCaptura() const;
    bool modoTerminal() const;
    bool modoCodigo() const;
    void alProducto();
    void alProductoPorModo();
    void recuperarTeclado();
    void empezarOtraVenta();
    void cambiarModoProducto();
    /// `momento`: the key event's timestamp, which tells a scanner's burst from a person.
    bool txtProducto_KeyPress(int tecla, const QString& caracter, quint64 momento);
    /// `conLista`: typed in description mode; a text that is no code opens the list.
    void codigoIngresado(QString t, bool conLista = false);
    void descripcionIngresada(const QString& caracter);
    void mostrarModoProducto();
    EntradaBusqueda* entradaProducto_ = nullptr;
    void separarColeccion(int idColeccion);
    void txtProductoF_Enter();
    void txtCantidadP_KeyPress(int tecla);
    void deshacerCombo(const QList<QPair<int, int>>& deshacer);
    void mshDerivados_Enter();
    void cerrarEmergente();
    bool mshVenta_KeyPress(int tecla, const QString& caracter, quint64 momento);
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
};

/// Registers the sales screen with the menu.
void RegistrarPantallaVentas();

} // namespace zelbo
