// Stored documents brought back into the sales screen: the document search (F8), a stored
// number typed into the number field, quotations, stored sales and orders, workshop orders.
// Nothing here writes; saving a reopened sale replaces it through the conclusion.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/CambioOrden.h"
#include "sales/frmCotizaciones.h"
#include "ui/Aplicacion.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>

namespace zelbo {

using namespace ventas;
using mdlPrincipal::ExisteRegistro;
using mdlPrincipal::ObtenerDato;

namespace {

// Enter in the number field goes to the screen before the spin box takes it; Down leaves the
// field, as Tab does, and never lowers the number the seller is looking at.
class FiltroNumero : public QObject {
public:
    // The screen is the filter's Qt parent and deletes it, so f_ stays valid for as long as the
    // filter exists.
    explicit FiltroNumero(frmVentas* f) : QObject(f), f_(f) { setProperty(kFiltroDePantalla, true); }
    // Returning true keeps the key from the spin box, false lets it through.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(e);
        const int k = tecla->key();
        // Only a plain Down is replaced. The Tab is sent to the same widget and passes through
        // this filter again, where it matches no case and goes on to the spin box.
        if (k == Qt::Key_Down && tecla->modifiers() == Qt::NoModifier) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(o, &tab);
            return true;
        }
        // The main and the keypad Enter are both handed on as 13, the one key txtDocRg_KeyPress
        // answers to.
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        f_->txtDocRg_KeyPress(13);
        return true;
    }

private:
    frmVentas* f_;
};

// Selects an id in a list, adding it first if it is missing, so that a stored room or document can
// be shown even when the list no longer offers it. An id that is missing and has no text leaves
// the list with no selection.
void ponerDato(QComboBox* lista, int id, const QString& texto)
{
    int i = lista->findData(id);
    if (i < 0 && !texto.isEmpty()) {
        lista->addItem(texto, id);
        i = lista->count() - 1;
    }
    lista->setCurrentIndex(i);
}

} // namespace

// To be called once per screen: a second call would connect the button again and each click would
// load twice.
void frmVentas::crearControlesCarga()
{
    txtDocRg->installEventFilter(new FiltroNumero(this));
    connect(btnCotizacion, &QPushButton::clicked, this, [this] { btnCotizacion_Click(); });
}

// A failure skips the end of cargarDesdeBoton, where blCargandoDoc is normally cleared, so the
// flag is cleared here before the screen is reset.
void frmVentas::btnCotizacion_Click()
{
    // A document not wholly loaded is not left on the screen to be concluded.
    if (!AtenderErrores([this] { cargarDesdeBoton(); })) {
        venta_.blCargandoDoc = false;
        NuevaVenta();
    }
}

// The mode in inTipoD decides which search opens and which loader takes the result. blCargandoDoc
// stays on throughout; each case leaves through break, not return, so that the last lines still
// run.
void frmVentas::cargarDesdeBoton()
{
    venta_.blCargandoDoc = true;
    const QString documento = dcbDocRg->currentText();
    auto buscar = [](int tipo, QString texto, int& id) { return BuscarEnLista(quint8(tipo), id, texto); };
    switch (venta_.inTipoD) {
    case 12:
        if (!btnCotizacion->isHidden()) {
            frmCotizaciones dialogo(documento, this);
            for (QLabel* l : dialogo.lblTitulo) l->setText(documento);
            MostrarModal(dialogo);
            // A zero number tells CargarCotizacion to search by the id chosen in the dialog.
            if (!dialogo.Cancelo) CargarCotizacion(0, dialogo.IdVentaActual());
            AjustarPantallaDoc();
        }
        break;
    case 8: {
        const int antes = txtDocRg->value();
        // The id stays at -1 when nothing is chosen, and the number field then gets its earlier
        // value back.
        int id = -1;
        const QString texto = buscar(44, documento + QStringLiteral("~6"), id);
        if (id == -1) {
            txtDocRg->setValue(antes);
            break;
        }
        // Text with a comma, such as "12,15", is a list of sale keys and goes whole to
        // CargarDocumentoVenta. Without a comma it is the document's number, and the single id is
        // the key.
        QString claves = QString::number(id);
        if (texto.contains(QLatin1Char(','))) claves = texto;
        else txtDocRg->setValue(int(Val(texto)));
        CargarDocumentoVenta(txtDocRg->value(), id, claves);
        break;
    }
    case 9: {
        int id = -1;
        buscar(42, QStringLiteral("DesdeVenta"), id);
        if (id <= 0) break;
        const int cambio = posteo::CambioOrden(id);
        // An order that already has a sale reopens that sale; one without builds a new sale from
        // its services and parts.
        const int venta = int(Val(ObtenerDato(QStringLiteral("OrdenesServicio"), QStringLiteral("IdVenta"),
                                              QStringLiteral("IdOrdenServicio = ?"), {id})));
        if (venta < 1) {
            CargarOrdenS(id);
        } else {
            QString claves;
            CargarDocumentoVenta(0, venta, claves);
        }
        // Set after the load, because CargarOrdenS begins with NuevaVenta and would run over an
        // order noted earlier.
        plnIdOrdenServicio = id;
        plnCambioOrden = cambio;
        // State 4 only brings a message; the order stays loaded.
        if (Val(ObtenerDato(QStringLiteral("OrdenesServicio"), QStringLiteral("Estado"), QStringLiteral("IdOrdenServicio = ?"), {id}))
            == 4)
            MostrarMensaje(documento + QStringLiteral(" concluida."), Estilo::Informacion, QStringLiteral("Taller"));
        break;
    }
    default: {
        // Orders of the document; any other mode lists its sales (with "Venta", every document's).
        const int antes = txtDocRg->value();
        int id = -1;
        // Mode 10 with "Orden" searches for "Orden~2"; another mode with "Factura" searches for
        // "Facturas~Factura".
        const QString filtro = venta_.inTipoD == 10 ? documento + QStringLiteral("~2")
                                                    : documento + QStringLiteral("s~") + documento;
        const QString texto = buscar(44, filtro, id);
        if (id == -1) {
            txtDocRg->setValue(antes);
            break;
        }
        txtDocRg->setValue(int(Val(texto)));
        QString claves;
        CargarDocumentoVenta(txtDocRg->value(), id, claves);
        break;
    }
    }
    // Runs after a cancelled search too, since the document type decides whether the number field
    // is shown.
    txtDocRg->setVisible(dcbDocRg->currentData().toInt() != 1 && dcbDocRg->currentText() != QLatin1String("Venta"));
    venta_.blCargandoDoc = false;
}

void frmVentas::txtDocRg_KeyPress(int tecla)
{
    if (tecla != 13) return;
    if (!AtenderErrores([this] { cargarPorNumero(); })) {
        venta_.blCargandoDoc = false;
        NuevaVenta();
    }
}

// Decides what a typed number means: a free one belongs to a new document and moves the focus to
// the product, a taken one is loaded, offered or refused depending on what the screen already
// holds.
void frmVentas::cargarPorNumero()
{
    // The filter takes Enter before the spin box can act on it, so pending text must be turned
    // into the value here.
    txtDocRg->interpretText();
    const int idDoc = dcbDocRg->currentData().toInt();
    const qint64 n = txtDocRg->value();
    const QString documento = dcbDocRg->currentText();
    const bool enVentas = ExisteRegistro(QStringLiteral("Ventas"), QStringLiteral("IdDocRg = ? AND NDoc = ? AND Estado <> 0"),
                                         {idDoc, QString::number(n)});
    // Only workshop orders that have no sale and are not in state 4 count as taken.
    const bool enTaller = ExisteRegistro(QStringLiteral("OrdenesServicio"),
                                         QStringLiteral("IdDocRg = ? AND NDoc = ? AND Estado <> 4 AND IdVenta = 0"), {idDoc, n});
    // The document's name picks the table. Quotations are found through Ventas as well, where they
    // are stored with Estado 4.
    const bool tomado = documento == QLatin1String("Orden de Servicio") ? enTaller : enVentas;
    if (!tomado) {
        if (txtProducto->isEnabled() && txtProducto->isVisible()) txtProducto->setFocus();
        return;
    }
    bool cargar = false;
    // Outside a reprint, a loaded document is never replaced from the number field: its own number
    // just returns to the grid, and another taken number is refused and undone below.
    if (blDocumentoCargado && !pblREIMPRESION) {
        const VentaCargada* actual = rsVentaCargada.empty() ? nullptr : &rsVentaCargada.front();
        if (actual && actual->nDoc == n && actual->idDocRg == idDoc) {
            // The document on the screen already.
            if (mshVenta->isVisible() && blCamposHabilitados) mshVenta->setFocus();
            return;
        }
        MostrarMensaje(QStringLiteral("El Documento ya existe."), Estilo::Informacion, QStringLiteral("VENTAS"));
    } else if (blDocumentoCargado || documento == QLatin1String("Orden") || venta_.inTipoD == 12 || pblREIMPRESION) {
        // No question is asked for orders, quotations or reprints, where typing a stored number is
        // the way to open it.
        cargar = true;
    } else {
        cargar = MostrarMensaje(QStringLiteral("El Documento ya existe.\r¿Desea cargarlo?"), Estilo::SiNo | Estilo::Pregunta,
                                QStringLiteral("VENTAS"))
                 == Respuesta::Si;
    }
    if (cargar) {
        if (venta_.inTipoD == 12) {
            CargarCotizacion(n);
        } else {
            // With no sale id and empty keys, CargarDocumentoVenta finds the sale by the selected
            // document and this number.
            QString claves;
            CargarDocumentoVenta(n, 0, claves);
        }
        return;
    }
    // Reached when the number was refused or the seller said no. With a sale loaded, the list and
    // the number return to its first header; otherwise the document choice is run again.
    if (!blDocumentoCargado || rsVentaCargada.empty()) {
        dcbDocRg_Click(1);
    } else {
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(rsVentaCargada.front().idDocRg));
        txtDocRg->setValue(int(rsVentaCargada.front().nDoc));
    }
}

// Adds one stored line through the normal line builders. True means that a line was made and
// venta_.inFila points to it, so callers may fill its remaining cells; on false they must skip it,
// since inFila may be another line's row.
bool frmVentas::cargarLinea(int idTipo, int idProSer, int idDerivado, double cantidad, Dinero precio, const QString& notas,
                            bool servicios)
{
    leerCampos();
    txtCantidadP->setText(TextoNumero(cantidad));
    // Quantity and price are set after leerCampos, so that reading the screen's fields cannot
    // replace them. cyPrecioDirecto stays set on return; the callers clear it once their loop is
    // done.
    venta_.cantidadP = cantidad;
    // The stored price comes back through the price choice: its own row when it still has one.
    venta_.cyPrecioDirecto = precio;
    bool hecho = false;
    // Type 2 is a service. Loading a stored sale in mode 9 passes servicios as false, which leaves
    // services out.
    if (idTipo == 2) {
        if (!servicios) return false;
        hecho = lineas_.Servicio(idProSer, cantidad, -1, notas);
    } else if (idDerivado == 0) {
        // An idDerivado of 0 means the plain product; any other value sells that derivative of it.
        hecho = lineas_.Producto(idProSer, cantidad, -1, idTipo, false, Dinero(), notas);
    } else {
        hecho = lineas_.Derivado(idProSer, idDerivado, cantidad, -1, Dinero(), notas);
    }
    // Row 0 is not a line, so the valid range is from 1 to filas() - 1.
    return hecho && venta_.inFila >= 1 && venta_.inFila < venta_.filas();
}

// Brings a quotation back by number, or by id when numero is 0. The screen is reset first, so even
// a failed search leaves an empty sale.
void frmVentas::CargarCotizacion(qint64 numero, int idElegida)
{
    NuevaVenta();
    // Only the first row is read, so if several quotations share a number the one with the lowest
    // IdVenta is loaded.
    QSqlQuery q = numero != 0
                      ? EjecutarSql(QStringLiteral("SELECT IdVenta FROM Ventas WHERE NDoc = ? AND Estado = 4 ORDER BY IdVenta"),
                                    {QString::number(numero)})
                      : EjecutarSql(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdVenta = ? AND Estado = 4"), {idElegida});
    const int id = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    const std::vector<EncabezadoCargado> e = id > 0 ? LeerEncabezados({id}) : std::vector<EncabezadoCargado>();
    // Nothing found: the screen becomes a new, empty quotation.
    if (e.empty()) {
        chkCotizacion->setChecked(true);
        return;
    }
    const EncabezadoCargado& c = e.front();
    venta_.lnIdClienteVenta = c.idCliente;
    DatosCliente(c.idCliente);
    ponerDato(dcbDocRg, c.idDocRg,
              ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("Documento"), QStringLiteral("IdDocRg = ?"), {c.idDocRg}));
    // The quotation's document sets the mode its save needs.
    dcbDocRg_Click(1);
    // Number and date follow the document choice, so that the stored values are the ones left on
    // the screen.
    txtDocRg->setValue(int(c.nDoc));
    dtpFecha->setDate(c.fecha);
    lnIdCotizacion = c.idVenta;
    lnIdMovCotizacion = c.idMov;
    txtNotasG->setText(c.notas);
    txtNotasG->setVisible(!c.notas.isEmpty());
    chkCotizacion->setChecked(true);
    dbNDocCotizacion = double(txtDocRg->value());

    // The flag is restored rather than cleared, because the button's path arrives with it already
    // on and the number field's path with it off.
    const bool cargando = venta_.blCargandoDoc;
    venta_.blCargandoDoc = true;
    for (const LineaCargada& l : LeerLineas(c.idVenta, false, true)) {
        if (!cargarLinea(l.idTipo, l.idProSer, l.idDerivado, l.cantidad, l.precio, l.notas, true)) continue;
        LineaVenta& g = venta_.linea(venta_.inFila);
        // Discount and price id are filled in after the line exists, as cargarLinea takes neither.
        g.descuento.poner(l.descuento, QStringLiteral("0.00"));
        if (blColumnaIdPrecio) g.idPrecio.poner(l.idPrecio);
        // The price before discount is rebuilt from the stored figures: a price of 90 with a
        // discount of 10 gives 100.
        if (blDescDistribuido && !l.descuento.esCero())
            g.precioSinDescuento = TextoNumero((g.precio.monto() + l.descuento).aDouble());
    }
    venta_.blCargandoDoc = cargando;
    // Left set, the last line's price would be applied to the next product entered by hand.
    venta_.cyPrecioDirecto = Dinero();
    txtCantidadP->setText(QStringLiteral("1"));
    // The sale's own discount goes in once all lines are there, just before the totals are worked
    // out.
    venta_.cyDescuento = c.descuento;
    CalcularTotales();
}

// claves goes in as an optional list of sale keys and, if empty, comes out holding the one sale
// found, so one call can load several sales. The screen is not reset here.
void frmVentas::CargarDocumentoVenta(qint64 numero, int idVenta, QString& claves)
{
    const int idDoc = dcbDocRg->currentData().toInt();
    // Without an id, the lowest IdVenta with this document and number is taken, ignoring state 0;
    // no match gives 0.
    lnidventa = idVenta != 0 ? idVenta
                             : ValorSql(QStringLiteral("SELECT MIN(IdVenta) FROM Ventas WHERE IdDocRg = ? AND NDoc = ? AND Estado <> 0"),
                                        {idDoc, QString::number(numero)})
                                   .toInt();
    if (claves.isEmpty()) claves = QString::number(lnidventa);
    const std::vector<EncabezadoCargado> encabezados = LeerEncabezados(ClavesVentas(claves));
    // With no header found, the record of the sale loaded before is left as it was.
    if (encabezados.empty()) return;
    rsVentaCargada.clear();
    for (const EncabezadoCargado& e : encabezados) rsVentaCargada.push_back({e.idMov, e.idVenta, e.idDocRg, e.nDoc, e.enEspera});
    for (const EncabezadoCargado& e : encabezados) {
        bool seguir = true;
        cargarEncabezado(e, seguir);
        // cargarEncabezado has reset the screen in this case, so the remaining headers must not be
        // added to it.
        if (!seguir) return;
    }
}

// Puts one stored sale on the screen in a fixed order: what may be edited, the room's state,
// payment, room, document, seller, client and then the lines. seguir is set to false only when the
// room is disabled.
void frmVentas::cargarEncabezado(const EncabezadoCargado& e, bool& seguir)
{
    const int tipo = int(Val(ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("TipoD"), QStringLiteral("IdDocRg = ?"),
                                         {e.idDocRg})));
    const QString nombre = ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("Documento"), QStringLiteral("IdDocRg = ?"),
                                       {e.idDocRg});
    // Apart from consignments and type 9, a stored sale opens locked. Type 8 gets the client, the
    // document, the date and the accept button back.
    if (nombre != stEtiquetaConsignacion && tipo != 9) {
        btnAceptar->setEnabled(false);
        HabilitarCampos(false);
        if (tipo == 8)
            for (QWidget* w : std::initializer_list<QWidget*>{txtCliente, btnAceptar, dcbDocRg, dtpFecha}) w->setEnabled(true);
    }
    // Such a sale is still shown in full; only accepting it is ruled out.
    if (tipo == 7) {
        MostrarMensaje(QStringLiteral("Venta realizada con Resolución. \r\nNo puede ser editada."), Estilo::Critico, QString());
        btnAceptar->setEnabled(false);
    }
    lnIdMovPV = ValorSql(QStringLiteral("SELECT MIN(IdMovPV) FROM MovPVenta WHERE IdMov = ?"), {e.idMov}).toInt();
    if (Val(ObtenerDato(QStringLiteral("PVentas"), QStringLiteral("Estado"), QStringLiteral("IdPVenta = ?"), {e.idPVenta})) != 1) {
        MostrarMensaje(QStringLiteral("La Venta se hizo de una Sala de Ventas\rinhabilitada. No se puede cargar."), Estilo::Exclamacion,
                       QString());
        // Undoes what was set so far, so that no half-loaded sale stays behind.
        NuevaVenta();
        seguir = false;
        return;
    }
    // A paid sale counts as paid with documents only if blPagoConDocsVenta is on. The label below
    // knows just two forms, so it reads "Efectivo" for that case too.
    switch (FormaPago(e.idMov)) {
    case FormaPagoCargada::Credito:
        pblPagoCredito = true;
        pblPagoDoc = false;
        break;
    case FormaPagoCargada::Pagada:
        pblPagoCredito = false;
        pblPagoDoc = blPagoConDocsVenta;
        break;
    case FormaPagoCargada::Contado:
        pblPagoCredito = pblPagoDoc = false;
        break;
    }
    lblFormaPago->setText(pblPagoCredito ? QStringLiteral("Crédito") : QStringLiteral("Efectivo"));
    lblFechaPago->setText(pblPagoCredito ? ObtenerDato(QStringLiteral("CuentasC"), QStringLiteral("FechaV"), QStringLiteral("IdMov = ?"),
                                                       {e.idMov})
                                         : QString());
    txtNotasG->setText(e.notas);
    txtNotasG->setVisible(!e.notas.isEmpty());
    // The room is set before the seller, because dcbEgreso_Change may rebuild the seller list that
    // is searched further down.
    ponerDato(dcbEgreso, e.idPVenta,
              ObtenerDato(QStringLiteral("PVentas"), QStringLiteral("PVenta"), QStringLiteral("IdPVenta = ?"), {e.idPVenta}));
    venta_.lnIdClienteVenta = e.idCliente;
    // With blCajaVentas the document list may not hold this document, so it is loaded again before
    // ponerDato falls back to adding a single entry.
    if (dcbDocRg->findData(e.idDocRg) < 0 && blCajaVentas) CargarDocumentos(1);
    ponerDato(dcbDocRg, e.idDocRg, nombre);
    // Loaded first, so that the document choice keeps this document.
    blDocumentoCargado = true;
    blVentaCargada = true;
    dcbDocRg_Click(1);
    txtDocRg->setValue(int(e.nDoc));
    dtpFecha->setDate(e.fecha);
    if (nombre == QLatin1String("Orden") || venta_.inTipoD == 12) lnIdCotizacion = -1;
    const int vendedor = dcbVendedor->findData(e.idVendedor);
    // A seller who is no longer listed is shown as id 0, "(Ninguno)".
    dcbVendedor->setCurrentIndex(vendedor >= 0 ? vendedor : dcbVendedor->findData(0));
    DatosCliente(venta_.lnIdClienteVenta);

    // The stored lines come back whatever the room holds now.
    venta_.blConsignado = true;
    const bool cargando = venta_.blCargandoDoc;
    venta_.blCargandoDoc = true;
    rsDetalleCargado.clear();
    for (const LineaCargada& l : LeerLineas(e.idVenta, blUnidades, false)) {
        if (!cargarLinea(l.idTipo, l.idProSer, l.idDerivado, l.cantidad, l.precio, l.notas, venta_.inTipoD != 9)) continue;
        LineaVenta& g = venta_.linea(venta_.inFila);
        g.descuento.poner(l.descuento, QStringLiteral("0.00"));
        if (blColumnaIdPrecio) g.idPrecio.poner(l.idPrecio);
        // The stored quantity is kept beside the editable one, here and in rsDetalleCargado, so
        // the original is still known after the seller changes the line.
        g.cantidadCargada.poner(l.cantidad);
        if (blDescDistribuido && !l.descuento.esCero())
            g.precioSinDescuento = TextoNumero((g.precio.monto() + l.descuento).aDouble());
        rsDetalleCargado.push_back({l.idProSer, l.idDerivado, l.cantidad});
    }
    venta_.blCargandoDoc = cargando;
    venta_.cyPrecioDirecto = Dinero();
    txtCantidadP->setText(QStringLiteral("1"));
    venta_.cyDescuento = e.descuento;
    CalcularTotales();
    // Lifted as soon as the lines are in, so that it does not extend to products added afterwards.
    venta_.blConsignado = false;
    blDocumentoCargado = true;

    // Comes after the lines and the document choice, so it has the last word over the type 8 case,
    // which had turned the button on.
    if (nombre.startsWith(QLatin1String("Factura")) && e.estado == 1 && blCajaVentas) btnAceptar->setEnabled(false);
    if (pblREIMPRESION && blNumerosDeSerie) {
        // Uses the lnIdMovPV read above and needs the lines in place, since the serial numbers are
        // noted on them; the model is then refreshed to show them.
        CapturarSeries(lnIdMovPV);
        AnotarSeries();
        modelo_->refrescar();
    }
    // The detail is summarised only for a document that can no longer be accepted.
    if (!btnAceptar->isEnabled() && blNoDetalle) venta_.terminal()->ResumirDetalle();
    if (blSoloDescripcion || blNumerosDeSerie || blNotasObservaciones) venta_.terminal()->PrepararDetalleDoc();
    // In a reprint the identifying fields can be read but not altered.
    if (pblREIMPRESION) {
        dcbDocRg->setEnabled(false);
        for (QLineEdit* c : {txtCliente, txtNit, txtCodigo}) c->setReadOnly(true);
        dtpFecha->setReadOnly(true);
    }
}

// Builds a new sale from a workshop order: services come from the order itself, parts from the
// order or, once a transfer exists, from that transfer. An unknown order leaves an empty sale.
void frmVentas::CargarOrdenS(int idOrdenServicio)
{
    NuevaVenta();
    QSqlQuery o = EjecutarSql(QStringLiteral("SELECT IdCliente, IdMovPV, IdPVenta, IdDocRg, NDoc FROM OrdenesServicio "
                                             "WHERE IdOrdenServicio = ?"),
                              {idOrdenServicio});
    if (!o.next()) return;
    const int cliente = o.value(0).toInt();
    const int traspaso = o.value(1).toInt();
    const int sala = o.value(2).toInt();
    const int idDoc = o.value(3).toInt();
    const qint64 nDoc = o.value(4).toLongLong();
    o.finish();
    venta_.lnIdClienteVenta = cliente;
    DatosCliente(cliente);
    ponerDato(dcbEgreso, sala, ObtenerDato(QStringLiteral("PVentas"), QStringLiteral("PVenta"), QStringLiteral("IdPVenta = ?"), {sala}));

    // Rows are copied out and the query finished before any line is added, because adding lines
    // and checking stock run queries of their own.
    struct Fila {
        int id, tipo, derivado;
        double cantidad;
        QString notas;
    };
    std::vector<Fila> filas;
    QSqlQuery s = EjecutarSql(QStringLiteral("SELECT IdServicio, IdTipo, IdDerivado, Cantidad, Observaciones FROM ServiciosOrdenS "
                                             "WHERE IdOrdenServicio = ?"),
                              {idOrdenServicio});
    while (s.next())
        filas.push_back({s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt(), s.value(3).toDouble(), s.value(4).toString()});
    s.finish();
    // The query returns a row only if the room holds more than zero of the product, so a valid
    // value means there is stock.
    auto enTaller = [sala](int idProducto) {
        return ValorSql(QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? AND Existencia > 0"),
                        {sala, idProducto})
            .isValid();
    };
    // No price is passed, unlike in cargarLinea: the line builders choose it as for a new sale.
    auto agregar = [this](int id, int derivado, double cantidad, const QString& notas) {
        leerCampos();
        if (derivado == 0) lineas_.Producto(id, cantidad, 0, 0, false, Dinero(), notas);
        else lineas_.Derivado(id, derivado, cantidad, 0, Dinero(), notas);
    };
    for (const Fila& f : filas) {
        // Services need no stock and are always added. A part is added only if the order has no
        // transfer and either blVentaSinExist is on or the room has stock; otherwise the seller is
        // told and the part is left out.
        if (f.tipo == 2) {
            leerCampos();
            lineas_.Servicio(f.id, f.cantidad, 0, f.notas);
        } else if (traspaso != 0 || (!blVentaSinExist && !enTaller(f.id))) {
            // A part still on the order was not moved to the workshop, where the sale takes it from.
            MostrarMensaje(QStringLiteral("No se ha hecho el traspaso de\r\n")
                               + ObtenerDato(QStringLiteral("Productos"), QStringLiteral("Producto"), QStringLiteral("IdProducto = ?"),
                                             {f.id})
                               + QStringLiteral("\r\na ") + dcbEgreso->currentText(),
                           Estilo::Exclamacion, QStringLiteral("Aviso"));
        } else {
            agregar(f.id, f.derivado, f.cantidad, f.notas);
        }
    }
    // The transferred parts are the ones in the transfer's detail, and only if that transfer is in
    // state 1.
    if (traspaso > 0) {
        struct Parte {
            int id, derivado;
            double cantidad;
        };
        std::vector<Parte> partes;
        QSqlQuery t = EjecutarSql(QStringLiteral("SELECT DetalleMovPVenta.IdProducto, COALESCE(DetalleMovPVenta.IdDerivadoDet, 0), "
                                                 "DetalleMovPVenta.Cantidad FROM DetalleMovPVenta JOIN MovPVenta "
                                                 "ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV "
                                                 "WHERE MovPVenta.Estado = 1 AND MovPVenta.IdMovPV = ? ORDER BY DetalleMovPVenta.IdDetMovPV"),
                                  {traspaso});
        while (t.next()) partes.push_back({t.value(0).toInt(), t.value(1).toInt(), t.value(2).toDouble()});
        t.finish();
        for (const Parte& p : partes) agregar(p.id, p.derivado, p.cantidad, QString());
    }
    CalcularTotales();
    documentoDeVentaParaOrden(idDoc, nDoc);
}

// Tries documents in order of preference and takes the first that is listed and of type 0, 2 or 7.
// If the preferred one is of type 9, for example, the next is tried.
void frmVentas::documentoDeVentaParaOrden(int idDocOrden, qint64 nDocOrden)
{
    // The order is billed under the document this station sells with: the workshop's own
    // document is no sale document and the conclusion would refuse it.
    auto deVenta = [this](int id) {
        if (dcbDocRg->findData(id) < 0) return false;
        const int tipo = int(Val(ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("TipoD"), QStringLiteral("IdDocRg = ?"), {id})));
        return tipo == 0 || tipo == 2 || tipo == 7;
    };
    QList<int> candidatos;
    if (terminalPOS()) candidatos << int(lnDocVenta);
    if (blCajaVentas) candidatos << 1;
    // A preferred name missing from the list yields id 0, which deVenta drops unless the list has
    // a document with that id.
    if (stDocPredVenta != QStringLiteral("(Ninguno)")) candidatos << dcbDocRg->itemData(dcbDocRg->findText(stDocPredVenta)).toInt();
    candidatos << int(Val(LeerRegistro(QStringLiteral("DocumentoRg"), 3, QStringLiteral("Ventas"))));
    // Every listed document follows as a last resort, so the fallback at the end is reached only
    // if none of them can sell.
    for (int i = 0; i < dcbDocRg->count(); ++i) candidatos << dcbDocRg->itemData(i).toInt();
    for (int id : candidatos) {
        if (!deVenta(id)) continue;
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(id));
        dcbDocRg_Click(1);
        // The order's own number is not carried over when a sale document is found; only the
        // fallback below uses it.
        return;
    }
    // No sale document to offer: the order's own stays, and the conclusion says why it cannot sell.
    ponerDato(dcbDocRg, idDocOrden,
              ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("Documento"), QStringLiteral("IdDocRg = ?"), {idDocOrden}));
    txtDocRg->setValue(int(nDocOrden));
}

} // namespace zelbo
