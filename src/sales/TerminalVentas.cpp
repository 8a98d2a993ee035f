/*
 * Joins the sales screen to its text receipt, layout document, e-mail and kitchen order.
 * leerPantalla finds the screen's controls by name and copies them into recibo, documento and
 * correo just before those objects work. The callbacks set in the constructor carry results the
 * other way, back to the screen. ElegirDocumento picks the print settings that later printing
 * uses, and the detail methods fit the sale's lines to that layout. The frmVentas methods at the
 * end pass their calls to the terminal, so crearTerminal must have run first.
 */
#include "sales/TerminalVentas.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "devices/Gaveta.h"
#include "sales/ColaCocina.h"
#include "sales/frmVentas.h"
#include "ui/RenderizadorPlantilla.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTableView>

namespace zelbo::ventas {

namespace {

// The value a named control of the screen shows; empty while the screen has no such control.
QString texto(QWidget& raiz, const char* nombre)
{
    QWidget* w = raiz.findChild<QWidget*>(QString::fromLatin1(nombre));
    return w ? TextoDeControl(w) : QString();
}

// Reads an amount as the screen shows it: only digits, the point and the minus sign are kept, so
// "1,234.50" becomes "1234.50" before it is converted.
Dinero monto(const QString& t)
{
    QString limpio;
    for (QChar c : t)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')) limpio += c;
    return Dinero::desdeTexto(limpio);
}

} // namespace

// Members are built in the order the class declares them: documento before correo, which takes it,
// and f_ after both. That is why the initialisers use the parameter pantalla and not f_.
TerminalVentas::TerminalVentas(frmVentas& pantalla)
    : QObject(&pantalla), documento(&pantalla), correo(pantalla.venta(), documento), f_(pantalla),
      grid_(GridDeVenta(pantalla.venta()))
{
    recibo.alCambiarDiario = [this](const QString& t) {
        if (auto* diario = f_.findChild<QPlainTextEdit*>(QStringLiteral("txtVenta"))) {
            diario->setPlainText(t);
            diario->moveCursor(QTextCursor::End);
        }
    };
    documento.imprimirTicket = [this] {
        // Goes through the terminal's own LeerFormatoTicket, not the receipt's, so that the column
        // widths also reach the sale. A format already read is not read again.
        if (!recibo.blFormatoLeido) LeerFormatoTicket();
        ImprimirTicket();
    };
    documento.alCambiarQuib = [this] { mostrarQuib(); };
}

// The screen deletes this object as its child, when the frmVentas part of the screen is already
// gone, so clean-up here must not use f_.
TerminalVentas::~TerminalVentas() = default;

// Refreshes the copies that receipt, document and e-mail work on. It runs before each job, because
// a field may have changed since the last one.
void TerminalVentas::leerPantalla()
{
    DatosRecibo& d = recibo.datos;
    Venta& v = f_.venta();
    d.documento = texto(f_, "dcbDocRg");
    d.numero = texto(f_, "txtDocRg");
    d.stResolucion = f_.stResolucion;
    d.stFechaResolucion = f_.stFechaResolucion;
    d.stRangoResolucion = f_.stRangoResolucion;
    d.stSerie = f_.stSerie;
    d.pblREIMPRESION = f_.pblREIMPRESION;
    d.nombres = texto(f_, "txtNombres");
    d.apellidos = texto(f_, "txtApellidos");
    d.nit = texto(f_, "txtNit");
    d.direccion = texto(f_, "txtDireccion");
    d.telefono = texto(f_, "txtTelefono");
    // The list outlives the call, so without this each new reading would add the sale's lines
    // again.
    d.lineas.clear();
    for (int r = 1; r < v.filas(); ++r) {
        const LineaVenta& l = v.linea(r);
        // The empty entry row is no line of the sale.
        if (l.cantidad.vacia() && l.descripcion.isEmpty()) continue;
        d.lineas.push_back({v.texto(r, Col::Cant), l.descripcion, v.texto(r, Col::Precio)});
    }
    d.opcionEntrega = texto(f_, "lblOpcionEntrega");
    d.vendedor = texto(f_, "dcbVendedor");
    d.notas = texto(f_, "txtNotasG");
    d.puntos = double(v.totales.puntos);
    d.lnPuntosCanje = v.lnPuntosCanje;
    d.ahorro = TextoValor(v.totales.ahorro.aDouble());
    d.subTotal = v.totales.subtotal;
    d.descuento = v.cyDescuento;
    d.total = v.totales.total;
    d.efectivo = monto(texto(f_, "txtEfectivo"));
    // The check box wins when the screen has one; otherwise the value kept in documento stands.
    if (auto* chk = f_.findChild<QAbstractButton*>(QStringLiteral("chkQuib"))) recibo.chkQuib = chk->isChecked();
    else recibo.chkQuib = documento.chkQuib;
    recibo.stArchivoFormato = documento.ajustes.archivoRecibo();
    // The conclusion composes a terminal's whole receipt at the end: then, and only then, it prints.
    recibo.blImpresionFinal = f_.blImprimirRecibo;

    documento.documento = d.documento;
    documento.numero = d.numero;
    documento.btnAceptarHabilitado = [&] {
        auto* b = f_.findChild<QWidget*>(QStringLiteral("btnAceptar"));
        return b && b->isEnabled();
    }();
    documento.blPreview = f_.blPreview;
    documento.blVentaCargada = f_.blVentaCargada;
    documento.pblREIMPRESION = f_.pblREIMPRESION;
    documento.inTipoDocumento = v.inTipoD;
    correo.stEmailCliente = f_.stEmailCliente;
    correo.empresa = texto(f_, "lblName");
}

void TerminalVentas::mostrarQuib()
{
    recibo.stArchivoFormato = documento.ajustes.archivoRecibo();
    if (auto* chk = f_.findChild<QAbstractButton*>(QStringLiteral("chkQuib"))) {
        chk->setText(documento.captionQuib);
        chk->setChecked(documento.chkQuib);
    }
}

void TerminalVentas::ImprimirTexto(const QString& Texto)
{
    leerPantalla();
    recibo.ImprimirTexto(Texto);
}

bool TerminalVentas::LeerFormatoTicket()
{
    leerPantalla();
    const bool ok = recibo.LeerFormatoTicket();
    // Sale entry prints its lines on the same columns.
    Venta& v = f_.venta();
    // The widths are copied whatever the result; the caller learns from ok whether the format was
    // read.
    v.inAnchoCant = recibo.anchos.inAnchoCantidad;
    v.inAnchoDesc = recibo.anchos.inAnchoDescripcion;
    v.inAnchoMonto = recibo.anchos.inAnchoMonto;
    return ok;
}

void TerminalVentas::ImprimirEncabezado()
{
    leerPantalla();
    recibo.ImprimirEncabezado();
}

void TerminalVentas::ImprimirCliente()
{
    leerPantalla();
    recibo.ImprimirCliente();
}

void TerminalVentas::ImprimirDetalle()
{
    leerPantalla();
    recibo.ImprimirDetalle();
}

void TerminalVentas::ImprimirPie(Dinero SubTotal, Dinero Descuento, Dinero Efectivo, Dinero Vuelto)
{
    leerPantalla();
    recibo.ImprimirPie(SubTotal, Descuento, Efectivo, Vuelto);
}

void TerminalVentas::ImprimirTicket()
{
    leerPantalla();
    recibo.ImprimirTicket();
}

void TerminalVentas::ElegirDocumento(const QString& nombre)
{
    // With the name Factura the subkey is Ventas\Factura, or Reimpresion\Factura while the screen
    // reprints. The flag is taken from the screen itself, as documento's copy is only as fresh as
    // the last leerPantalla.
    const QString sub = (f_.pblREIMPRESION ? QStringLiteral("Reimpresion\\") : QStringLiteral("Ventas\\")) + nombre;
    documento.subclave = sub;
    documento.ajustes = LeerAjustesDocumento(sub);
    // A layout in formatos/factura.txt gives the caption factura.txt and ticks the box; no layout
    // file leaves the caption empty and the box clear.
    documento.captionQuib = QFileInfo(documento.ajustes.stArchivoFormato).fileName();
    documento.chkQuib = !documento.captionQuib.isEmpty();
    mostrarQuib();
}

void TerminalVentas::ImprimirDocumento(int Accion)
{
    leerPantalla();
    if (documento.subclave.isEmpty()) documento.subclave = QStringLiteral("Ventas\\") + documento.documento;
    documento.ImprimirDocumento(Accion);
}

void TerminalVentas::lblDocRg_DblClick()
{
    leerPantalla();
    if (documento.subclave.isEmpty()) documento.subclave = QStringLiteral("Ventas\\") + documento.documento;
    documento.lblDocRg_DblClick();
}

// Builds a fresh object for each call, so it takes the layout file of the document chosen at that
// moment.
DetalleDocumento TerminalVentas::detalle()
{
    DetalleDocumento d(*grid_, VarianteDetalle::Ventas);
    d.stArchivoFormato = documento.ajustes.stArchivoFormato;
    return d;
}

bool TerminalVentas::PrepararDetalleDoc() { return detalle().PrepararDetalleDoc(); }

int TerminalVentas::FilasDocumento(bool Forzar) { return detalle().FilasDocumento(Forzar); }

void TerminalVentas::AnotarSeries(const std::vector<SerieCapturada>& series) { detalle().AnotarSeries(series); }

void TerminalVentas::ResumirDetalle()
{
    // The total comes from the sale's last CalcularTotales, so that has to run first; 1234.5 is
    // passed as 1234.50.
    detalle().ResumirDetalle(FormatoNumero(f_.venta().totales.total, QStringLiteral("0.00")));
}

void TerminalVentas::EnviarEmail()
{
    leerPantalla();
    correo.EnviarEmail();
}

void TerminalVentas::AdjuntarDocumentos()
{
    leerPantalla();
    correo.AdjuntarDocumentos(f_.venta().filaCursor);
}

void TerminalVentas::NuevaVenta()
{
    documento.archivoExportado.clear();
    recibo.blImpresionFinal = false;
}

// The receipt printer goes first when both settings are on; with neither, nothing happens. The
// zelbo:: prefix is needed: the bare name would find this method and call it again without end.
void TerminalVentas::AbrirGaveta()
{
    // The receipt printer's drawer, or a drawer of its own on a port that takes a text.
    if (blCashDrawerPOS) zelbo::AbrirGaveta();
    else if (blCashDrawerGen) AbrirGavetaPuerto(f_.stModoGaveta, f_.stEcoGaveta);
}

int TerminalVentas::NuevaOrdenCocina(int idPVenta, const QDate& fecha, const QTime& hora, const QString& notas)
{
    return ColaCocina(f_.venta()).NuevaOrdenCocina(idPVenta, fecha, hora, notas);
}

void TerminalVentas::AgregarAOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad,
                                   const QString& notas, int ordenCombo, int posicion)
{
    ColaCocina(f_.venta()).AgregarAOrden(idOrdenCocina, idProducto, idDerivado, cantidad, notas, ordenCombo, posicion);
}

// Returns the sale's kitchen order after the removal, which need not be the id passed in; the
// caller must go on with the returned one.
int TerminalVentas::QuitarDeOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad, int ordenCombo)
{
    ColaCocina(f_.venta()).QuitarDeOrden(idOrdenCocina, idProducto, idDerivado, cantidad, ordenCombo);
    // An order left without lines is gone: the next line opens a new one.
    return f_.venta().lnIdOrdenCocina;
}

void TerminalVentas::EditarNotas(int fila) { f_.EditarNotas(fila); }

void TerminalVentas::AdjuntarDocumentos(int fila) { correo.AdjuntarDocumentos(fila); }

} // namespace zelbo::ventas

namespace zelbo {

// The screen is the parent and frees the terminal; terminal_ is a plain pointer that the methods
// below count on being set.
void frmVentas::crearTerminal()
{
    terminal_ = new ventas::TerminalVentas(*this);
    instalarTerminal(terminal_);
}

void frmVentas::ImprimirDocumento(int opcion) { terminal_->ImprimirDocumento(opcion); }
void frmVentas::EnviarEmail() { terminal_->EnviarEmail(); }
void frmVentas::ImprimirEncabezado() { terminal_->ImprimirEncabezado(); }
bool frmVentas::PrepararDetalleDoc() { return terminal_->PrepararDetalleDoc(); }
void frmVentas::LeerFormatoTicket() { terminal_->LeerFormatoTicket(); }

} // namespace zelbo
