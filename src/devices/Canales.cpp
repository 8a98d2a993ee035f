/*
 * Sends raw bytes to devices over one of four kinds of channel: a file or device node, a TCP
 * socket, a serial port or a print command. CrearCanal chooses the kind from the destination text,
 * and callers then work through the CanalDispositivo interface. A channel keeps only its
 * destination and parameters; each send or test opens what it needs and releases it before
 * returning. Failures come back as false with the reason in `*error`, so the four channels need a
 * valid pointer there. EstadoDispositivo separately records claiming, enabling and the last
 * result, and a device must be claimed before it can be enabled.
 */
#include "devices/Canales.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpSocket>
#include <cstring>
#include <optional>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelbo {

namespace {

// Not only for the network: device nodes, serial ports and the start of the print command use it
// too. In the write loops it limits a wait without progress, not the whole job.
constexpr int kEsperaRedMs = 5000;
// Covers the whole run of the print command after its input is closed, hence longer than the limit
// for a single wait.
constexpr int kEsperaColaMs = 30000;

// A device named in the settings that is a file of the open database is not opened: closing it
// would drop the database's locks, and writing to it would destroy it.
bool esLaBase(const QString& ruta, QString* error)
{
    if (!EsArchivoDeBaseAbierta(ruta)) return false;
    *error = ruta + QStringLiteral(": es la base de datos en uso.");
    return true;
}

// Regular files are appended to through QFile; outside Windows, an existing path that is neither a
// regular file nor a directory is written without blocking.
class CanalArchivo : public CanalDispositivo {
public:
    explicit CanalArchivo(QString ruta) : ruta_(std::move(ruta)) {}
    bool enviar(const QByteArray& datos, QString* error) override
    {
        if (esLaBase(ruta_, error)) return false;
#ifndef Q_OS_WIN
        if (esDispositivo()) return enviarSinBloqueo(datos, error);
#endif
        QFile f(ruta_);
        // Append keeps what earlier jobs left in the file. Unbuffered hands the bytes to the
        // system inside `write`, so a full disk shows in its return value and not later, at
        // closing.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            *error = ruta_ + QStringLiteral(": ") + f.errorString();
            return false;
        }
        if (f.write(datos) != datos.size()) {
            *error = ruta_ + QStringLiteral(": ") + f.errorString();
            return false;
        }
        return true;
    }
    // The time limit is ignored, as the test only opens the path and sends no bytes.
    bool probar(int, QString* error) override
    {
        if (esLaBase(ruta_, error)) return false;
#ifndef Q_OS_WIN
        if (esDispositivo()) {
            const int fd = abrirSinBloqueo(error);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        }
#endif
        QFile f(ruta_);
        // Append matters even for a test: WriteOnly alone would empty an existing file. A missing
        // file is created, empty.
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
        *error = ruta_ + QStringLiteral(": ") + f.errorString();
        return false;
    }

private:
#ifndef Q_OS_WIN
    // A printer port or pipe that stops taking bytes (a printer off line) would hold a plain
    // write for ever: devices are written without blocking, giving up when no byte goes out
    // for a while.
    bool esDispositivo() const
    {
        struct stat st {};
        // `stat` follows links, so a link to a device counts as a device. A path that does not
        // exist gives false and goes on to QFile, which can create it.
        return ::stat(QFile::encodeName(ruta_).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    }
    int abrirSinBloqueo(QString* error) const
    {
        // With O_NONBLOCK, opening a pipe nobody reads fails at once instead of waiting. O_NOCTTY
        // keeps a terminal line from becoming the program's controlling terminal, and O_CLOEXEC
        // keeps the descriptor out of programs started meanwhile.
        const int fd = ::open(QFile::encodeName(ruta_).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) *error = ruta_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return fd;
    }
    bool enviarSinBloqueo(const QByteArray& datos, QString* error)
    {
        const int fd = abrirSinBloqueo(error);
        if (fd < 0) return false;
        QDeadlineTimer limite(kEsperaRedMs);
        qsizetype escritos = 0;
        int codigo = 0;
        // Each pass offers what is left. Of 10000 bytes, if the device takes 4096, the next pass
        // offers the remaining 5904; when it takes none, `poll` waits until it can.
        while (escritos < datos.size()) {
            const ssize_t n = ::write(fd, datos.constData() + escritos, size_t(datos.size() - escritos));
            if (n > 0) {
                escritos += n;
                // Progress restarts the limit, so a slow printer may take far longer than five
                // seconds in total as long as bytes keep going out.
                limite.setRemainingTime(kEsperaRedMs);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // EAGAIN and EWOULDBLOCK only mean that the device's buffer is full, so they go on to
            // the wait below; other errors end the job.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                codigo = errno;
                break;
            }
            pollfd p{fd, POLLOUT, 0};
            // An expired limit gives 0, the same value `poll` returns on a timeout, so both end as
            // ETIMEDOUT below and get their own message.
            const int r = limite.hasExpired() ? 0 : ::poll(&p, 1, int(limite.remainingTime()));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                codigo = r == 0 ? ETIMEDOUT : errno;
                break;
            }
        }
        ::close(fd);
        // Success is judged by the bytes written, so an empty job succeeds once the device has
        // been opened.
        if (escritos == datos.size()) return true;
        *error = ruta_ + QStringLiteral(": ") +
                 (codigo == ETIMEDOUT ? QStringLiteral("el dispositivo no recibe los datos.") : QString::fromLocal8Bit(std::strerror(codigo)));
        return false;
    }
#endif
    QString ruta_;
};

class CanalTcp : public CanalDispositivo {
public:
    CanalTcp(QString host, quint16 puerto) : host_(std::move(host)), puerto_(puerto) {}
    bool enviar(const QByteArray& datos, QString* error) override
    {
        QTcpSocket s;
        if (!conectar(s, kEsperaRedMs, error)) return false;
        qint64 escritos = 0;
        // QTcpSocket::write only queues the bytes; the loop after this one waits until they have
        // been handed to the system.
        while (escritos < datos.size()) {
            const qint64 n = s.write(datos.constData() + escritos, datos.size() - escritos);
            if (n < 0) return fallo(s, error);
            escritos += n;
        }
        while (s.bytesToWrite() > 0)
            if (!s.waitForBytesWritten(kEsperaRedMs)) return fallo(s, error);
        s.disconnectFromHost();
        // The socket may already be disconnected here, and then there is nothing to wait for. The
        // outcome of the wait is ignored because the bytes have already left the queue.
        if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(kEsperaRedMs);
        return true;
    }
    bool probar(int milisegundos, QString* error) override
    {
        QTcpSocket s;
        if (!conectar(s, milisegundos, error)) return false;
        s.abort();
        return true;
    }

private:
    bool conectar(QTcpSocket& s, int ms, QString* error)
    {
        s.connectToHost(host_, puerto_);
        // `fallo` returns false, so one expression covers both the connection and its error
        // report.
        return s.waitForConnected(ms) || fallo(s, error);
    }
    bool fallo(QTcpSocket& s, QString* error)
    {
        *error = host_ + QLatin1Char(':') + QString::number(puerto_) + QStringLiteral(": ") + s.errorString();
        // Done after the message is built, so that resetting the socket cannot affect the error
        // text.
        s.abort();
        return false;
    }
    QString host_;
    quint16 puerto_;
};

class CanalSerie : public CanalDispositivo {
public:
    // The parity letter is stored in upper case because the destination pattern also accepts "n"
    // or "e", while `abrir` compares with capitals.
    CanalSerie(QString puerto, qint32 baudios, QChar paridad, int datos, QString parada)
        : puerto_(std::move(puerto)), baudios_(baudios), paridad_(paridad.toUpper()), datos_(datos), parada_(std::move(parada))
    {
    }
    bool enviar(const QByteArray& datos, QString* error) override
    {
        QSerialPort p;
        if (!abrir(p, error)) return false;
        if (p.write(datos) != datos.size()) return fallo(p, error);
        // The write above only queues the bytes; the job is complete when none are pending. Every
        // wait gets the full limit again.
        while (p.bytesToWrite() > 0)
            if (!p.waitForBytesWritten(kEsperaRedMs)) return fallo(p, error);
        p.close();
        return true;
    }
    bool probar(int, QString* error) override
    {
        QSerialPort p;
        // The port closes when `p` goes out of scope.
        return abrir(p, error);
    }

private:
    bool abrir(QSerialPort& p, QString* error)
    {
        // Checked under the system name, since that is the path that would be opened, not the
        // "COM" text.
        if (esLaBase(nombreSistema(), error)) return false;
        p.setPortName(nombreSistema());
        if (!p.open(QIODevice::WriteOnly)) return fallo(p, error);
        const QSerialPort::Parity paridad = paridad_ == QLatin1Char('E') ? QSerialPort::EvenParity
                                          : paridad_ == QLatin1Char('O') ? QSerialPort::OddParity
                                          : paridad_ == QLatin1Char('M') ? QSerialPort::MarkParity
                                          : paridad_ == QLatin1Char('S') ? QSerialPort::SpaceParity
                                                                          : QSerialPort::NoParity;
        const QSerialPort::StopBits parada = parada_ == QLatin1String("2")     ? QSerialPort::TwoStop
                                           : parada_ == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                                               : QSerialPort::OneStop;
        // The port is already open, so a setting it refuses shows up here as false. The cast
        // relies on the destination pattern, which admits 5 to 8 data bits, the very values of the
        // enumeration.
        if (!p.setBaudRate(baudios_) || !p.setParity(paridad) || !p.setStopBits(parada) ||
            !p.setDataBits(static_cast<QSerialPort::DataBits>(datos_)))
            return fallo(p, error);
        return true;
    }
    // "COM1" is the first serial port wherever the program runs.
    QString nombreSistema() const
    {
#ifndef Q_OS_WIN
        static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto m = com.match(puerto_);
        // "COM1" becomes "/dev/ttyS0" and "COM3" becomes "/dev/ttyS2"; a name of another form is
        // used as it stands.
        if (m.hasMatch()) return QStringLiteral("/dev/ttyS") + QString::number(m.captured(1).toInt() - 1);
#endif
        return puerto_;
    }
    bool fallo(QSerialPort& p, QString* error)
    {
        *error = puerto_ + QStringLiteral(": ") + p.errorString();
        if (p.isOpen()) p.close();
        return false;
    }
    QString puerto_;
    qint32 baudios_;
    QChar paridad_;
    int datos_;
    QString parada_;
};

// A print queue: the command of the settings, run with an argument list (no shell), takes the
// job on its standard input.
class CanalCola : public CanalDispositivo {
public:
    CanalCola(QString cola, QString trabajo) : cola_(std::move(cola)), trabajo_(std::move(trabajo)) {}
    bool enviar(const QByteArray& datos, QString* error) override
    {
        QString comando = LeerRegistro(QString::fromLatin1(kValorComandoImpresion), 2);
        if (comando.trimmed().isEmpty()) comando = QString::fromLatin1(kComandoImpresionPorOmision);
        // Split before the placeholders are filled in, so a queue called "Caja 2" stays a single
        // argument despite its space.
        QStringList argumentos = QProcess::splitCommand(comando);
        if (argumentos.isEmpty()) {
            *error = QStringLiteral("Comando de impresión vacío.");
            return false;
        }
        const QString programa = argumentos.takeFirst();
        for (QString& a : argumentos) {
            a.replace(QLatin1String("{impresora}"), cola_);
            a.replace(QLatin1String("{trabajo}"), trabajo_.isEmpty() ? kNombreTrabajo : trabajo_);
        }
        QProcess p;
        p.start(programa, argumentos);
        if (!p.waitForStarted(kEsperaRedMs)) {
            *error = programa + QStringLiteral(": ") + p.errorString();
            return false;
        }
        p.write(datos);
        // Signals the end of the job; a command that reads its input to the end would otherwise
        // keep waiting and run into the time limit.
        p.closeWriteChannel();
        if (!p.waitForFinished(kEsperaColaMs)) {
            p.kill();
            // Gives the killed process time to end before the QProcess is destroyed.
            p.waitForFinished(kEsperaRedMs);
            *error = programa + QStringLiteral(": ") + p.errorString();
            return false;
        }
        // Both checks are needed: a crashed command has no meaningful exit code. The command's own
        // error output is preferred as the message, with the exit code as fallback.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const QString detalle = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            *error = programa + QStringLiteral(": ") + (detalle.isEmpty() ? QString::number(p.exitCode()) : detalle);
            return false;
        }
        return true;
    }

private:
    QString cola_;
    QString trabajo_;
};

// "serie:COM1:9600,N,8,1" yields "COM1", "9600", "N", "8" and "1"; the prefix is optional. The
// expression is built once, on first use.
const QRegularExpression& formaSerie()
{
    static const QRegularExpression re(QStringLiteral("^(?:serie:)?(.+):(\\d+),([NEOMS]),([5-8]),(1|1\\.5|2)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

void MostrarFallaDispositivo(const QString& titulo, const QString& detalle)
{
    MostrarMensaje(detalle.isEmpty() ? titulo : titulo + QStringLiteral("\r\n") + detalle, Estilo::Exclamacion);
}

QString LeerAjusteDispositivo(const QString& nombre, const QString& valor)
{
    return LeerRegistro(valor, 3, QString::fromLatin1(kSubclaveDispositivos) + QLatin1Char('\\') + nombre);
}

FabricaCanales FabricaOPorOmision(FabricaCanales f)
{
    if (f) return f;
    // An empty factory is replaced by one that calls CrearCanal, so the result can be called
    // without a check.
    return [](const QString& destino) { return CrearCanal(destino); };
}

// Default for a channel with no test of its own: it reports success and leaves the error text
// alone.
bool CanalDispositivo::probar(int, QString*) { return true; }

// The order of the checks matters: the serial pattern accepts nearly any text before its
// parameters, so "tcp:" and "cola:" are tested first. A text that fits no other form is taken as a
// file path, so the result is never null.
std::unique_ptr<CanalDispositivo> CrearCanal(const QString& destino, const QString& nombreTrabajo)
{
    const QString d = destino.trimmed();
    if (d.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) {
        const QString resto = d.mid(4);
        // Splits at the last colon: "tcp:caja:9101" gives host "caja" and port 9101, while
        // "tcp:caja" has no second colon and takes port 9100.
        const qsizetype dos = resto.lastIndexOf(QLatin1Char(':'));
        const QString host = dos < 0 ? resto : resto.left(dos);
        const quint16 puerto = dos < 0 ? 9100 : quint16(resto.mid(dos + 1).toUInt());
        return std::make_unique<CanalTcp>(host, puerto);
    }
    if (d.startsWith(QLatin1String("cola:"), Qt::CaseInsensitive))
        return std::make_unique<CanalCola>(d.mid(5), nombreTrabajo);
    const auto m = formaSerie().match(d);
    if (m.hasMatch())
        return std::make_unique<CanalSerie>(m.captured(1), m.captured(2).toInt(), m.captured(3).at(0), m.captured(4).toInt(),
                                            m.captured(5));
    if (d.startsWith(QLatin1String("archivo:"), Qt::CaseInsensitive)) return std::make_unique<CanalArchivo>(d.mid(8));
    return std::make_unique<CanalArchivo>(d);
}

// Returns the result it stores, so the other methods can record and return it in one statement.
int EstadoDispositivo::fijar(int resultado, const QString& error)
{
    resultado_ = resultado;
    error_ = error;
    return resultado;
}

// The channel is only tested here, not kept. Without a channel, or when the test fails,
// `reclamado_` keeps its earlier value.
int EstadoDispositivo::reclamar(CanalDispositivo* canal, int milisegundos)
{
    if (!canal) return fijar(ResultadoPOS::Cerrado);
    QString error;
    if (!canal->probar(milisegundos, &error)) return fijar(ResultadoPOS::Falla, error);
    reclamado_ = true;
    return fijar(ResultadoPOS::Exito);
}

int EstadoDispositivo::habilitar(bool habilitado, bool abierto)
{
    // Without a claim `habilitado_` stays as it was, and `abierto` decides which error the caller
    // gets.
    if (!reclamado_) return fijar(abierto ? ResultadoPOS::NoReclamado : ResultadoPOS::Cerrado);
    habilitado_ = habilitado;
    return fijar(ResultadoPOS::Exito);
}

int EstadoDispositivo::liberar(bool abierto)
{
    // Runs whatever `abierto` says; that flag only selects the result reported.
    soltar();
    return fijar(abierto ? ResultadoPOS::Exito : ResultadoPOS::Cerrado);
}

} // namespace zelbo
