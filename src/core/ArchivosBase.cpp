#include "core/ArchivosBase.h"

#include "core/Conexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#ifdef Q_OS_UNIX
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

// The target of `ruta` when it is a symbolic link itself (empty when it cannot be read).
std::optional<QString> destinoDeEnlace(const QString& ruta)
{
    const QByteArray nativa = QFile::encodeName(ruta);
    struct stat s {};
    if (::lstat(nativa.constData(), &s) != 0 || !S_ISLNK(s.st_mode)) return std::nullopt;
    // A link's size is its target's length, except on file systems that report none.
    QByteArray destino(qsizetype(std::max<off_t>(s.st_size, 255)) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(nativa.constData(), destino.data(), size_t(destino.size()));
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

#endif

} // namespace

QString RutaResuelta(const QString& ruta)
{
    if (ruta.isEmpty()) return {};
#ifdef Q_OS_UNIX
    // The kernel walks a path one name at a time: a link is replaced by its target where it
    // stands, and ".." leaves the folder actually reached, never the name written before it.
    QStringList porRecorrer; // the names still to walk, the next one last
    const auto ponerDelante = [&porRecorrer](const QString& camino) {
        const QStringList partes = camino.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (auto p = partes.crbegin(); p != partes.crend(); ++p) porRecorrer << *p;
    };
    QStringList alcanzada; // the real folders reached so far
    if (!ruta.startsWith(QLatin1Char('/'))) alcanzada = QDir::currentPath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    ponerDelante(ruta);
    int enlaces = 0;
    while (!porRecorrer.isEmpty()) {
        const QString nombre = porRecorrer.takeLast();
        if (nombre == QLatin1String(".")) continue;
        if (nombre == QLatin1String("..")) {
            if (!alcanzada.isEmpty()) alcanzada.removeLast();
            continue;
        }
        const QString aqui = QLatin1Char('/') + (alcanzada.isEmpty() ? nombre : alcanzada.join(QLatin1Char('/')) + QLatin1Char('/') + nombre);
        if (const std::optional<QString> destino = destinoDeEnlace(aqui)) {
            if (destino->isEmpty() || ++enlaces > kEnlacesMaximos) return {};
            if (destino->startsWith(QLatin1Char('/'))) alcanzada.clear();
            ponerDelante(*destino);
            continue;
        }
        // A folder, a file, or a name not there yet: the file a write creates, or a folder a
        // write's caller creates first.
        alcanzada << nombre;
    }
    return QLatin1Char('/') + alcanzada.join(QLatin1Char('/'));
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
    const QString destino = RutaResuelta(ruta);
    if (destino.isEmpty()) return false; // no file is reached by it
    const QFileInfo elegido(destino);
    // SQLite names its -wal, -shm and -journal after the file it opened: the name it was given
    // or, when that is a link, its target's.
    QStringList principales{d.archivo};
    const QString real = RutaResuelta(d.archivo);
    if (!real.isEmpty()) principales << real;
    static const char* const kSufijos[] = {"", "-wal", "-shm", "-journal"};
#ifdef Q_OS_UNIX
    // A folder by what it is, not by how it was reached: a file that is not there yet (a
    // -journal to come) is one of them by its folder and its name.
    const std::optional<Identidad> carpeta = identidad(elegido.path());
    for (const QString& p : std::as_const(principales)) {
        const QFileInfo f(p);
        const QString nombre = elegido.fileName();
        if (!nombre.startsWith(f.fileName())) continue;
        for (const char* sufijo : kSufijos)
            if (nombre == f.fileName() + QLatin1String(sufijo) && carpeta && identidad(f.path()) == carpeta) return true;
    }
    // Another name of one of them: a hard link.
    const std::optional<Identidad> archivo = identidad(destino);
    if (!archivo) return false;
    for (const QString& p : std::as_const(principales))
        for (const char* sufijo : kSufijos)
            if (identidad(p + QLatin1String(sufijo)) == archivo) return true;
    return false;
#else
    for (const QString& p : std::as_const(principales))
        for (const char* sufijo : kSufijos)
            if (RutaResuelta(p + QLatin1String(sufijo)).compare(destino, Qt::CaseInsensitive) == 0) return true;
    return false;
#endif
}

} // namespace zelbo
