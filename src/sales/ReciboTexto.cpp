/*
 * Composes a plain-text receipt from the values in datos and sends it out piece by piece. Column
 * widths start from defaults or a layout file, texts are wrapped and padded to them, and the
 * result goes through ImprimirTexto to the on-screen journal and a printer. Head, client block,
 * detail and foot share anchos and datos, so both have to be filled before the head is composed,
 * and LeerFormatoTicket has to run first when a layout sets the widths. In the sales variant the
 * journal is shared state too: the head empties it, later texts append to it and the foot empties
 * it again.
 */
#include "sales/ReciboTexto.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "devices/ImpresoraRecibos.h"
#include "ui/ArchivoPlantilla.h"

namespace zelbo::ventas {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A negative count gives an empty string, so callers can pass a width difference without checking
// its sign.
QString blancos(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

// Layout units to receipt characters: 38 units to the centimetre, 4.4 characters to it.
int caracteres(int unidades) { return std::max(1, int(RedondeoBancario(unidades / 38.0 * 4.4))); }

} // namespace

// Works in two stages: a text that is too long is cut every Ancho characters, without regard to
// words, and then a text still shorter than Ancho is padded. A wrapped text comes out longer than
// Ancho, so it skips the padding and is returned unaligned. Texto changes only when it wraps;
// callers that need their original must pass a copy.
QString AlinearTexto(QString& Texto, int Alineacion, int Ancho, const AnchosTicket& a)
{
    // A zero width would never advance; one character per line at least.
    Ancho = std::max(1, Ancho);
    if (Texto.size() > Ancho) {
        QString r;
        QString pieza;
        for (qsizetype i = 0; i < Texto.size(); i += Ancho) {
            pieza = Texto.mid(i, Ancho);
            // The joint depends on the width alone: a width equal to the receipt's breaks with a
            // bare line end. With the default widths, a 25-character description gives 18
            // characters, 10 blanks for the amount, a line end, 5 blanks for the quantity and then
            // the other 7 characters.
            if (i > 0) r += Ancho == a.inAnchoTicket ? kCrLf : blancos(a.inAnchoMonto) + kCrLf + blancos(a.inAnchoCantidad);
            r += pieza;
        }
        // Fills the last piece up to the description width so that the amount appended by the
        // caller lands in its own column; in the 25-character example the 7 remaining characters
        // receive 11 blanks.
        if (Ancho != a.inAnchoTicket && pieza.size() < a.inAnchoDescripcion) r += blancos(a.inAnchoDescripcion - int(pieza.size()));
        Texto = r;
    }
    const int n = Ancho - int(Texto.size());
    if (n <= 0) return Texto;
    if (Alineacion == 1) return Texto + blancos(n);
    // Centring adds blanks on the left only, rounding down: 10 characters in a width of 33 get 11
    // blanks in front and none behind.
    if (Alineacion == 2) return blancos(n / 2) + Texto;
    return blancos(n) + Texto;
}

QString AlinearTexto(const QString& texto, int alineacion, int ancho)
{
    QString t = texto;
    return AlinearTexto(t, alineacion, ancho, AnchosTicket{});
}

QString ReciboTexto::Moneda(Dinero v) { return FormatoNumero(v, QStringLiteral("Q#,##0.00")); }

QString ReciboTexto::FechaLarga(const QDateTime& t)
{
    const QDate d = t.date();
    // Hours 0 and 12 both show as 12: 00:05 becomes 12:05 AM and 13:05 becomes 1:05 PM.
    const int h = t.time().hour() % 12 == 0 ? 12 : t.time().hour() % 12;
    return FormatoFecha(d, QStringLiteral("dddd, d")) + QStringLiteral(" de ") + FormatoFecha(d, QStringLiteral("mmmm")) +
           QStringLiteral(" de ") + QString::number(d.year()) +
           QStringLiteral(", %1:%2 %3")
               .arg(h)
               .arg(t.time().minute(), 2, 10, QLatin1Char('0'))
               .arg(t.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

bool ReciboTexto::LeerFormatoTicket()
{
    // The client mask survives the reset to default widths, because without a layout file the
    // value set by the caller is the one that counts. With a layout it is rebuilt from zero, but
    // only once the heading's width has been read.
    const int lineas = anchos.inLineasCliente;
    anchos = AnchosTicket{};
    anchos.inLineasCliente = lineas;
    if (stArchivoFormato.isEmpty()) return true;
    plantilla::Plantilla p;
    if (!plantilla::Leer(stArchivoFormato, p)) return false;
    int w = 0;
    if (!plantilla::Entero(p.encabezado.campo(1), &w)) return false;
    anchos.inAnchoTicket = caracteres(w - 1);
    anchos.inLineasCliente = 0;
    for (const plantilla::Linea& l : p.elementos) {
        const QString t = l.campo(1);
        // Only elements bound to mshVenta set column widths. Other elements can only add to the
        // client mask, for instance CLIENTE and NIT together give 1 + 2 = 3.
        const bool detalle = l.item(6) == QLatin1String("mshVenta");
        int* ancho = !detalle ? nullptr
                     : t == QStringLiteral("Descripción") ? &anchos.inAnchoDescripcion
                     : t == QLatin1String("Cantidad")     ? &anchos.inAnchoCantidad
                     : t == QLatin1String("Monto")        ? &anchos.inAnchoMonto
                                                          : nullptr;
        if (ancho) {
            if (!plantilla::Entero(l.item(10), &w)) return false;
            *ancho = caracteres(w);
        } else if (l.item(2) == QLatin1String("2")) {
            const QString m = t.toUpper();
            // Added, not combined: a client element twice counts twice.
            anchos.inLineasCliente += m == QLatin1String("CLIENTE")            ? 1
                                      : m == QLatin1String("NIT")              ? 2
                                      : m == QStringLiteral("DIRECCIÓN")       ? 4
                                      : m == QLatin1String("TELEFONO")         ? 8
                                                                               : 0;
        }
    }
    // Set only after a whole layout was read; an early return, including the one for an empty file
    // name, leaves the flag as it was.
    if (variante_ != VarianteRecibo::Reimpresion) blFormatoLeido = true;
    return true;
}

// Whether a text sent now reaches the printer.
static bool imprime(VarianteRecibo v, bool chkQuib, bool blImpresionFinal)
{
    // Without a receipt printer the receipt stays in the journal.
    if (!blImpresoraPOS && !blImpresoraGen) return false;
    if (v == VarianteRecibo::Caja) return true;
    if (!chkQuib) return false;
    // A terminal without immediate printing prints the receipt once, composed at the end.
    return v == VarianteRecibo::Reimpresion || !blEquipoAutorizado || blImpresionInmediata || blImpresionFinal;
}

// The journal is written before the printer test, so the sales screen shows the text even when
// nothing is printed. The other variants keep no journal.
void ReciboTexto::ImprimirTexto(const QString& Texto)
{
    if (variante_ == VarianteRecibo::Ventas) {
        txtVenta += Texto;
        if (alCambiarDiario) alCambiarDiario(txtVenta);
    }
    if (!imprime(variante_, chkQuib, blImpresionFinal)) return;
    if (blImpresoraPOS) ImprimirLineaOPOS(Texto, 1);
    else ImprimirDirecto(Texto);
}

QString ReciboTexto::centrado(const QString& t) const
{
    QString x = t;
    return AlinearTexto(x, 2, anchos.inAnchoTicket);
}

// Notifies the screen as well, so the mirrored journal does not keep showing the previous receipt.
void ReciboTexto::vaciarDiario()
{
    if (variante_ != VarianteRecibo::Ventas) return;
    txtVenta.clear();
    if (alCambiarDiario) alCambiarDiario(txtVenta);
}

// Takes the head from the layout's elements up to FINENCABEZADO, or from the registry's company
// data when no layout is set. The journal is emptied before the first text, since ImprimirTexto
// only appends.
void ReciboTexto::ImprimirEncabezado()
{
    plantilla::Plantilla p;
    if (!stArchivoFormato.isEmpty()) {
        ImpresoraPOS& pos = OPOSPOSPrinter1();
        const bool opos = variante_ != VarianteRecibo::Reimpresion && imprime(variante_, chkQuib, blImpresionFinal);
        // Starts a transaction on the printer's journal station, which ImprimirPie finishes with
        // TransaccionImprimir; the foot therefore has to follow the head.
        if (opos && pos.CapJrnPresent()) pos.TransactionPrint(ImpresoraPOS::Diario, ImpresoraPOS::TransaccionInicio);
        if (opos && variante_ == VarianteRecibo::Ventas) pos.SetCharacterSet(999);
        vaciarDiario();
        plantilla::Leer(stArchivoFormato, p);
        for (const plantilla::Linea& l : p.elementos) {
            const QString m = l.textoMayusculas();
            if (m == QLatin1String("FINENCABEZADO")) break;
            ImprimirTexto(centrado(m == QLatin1String("CHR(13)") ? QString() : l.campo(1)) + kCrLf);
        }
    } else {
        vaciarDiario();
        for (const char* v : {"RazonS", "NombreC", "Direccion1", "Direccion2", "Direccion3"})
            ImprimirTexto(centrado(LeerRegistro(QString::fromLatin1(v), 1)) + kCrLf);
        ImprimirTexto(centrado(QStringLiteral("NIT: ") + LeerRegistro(QStringLiteral("Nit"), 1).trimmed()) + kCrLf);
    }
    const DatosRecibo& d = datos;
    if (!d.stResolucion.isEmpty()) {
        ImprimirTexto(centrado(QStringLiteral("Autorizado segun Resolucion No.")) + kCrLf +
                      centrado(d.stResolucion + QStringLiteral(" del ") + d.stFechaResolucion) + kCrLf +
                      centrado(d.stRangoResolucion) + kCrLf);
        ImprimirTexto(centrado(d.documento + QStringLiteral(" Serie ") + d.stSerie + QStringLiteral(" No. ") + d.numero) +
                      kCrLf + kCrLf);
    } else {
        ImprimirTexto(centrado(d.documento + QStringLiteral(" No. ") + d.numero) + kCrLf + kCrLf);
    }
    const bool marca = variante_ == VarianteRecibo::Reimpresion || (variante_ == VarianteRecibo::Ventas && d.pblREIMPRESION);
    if (marca) ImprimirTexto(centrado(QStringLiteral("-----REIMPRESION-----")) + kCrLf + kCrLf);
    // A reprint places its client block here, and ImprimirTicket skips that variant so the block
    // does not appear twice.
    if (variante_ == VarianteRecibo::Reimpresion && !blClienteAlPie) ImprimirCliente();
}

// Each bit of the mask switches one line on: 5 prints name and address. A mask of 0 sends nothing,
// not even the blank lines that close the block. Values wider than the receipt continue at the
// left margin.
void ReciboTexto::ImprimirCliente()
{
    const int m = anchos.inLineasCliente;
    if (m <= 0) return;
    const auto linea = [&](const QString& t) {
        QString x = t;
        return AlinearTexto(x, 1, anchos.inAnchoTicket);
    };
    QString b;
    if (m & 1) b += linea(QStringLiteral("NOMBRE   : ") + datos.nombres.trimmed() + QLatin1Char(' ') + datos.apellidos.trimmed());
    if (m & 2) b += kCrLf + linea(QStringLiteral("NIT      : ") + datos.nit.trimmed());
    if (m & 4) b += kCrLf + linea(QStringLiteral("DIRECCION: ") + datos.direccion.trimmed());
    if (m & 8) b += kCrLf + linea(QStringLiteral("TELEFONO: ") + datos.telefono.trimmed());
    ImprimirTexto(b + kCrLf + kCrLf);
}

// Description and amount arrive by value because AlinearTexto may write into them. With default
// widths a row that fits takes 5 + 18 + 10 = 33 characters.
QString ReciboTexto::FilaDetalle(const QString& cantidad, QString descripcion, QString monto) const
{
    QString c = cantidad;
    return AlinearTexto(c, 1, anchos.inAnchoCantidad) + AlinearTexto(descripcion, 1, anchos.inAnchoDescripcion) +
           AlinearTexto(monto, 3, anchos.inAnchoMonto) + kCrLf;
}

void ReciboTexto::ImprimirDetalle()
{
    for (const LineaRecibo& l : datos.lineas) {
        const double precio = Val(l.precio);
        if (precio != 0) {
            const double q = Val(l.cantidad);
            // The unit price joins the description when the quantity exceeds 1, and on every
            // priced line of a reprint: 3 at 2.50 prints "@ 2.50" and 7.50, while 0.5 at 10.00 on
            // a sale prints just 5.00.
            const bool arroba = q > 1 || variante_ == VarianteRecibo::Reimpresion;
            const QString desc = arroba ? (l.descripcion + QStringLiteral(" @ ") + l.precio).trimmed() : l.descripcion.trimmed();
            // Quantity times unit price, not the amount column: a line discount does not show.
            const QString monto = FormatoNumero(Dinero::desdeDouble(precio) * q, QStringLiteral("0.00"));
            ImprimirTexto(FilaDetalle(l.cantidad.trimmed(), desc, monto));
        } else {
            ImprimirTexto(FilaDetalle(l.cantidad.trimmed(), l.descripcion.trimmed(), QString()));
        }
    }
    if (variante_ == VarianteRecibo::Ventas && !datos.opcionEntrega.trimmed().isEmpty()) {
        QString t = datos.opcionEntrega.trimmed();
        ImprimirTexto(AlinearTexto(t, 1, anchos.inAnchoTicket));
    }
}

void ReciboTexto::filaTotales(const QString& etiqueta, Dinero monto)
{
    QString b = QStringLiteral(" "), e = etiqueta, m = Moneda(monto);
    ImprimirTexto(AlinearTexto(b, 2, anchos.inAnchoCantidad) + AlinearTexto(e, 3, anchos.inAnchoDescripcion) +
                  AlinearTexto(m, 3, anchos.inAnchoMonto) + kCrLf);
}

QString ReciboTexto::nombreUsuario() const
{
    return mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("Nombre"), QStringLiteral("IdUsuario = ?"),
                                     {sgIdUsuario});
}

// Descuento counts only while blDescuento is set: 100.00 less 10.00 then prints three rows ending
// in 90.00, otherwise the total is SubTotal itself. Cash and change rows appear only for a
// positive Efectivo.
void ReciboTexto::ImprimirPie(Dinero SubTotal, Dinero Descuento, Dinero Efectivo, Dinero Vuelto)
{
    QString raya = QStringLiteral("----------");
    ImprimirTexto(AlinearTexto(raya, 3, anchos.inAnchoTicket) + kCrLf);
    Dinero total = SubTotal;
    if (blDescuento) {
        filaTotales(QStringLiteral("SubTotal:"), SubTotal);
        filaTotales(QStringLiteral("(-)Descuento:"), Descuento);
        total = SubTotal - Descuento;
    }
    filaTotales(QStringLiteral("Total:"), total);
    if (Efectivo > Dinero()) {
        filaTotales(QStringLiteral("Efectivo:"), Efectivo);
        filaTotales(QStringLiteral("Vuelto:"), Vuelto);
    }
    ImprimirTexto(kCrLf + kCrLf);
    if (blClienteAlPie) ImprimirCliente();
    ImprimirTexto(centrado(FechaLarga(ahora())) + kCrLf);
    const QString vendedor = datos.vendedor.trimmed();
    // Reprints, and sales whose seller is "(Ninguno)", name the logged user instead of the seller.
    const bool usuario = variante_ == VarianteRecibo::Reimpresion || vendedor == QLatin1String("(Ninguno)");
    ImprimirTexto(centrado(QStringLiteral("LE ATENDIO: ") + (usuario ? nombreUsuario() : vendedor)) + kCrLf);
    if (variante_ != VarianteRecibo::Reimpresion && !datos.notas.trimmed().isEmpty()) {
        QString n = datos.notas;
        ImprimirTexto(AlinearTexto(n, 1, anchos.inAnchoTicket) + kCrLf);
    }
    if (variante_ == VarianteRecibo::Ventas) {
        if (datos.puntos > 0)
            ImprimirTexto(centrado(QStringLiteral("Usted acumula ") + TextoValor(datos.puntos) + QStringLiteral(" puntos")) + kCrLf);
        else if (datos.lnPuntosCanje > 0)
            ImprimirTexto(centrado(QStringLiteral("Puntos canjeados: ") + QString::number(datos.lnPuntosCanje)) + kCrLf);
    }
    const QString ocho = kCrLf.repeated(8);
    if (!stArchivoFormato.isEmpty()) {
        plantilla::Plantilla p;
        plantilla::Leer(stArchivoFormato, p);
        bool pie = false;
        for (const plantilla::Linea& l : p.elementos) {
            const QString m = l.textoMayusculas();
            // Skips everything up to and including INICIOPIE, so the marker is not printed and
            // elements between the two markers appear in neither head nor foot.
            if (!pie) {
                pie = m == QLatin1String("INICIOPIE");
                continue;
            }
            QString t = m == QLatin1String("CHR(13)") ? QString() : l.campo(1);
            // Replaced before centring, so the blanks are worked out from the final text and not
            // from the placeholder.
            t.replace(QLatin1String("#AHORRO#"), datos.ahorro);
            ImprimirTexto(centrado(t) + kCrLf);
        }
        ImprimirTexto(ocho);
        if (imprime(variante_, chkQuib, blImpresionFinal)) {
            ImpresoraPOS& pos = OPOSPOSPrinter1();
            if (pos.CapRecPaperCut()) pos.CutPaper(100);
            if (pos.CapJrnPresent()) pos.TransactionPrint(ImpresoraPOS::Diario, ImpresoraPOS::TransaccionImprimir);
        }
    } else {
        ImprimirTexto(centrado(LeerRegistro(QStringLiteral("Mensaje"), 1)) + ocho);
    }
    // After this the sales journal is empty; whoever needs the receipt's text must take it from
    // alCambiarDiario before the foot ends.
    vaciarDiario();
}

void ReciboTexto::ImprimirTicket()
{
    const DatosRecibo& d = datos;
    ImprimirEncabezado();
    if (!blClienteAlPie && variante_ != VarianteRecibo::Reimpresion) ImprimirCliente();
    ImprimirDetalle();
    // The variants differ in where cash and change come from. Sales work the change out, so 100.00
    // received for 85.00 gives 15.00; the cash desk passes its own figure; a reprint shows the
    // discounted subtotal as cash and zero change.
    switch (variante_) {
    case VarianteRecibo::Ventas: ImprimirPie(d.subTotal, d.descuento, d.efectivo, d.efectivo - d.total); break;
    case VarianteRecibo::Caja: ImprimirPie(d.subTotal, d.descuento, d.efectivo, d.vuelto); break;
    case VarianteRecibo::Reimpresion: ImprimirPie(d.subTotal, d.descuento, d.subTotal - d.descuento, Dinero()); break;
    }
}

} // namespace zelbo::ventas
