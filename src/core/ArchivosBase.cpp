#include "core/ArchivosBase.h"

#include "core/Conexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelbo {

namespace {

bool baseEnArchivo(const DatosConexion& d)
{
    return d.motor == Motor::SQLite && !d.archivo.isEmpty() && !d.archivo.startsWith(QLatin1Char(':'))
           && !d.archivo.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

constexpr int kEnlacesMaximos = 40; // the kernel's own limit on the links one path may cross

#ifdef Q_OS_UNIX

// A descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& otro) noexcept : fd_(std::exchange(otro.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& otro) noexcept
    {
        std::swap(fd_, otro.fd_);
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

constexpr int kCarpeta = O_PATH | O_DIRECTORY | O_CLOEXEC; // held to walk from, never read

// The target of the link `nombre` in the folder `carpeta` (empty when it cannot be read).
QString destinoDeEnlace(int carpeta, const QByteArray& nombre, off_t tamano)
{
    // A link's size is its target's length, except on file systems that report none.
    QByteArray destino(qsizetype(std::max<off_t>(tamano, 255)) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(carpeta, nombre.constData(), destino.data(), size_t(destino.size()));
        if (n < 0) return QString();
        if (n < destino.size()) return QFile::decodeName(destino.left(n));
        destino.resize(destino.size() * 2);
    }
}

struct Identidad {
    dev_t dispositivo;
    ino_t nodo;
    bool operator==(const Identidad&) const = default;
};

std::optional<Identidad> identidad(const QString& ruta)
{
    struct stat s {};
    if (::stat(QFile::encodeName(ruta).constData(), &s) != 0) return std::nullopt;
    return Identidad{s.st_dev, s.st_ino};
}

std::optional<Identidad> identidadEn(int carpeta, const QString& nombre)
{
    struct stat s {};
    if (::fstatat(carpeta, QFile::encodeName(nombre).constData(), &s, nombre.isEmpty() ? AT_EMPTY_PATH : 0) != 0) return std::nullopt;
    return Identidad{s.st_dev, s.st_ino};
}

// Where a path leads, walked as the kernel walks it: one name at a time, a link replaced by its
// target where it stands, ".." leaving the folder actually reached. Each folder is held open and
// the next name looked up in it: a folder's full name may be past what the system takes as one
// path while the path through links to it is short.
struct Recorrido {
    QStringList alcanzada; // the real path, name by name
    Descriptor carpeta;    // the deepest folder reached that is there
    QStringList debajo;    // the names below it that are not there (or a last name that is no folder)
};

std::optional<Recorrido> recorrer(const QString& ruta)
{
    QStringList porRecorrer; // the names still to walk, the next one last
    const auto ponerDelante = [&porRecorrer](const QString& camino) {
        const QStringList partes = camino.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (auto p = partes.crbegin(); p != partes.crend(); ++p) porRecorrer << *p;
    };
    Recorrido r;
    const bool absoluta = ruta.startsWith(QLatin1Char('/'));
    r.carpeta = Descriptor(::open(absoluta ? "/" : ".", kCarpeta));
    if (!absoluta) r.alcanzada = QDir::currentPath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    ponerDelante(ruta);
    int enlaces = 0;
    while (r.carpeta && !porRecorrer.isEmpty()) {
        const QString nombre = porRecorrer.takeLast();
        if (nombre == QLatin1String(".")) continue;
        if (nombre == QLatin1String("..")) {
            if (!r.alcanzada.isEmpty()) r.alcanzada.removeLast();
            if (!r.debajo.isEmpty())
                r.debajo.removeLast(); // a folder a write's caller creates first, left again
            else
                r.carpeta = Descriptor(::openat(r.carpeta.fd(), "..", kCarpeta));
            continue;
        }
        if (r.debajo.isEmpty()) {
            const QByteArray nativo = QFile::encodeName(nombre);
            struct stat s {};
            if (::fstatat(r.carpeta.fd(), nativo.constData(), &s, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(s.st_mode)) {
                    const QString destino = destinoDeEnlace(r.carpeta.fd(), nativo, s.st_size);
                    if (destino.isEmpty() || ++enlaces > kEnlacesMaximos) return std::nullopt;
                    if (destino.startsWith(QLatin1Char('/'))) {
                        r.alcanzada.clear();
                        r.carpeta = Descriptor(::open("/", kCarpeta));
                    }
                    ponerDelante(destino);
                    continue;
                }
                if (S_ISDIR(s.st_mode)) {
                    Descriptor abajo(::openat(r.carpeta.fd(), nativo.constData(), kCarpeta | O_NOFOLLOW));
                    if (abajo) {
                        r.carpeta = std::move(abajo);
                        r.alcanzada << nombre;
                        continue;
                    }
                }
            }
        }
        // A file, or a name not there yet: the file a write creates, or a folder a write's
        // caller creates first.
        r.debajo << nombre;
        r.alcanzada << nombre;
    }
    if (!r.carpeta) return std::nullopt;
    return r;
}

#endif

} // namespace

QString RutaResuelta(const QString& ruta)
{
    if (ruta.isEmpty()) return {};
#ifdef Q_OS_UNIX
    const std::optional<Recorrido> r = recorrer(ruta);
    return r ? QLatin1Char('/') + r->alcanzada.join(QLatin1Char('/')) : QString();
#else
    // Windows takes ".." from the path's letters before it reaches the file system: only the
    // links are left to follow.
    QString p = QFileInfo(ruta).absoluteFilePath();
    for (int salto = 0; salto < kEnlacesMaximos; ++salto) {
        const QFileInfo f(p);
        if (!f.isSymLink()) break;
        const QString siguiente = f.symLinkTarget();
        if (siguiente.isEmpty()) break;
        p = siguiente;
    }
    const QFileInfo f(p);
    const QString carpeta = QFileInfo(f.absolutePath()).canonicalFilePath();
    return carpeta.isEmpty() ? p : QDir(carpeta).filePath(f.fileName());
#endif
}

QString CarpetaResuelta(const QString& ruta)
{
    const QString carpeta = QFileInfo(ruta).path(); // as written: path() cleans nothing
    return RutaResuelta(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
}

QString RutaConCarpetaResuelta(const QString& ruta)
{
    const QString carpeta = CarpetaResuelta(ruta);
    return carpeta.isEmpty() ? QString() : QDir(carpeta).filePath(QFileInfo(ruta).fileName());
}

QString CarpetaBaseAbierta()
{
    const DatosConexion& d = DatosConexionActual();
    return baseEnArchivo(d) ? CarpetaResuelta(d.archivo) : QString();
}

bool EsArchivoDeBaseAbierta(const QString& ruta)
{
    const DatosConexion& d = DatosConexionActual();
    if (ruta.isEmpty() || !baseEnArchivo(d)) return false;
    // SQLite names its -wal, -shm and -journal after the file it opened: the name it was given
    // or, when that is a link, its target's.
    QStringList principales{d.archivo};
    const QString real = RutaResuelta(d.archivo);
    if (!real.isEmpty()) principales << real;
    static const char* const kSufijos[] = {"", "-wal", "-shm", "-journal"};
#ifdef Q_OS_UNIX
    QList<Identidad> archivos; // the database's files that are there
    for (const QString& p : std::as_const(principales))
        for (const char* sufijo : kSufijos)
            if (const std::optional<Identidad> i = identidad(p + QLatin1String(sufijo))) archivos << *i;
    // A file that is there is the one the kernel opens by the path as given, however deep the
    // folders it passes (any name of it: a hard link too).
    if (const std::optional<Identidad> dado = identidad(ruta)) return archivos.contains(*dado);
    // One not there yet (a -journal to come, a dangling link's target) is one of them by the
    // folder it would be made in and its name.
    const std::optional<Recorrido> r = recorrer(ruta);
    if (!r || r->debajo.size() != 1) return false; // no file is reached, or none in a folder that is there
    const QString& nombre = r->debajo.constFirst();
    const std::optional<Identidad> carpeta = identidadEn(r->carpeta.fd(), QString());
    for (const QString& p : std::as_const(principales)) {
        const QFileInfo f(p);
        if (!nombre.startsWith(f.fileName()) || identidad(f.path()) != carpeta) continue;
        for (const char* sufijo : kSufijos)
            if (nombre == f.fileName() + QLatin1String(sufijo)) return true;
    }
    // There after all: made since, or named by a path too long to stat as given.
    const std::optional<Identidad> archivo = identidadEn(r->carpeta.fd(), nombre);
    return archivo && archivos.contains(*archivo);
#else
    const QString destino = RutaResuelta(ruta);
    if (destino.isEmpty()) return false; // no file is reached by it
    for (const QString& p : std::as_const(principales))
        for (const char* sufijo : kSufijos)
            if (RutaResuelta(p + QLatin1String(sufijo)).compare(destino, Qt::CaseInsensitive) == 0) return true;
    return false;
#endif
}

} // namespace zelbo
