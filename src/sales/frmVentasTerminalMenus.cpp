// The sales screen's option menus (desk, route seller, terminal), the clearing step they share
// and the notes fields.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "sales/ColaCocina.h"
#include "shell/PantallasMenu.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace zelbo {

using namespace ventas;
using mdlPrincipal::ExisteRegistro;
using mdlPrincipal::ObtenerDato;

namespace {

// Builds option menus as pairs of label and code, lets ElegirOpcion return a code and switches on
// it to the step that does the work. Whether btnAceptar is enabled serves throughout as the mark
// of an open sale: it picks the entries offered, decides whether discarding needs a question and
// blocks loading consigned goods. The route seller's steps share lnIdRutero, whose negative is
// both his client id and the TipoPV of his truck stock, so steps that clear the sale and go on
// with the same seller save that id first. Notes fields share one key filter that ends in
// notaTerminada.
const QString kPregunta = QStringLiteral("¿Desea cancelar la Venta en curso?");

// Leaves the focus where it is when the field is hidden or disabled. The pointer is used
// unchecked, so it must not be null.
void enfocar(QWidget* w)
{
    if (w->isEnabled() && w->isVisible()) w->setFocus();
}

// Enter (or leaving the field) keeps a note, Esc gives the earlier text back.
class FiltroNotas : public QObject {
public:
    FiltroNotas(QObject* padre, std::function<void(QLineEdit*, bool)> fin) : QObject(padre), fin_(std::move(fin)) {}
    // Returning true swallows Enter and Esc, so neither the field nor the form acts on the key a
    // second time. Other keys go on to the field as usual.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape) return false;
        // The cast is unchecked: install this filter on QLineEdit objects only.
        fin_(static_cast<QLineEdit*>(objeto), k != Qt::Key_Escape);
        return true;
    }

private:
    std::function<void(QLineEdit*, bool)> fin_;
};

} // namespace

void frmVentas::instalarFiltroNotas()
{
    // The form is the filter's parent and deletes it; the three fields share this one object, and
    // notaTerminada tells them apart by pointer.
    auto* filtro = new FiltroNotas(this, [this](QLineEdit* n, bool ok) { notaTerminada(n, ok); });
    for (QLineEdit* n : {txtNotas, txtNotasG, txtNotasF}) n->installEventFilter(filtro);
}

// Closes a note edit for all three fields. A refused edit restores stNotasPrevias, so that text
// must be stored before editing starts, as EditarNotas does for the line note.
void frmVentas::notaTerminada(QLineEdit* nota, bool aceptada)
{
    nota->hide();
    blTeclasActivas = true;
    if (!aceptada) {
        nota->setText(stNotasPrevias);
    } else if (nota == txtNotas) {
        // Row 0 is not a sale line: with filas() at 3, rows 1 and 2 are accepted. The check is
        // repeated here because inFila may have changed since EditarNotas set it.
        if (venta_.inFila >= 1 && venta_.inFila < venta_.filas()) {
            LineaVenta& l = venta_.linea(venta_.inFila);
            l.notas = nota->text();
            if (!nota->text().trimmed().isEmpty() && blOrdenEnEspera)
                ColaCocina(venta_).GuardarNotaLinea(int(l.idProSer.numero()), int(l.idDerivado.numero()), l.notas);
        }
    } else {
        // The terminal's and the desk's notes are two views of the sale's one text.
        (nota == txtNotasF ? txtNotasG : txtNotasF)->setText(nota->text());
        if (!nota->text().isEmpty() && blOrdenEnEspera) ColaCocina(venta_).GuardarNotasOrden(nota->text());
    }
    if (nota == txtNotasG && mshVenta->isVisible() && blCamposHabilitados) mshVenta->setFocus();
}

// Opens the note of one line and ignores a row outside 1 to filas() - 1. It ends through the key
// filter in notaTerminada, which writes to the row kept in inFila.
void frmVentas::EditarNotas(int fila)
{
    if (fila < 1 || fila >= venta_.filas()) return;
    venta_.inFila = fila;
    // Stays off while the note is being typed; notaTerminada switches it on again for Enter and
    // Esc alike.
    blTeclasActivas = false;
    stNotasPrevias = venta_.linea(fila).notas;
    txtNotas->setText(stNotasPrevias);
    txtNotas->show();
    txtNotas->setCursorPosition(int(txtNotas->text().size()));
    txtNotas->setFocus();
}

void frmVentas::LimpiarVenta()
{
    // A sale from the route seller's stock listed his truck as a room: the ordinary list comes back.
    const bool salasRutero = blVentaRutero;
    NuevaVenta();
    // Cleared before llenarSalas runs, which is why the copy taken at the top, not the flag,
    // decides about the refill.
    blVentaRutero = false;
    blVentaCargada = false;
    // On a terminal the cleared screen has no open sale yet; MenuTerminal enables the button once
    // a sale really starts.
    btnAceptar->setEnabled(!modoTerminal());
    if (salasRutero) llenarSalas();
    if (txtNit->isVisibleTo(this) && !txtNit->isHidden()) enfocar(txtNit);
}

// Answers true without asking when no sale is open. It clears nothing itself: the caller does that
// after a true.
bool frmVentas::confirmarNuevaVenta()
{
    if (!btnAceptar->isEnabled()) return true;
    return MostrarMensaje(kPregunta, 324, QStringLiteral("NUEVA VENTA")) == Respuesta::Si;
}

// Makes the seller in lnIdRutero the client of the sale. Seller 7 becomes client -7, and his stock
// is the PVentas row with TipoPV -7. Set lnIdRutero to the positive id before calling.
void frmVentas::configurarRutero(bool conSalas)
{
    pblEsRutero = true;
    if (conSalas) {
        llenarSalas();
        const QVariant pv = ValorSql(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE TipoPV = ?"), {-lnIdRutero});
        // consignarRutero recognises this entry by its text, so the two literals must stay equal.
        // A seller without a stock row gets no entry.
        if (pv.isValid()) dcbEgreso->addItem(QStringLiteral("Rutero"), pv.toInt());
    }
    DatosCliente(-lnIdRutero);
    venta_.lnIdClienteVenta = -lnIdRutero;
    {
        // Emptying the seller list is no choice of the user's: it must not undo the one just made.
        const QSignalBlocker bloqueo(dcbVendedor);
        dcbVendedor->setCurrentIndex(dcbVendedor->findData(0));
    }
    txtCodigoV->clear();
    dcbVendedor->hide();
    lblRutero->setText(ValorSql(QStringLiteral("SELECT Nombres || ' ' || Apellidos FROM Vendedores WHERE IdVendedor = ?"),
                                {lnIdRutero})
                           .toString());
    enfocar(txtProducto);
}

// Returns false and leaves the current seller untouched when the list is closed without a choice,
// which shows as id still being -1.
bool frmVentas::elegirRutero()
{
    int id = -1;
    QString texto;
    QList<int> ids;
    BuscarEnLista(31, id, texto, ids);
    if (id == -1) return false;
    lnIdRutero = id;
    configurarRutero(true);
    return true;
}

// The codes, not the positions, link an entry to its case, so the variants can order entries
// freely. They hold for this menu alone: 5 prints here but loads consigned goods in MenuRutero.
void frmVentas::MenuVenta()
{
    const bool abierta = btnAceptar->isEnabled();
    QVariantList e;
    if (abierta && blRuteros)
        e = {"&Buscar Cliente", 1, "Buscar Rutero", 2, "Cuadre Rutero", 7, "&Aceptar", 3, "&Cancelar", 4,
             "&Imprimir", 5, "&Exportar", 8, "&Salir", 6};
    else if (abierta)
        e = {"&Buscar Cliente", 1, "&Aceptar", 3, "&Cancelar", 4, "&Imprimir", 5, "&Exportar", 8,
             "Enviar por E-Mail", 9, "&Salir", 6};
    else if (pblREIMPRESION)
        e = {"&Imprimir", 5, "&Exportar", 8, "Enviar por E-Mail", 9, "&Salir", 6};
    else
        e = {"&Nueva Venta", 0, "&Imprimir", 5, "&Exportar", 8, "Enviar por E-Mail", 9, "&Salir", 6};
    switch (ElegirOpcion(this, e)) {
    case 0:
        NuevaVenta();
        btnAceptar->setEnabled(!modoTerminal());
        enfocar(txtNit);
        break;
    case 1: {
        const int id = BuscarCliente();
        if (id == -1) break;
        venta_.lnIdClienteVenta = id;
        // The sale keeps the id as chosen, while DatosCliente gets 0 for anything not positive.
        // With id 0 the focus also stays put instead of moving to the product.
        DatosCliente(id > 0 ? id : 0);
        if (id > 0) enfocar(txtProducto);
        break;
    }
    case 2:
        if (!elegirRutero()) enfocar(txtProducto);
        break;
    case 3: btnAceptar_Click(1); break;
    case 4: btnNuevo_Click(); break;
    case 5:
        ImprimirDocumento(1);
        NuevaVenta();
        btnAceptar->setEnabled(!modoTerminal());
        enfocar(txtNit);
        break;
    case 6: btnExit_Click(); break;
    case 7: cuadreRutero(); break;
    case 8: ImprimirDocumento(2); break;
    case 9: EnviarEmail(); break;
    default: break;
    }
}

// Offers consigning only for an open sale that is not from a truck's stock. Codes differ in
// meaning from those of MenuVenta.
void frmVentas::MenuRutero()
{
    const bool abierta = btnAceptar->isEnabled();
    QVariantList e;
    if (abierta && blVentaRutero)
        e = {"&Buscar Cliente", 0, "Buscar Rutero", 9, "Nueva &Venta Rutero", 1, "&Facturar", 2, "&Imprimir", 3,
             "&Producto Consignado", 5, "Cuadre Rutero", 7, "&Salir", 6};
    else if (abierta)
        e = {"&Buscar Cliente", 0, "Buscar Rutero", 9, "&Facturar", 2, "&Imprimir", 3, "&Consignar", 4,
             "&Producto Consignado", 5, "Cuadre Rutero", 7, "Cancelar", 10, "&Salir", 6};
    else
        e = {"&Nueva Venta Rutero", 1, "Cuadre Rutero", 7, "Buscar Rutero", 9, "Nueva &Venta", 8,
             "&Producto Consignado", 5, "&Imprimir", 3, "&Salir", 6};
    switch (ElegirOpcion(this, e)) {
    case 0: {
        byLlamada = 2;
        // With a route seller active the search is limited to his clients. Cancelling it opens
        // this menu again.
        const int id = pblEsRutero ? BuscarClienteVendedor(lnIdRutero) : BuscarCliente();
        if (id == -1) {
            MenuRutero();
            break;
        }
        DatosCliente(id);
        venta_.lnIdClienteVenta = id;
        enfocar(txtProducto);
        break;
    }
    case 1: {
        if (!confirmarNuevaVenta()) break;
        const int rutero = lnIdRutero;
        LimpiarVenta();
        // The id is put back after the clearing and made positive, since configurarRutero negates
        // it: -7 becomes 7 and the client is again -7.
        lnIdRutero = rutero < 0 ? -rutero : rutero;
        configurarRutero(false);
        break;
    }
    case 2: btnAceptar_Click(1); break;
    case 3: ImprimirDocumento(1); break;
    case 4: consignarRutero(); break;
    case 5: cargarConsignado(); break;
    case 6: descargar(); break;
    case 7: cuadreRutero(); break;
    case 8:
        if (!confirmarNuevaVenta()) break;
        LimpiarVenta();
        break;
    case 9:
        // The lines stay for the seller chosen next; only a sale of a truck's goods is his alone.
        if (blVentaRutero) {
            if (!confirmarNuevaVenta()) break;
            LimpiarVenta();
        }
        elegirRutero();
        break;
    case 10: btnNuevo_Click(); break;
    default: break;
    }
}

// Moves the sale's lines to the seller's truck after a chain of checks, each of which leaves the
// sale open when it fails. Serials must be captured, noted and put into the document detail before
// Consignar stores them.
void frmVentas::consignarRutero()
{
    if (dcbEgreso->currentText() == QLatin1String("Rutero")) {
        MostrarMensaje(QStringLiteral("No puede consignar desde el Rutero"), Estilo::Exclamacion, QString());
        return;
    }
    const bool tienePV = ExisteRegistro(QStringLiteral("PVentas"), QStringLiteral("TipoPV = ?"), {-lnIdRutero});
    // Seller 7 needs a stock row with TipoPV -7 and client -7 on the sale; picking client 15
    // afterwards is refused. With no seller, id and client both 0, the client matches but no stock
    // row does, so the message asks for a seller.
    if (!tienePV || venta_.lnIdClienteVenta != -lnIdRutero) {
        MostrarMensaje(venta_.lnIdClienteVenta != -lnIdRutero || pblEsRutero ? QStringLiteral("Solo se puede Consignar a un Rutero.")
                                                                             : QStringLiteral("Debe Seleccionar un Rutero."),
                       Estilo::Exclamacion, QString());
        return;
    }
    if (venta_.texto(1, Col::Descripcion).isEmpty()) {
        MostrarMensaje(QStringLiteral("Ingrese al menos un Producto."), Estilo::Exclamacion, QString());
        return;
    }
    const bool series = blNumerosDeSerie && !blDespacho;
    if (series) {
        // A loaded sale passes its own movement to the serial capture; a sale typed on the screen
        // has none and passes 0.
        const int movimiento = blVentaCargada ? lnIdMovPV : 0;
        if (!CapturarSeries(movimiento)) return;
        AnotarSeries();
        if (!PrepararDetalleDoc()) return;
    }
    // The captured serials are stored with the consignment, in its transaction.
    if (!Consignar()) return;
    // Marks the sale as closed, so the menu opened below shows the entries for a finished sale and
    // a new one starts without the cancel question.
    btnAceptar->setEnabled(false);
    if (blIniciarVentaAuto) {
        LimpiarVenta();
        enfocar(blClienteAlPie ? txtProducto : txtNit);
    } else if (pblEsRutero) {
        // The consignment can be printed before the screen is cleared.
        MenuRutero();
    } else {
        MenuVenta();
    }
    LimpiarVenta();
    if (blRuteros) lnIdRutero = 0;
}

void frmVentas::cargarConsignado()
{
    if (!ExisteRegistro(QStringLiteral("PVentas"), QStringLiteral("TipoPV = ?"), {-lnIdRutero})) {
        MostrarMensaje(QStringLiteral("Debe seleccionar un Rutero."), Estilo::Informacion, QString());
        return;
    }
    if (btnAceptar->isEnabled()) {
        MostrarMensaje(QStringLiteral("No se puede realizar la Carga.\r\nHay una Venta en curso."), Estilo::Exclamacion,
                       QString());
        return;
    }
    // Saved across LimpiarVenta so that the goods loaded are those of the seller who was checked
    // above.
    const int rutero = lnIdRutero;
    LimpiarVenta();
    lnIdRutero = rutero;
    configurarRutero(false);
    CargarConsignado(lnIdRutero);
}

// Shows the settlement screen modally, with the current route seller preselected if one is active,
// and frees it on both paths below.
void frmVentas::cuadreRutero()
{
    // Nothing happens until the route settlement screen is registered.
    QWidget* cuadre = CrearPantallaRegistrada(QStringLiteral("frmCuadreVendedor"));
    if (!cuadre) return;
    cuadre->setProperty("SegundoPlano", true);
    if (auto* b = cuadre->findChild<QWidget*>(QStringLiteral("btnMin"))) b->hide();
    if (lnIdRutero != 0 && pblEsRutero)
        if (auto* v = cuadre->findChild<QComboBox*>(QStringLiteral("dcbVendedor"))) v->setCurrentIndex(v->findData(lnIdRutero));
    if (auto* d = qobject_cast<QDialog*>(cuadre)) {
        MostrarModal(*d);
        delete d;
        return;
    }
    QDialog marco(this);
    marco.setObjectName(QStringLiteral("frmCuadreVendedor"));
    (new QVBoxLayout(&marco))->addWidget(cuadre);
    MostrarModal(marco);
}

// Returns true only when the user chooses to leave; starting, finishing, annulling or dismissing
// the menu returns false. The loop repeats only after a refused authorization, with the menu built
// afresh.
bool frmVentas::MenuTerminal()
{
    for (;;) {
        const bool vacio = txtVenta->toPlainText().isEmpty();
        // A "(Post)" start switched line printing off for one sale only.
        if (vacio && blColCombo)
            blImpresionInmediata = ObtenerDato(QStringLiteral("Preferencias"), QStringLiteral("Valor"),
                                               QStringLiteral("Propiedad = 'ImpresionInmediata'")) == QLatin1String("1");
        QVariantList e;
        if (vacio) {
            e = {"Iniciar Venta", 0};
            if (blImpresionInmediata && blColCombo) e << "Iniciar Venta (Post)" << 4;
            if (!stPuntosCP.isEmpty()) e << "Canje de Puntos" << 5;
            e << "Salir" << 2;
        } else if (blImpresionInmediata) {
            e = {"Terminar Venta", 3, "Anular Venta", 1};
        } else {
            e = {"Terminar Venta", 3, "Limpiar Venta", 0};
        }
        int opcion = ElegirOpcion(this, e);
        if (opcion < 0) return false;
        bool canje = false;
        if (opcion == 4 || opcion == 5) {
            if (!AutorizarAcceso(1)) continue;
            // With the preference at 1, this choice becomes option 0 with the flag off: no header
            // is printed, and the menu later offers "Limpiar Venta" instead of "Anular Venta".
            if (opcion == 4) blImpresionInmediata = false;
            else canje = true;
            opcion = 0;
        }
        switch (opcion) {
        case 0: {
            // With immediate printing, a client already on the screen means the start is not
            // repeated, so no second header is printed.
            if (!txtCliente->text().isEmpty() && blImpresionInmediata) return false;
            if (!vacio) {
                // Must come before the clearing, as it needs the kitchen order id held by the sale
                // being dropped.
                ColaCocina(venta_).BorrarOrden(venta_.lnIdOrdenCocina);
                LimpiarVenta();
                // The next menu judges by this text whether there is a sale, so it has to be
                // emptied along with the data.
                txtVenta->clear();
            } else {
                LimpiarVenta();
                // Set after LimpiarVenta so that it belongs to the new sale and not to the one
                // just cleared.
                if (canje) venta_.blCanjePuntos = true;
                if (!pblErrorRes && blImpresionInmediata) ImprimirEncabezado();
            }
            // A next number past the range starts no sale.
            if (pblErrorRes) return false;
            btnAceptar->setEnabled(true);
            if (blClienteAlPie) {
                // Client 1 is the final consumer, a row every database starts with, so no search
                // is needed.
                venta_.lnIdClienteVenta = 1;
            } else {
                int id = -1;
                // A cancelled search returns -1 and is simply opened again: the sale does not go
                // on without a client.
                do id = BuscarCliente();
                while (id == -1);
                venta_.lnIdClienteVenta = id;
                DatosCliente(id > 0 ? id : 0);
                // The final consumer too: the next key is a scan, never the client box's.
                alProductoPorModo();
            }
            return false;
        }
        case 1:
            // The order matters: authorization is requested only after an open sale with lines has
            // been confirmed for annulment.
            if (btnAceptar->isEnabled() && !vacio
                && MostrarMensaje(QStringLiteral("¿Desea anular la Venta e iniciar \r\nuna Nueva?"), 292,
                                  QStringLiteral("Ventas")) == Respuesta::Si
                && AutorizarAcceso(1)) {
                // The sale goes either way; a refused annulment must not leave its kitchen
                // order waiting in the queue for a sale nobody will conclude.
                if (!AnularVentaInconclusa()) ColaCocina(venta_).BorrarOrden(venta_.lnIdOrdenCocina);
                NuevaVenta();
                txtVenta->clear();
                // Leaves the terminal without an open sale; the next one begins with "Iniciar
                // Venta".
                btnAceptar->setEnabled(false);
            }
            return false;
        case 2:
            if (vacio) descargar();
            return true;
        case 3:
            if (btnAceptar->isEnabled()) btnAceptar_Click(1);
            return false;
        default:
            return false;
        }
    }
}

} // namespace zelbo
