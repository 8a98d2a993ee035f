/*
 * Runs the receipt printer, cash drawer and direct printing against what the machine itself can
 * offer: files, a pipe, a pseudo-terminal, a local socket and a shell script. A typical test
 * stores where a device is, opens it, prints, and compares the bytes that arrived. Dialogs are
 * scripted: answers are queued in DialogosGuion before the call that asks, and the recorded
 * messages are checked afterwards. Flags, settings and installed devices are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include "devices/Dispositivos.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "support/DialogosGuion.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelbo;

namespace {

const QByteArray kInicio("\x1B@\x1Bt\x10", 5);
// The lengths are given because some of these sequences contain a zero byte, where a plain C
// string would end: without the 4 the last byte here would be lost.
const QByteArray kLogo("\x1Cp\x01\x00", 4);
// The literal is split because "\x1Ba" would take the "a" as one more hexadecimal digit.
const QByteArray kCentro("\x1B" "a\x01", 3);
const QByteArray kPulso("\x1Bp\x00\x19\xFA", 5);

// Returns empty both for a missing file and for an empty one, so a test that needs to tell them
// apart asks QFile::exists.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture that installs new devices with both flags off. On the way out it releases them first,
// then blanks the settings and closes as many direct printers as abrirDirecta managed to open. A
// setting left behind would point the next test at a deleted directory.
class Dispositivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        blImpresoraPOS = blCashDrawerPOS = false;
        InstalarDispositivosPOS(CrearImpresoraEscPos(), CrearGavetaEscPos());
    }
    void TearDown() override
    {
        LiberarDispositivos();
        blImpresoraPOS = blCashDrawerPOS = false;
        for (const char* v : {"Recibo", "Diario", "Gaveta", "Logo", "Corte"})
            GuardarRegistro(QString::fromLatin1(v), QString(), 3, QStringLiteral("Dispositivos\\Unit1"));
        GuardarRegistro(QString::fromLatin1(kValorComandoImpresion), QString(), 2);
        while (lnAbiertas-- > 0) CerrarImpresoraDirecta();
    }
    void ajuste(const char* valor, const QString& dato)
    {
        GuardarRegistro(QString::fromLatin1(valor), dato, 3, QStringLiteral("Dispositivos\\Unit1"));
    }
    QString ruta(const char* nombre) const { return dir_.filePath(QString::fromLatin1(nombre)); }
    bool abrirDirecta(const QString& nombre)
    {
        const bool ok = AbrirImpresoraDirecta(nombre);
        if (ok) ++lnAbiertas;
        return ok;
    }

    QTemporaryDir dir_;
    int lnAbiertas = 0;
};

TEST_F(Dispositivos, TraduceLasSecuenciasDelRecibo)
{
    const QString esc(QChar(27));
    // A sequence is ESC, "|" and everything up to the first capital letter: "|3lF" ends at F, and
    // in "|zzQa" the "a" is already text. "|N" resets the style with five commands of three bytes,
    // hence 15. A carriage return and line feed come out as a line feed alone.
    const struct { QString texto; QByteArray bytes; } casos[] = {
        {esc + "|cAHola\r\n", kCentro + "Hola\n"},
        {esc + "|rA" + esc + "|1B", QByteArray("\x1B" "a\x02", 3) + kLogo},
        {esc + "|N", QByteArray("\x1B!\x00\x1D!\x00\x1B" "E\x00\x1B-\x00\x1B" "a\x00", 15)},
        {esc + "|bCX" + esc + "|!bC", QByteArray("\x1B" "E\x01X\x1B" "E\x00", 7)},
        {esc + "|4C" + esc + "|1C", QByteArray("\x1D!\x11\x1D!\x00", 6)},
        {esc + "|100P" + esc + "|50P" + esc + "|3lF", QByteArray("\x1DV\x00\x1DV\x01\x1B" "d\x03", 9)},
        // Unknown sequences are dropped; a bare ESC passes as it is; the text is Windows-1252.
        {esc + "|zzQa" + esc + "@ñ€", QByteArray("a\x1B@\xF1\x80", 5)},
    };
    for (const auto& c : casos) EXPECT_EQ(EscPos::Traducir(c.texto), c.bytes) << c.texto.toStdString();
}

TEST_F(Dispositivos, ReciboEnImpresoraConDiarioYGaveta)
{
    ajuste("Recibo", ruta("recibo.bin"));
    ajuste("Diario", ruta("diario.bin"));
    ajuste("Logo", QStringLiteral("1"));
    blImpresoraPOS = blCashDrawerPOS = true;
    prueba::DialogosGuion guion;
    ASSERT_TRUE(AbrirDispositivos());

    // The second argument picks the alignment: 2 centres, and the tests on ImpresoraGuion show 1
    // as normal and 3 as right. The receipt has one kInicio for the whole transaction; the journal
    // has one for the logo and another for the text.
    ImprimirLineaOPOS(QStringLiteral("Total: 5.00 ñ\r\n"), 2);
    // One job on the receipt station: logo, centred text.
    EXPECT_EQ(leer(ruta("recibo.bin")), kInicio + kLogo + kCentro + QByteArray("Total: 5.00 \xF1\n"));
    // The journal prints each call at once, outside the receipt's transaction.
    EXPECT_EQ(leer(ruta("diario.bin")), kInicio + kLogo + kInicio + kCentro + QByteArray("Total: 5.00 \xF1\n"));

    // The drawer kicks through the receipt printer when it has no port of its own.
    EXPECT_TRUE(AbrirGaveta());
    EXPECT_TRUE(leer(ruta("recibo.bin")).endsWith(kPulso));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

TEST_F(Dispositivos, FallasAlAbrirSeInformanYElProgramaSigue)
{
    {
        // No printer "Unit1": the message, and the drawer is not opened.
        ajuste("Gaveta", ruta("gaveta.bin"));
        blImpresoraPOS = blCashDrawerPOS = true;
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
        // A failing printer makes the opening return false, while in the block below a failing
        // drawer alone still lets it return true.
        EXPECT_FALSE(AbrirDispositivos());
        ImprimirLineaOPOS(QStringLiteral("nada"), 1); // prints nothing, asks nothing
        EXPECT_FALSE(AbrirGaveta());
        ASSERT_EQ(guion.mensajes.size(), 2);
        EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Error al abrir impresora.")));
        EXPECT_TRUE(guion.mensajes[1].texto.startsWith(QStringLiteral("Error al abrir la gaveta.")));
        EXPECT_FALSE(QFile::exists(ruta("gaveta.bin")));
    }
    {
        // Printer off, drawer that cannot be claimed: its message, and the load goes on.
        LiberarDispositivos();
        blImpresoraPOS = false;
        ajuste("Gaveta", dir_.filePath(QStringLiteral("no/existe/gaveta.bin")));
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        EXPECT_TRUE(AbrirDispositivos());
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Gabeta deshabilitada.")));
    }
}

// Receipt printer whose sends fail a given number of times.
class CanalQueFalla : public CanalDispositivo {
public:
    CanalQueFalla(int fallas, QByteArray* recibido) : fallas_(fallas), recibido_(recibido) {}
    bool enviar(const QByteArray& datos, QString* error) override
    {
        // The count drops on each call: with fallas_ at 1 the first send fails and the second goes
        // through. A failed send stores nothing, so the buffer holds only what was delivered.
        if (fallas_-- > 0) {
            *error = QStringLiteral("sin papel");
            return false;
        }
        recibido_->append(datos);
        return true;
    }

private:
    int fallas_;
    QByteArray* recibido_;
};

TEST_F(Dispositivos, ReciboQueNoLlegaSePreguntaYSeReintenta)
{
    QByteArray recibido;
    InstalarDispositivosPOS(CrearImpresoraEscPos([&](const QString&) { return std::make_unique<CanalQueFalla>(1, &recibido); }), nullptr);
    ajuste("Recibo", QStringLiteral("falsa"));
    blImpresoraPOS = true;
    prueba::DialogosGuion guion;
    ASSERT_TRUE(AbrirDispositivos());
    guion.responder(Respuesta::Reintentar);
    ImprimirLineaOPOS(QStringLiteral("A"), 1);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Error al imprimir.\r\n\r\nReintentar?"));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::AnularReintentarIgnorar | Estilo::Pregunta);
    // The retried receipt reaches the printer once, whole.
    EXPECT_EQ(recibido.count("A"), 1);
    EXPECT_TRUE(recibido.startsWith(kInicio));
}

// A printer that records the calls and fails the first prints it is told to.
class ImpresoraGuion : public ImpresoraPOS {
public:
    int Open(const QString&) override { return 0; }
    int ClaimDevice(int) override { return 0; }
    int SetDeviceEnabled(bool) override { return 0; }
    int ReleaseDevice() override { return 0; }
    int Close() override { return 0; }
    bool CapRecPresent() const override { return recibo; }
    bool CapJrnPresent() const override { return false; }
    // With a bitmap available the logo is printed first, which is the "|1B" in the recorded calls;
    // without a paper cutter no cut is expected.
    bool CapRecBitmap() const override { return true; }
    bool CapRecPaperCut() const override { return false; }
    int SetCharacterSet(int) override { return 0; }
    int TransactionPrint(int estacion, int control) override
    {
        llamadas << QStringLiteral("T%1/%2").arg(estacion).arg(control);
        return resultado = 0;
    }
    int PrintNormal(int, const QString& datos) override
    {
        llamadas << datos.mid(1);
        // Only the text, ending in X, can fail. The check for X comes first, so the logo's "|1B"
        // does not use up one of the fallas.
        return resultado = (datos.endsWith(QLatin1Char('X')) && fallas-- > 0) ? ResultadoPOS::Falla : 0;
    }
    int CutPaper(int) override { return 0; }
    int ClearOutput() override
    {
        llamadas << QStringLiteral("limpiar");
        return 0;
    }
    int ResultCode() const override { return resultado; }
    int State() const override { return EstadoPOS::Ocioso; }
    QString UltimoError() const override { return {}; }

    bool recibo = true;
    int fallas = 0;
    int resultado = 0;
    QStringList llamadas;
};

TEST_F(Dispositivos, ReintentarDosVecesEIgnorar)
{
    auto propia = std::make_unique<ImpresoraGuion>();
    ImpresoraGuion* p = propia.get();
    p->fallas = 3;
    InstalarDispositivosPOS(std::move(propia), nullptr);
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Reintentar).responder(Respuesta::Reintentar).responder(Respuesta::Ignorar);
    ImprimirLineaOPOS(QStringLiteral("X"), 3);
    // Three failures, three answers. Each Retry clears the output and sends logo and text again,
    // because clearing dropped both, but "T2/11" is not repeated. Ignore clears nothing and goes
    // straight to "T2/12".
    EXPECT_EQ(p->llamadas, (QStringList{"T2/11", "|1B", "|rAX", "limpiar", "|1B", "|rAX", "limpiar", "|1B", "|rAX", "T2/12"}));

    // Abort clears and leaves the receipt unprinted; no receipt station prints nothing at all.
    p->llamadas.clear();
    p->fallas = 1;
    guion.responder(Respuesta::Anular);
    ImprimirLineaOPOS(QStringLiteral("X"), 1);
    EXPECT_EQ(p->llamadas, (QStringList{"T2/11", "|1B", "|NX", "limpiar"}));
    p->llamadas.clear();
    p->recibo = false;
    ImprimirLineaOPOS(QStringLiteral("X"), 1);
    EXPECT_TRUE(p->llamadas.isEmpty());
}

TEST_F(Dispositivos, ImpresionDirectaUnTrabajoSinCambios)
{
    prueba::DialogosGuion guion;
    // Nothing open: the job fails and says so.
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(ImprimirDirecto(QStringLiteral("x")));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Error al imprimir.")));

    ASSERT_TRUE(abrirDirecta(ruta("directa.bin")));
    // The job counter is global and other tests advance it, so only the difference is checked: one
    // per job.
    const int antes = lnTrabajo;
    const QString texto = QString(299, QLatin1Char('a')) + QChar(0x00F1);
    EXPECT_TRUE(ImprimirDirecto(texto));
    EXPECT_TRUE(ImprimirDirecto(QString(QChar(7)))); // the printer's drawer code
    EXPECT_EQ(lnTrabajo, antes + 2);
    EXPECT_EQ(leer(ruta("directa.bin")), QByteArray(299, 'a') + "\xF1\x07");
}

TEST_F(Dispositivos, DispositivoQueNoRecibeSeInformaSinDetenerElPrograma)
{
    // A pipe nobody reads stands for a printer port whose printer is off line.
    const QString tubo = ruta("lp0");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    // The reader is opened first, and without blocking, because opening either end of a pipe
    // normally waits for the other. It then never reads.
    const int lector = ::open(QFile::encodeName(tubo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    ASSERT_TRUE(abrirDirecta(tubo));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    // 1 << 20 is 1,048,576 characters, far more than a pipe holds by default (65,536 bytes on
    // Linux), so the write cannot finish and the sender has to give up.
    EXPECT_FALSE(ImprimirDirecto(QString(1 << 20, QLatin1Char('a'))));
    ::close(lector);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Error al imprimir.")));
}

TEST_F(Dispositivos, ColaDeImpresionConArgumentosLiterales)
{
    // The queue name goes to the command as one argument, whatever it holds.
    const QString salida = ruta("cola.txt");
    const QString guion1 = ruta("lp.sh");
    {
        QFile f(guion1);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // $1 is the output file, $2 the queue and $3 the job name; the job itself arrives on
        // standard input and is appended after that line.
        f.write("printf '%s|%s\\n' \"$2\" \"$3\" > \"$1\"; cat >> \"$1\"\n");
    }
    GuardarRegistro(QString::fromLatin1(kValorComandoImpresion),
                    QStringLiteral("sh %1 %2 {impresora} {trabajo}").arg(guion1, salida), 2);
    // The name has spaces and a semicolon: passed through a shell unquoted it would split in
    // pieces, and $2 would be just "Caja".
    ASSERT_TRUE(abrirDirecta(QStringLiteral("Caja 1; rm x")));
    EXPECT_TRUE(ImprimirDirecto(QStringLiteral("ticket")));
    EXPECT_EQ(leer(salida), QByteArray("Caja 1; rm x|Zelbo2004\nticket"));

    // This command exits with failure, which must surface as one message. The printer is not
    // opened again, so the new setting already counts for the next job.
    GuardarRegistro(QString::fromLatin1(kValorComandoImpresion), QStringLiteral("false"), 2);
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(ImprimirDirecto(QStringLiteral("ticket")));
    EXPECT_EQ(guion.mensajes.size(), 1);
}

TEST_F(Dispositivos, PuertoDeRedLocal)
{
    QTcpServer servidor;
    // The system picks a free port, so the setting can only be written once the server listens.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    ajuste("Recibo", QStringLiteral("tcp:127.0.0.1:%1").arg(servidor.serverPort()));
    blCashDrawerPOS = true;
    prueba::DialogosGuion guion;
    ASSERT_TRUE(AbrirDispositivos());
    EXPECT_TRUE(AbrirGaveta());
    QByteArray recibido;
    // There may be more than one connection, so they are read until the pulse has come or five
    // seconds pass without a new one. The last readAll collects bytes still buffered when the peer
    // closed.
    while (servidor.waitForNewConnection(5000)) {
        while (QTcpSocket* s = servidor.nextPendingConnection()) {
            while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(2000)) recibido += s->readAll();
            recibido += s->readAll();
            delete s;
        }
        if (recibido.endsWith(kPulso)) break;
    }
    EXPECT_EQ(recibido, kPulso);

    // A port nobody listens on: reported, not waited for.
    const quint16 puerto = servidor.serverPort();
    servidor.close();
    ajuste("Recibo", QStringLiteral("tcp:127.0.0.1:%1").arg(puerto));
    LiberarDispositivos();
    guion.responder(Respuesta::Aceptar);
    EXPECT_TRUE(AbrirDispositivos());
    EXPECT_TRUE(guion.mensajes.value(0).texto.startsWith(QStringLiteral("Gabeta deshabilitada.")));
}

TEST_F(Dispositivos, GavetaEnPuertoSerie)
{
    // A pseudo-terminal stands for the serial port.
    int maestro = -1, esclavo = -1;
    char nombre[256] = {};
    ASSERT_EQ(openpty(&maestro, &esclavo, nombre, nullptr, nullptr), 0);
    EXPECT_TRUE(AbrirGavetaPuerto(QString::fromLocal8Bit(nombre) + QStringLiteral(":9600,N,8,1"), QStringLiteral("[[")));
    char buf[16] = {};
    // The slave end is still open here: on Linux, reading the master after the last slave handle
    // closes can fail.
    const ssize_t n = ::read(maestro, buf, sizeof buf);
    ::close(esclavo);
    ::close(maestro);
    ASSERT_GE(n, 2);
    // Only the first two bytes are compared, because a terminal may alter the line end that
    // follows; the plain file below shows it as sent.
    EXPECT_EQ(QByteArray(buf, 2), QByteArray("[["));

    // A file works the same way; a port that does not exist is reported.
    EXPECT_TRUE(AbrirGavetaPuerto(ruta("gaveta.txt"), QStringLiteral("[[")));
    EXPECT_EQ(leer(ruta("gaveta.txt")), QByteArray("[[\r\n"));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(AbrirGavetaPuerto(QStringLiteral("/dev/zelbo-no-existe:9600,N,8,1"), QStringLiteral("[[")));
    EXPECT_TRUE(guion.mensajes.value(0).texto.startsWith(QStringLiteral("Error al abrir la gaveta.")));
}

} // namespace
