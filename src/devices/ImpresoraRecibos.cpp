/*
 * Turns receipt text with embedded escape sequences into ESC/POS bytes and delivers them to the
 * receipt and journal channels. The printer object checks its state before printing, then either
 * gathers bytes in a per-station transaction or sends them at once. ImprimirLineaOPOS runs a whole
 * receipt through such a transaction, with a retry dialog around it. A separate raw printer,
 * shared by its users through a count, sends plain text without any of that translation or state.
 */
#include "devices/ImpresoraRecibos.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace zelbo {

namespace {

constexpr int kEsperaImpresoraMs = 10000;

// ---- ESC/POS printer and drawer ------------------------------------------------------------

class ImpresoraEscPos : public ImpresoraPOS {
public:
    explicit ImpresoraEscPos(FabricaCanales fabrica) : fabrica_(FabricaOPorOmision(std::move(fabrica))) {}

    int Open(const QString& nombre) override
    {
        // Opening again takes the settings afresh: a session may have changed them.
        if (abierta_) Close();
        const QString recibo = LeerAjusteDispositivo(nombre, QStringLiteral("Recibo")).trimmed();
        // Returning here leaves abierta_ false, so later claims and prints are refused.
        if (recibo.isEmpty()) return fijar(ResultadoPOS::SinServicio, QStringLiteral("No hay impresora configurada: ") + nombre);
        recibo_ = fabrica_(recibo);
        const QString diario = LeerAjusteDispositivo(nombre, QStringLiteral("Diario")).trimmed();
        diario_ = diario.isEmpty() ? nullptr : fabrica_(diario);
        logo_ = LeerAjusteDispositivo(nombre, QStringLiteral("Logo")).trimmed() == QLatin1String("1");
        // The two options have opposite defaults: the logo needs an explicit "1", while the cutter
        // counts as present unless the setting is "0".
        corte_ = LeerAjusteDispositivo(nombre, QStringLiteral("Corte")).trimmed() != QLatin1String("0");
        abierta_ = true;
        return fijar(ResultadoPOS::Exito);
    }
    // Only the receipt channel is tested by the claim; a journal that does not answer shows up
    // when something is sent to it.
    int ClaimDevice(int ms) override { return estado_.reclamar(abierta_ ? recibo_.get() : nullptr, ms); }
    int SetDeviceEnabled(bool h) override { return estado_.habilitar(h, abierta_); }
    int ReleaseDevice() override { return estado_.liberar(abierta_); }
    int Close() override
    {
        estado_.soltar();
        abierta_ = false;
        recibo_.reset();
        diario_.reset();
        // Text still waiting in a transaction is discarded, not printed.
        for (auto& t : transaccion_) t.reset();
        return fijar(ResultadoPOS::Exito);
    }
    bool CapRecPresent() const override { return abierta_; }
    bool CapJrnPresent() const override { return abierta_ && diario_; }
    bool CapRecBitmap() const override { return abierta_ && logo_; }
    bool CapRecPaperCut() const override { return abierta_ && corte_; }
    int SetCharacterSet(int juego) override
    {
        return fijar(juego == 999 ? ResultadoPOS::Exito : ResultadoPOS::Ilegal);
    }
    int TransactionPrint(int estacion, int control) override
    {
        // This check must come before the indexing below, since it limits estacion to Diario or
        // Recibo, the valid slots 1 and 2.
        if (int r = listo(estacion)) return r;
        auto& t = transaccion_[estacion];
        if (control == TransaccionInicio) {
            // Starting again replaces whatever an unfinished transaction had gathered.
            t = EscPos::Inicio();
            return fijar(ResultadoPOS::Exito);
        }
        if (control != TransaccionImprimir || !t) return fijar(ResultadoPOS::Ilegal);
        // On failure the buffer stays and the transaction remains open, so the caller can print it
        // again or empty it with ClearOutput.
        if (int r = enviar(estacion, *t)) return r;
        t.reset();
        return fijar(ResultadoPOS::Exito);
    }
    int PrintNormal(int estacion, const QString& datos) override
    {
        if (int r = listo(estacion)) return r;
        return escribir(estacion, EscPos::Traducir(datos));
    }
    int CutPaper(int porcentaje) override
    {
        if (int r = listo(Recibo)) return r;
        if (!corte_) return fijar(ResultadoPOS::Ilegal);
        // Mode 0 is a full cut and mode 1 a partial one, so 100 cuts through and 90 leaves a
        // joint. The explicit length keeps the zero byte in the command.
        return escribir(Recibo, porcentaje >= 100 ? QByteArray("\x1DV\x00", 3) : QByteArray("\x1DV\x01", 3));
    }
    int ClearOutput() override
    {
        for (auto& t : transaccion_)
            if (t) t = EscPos::Inicio();
        return fijar(ResultadoPOS::Exito);
    }
    int ResultCode() const override { return estado_.resultado(); }
    int State() const override { return abierta_ ? EstadoPOS::Ocioso : EstadoPOS::Cerrado; }
    QString UltimoError() const override { return estado_.error(); }

private:
    int fijar(int r, const QString& error = QString()) { return estado_.fijar(r, error); }
    // Returns 0 when the station can print, without recording a success; otherwise it records and
    // returns the first obstacle found. It also guarantees that diario_ exists before enviar
    // dereferences it.
    int listo(int estacion)
    {
        if (!abierta_) return fijar(ResultadoPOS::Cerrado);
        if (!estado_.reclamado()) return fijar(ResultadoPOS::NoReclamado);
        if (!estado_.habilitado()) return fijar(ResultadoPOS::Deshabilitado);
        if (estacion != Recibo && !(estacion == Diario && diario_)) return fijar(ResultadoPOS::Ilegal);
        return 0;
    }
    // Inside a transaction the bytes wait for it; outside they print at once.
    int escribir(int estacion, const QByteArray& bytes)
    {
        auto& t = transaccion_[estacion];
        if (t) {
            t->append(bytes);
            return fijar(ResultadoPOS::Exito);
        }
        // Outside a transaction each call is a complete job, so it carries its own start bytes and
        // does not inherit the style of the previous one.
        return enviar(estacion, EscPos::Inicio() + bytes);
    }
    int enviar(int estacion, const QByteArray& bytes)
    {
        QString error;
        CanalDispositivo& c = estacion == Diario ? *diario_ : *recibo_;
        return c.enviar(bytes, &error) ? fijar(ResultadoPOS::Exito) : fijar(ResultadoPOS::Falla, error);
    }

    FabricaCanales fabrica_;
    std::unique_ptr<CanalDispositivo> recibo_, diario_;
    // Indexed directly by station number, so slot 0 is unused. An empty optional means no
    // transaction is open, which differs from an open one with nothing printed yet.
    std::optional<QByteArray> transaccion_[3];
    bool abierta_ = false, logo_ = false, corte_ = true;
    EstadoDispositivo estado_;
};

std::unique_ptr<ImpresoraPOS>& impresora()
{
    static std::unique_ptr<ImpresoraPOS> p;
    if (!p) p = CrearImpresoraEscPos();
    return p;
}

// One channel shared by all users of the raw printer; it is dropped when usuarios returns to 0.
struct ImpresoraDirecta {
    std::unique_ptr<CanalDispositivo> canal;
    int usuarios = 0;
};

ImpresoraDirecta& directa()
{
    static ImpresoraDirecta d;
    return d;
}

// "Error al imprimir." with Abort, Retry and Ignore.
int preguntarReintento()
{
    return MostrarMensaje(QStringLiteral("Error al imprimir.\r\n\r\nReintentar?"), Estilo::AnularReintentarIgnorar | Estilo::Pregunta);
}

} // namespace

QByteArray EscPos::Inicio() { return QByteArray("\x1B@\x1Bt\x10", 5); }

QByteArray EscPos::PulsoGaveta() { return QByteArray("\x1Bp\x00\x19\xFA", 5); }

// Scans the text from left to right, gathering plain characters in tramo and writing them out
// before each command so the order is kept. For example, ESC "|cA" followed by "Hola" and CR LF
// gives 1B 61 01 48 6F 6C 61 0A.
QByteArray EscPos::Traducir(const QString& texto)
{
    // The groups are an optional "!" for off, a number, lowercase letters and one closing capital.
    // In ESC "|!bC" they are "!", nothing, "b" and "C", which switches bold off.
    static const QRegularExpression secuencia(QStringLiteral("\\x1B\\|(!?)(\\d*)([a-z]*)([A-Z])"));
    QByteArray r;
    QString tramo;
    const auto volcar = [&] {
        // CR LF must be reduced first; otherwise its CR would become a second line feed.
        tramo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        tramo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        r += Cp1252::aBytes(tramo);
        tramo.clear();
    };
    for (qsizetype i = 0; i < texto.size();) {
        // Anchoring accepts a sequence only at position i, so an ESC that starts no well-formed
        // sequence is copied as an ordinary character.
        const auto m = secuencia.match(texto, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            tramo += texto.at(i++);
            continue;
        }
        volcar();
        i = m.capturedEnd();
        const bool no = !m.captured(1).isEmpty();
        const bool hayNumero = !m.captured(2).isEmpty();
        const int n = m.captured(2).toInt();
        const QString sub = m.captured(3) + m.captured(4);
        // Resets print mode, size, bold, underline and alignment, three bytes each. The literals
        // are split before "E" and "a" because those letters would otherwise be read as part of
        // the hex escape.
        if (sub == QLatin1String("N")) r += QByteArray("\x1B!\x00\x1D!\x00\x1B" "E\x00\x1B-\x00\x1B" "a\x00", 15);
        else if (sub == QLatin1String("cA")) r += QByteArray("\x1B" "a\x01", 3);
        else if (sub == QLatin1String("rA")) r += QByteArray("\x1B" "a\x02", 3);
        else if (sub == QLatin1String("B") && hayNumero) r += QByteArray("\x1Cp", 2) + char(n) + char(0);
        else if (sub == QLatin1String("bC")) r += QByteArray("\x1B" "E", 2) + char(no ? 0 : 1);
        else if (sub == QLatin1String("uC")) r += QByteArray("\x1B-", 2) + char(no ? 0 : 1);
        else if (sub == QLatin1String("C") && n >= 1 && n <= 4) {
            // The high half of the byte doubles the width and the low half the height: "|2C" gives
            // 0x10, "|3C" 0x01 and "|4C" 0x11. A number outside 1 to 4 adds no command.
            static const char tamanos[] = {0x00, 0x10, 0x01, 0x11};
            r += QByteArray("\x1D!", 2) + tamanos[n - 1];
        } else if (sub == QLatin1String("P") || sub == QLatin1String("fP")) {
            // Only an explicit number below 100 asks for a partial cut: "|75P" is partial, while
            // "|P" and "|100P" are full.
            const bool parcial = hayNumero && n < 100;
            if (sub == QLatin1String("P")) r += QByteArray("\x1DV", 2) + char(parcial ? 1 : 0);
            else r += QByteArray("\x1DV", 2) + char(parcial ? 0x42 : 0x41) + char(0);
        } else if (sub == QLatin1String("lF")) r += QByteArray("\x1B" "d", 2) + char(hayNumero ? qBound(0, n, 255) : 1);
    }
    // Writes the text after the last sequence, or the whole text when it had none.
    volcar();
    return r;
}

std::unique_ptr<ImpresoraPOS> CrearImpresoraEscPos(FabricaCanales fabrica)
{
    return std::make_unique<ImpresoraEscPos>(std::move(fabrica));
}

ImpresoraPOS& OPOSPOSPrinter1() { return *impresora(); }

void InstalarImpresoraPOS(std::unique_ptr<ImpresoraPOS> p)
{
    // The old printer is destroyed here, so a reference obtained earlier from OPOSPOSPrinter1 is
    // no longer valid.
    if (p) impresora() = std::move(p);
}

void ImprimirLineaOPOS(const QString& Texto, int Alineacion)
{
    ImpresoraPOS& p = OPOSPOSPrinter1();
    if (!p.CapRecPresent()) return;
    if (p.TransactionPrint(ImpresoraPOS::Recibo, ImpresoraPOS::TransaccionInicio) != 0) {
        MostrarFallaDispositivo(QStringLiteral("Error al imprimir."), p.UltimoError());
        return;
    }
    const QString esc = QString(QChar(27));
    const QString alineacion = esc + (Alineacion == 1 ? QStringLiteral("|N") : Alineacion == 2 ? QStringLiteral("|cA") : QStringLiteral("|rA"));
    // Each pass rebuilds the receipt from the logo onwards inside the transaction opened above.
    // With the ESC/POS printer the receipt station only gathers bytes here, while journal lines
    // are sent at once because no transaction is opened for that station.
    for (;;) {
        if (p.CapRecBitmap()) {
            p.PrintNormal(ImpresoraPOS::Recibo, esc + QStringLiteral("|1B"));
            if (p.CapJrnPresent()) p.PrintNormal(ImpresoraPOS::Diario, esc + QStringLiteral("|1B"));
        }
        p.PrintNormal(ImpresoraPOS::Recibo, alineacion + Texto);
        if (p.CapJrnPresent()) p.PrintNormal(ImpresoraPOS::Diario, alineacion + Texto);
        if (p.ResultCode() != 0) {
            const int r = preguntarReintento();
            // Ignore falls through and still prints the gathered receipt; Abort and Retry empty it
            // first, so a retry does not print the text twice.
            if (r != Respuesta::Ignorar) {
                p.ClearOutput();
                if (r == Respuesta::Reintentar) continue;
                return;
            }
        }
        // Bounded wait: a printer that never comes back is asked about, not waited for.
        QDeadlineTimer limite(kEsperaImpresoraMs);
        // The ESC/POS printer reports idle whenever it is open, so this wait matters for an
        // installed printer that can be busy. Events keep being processed meanwhile, so other
        // program code can run during the wait.
        while (p.State() != EstadoPOS::Ocioso && !limite.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        if (p.State() == EstadoPOS::Ocioso && p.TransactionPrint(ImpresoraPOS::Recibo, ImpresoraPOS::TransaccionImprimir) == 0)
            return;
        // The receipt itself did not reach the printer: retry it whole or give it up.
        const int r = preguntarReintento();
        p.ClearOutput();
        // At this point Ignore gives up just as Abort does, since the receipt itself was not
        // delivered.
        if (r != Respuesta::Reintentar) return;
    }
}

bool AbrirImpresoraDirecta(const QString& Nombre)
{
    const QString n = Nombre.trimmed();
    if (n.isEmpty()) return false;
    // A plain name is a print queue; a destination text names the device itself.
    const bool destino = n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char(':'));
    auto canal = CrearCanal(destino ? n : QStringLiteral("cola:") + n, kNombreTrabajo);
    QString error;
    // A failed test returns before the shared state is touched, so the current channel and count
    // survive. Such a call must not be paired with CerrarImpresoraDirecta, which would take away
    // another user's count.
    if (!canal->probar(1000, &error)) return false;
    ImpresoraDirecta& d = directa();
    // The newest channel replaces the previous one for every user.
    d.canal = std::move(canal);
    ++d.usuarios;
    return true;
}

void CerrarImpresoraDirecta()
{
    ImpresoraDirecta& d = directa();
    // With two users, the first close lowers the count to 1 and keeps the channel, and the second
    // drops it. A close at 0 does nothing.
    if (d.usuarios > 0 && --d.usuarios == 0) d.canal.reset();
}

bool ImprimirDirecto(const QString& Texto)
{
    ImpresoraDirecta& d = directa();
    QString error = QStringLiteral("No hay impresora abierta.");
    // Without a channel the send is skipped, so the message set above remains as the reason shown.
    const bool ok = d.canal && d.canal->enviar(Cp1252::aBytes(Texto), &error);
    ++lnTrabajo;
    if (!ok) MostrarFallaDispositivo(QStringLiteral("Error al imprimir."), error);
    return ok;
}

} // namespace zelbo
