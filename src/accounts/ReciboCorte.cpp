/*
 * Composes the text receipt of a register count and sends it line by line to the receipt printer.
 * LineasReciboCorte turns the figures into ready strings and touches no device, while
 * ImprimirReciboCorte walks that list through imprimirLinea. A line that fails is put to the user,
 * whose answer repeats it, skips it or ends the whole receipt.
 */
#include "accounts/ReciboCorte.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "devices/Canales.h"
#include "devices/ImpresoraRecibos.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace zelbo::caja {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kEsperaMs = 10000;

// The month name comes from the table, indexed by month - 1, so `t` must hold a valid date. The
// day half stands before the hour: 5 March 2024 at 15:07 gives "marzo 05, 2024  PM 3:07", and
// midnight gives "AM 12:00".
QString fechaRecibo(const QDateTime& t)
{
    static const char* const meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                        "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    const int h = t.time().hour();
    return QString::fromUtf8(meses[t.date().month() - 1]) + t.toString(QStringLiteral(" dd, yyyy  "))
           + (h < 12 ? QStringLiteral("AM ") : QStringLiteral("PM ")) + QString::number(h % 12 == 0 ? 12 : h % 12)
           + t.toString(QStringLiteral(":mm"));
}

int preguntar()
{
    return MostrarMensaje(QStringLiteral("Error al imprimir.\r\n\r\nReintentar?"), Estilo::AnularReintentarIgnorar | Estilo::Pregunta);
}

/// One line on the receipt station only, as its own print transaction. Every wait is bounded;
/// Abort ends the transaction and the receipt.
bool imprimirLinea(ImpresoraPOS& p, const QString& texto)
{
    const QString esc(QChar(27));
    for (;;) {
        if (p.TransactionPrint(ImpresoraPOS::Recibo, ImpresoraPOS::TransaccionInicio) == 0) {
            if (p.CapRecBitmap()) p.PrintNormal(ImpresoraPOS::Recibo, esc + QStringLiteral("|1B"));
            p.PrintNormal(ImpresoraPOS::Recibo, esc + QStringLiteral("|N") + texto + kCrLf);
            if (p.ResultCode() == 0) {
                // The printer must be idle again before the transaction is closed. Events are
                // processed during the wait so that the program keeps responding; when the time
                // runs out, the line counts as failed.
                QDeadlineTimer limite(kEsperaMs);
                while (p.State() != EstadoPOS::Ocioso && !limite.hasExpired()) {
                    QCoreApplication::processEvents();
                    QThread::msleep(10);
                }
                if (p.State() == EstadoPOS::Ocioso && p.TransactionPrint(ImpresoraPOS::Recibo, ImpresoraPOS::TransaccionImprimir) == 0)
                    return true;
            }
        }
        const int r = preguntar();
        // Pending output is dropped whatever the answer, so a retry starts the line afresh.
        // Ignorar returns true, and the caller goes on to the next line.
        p.ClearOutput();
        if (r == Respuesta::Ignorar) return true;
        if (r != Respuesta::Reintentar) return false;
    }
}

} // namespace

QString AlinearTexto(const QString& texto, int alineacion, int ancho)
{
    const QString t = texto.left(ancho);
    const int resto = ancho - int(t.size());
    if (alineacion == 1) return t + QString(resto, QLatin1Char(' '));
    // An odd remainder puts the extra space on the right: 12 characters in 33 leave 21, so 10
    // before and 11 after.
    if (alineacion == 2) return QString(resto / 2, QLatin1Char(' ')) + t + QString(resto - resto / 2, QLatin1Char(' '));
    return QString(resto, QLatin1Char(' ')) + t;
}

QStringList LineasReciboCorte(const DatosReciboCorte& d, int ancho)
{
    const QString moneda = QStringLiteral("Q ###,##0.00");
    QStringList r{
        AlinearTexto(QStringLiteral("CORTE DE CAJA"), 2, ancho),
        AlinearTexto(d.caja, 2, ancho),
        AlinearTexto(QStringLiteral("CAJERO: ") + d.cajero, 2, ancho) + kCrLf,
        AlinearTexto(fechaRecibo(d.momento), 2, ancho) + kCrLf + kCrLf,
        QStringLiteral("Saldo: ") + d.saldo.trimmed(),
        QStringLiteral("---Arqueo---"),
        QStringLiteral("Efectivo: ") + d.efectivo.trimmed(),
        QStringLiteral("Cheques: ") + d.cheques.trimmed(),
        QStringLiteral("T. de Crédito: ") + d.tarjetas.trimmed(),
        QStringLiteral("TOTAL: ") + d.totalCaja.trimmed() + kCrLf,
        QStringLiteral("---Detalle Efectivo---"),
    };
    // Every denomination, the smallest included.
    for (const Denominacion& m : d.arqueo)
        r << FormatoNumero(m.moneda, moneda) + QStringLiteral("  ") + QString::number(m.cantidad) + QStringLiteral("  ")
                 + FormatoNumero(m.total, moneda);
    // imprimirLinea adds one more CR LF, so eight blank lines follow the text.
    r << QStringLiteral("---Ultima Linea---") + kCrLf.repeated(8);
    return r;
}

bool ImprimirReciboCorte(const DatosReciboCorte& d)
{
    ImpresoraPOS& p = OPOSPOSPrinter1();
    // Without a receipt station the result is also false, and the user is asked nothing.
    if (!p.CapRecPresent()) return false;
    for (const QString& l : LineasReciboCorte(d))
        if (!imprimirLinea(p, l)) return false;
    if (p.CapRecPaperCut()) {
        if (!imprimirLinea(p, kCrLf)) return false;
        p.CutPaper(100);
    }
    return true;
}

} // namespace zelbo::caja
