/*
 * Turns receipt text and drawer kicks into bytes and delivers them to the station's printer,
 * drawer or raw printer. A destination text goes through CrearCanal, which picks a file, TCP,
 * serial or print queue channel; the ESC/POS printer and drawer sit on such channels and must be
 * opened, claimed and enabled, in that order, before they send. EscPos::Traducir produces the
 * printer bytes, which either wait in a transaction or go out at once. The screens' raw printer
 * bypasses the ESC/POS classes and shares one channel counted by its users. Failures travel up as
 * false plus a text, or as a result code, and are shown by the functions at the end.
 */
#include "core/Dispositivos.h"

#include "core/Conversion.h"
#include "core/Dialogos.h"
#include "core/Globales.h"
#include "core/Registro.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpSocket>
#include <QThread>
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

// Limit in milliseconds for one step without progress, not for a whole job. Besides the network it
// serves device files, serial ports and the start and kill of the print command.
constexpr int kEsperaRedMs = 5000;
// Limit for the print command to take the job and exit, counted after its input has been closed.
constexpr int kEsperaColaMs = 30000;
constexpr int kEsperaImpresoraMs = 10000;
const QString kNombreTrabajo = QStringLiteral("Zelbo2004");
const QString kDispositivo = QStringLiteral("Unit1");

// Appends jobs to a path. The path is looked at again on each call, so the same channel treats it
// as a plain file or as a device according to what is there at that moment.
class CanalArchivo : public CanalDispositivo {
public:
    explicit CanalArchivo(QString ruta) : ruta_(std::move(ruta)) {}
    bool enviar(const QByteArray& datos, QString* error) override
    {
#ifndef Q_OS_WIN
        // Ports and pipes take the non-blocking way; a regular file or a path that does not exist
        // yet goes on to QFile, which creates it.
        if (esDispositivo()) return enviarSinBloqueo(datos, error);
#endif
        QFile f(ruta_);
        // Append keeps the earlier jobs in the file. Unbuffered hands the bytes to the system
        // inside write, so a full disk shows in the count compared below and not later at close.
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
    // The time limit is ignored, because opening does not wait for the device. On a regular file
    // the test has an effect: a missing file is created empty.
    bool probar(int, QString* error) override
    {
#ifndef Q_OS_WIN
        if (esDispositivo()) {
            const int fd = abrirSinBloqueo(error);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        }
#endif
        QFile f(ruta_);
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
        // A failed stat counts as not a device. Directories are excluded too, so that QFile
        // reports the error for them.
        return ::stat(QFile::encodeName(ruta_).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    }
    int abrirSinBloqueo(QString* error) const
    {
        // O_NONBLOCK also applies to the open itself: a pipe with no reader fails at once instead
        // of waiting for one. O_NOCTTY keeps a terminal line from becoming the controlling
        // terminal of the program.
        const int fd = ::open(QFile::encodeName(ruta_).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) *error = ruta_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return fd;
    }
    // Writes what the device accepts and waits with poll when it accepts nothing. An empty job
    // just opens and closes the device and succeeds.
    bool enviarSinBloqueo(const QByteArray& datos, QString* error)
    {
        const int fd = abrirSinBloqueo(error);
        if (fd < 0) return false;
        QDeadlineTimer limite(kEsperaRedMs);
        qsizetype escritos = 0;
        // Keeps the errno of the failure, since the close after the loop may change errno before
        // the message is built.
        int codigo = 0;
        while (escritos < datos.size()) {
            const ssize_t n = ::write(fd, datos.constData() + escritos, size_t(datos.size() - escritos));
            if (n > 0) {
                escritos += n;
                // The limit starts again after each accepted piece, so a slow printer may need far
                // more than 5 seconds in total as long as it never stalls for 5 seconds.
                limite.setRemainingTime(kEsperaRedMs);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // EAGAIN means the device is full for now and leads to the wait below; other errors
            // end the job.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                codigo = errno;
                break;
            }
            pollfd p{fd, POLLOUT, 0};
            // An expired limit is turned into 0, the same value poll gives on a timeout, so both
            // end as ETIMEDOUT. A positive result goes back to write, which also reports the error
            // if poll woke up because of one.
            const int r = limite.hasExpired() ? 0 : ::poll(&p, 1, int(limite.remainingTime()));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                codigo = r == 0 ? ETIMEDOUT : errno;
                break;
            }
        }
        ::close(fd);
        if (escritos == datos.size()) return true;
        *error = ruta_ + QStringLiteral(": ") +
                 (codigo == ETIMEDOUT ? QStringLiteral("el dispositivo no recibe los datos.") : QString::fromLocal8Bit(std::strerror(codigo)));
        return false;
    }
#endif
    QString ruta_;
};

// Makes a new connection for each job and for each test, so nothing stays open towards the printer
// between receipts.
class CanalTcp : public CanalDispositivo {
public:
    CanalTcp(QString host, quint16 puerto) : host_(std::move(host)), puerto_(puerto) {}
    bool enviar(const QByteArray& datos, QString* error) override
    {
        QTcpSocket s;
        if (!conectar(s, kEsperaRedMs, error)) return false;
        qint64 escritos = 0;
        while (escritos < datos.size()) {
            // write only queues bytes in the socket. The waits below are what move them out,
            // without needing the event loop.
            const qint64 n = s.write(datos.constData() + escritos, datos.size() - escritos);
            if (n < 0) return fallo(s, error);
            escritos += n;
        }
        // Each round may take up to kEsperaRedMs, so the limit is on a stall and not on the length
        // of the job.
        while (s.bytesToWrite() > 0)
            if (!s.waitForBytesWritten(kEsperaRedMs)) return fallo(s, error);
        s.disconnectFromHost();
        // The bytes have already been handed to the system here, so the result of this wait does
        // not change the answer. Waiting lets the connection close in order before the socket is
        // destroyed.
        if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(kEsperaRedMs);
        return true;
    }
    bool probar(int milisegundos, QString* error) override
    {
        QTcpSocket s;
        // Uses the caller's limit, for example 1000 ms when AbrirDispositivos claims the printer,
        // instead of the 5 seconds of a job.
        if (!conectar(s, milisegundos, error)) return false;
        s.abort();
        return true;
    }

private:
    bool conectar(QTcpSocket& s, int ms, QString* error)
    {
        s.connectToHost(host_, puerto_);
        // fallo returns false after filling the error, so this expression is true only for a
        // connected socket.
        return s.waitForConnected(ms) || fallo(s, error);
    }
    bool fallo(QTcpSocket& s, QString* error)
    {
        *error = host_ + QLatin1Char(':') + QString::number(puerto_) + QStringLiteral(": ") + s.errorString();
        s.abort();
        return false;
    }
    QString host_;
    quint16 puerto_;
};

// Opens the port for one job and closes it afterwards, which leaves it free for other programs in
// between.
class CanalSerie : public CanalDispositivo {
public:
    CanalSerie(QString puerto, qint32 baudios, QChar paridad, int datos, QString parada)
        : puerto_(std::move(puerto)), baudios_(baudios), paridad_(paridad.toUpper()), datos_(datos), parada_(std::move(parada))
    {
    }
    bool enviar(const QByteArray& datos, QString* error) override
    {
        QSerialPort p;
        if (!abrir(p, error)) return false;
        if (p.write(datos) != datos.size()) return fallo(p, error);
        while (p.bytesToWrite() > 0)
            if (!p.waitForBytesWritten(kEsperaRedMs)) return fallo(p, error);
        p.close();
        return true;
    }
    bool probar(int, QString* error) override
    {
        QSerialPort p;
        // The port is closed again when p goes out of scope.
        return abrir(p, error);
    }

private:
    // Opens first and applies the settings afterwards, so a value the port refuses makes the
    // opening fail and fallo closes it.
    bool abrir(QSerialPort& p, QString* error)
    {
        p.setPortName(nombreSistema());
        if (!p.open(QIODevice::WriteOnly)) return fallo(p, error);
        const QSerialPort::Parity paridad = paridad_ == QLatin1Char('E') ? QSerialPort::EvenParity
                                          : paridad_ == QLatin1Char('O') ? QSerialPort::OddParity
                                          : paridad_ == QLatin1Char('M') ? QSerialPort::MarkParity
                                          : paridad_ == QLatin1Char('S') ? QSerialPort::SpaceParity
                                                                          : QSerialPort::NoParity;
        // Stop bits are kept as text because of "1.5"; values other than "2" and "1.5" give one
        // stop bit.
        const QSerialPort::StopBits parada = parada_ == QLatin1String("2")     ? QSerialPort::TwoStop
                                           : parada_ == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                                               : QSerialPort::OneStop;
        if (!p.setBaudRate(baudios_) || !p.setParity(paridad) || !p.setStopBits(parada) ||
            !p.setDataBits(static_cast<QSerialPort::DataBits>(datos_)))
            return fallo(p, error);
        return true;
    }
    // "COM1" is the first serial port wherever the program runs.
    QString nombreSistema() const
    {
#ifndef Q_OS_WIN
        // "COM1" becomes "/dev/ttyS0" and "COM3" becomes "/dev/ttyS2". Names without this form,
        // such as "/dev/ttyUSB0", are passed on as they are.
        static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto m = com.match(puerto_);
        if (m.hasMatch()) return QStringLiteral("/dev/ttyS") + QString::number(m.captured(1).toInt() - 1);
#endif
        return puerto_;
    }
    bool fallo(QSerialPort& p, QString* error)
    {
        *error = puerto_ + QStringLiteral(": ") + p.errorString();
        // fallo also serves an open that failed, where there is nothing to close. The error text
        // has been taken before this point.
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
    // Starts the command, feeds it the job and judges it by its exit code. The class has no probar
    // of its own, so claiming a queue succeeds without looking at it.
    bool enviar(const QByteArray& datos, QString* error) override
    {
        // The command is read for each job, so a change in the settings takes effect on the next
        // one. A blank value gives the default command.
        QString comando = LeerRegistro(QString::fromLatin1(kValorComandoImpresion), 2);
        if (comando.trimmed().isEmpty()) comando = QString::fromLatin1(kComandoImpresionPorOmision);
        QStringList argumentos = QProcess::splitCommand(comando);
        if (argumentos.isEmpty()) {
            *error = QStringLiteral("Comando de impresión vacío.");
            return false;
        }
        const QString programa = argumentos.takeFirst();
        // The placeholders are replaced after the command has been split, so a queue called "Caja
        // 1" stays one argument: "-d", "Caja 1". The program name itself is not replaced.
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
        // Closing the channel gives the command its end of input; without it a command that reads
        // to the end would run until the time limit.
        p.closeWriteChannel();
        if (!p.waitForFinished(kEsperaColaMs)) {
            p.kill();
            // Waits for the killed process to end, so that p is not destroyed while it still runs.
            p.waitForFinished(kEsperaRedMs);
            *error = programa + QStringLiteral(": ") + p.errorString();
            return false;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            // Prefers what the command wrote to its error output, and falls back to the exit code
            // when it wrote nothing.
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

void mostrarFalla(const QString& titulo, const QString& detalle)
{
    MostrarMensaje(detalle.isEmpty() ? titulo : titulo + QStringLiteral("\r\n") + detalle, Estilo::Exclamacion);
}

// Reads one value of a device's sub-key: for nombre "Unit1" the key is "Dispositivos\Unit1".
QString leerAjuste(const QString& nombre, const QString& valor)
{
    return LeerRegistro(valor, 3, QString::fromLatin1(kSubclaveDispositivos) + QLatin1Char('\\') + nombre);
}

// An empty factory is replaced by CrearCanal. The lambda is needed because a FabricaCanales is
// called with one argument, and a default argument is lost when a function is used through its
// address.
FabricaCanales fabricaPorOmision(FabricaCanales f)
{
    if (f) return f;
    return [](const QString& destino) { return CrearCanal(destino); };
}

// ---- ESC/POS printer and drawer ------------------------------------------------------------

class ImpresoraEscPos : public ImpresoraPOS {
public:
    explicit ImpresoraEscPos(FabricaCanales fabrica) : fabrica_(fabricaPorOmision(std::move(fabrica))) {}

    int Open(const QString& nombre) override
    {
        // Opening again takes the settings afresh: a session may have changed them.
        if (abierta_) Close();
        const QString recibo = leerAjuste(nombre, QStringLiteral("Recibo")).trimmed();
        // Returns before abierta_ is set, so a printer without a receipt destination stays closed
        // and the later calls answer Cerrado.
        if (recibo.isEmpty()) return fijar(ResultadoPOS::SinServicio, QStringLiteral("No hay impresora configurada: ") + nombre);
        recibo_ = fabrica_(recibo);
        const QString diario = leerAjuste(nombre, QStringLiteral("Diario")).trimmed();
        diario_ = diario.isEmpty() ? nullptr : fabrica_(diario);
        logo_ = leerAjuste(nombre, QStringLiteral("Logo")).trimmed() == QLatin1String("1");
        // The two settings have opposite defaults: the logo must be switched on with "1", while
        // the cutter is taken as present unless "0" says otherwise.
        corte_ = leerAjuste(nombre, QStringLiteral("Corte")).trimmed() != QLatin1String("0");
        abierta_ = true;
        return fijar(ResultadoPOS::Exito);
    }
    // Tests the receipt channel only, not the journal. Claiming does not reserve the device,
    // because the channels open it anew for each job.
    int ClaimDevice(int ms) override
    {
        if (!abierta_) return fijar(ResultadoPOS::Cerrado);
        QString error;
        if (!recibo_->probar(ms, &error)) return fijar(ResultadoPOS::Falla, error);
        reclamada_ = true;
        return fijar(ResultadoPOS::Exito);
    }
    int SetDeviceEnabled(bool h) override
    {
        // Disabling needs the claim as well, so a caller has to disable before it releases.
        if (!reclamada_) return fijar(abierta_ ? ResultadoPOS::NoReclamado : ResultadoPOS::Cerrado);
        habilitada_ = h;
        return fijar(ResultadoPOS::Exito);
    }
    // Keeps the channels and pending transactions; it is Close that drops them.
    int ReleaseDevice() override
    {
        habilitada_ = reclamada_ = false;
        return fijar(abierta_ ? ResultadoPOS::Exito : ResultadoPOS::Cerrado);
    }
    int Close() override
    {
        habilitada_ = reclamada_ = abierta_ = false;
        recibo_.reset();
        diario_.reset();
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
    // Starting stores a new buffer with the start bytes, and printing sends the buffer as one job.
    int TransactionPrint(int estacion, int control) override
    {
        // listo has to come first: it lets through only the stations 1 and 2, which makes estacion
        // a valid index for transaccion_.
        if (int r = listo(estacion)) return r;
        auto& t = transaccion_[estacion];
        // Starting again while a transaction is open discards what it had gathered.
        if (control == TransaccionInicio) {
            t = EscPos::Inicio();
            return fijar(ResultadoPOS::Exito);
        }
        if (control != TransaccionImprimir || !t) return fijar(ResultadoPOS::Ilegal);
        // A failed send returns before the reset, so the buffer is kept and the caller can send it
        // again or clear it with ClearOutput.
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
        // 100 or more is a full cut and less is a partial one, so 75 sends a last byte of 1. The
        // explicit length keeps the zero byte, at which the literal would otherwise end.
        return escribir(Recibo, porcentaje >= 100 ? QByteArray("\x1DV\x00", 3) : QByteArray("\x1DV\x01", 3));
    }
    // Empties open transactions but leaves them open with just the start bytes. ImprimirLineaOPOS
    // depends on this: on a retry it writes again without starting a new transaction.
    int ClearOutput() override
    {
        for (auto& t : transaccion_)
            if (t) t = EscPos::Inicio();
        return fijar(ResultadoPOS::Exito);
    }
    int ResultCode() const override { return resultado_; }
    int State() const override { return abierta_ ? EstadoPOS::Ocioso : EstadoPOS::Cerrado; }
    QString UltimoError() const override { return error_; }

private:
    // Leaves result and error text together and returns the code, so a success also erases the
    // text of an earlier failure.
    int fijar(int r, const QString& error = QString())
    {
        resultado_ = r;
        error_ = error;
        return r;
    }
    // Gives 0 when the station can print and does not touch ResultCode in that case; a refusal is
    // recorded through fijar. The journal is legal only when Open found a destination for it.
    int listo(int estacion)
    {
        if (!abierta_) return fijar(ResultadoPOS::Cerrado);
        if (!reclamada_) return fijar(ResultadoPOS::NoReclamado);
        if (!habilitada_) return fijar(ResultadoPOS::Deshabilitado);
        if (estacion != Recibo && !(estacion == Diario && diario_)) return fijar(ResultadoPOS::Ilegal);
        return 0;
    }
    // Inside a transaction the bytes wait for it; outside they print at once.
    int escribir(int estacion, const QByteArray& bytes)
    {
        // In a transaction this succeeds without reaching the device, so a printer fault appears
        // only when the transaction is printed.
        auto& t = transaccion_[estacion];
        if (t) {
            t->append(bytes);
            return fijar(ResultadoPOS::Exito);
        }
        // Outside a transaction each text is a job with its own start bytes, so alignment or size
        // set by one call does not carry over to the next.
        return enviar(estacion, EscPos::Inicio() + bytes);
    }
    int enviar(int estacion, const QByteArray& bytes)
    {
        QString error;
        // Callers have passed listo, which guarantees that the chosen channel is not null.
        CanalDispositivo& c = estacion == Diario ? *diario_ : *recibo_;
        return c.enviar(bytes, &error) ? fijar(ResultadoPOS::Exito) : fijar(ResultadoPOS::Falla, error);
    }

    FabricaCanales fabrica_;
    std::unique_ptr<CanalDispositivo> recibo_, diario_;
    // Indexed by station number, Diario 1 and Recibo 2. An empty optional means no transaction,
    // which differs from an open one.
    std::optional<QByteArray> transaccion_[3];
    bool abierta_ = false, reclamada_ = false, habilitada_ = false, logo_ = false, corte_ = true;
    int resultado_ = ResultadoPOS::Cerrado;
    QString error_;
};

// Has no flag for being open: a non-null canal_ means open, and claiming and enabling follow as on
// the printer.
class GavetaEscPos : public GavetaPOS {
public:
    explicit GavetaEscPos(FabricaCanales fabrica) : fabrica_(fabricaPorOmision(std::move(fabrica))) {}
    int Open(const QString& nombre) override
    {
        // Drops the old channel and claim first, so an Open that finds no destination leaves the
        // drawer closed.
        Close();
        QString destino = leerAjuste(nombre, QStringLiteral("Gaveta")).trimmed();
        // With no destination of its own the drawer is kicked through the receipt printer's
        // channel.
        if (destino.isEmpty()) destino = leerAjuste(nombre, QStringLiteral("Recibo")).trimmed();
        if (destino.isEmpty()) return fijar(ResultadoPOS::SinServicio, QStringLiteral("No hay gaveta configurada: ") + nombre);
        canal_ = fabrica_(destino);
        return fijar(ResultadoPOS::Exito);
    }
    int ClaimDevice(int ms) override
    {
        if (!canal_) return fijar(ResultadoPOS::Cerrado);
        QString error;
        if (!canal_->probar(ms, &error)) return fijar(ResultadoPOS::Falla, error);
        reclamada_ = true;
        return fijar(ResultadoPOS::Exito);
    }
    int SetDeviceEnabled(bool h) override
    {
        if (!reclamada_) return fijar(canal_ ? ResultadoPOS::NoReclamado : ResultadoPOS::Cerrado);
        habilitada_ = h;
        return fijar(ResultadoPOS::Exito);
    }
    int ReleaseDevice() override
    {
        habilitada_ = reclamada_ = false;
        return fijar(canal_ ? ResultadoPOS::Exito : ResultadoPOS::Cerrado);
    }
    int Close() override
    {
        habilitada_ = reclamada_ = false;
        canal_.reset();
        return fijar(ResultadoPOS::Exito);
    }
    int OpenDrawer() override
    {
        if (!canal_) return fijar(ResultadoPOS::Cerrado, QStringLiteral("La gaveta no está abierta."));
        if (!habilitada_) return fijar(ResultadoPOS::Deshabilitado, QStringLiteral("La gaveta no está habilitada."));
        QString error;
        // The pulse is sent as a job of its own, without the start bytes the printer puts before
        // its texts.
        return canal_->enviar(EscPos::PulsoGaveta(), &error) ? fijar(ResultadoPOS::Exito) : fijar(ResultadoPOS::Falla, error);
    }
    int ResultCode() const override { return resultado_; }
    QString UltimoError() const override { return error_; }

private:
    int fijar(int r, const QString& error = QString())
    {
        resultado_ = r;
        error_ = error;
        return r;
    }
    FabricaCanales fabrica_;
    std::unique_ptr<CanalDispositivo> canal_;
    bool reclamada_ = false, habilitada_ = false;
    int resultado_ = ResultadoPOS::Cerrado;
    QString error_;
};

// Created on first use. The pointer itself is returned by reference, so that
// InstalarDispositivosPOS can replace what it holds.
std::unique_ptr<ImpresoraPOS>& impresora()
{
    static std::unique_ptr<ImpresoraPOS> p;
    if (!p) p = CrearImpresoraEscPos();
    return p;
}

std::unique_ptr<GavetaPOS>& gaveta()
{
    static std::unique_ptr<GavetaPOS> g;
    if (!g) g = CrearGavetaEscPos();
    return g;
}

// One raw printer shared by the screens. usuarios counts successful openings, and the channel
// lives until the count is back at 0.
struct ImpresoraDirecta {
    std::unique_ptr<CanalDispositivo> canal;
    int usuarios = 0;
};

ImpresoraDirecta& directa()
{
    static ImpresoraDirecta d;
    return d;
}

// "COM1:9600,N,8,1" is split into COM1, 9600, N, 8 and 1. The settings must be complete: "COM1"
// alone does not match and is treated by CrearCanal as a file name.
const QRegularExpression& formaSerie()
{
    static const QRegularExpression re(QStringLiteral("^(?:serie:)?(.+):(\\d+),([NEOMS]),([5-8]),(1|1\\.5|2)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "Error al imprimir." with Abort, Retry and Ignore.
int preguntarReintento()
{
    return MostrarMensaje(QStringLiteral("Error al imprimir.\r\n\r\nReintentar?"), Estilo::AnularReintentarIgnorar | Estilo::Pregunta);
}

} // namespace

// The answer of channels that have no way to test their device.
bool CanalDispositivo::probar(int, QString*) { return true; }

// The order of the tests matters: the prefixes "tcp:" and "cola:" come before the serial form, and
// what matches nothing becomes a file path.
std::unique_ptr<CanalDispositivo> CrearCanal(const QString& destino, const QString& nombreTrabajo)
{
    const QString d = destino.trimmed();
    if (d.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) {
        const QString resto = d.mid(4);
        const qsizetype dos = resto.lastIndexOf(QLatin1Char(':'));
        const QString host = dos < 0 ? resto : resto.left(dos);
        // "tcp:caja" gives host caja and port 9100; "tcp:caja:9101" gives port 9101.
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

// The reset has to come before the code table, because it would undo the choice.
QByteArray EscPos::Inicio() { return QByteArray("\x1B@\x1Bt\x10", 5); }

QByteArray EscPos::PulsoGaveta() { return QByteArray("\x1Bp\x00\x19\xFA", 5); }

// Gathers plain text in tramo and writes it out before each sequence, so text and commands keep
// their order. An escape character that does not begin a sequence of this form stays in the text.
QByteArray EscPos::Traducir(const QString& texto)
{
    // The parts are an optional "!", a number, lower case letters and one closing capital: "|2C"
    // gives n 2 and sub "C", "|!bC" gives no and sub "bC".
    static const QRegularExpression secuencia(QStringLiteral("\\x1B\\|(!?)(\\d*)([a-z]*)([A-Z])"));
    QByteArray r;
    QString tramo;
    const auto volcar = [&] {
        // CR LF is reduced before the single CR; the other way round one line end would become two
        // line feeds.
        tramo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        tramo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        r += Cp1252::aBytes(tramo);
        tramo.clear();
    };
    for (qsizetype i = 0; i < texto.size();) {
        // Anchored at i, so a sequence further on is not found early and text before it is not
        // skipped.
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
        // The literals are split before letters such as E and a, because those are hexadecimal
        // digits and would be read as part of the escape. The length 15 covers five commands of
        // three bytes, zeros included.
        if (sub == QLatin1String("N")) r += QByteArray("\x1B!\x00\x1D!\x00\x1B" "E\x00\x1B-\x00\x1B" "a\x00", 15);
        else if (sub == QLatin1String("cA")) r += QByteArray("\x1B" "a\x01", 3);
        else if (sub == QLatin1String("rA")) r += QByteArray("\x1B" "a\x02", 3);
        else if (sub == QLatin1String("B") && hayNumero) r += QByteArray("\x1Cp", 2) + char(n) + char(0);
        else if (sub == QLatin1String("bC")) r += QByteArray("\x1B" "E", 2) + char(no ? 0 : 1);
        else if (sub == QLatin1String("uC")) r += QByteArray("\x1B-", 2) + char(no ? 0 : 1);
        else if (sub == QLatin1String("C") && n >= 1 && n <= 4) {
            // Indexed by n - 1, so "|2C" takes 0x10. The high half of the byte is the width and
            // the low half the height, and "|4C" doubles both.
            static const char tamanos[] = {0x00, 0x10, 0x01, 0x11};
            r += QByteArray("\x1D!", 2) + tamanos[n - 1];
        } else if (sub == QLatin1String("P") || sub == QLatin1String("fP")) {
            // A cut without a number is full, and so is 100 or more; "|75P" and even "|0P" are
            // partial. That is why the presence of the number is checked and not just its value.
            const bool parcial = hayNumero && n < 100;
            if (sub == QLatin1String("P")) r += QByteArray("\x1DV", 2) + char(parcial ? 1 : 0);
            else r += QByteArray("\x1DV", 2) + char(parcial ? 0x42 : 0x41) + char(0);
        } else if (sub == QLatin1String("lF")) r += QByteArray("\x1B" "d", 2) + char(hayNumero ? qBound(0, n, 255) : 1);
    }
    // Writes the text after the last sequence, or the whole text when there was none.
    volcar();
    return r;
}

std::unique_ptr<ImpresoraPOS> CrearImpresoraEscPos(FabricaCanales fabrica)
{
    return std::make_unique<ImpresoraEscPos>(std::move(fabrica));
}

std::unique_ptr<GavetaPOS> CrearGavetaEscPos(FabricaCanales fabrica)
{
    return std::make_unique<GavetaEscPos>(std::move(fabrica));
}

ImpresoraPOS& OPOSPOSPrinter1() { return *impresora(); }
GavetaPOS& OPOSCashDrawer1() { return *gaveta(); }

// Replacing destroys the previous object, so references obtained earlier from OPOSPOSPrinter1 or
// OPOSCashDrawer1 must not be used afterwards.
void InstalarDispositivosPOS(std::unique_ptr<ImpresoraPOS> p, std::unique_ptr<GavetaPOS> g)
{
    if (p) impresora() = std::move(p);
    if (g) gaveta() = std::move(g);
}

// The two flags decide which devices the station has; with both off nothing is opened and the
// answer is true.
bool AbrirDispositivos()
{
    if (blImpresoraPOS) {
        ImpresoraPOS& p = OPOSPOSPrinter1();
        QString mensaje;
        // Stops at the first step that fails, so the message names that step and UltimoError still
        // holds its reason.
        if (p.Open(kDispositivo) != 0) mensaje = QStringLiteral("Error al abrir impresora.");
        else if (p.ClaimDevice(1000) != 0) mensaje = QStringLiteral("Error al obtener impresora.");
        else if (p.SetDeviceEnabled(true) != 0) mensaje = QStringLiteral("Impresora deshabilitada.");
        if (!mensaje.isEmpty()) {
            const QString detalle = p.UltimoError();
            MostrarMensaje(detalle.isEmpty() ? mensaje : mensaje + QStringLiteral("\r\n") + detalle, Estilo::SoloAceptar);
            return false;
        }
    }
    if (blCashDrawerPOS) {
        GavetaPOS& g = OPOSCashDrawer1();
        g.Open(kDispositivo);
        g.ClaimDevice(1000);
        // One check after both calls is enough: when Open finds no destination there is no
        // channel, and ClaimDevice then reports Cerrado. A drawer failure is shown but does not
        // change the result.
        if (g.ResultCode() != 0) {
            const QString detalle = g.UltimoError();
            MostrarMensaje(detalle.isEmpty() ? QStringLiteral("Gabeta deshabilitada.")
                                             : QStringLiteral("Gabeta deshabilitada.\r\n") + detalle,
                           Estilo::SoloAceptar);
        } else {
            g.SetDeviceEnabled(true);
        }
    }
    return true;
}

// Disabling comes before releasing because SetDeviceEnabled requires the claim. Results are not
// looked at, so this also runs through when the opening had failed.
void LiberarDispositivos()
{
    if (blCashDrawerPOS) {
        GavetaPOS& g = OPOSCashDrawer1();
        g.SetDeviceEnabled(false);
        g.ReleaseDevice();
        g.Close();
    }
    if (blImpresoraPOS) {
        ImpresoraPOS& p = OPOSPOSPrinter1();
        p.SetDeviceEnabled(false);
        p.ReleaseDevice();
        p.Close();
    }
}

void ImprimirLineaOPOS(const QString& Texto, int Alineacion)
{
    ImpresoraPOS& p = OPOSPOSPrinter1();
    if (!p.CapRecPresent()) return;
    if (p.TransactionPrint(ImpresoraPOS::Recibo, ImpresoraPOS::TransaccionInicio) != 0) {
        mostrarFalla(QStringLiteral("Error al imprimir."), p.UltimoError());
        return;
    }
    const QString esc = QString(QChar(27));
    // The alignment sequence goes before the text on each attempt. Normal uses "|N", which also
    // resets size, bold and underline.
    const QString alineacion = esc + (Alineacion == 1 ? QStringLiteral("|N") : Alineacion == 2 ? QStringLiteral("|cA") : QStringLiteral("|rA"));
    // Each turn builds the whole receipt again; it ends with a printed transaction or with an
    // answer that gives up.
    for (;;) {
        if (p.CapRecBitmap()) {
            p.PrintNormal(ImpresoraPOS::Recibo, esc + QStringLiteral("|1B"));
            if (p.CapJrnPresent()) p.PrintNormal(ImpresoraPOS::Diario, esc + QStringLiteral("|1B"));
        }
        p.PrintNormal(ImpresoraPOS::Recibo, alineacion + Texto);
        if (p.CapJrnPresent()) p.PrintNormal(ImpresoraPOS::Diario, alineacion + Texto);
        if (p.ResultCode() != 0) {
            const int r = preguntarReintento();
            // Ignore goes on to send what was gathered. Retry and Abort empty the buffer first, so
            // a repeated receipt does not contain the text twice.
            if (r != Respuesta::Ignorar) {
                p.ClearOutput();
                if (r == Respuesta::Reintentar) continue;
                return;
            }
        }
        // Bounded wait: a printer that never comes back is asked about, not waited for.
        QDeadlineTimer limite(kEsperaImpresoraMs);
        while (p.State() != EstadoPOS::Ocioso && !limite.hasExpired()) {
            // Keeps the windows responding during the wait. The ESC/POS printer is idle as soon as
            // it is open, so the loop matters for another installed printer.
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        if (p.State() == EstadoPOS::Ocioso && p.TransactionPrint(ImpresoraPOS::Recibo, ImpresoraPOS::TransaccionImprimir) == 0)
            return;
        // The receipt itself did not reach the printer: retry it whole or give it up.
        const int r = preguntarReintento();
        p.ClearOutput();
        // At this point Ignore has the same effect as Abort, since the receipt has already been
        // refused.
        if (r != Respuesta::Reintentar) return;
    }
}

bool AbrirGaveta()
{
    GavetaPOS& g = OPOSCashDrawer1();
    if (g.OpenDrawer() == 0) return true;
    mostrarFalla(QStringLiteral("Error al abrir la gaveta."), g.UltimoError());
    return false;
}

bool AbrirImpresoraDirecta(const QString& Nombre)
{
    const QString n = Nombre.trimmed();
    if (n.isEmpty()) return false;
    // A plain name is a print queue; a destination text names the device itself.
    const bool destino = n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char(':'));
    auto canal = CrearCanal(destino ? n : QStringLiteral("cola:") + n, kNombreTrabajo);
    QString error;
    // A printer that fails the test leaves the shared channel and the count as they were. No
    // message is shown here; the caller gets only false.
    if (!canal->probar(1000, &error)) return false;
    ImpresoraDirecta& d = directa();
    // The newest opening decides the channel for the screens that already had one open, too.
    d.canal = std::move(canal);
    ++d.usuarios;
    return true;
}

void CerrarImpresoraDirecta()
{
    ImpresoraDirecta& d = directa();
    // A close without a matching open is ignored, so the count does not go below 0.
    if (d.usuarios > 0 && --d.usuarios == 0) d.canal.reset();
}

bool ImprimirDirecto(const QString& Texto)
{
    ImpresoraDirecta& d = directa();
    // Set beforehand for the case without a channel, where enviar is not called and would leave no
    // reason.
    QString error = QStringLiteral("No hay impresora abierta.");
    const bool ok = d.canal && d.canal->enviar(Cp1252::aBytes(Texto), &error);
    // Counts attempts, including those that failed.
    ++lnTrabajo;
    if (!ok) mostrarFalla(QStringLiteral("Error al imprimir."), error);
    return ok;
}

bool AbrirGavetaPuerto(const QString& Modo, const QString& Eco)
{
    QString error;
    // The channel lives just for this statement. Eco goes out as given, with no ESC/POS start
    // bytes, so the drawer receives just that text and the line end.
    if (CrearCanal(Modo)->enviar(Cp1252::aBytes(Eco + QStringLiteral("\r\n")), &error)) return true;
    mostrarFalla(QStringLiteral("Error al abrir la gaveta."), error);
    return false;
}

} // namespace zelbo
