#pragma once
// Paths to a SQLite database's files under other names, and paths that only look like them:
// links and chains of links, linked folders with and without a ".." after them (the system
// follows the link first), a hard link, "//", "./", a relative path, a link to a -journal that
// is not there yet, a short path through folders whose full names are longer than the system
// takes as one path. Made beside a database file or a stand-in of its name.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace prueba {

namespace detalle {

// Removes the folder `nombre` under the folder open as `fd` and all it holds, by descriptors:
// its full name may be too long to name.
inline void borrarHondo(int fd, const char* nombre)
{
    const int dentro = ::openat(fd, nombre, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dentro < 0) {
        ::unlinkat(fd, nombre, 0);
        return;
    }
    std::vector<std::string> nombres;
    if (DIR* d = ::fdopendir(::dup(dentro))) {
        while (const dirent* e = ::readdir(d))
            if (std::string n = e->d_name; n != "." && n != "..") nombres.push_back(n);
        ::closedir(d);
    }
    for (const std::string& n : nombres) borrarHondo(dentro, n.c_str());
    ::close(dentro);
    ::unlinkat(fd, nombre, AT_REMOVEDIR);
}

// A test's temporary folder is removed by full names, which leaves a folder too deep to name:
// these go at the program's end, with the folders above them that are left empty.
struct CarpetasHondas {
    std::mutex cerrojo;
    std::vector<std::pair<QString, QString>> raices; // the folder, and the last one above it to remove
    ~CarpetasHondas()
    {
        for (const auto& [raiz, tope] : raices) {
            const QFileInfo r(raiz);
            const int padre = ::open(QFile::encodeName(r.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (padre < 0) continue;
            borrarHondo(padre, QFile::encodeName(r.fileName()).constData());
            ::close(padre);
            for (QString arriba = r.path(); ::rmdir(QFile::encodeName(arriba).constData()) == 0 && arriba != tope;)
                arriba = QFileInfo(arriba).path();
        }
    }
};
inline CarpetasHondas carpetasHondas;

// Folders named `niveles` times over with 200 letters each below the folder open as `fd`, made
// one at a time from the folder above: their full names may pass the system's limit on a path.
// The deepest one, open (-1 when one could not be made).
inline int bajarHondo(int fd, int niveles)
{
    const std::string nombre(200, 'h');
    int aqui = ::dup(fd);
    for (int i = 0; i < niveles && aqui >= 0; ++i) {
        ::mkdirat(aqui, nombre.c_str(), 0700);
        const int abajo = ::openat(aqui, nombre.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(aqui);
        aqui = abajo;
    }
    return aqui;
}

} // namespace detalle

struct RutaALaBase {
    std::string caso;
    QString ruta;
    bool esDeLaBase;
};

/// The paths, made for the database file `base` (its -wal must exist) with the links in the
/// folder `otra`, which is made; a folder "sub" is made in the database's folder, and so are the
/// links "afuera" and "a1" there.
inline std::vector<RutaALaBase> RutasALaBase(const QString& base, const QString& otra)
{
    const QFileInfo b(base);
    const QString n = b.fileName();
    const QString carpeta = b.path();
    const QDir dbase(carpeta);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("-wal"))) << base.toStdString();
    EXPECT_TRUE(dbase.mkpath(QStringLiteral("sub")));
    EXPECT_TRUE(QDir().mkpath(otra));
    const QDir o(otra);
    EXPECT_TRUE(o.mkpath(n)); // a folder named like the database
    EXPECT_TRUE(o.mkpath(QStringLiteral("adentro")));
    // Links keep their targets as written: a relative one is followed from the link's folder.
    const auto enlace = [](const QString& destino, const QString& ruta) {
        EXPECT_EQ(::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(ruta).constData()), 0) << ruta.toStdString();
        return ruta;
    };
    const auto archivo = [](const QString& ruta) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
        f.write("ajeno");
        return ruta;
    };
    enlace(dbase.filePath(QStringLiteral("sub")), o.filePath(QStringLiteral("enlace")));
    enlace(o.filePath(QStringLiteral("enlace")), o.filePath(QStringLiteral("cadena")));
    enlace(carpeta, o.filePath(QStringLiteral("directa")));
    // Its letters name the database's -wal; the system reaches the other file of that name.
    enlace(o.filePath(QStringLiteral("adentro")), dbase.filePath(QStringLiteral("afuera")));
    const QString duro = o.filePath(QStringLiteral("libro.pdf"));
    EXPECT_EQ(::link(QFile::encodeName(base + QStringLiteral("-wal")).constData(), QFile::encodeName(duro).constData()), 0);
    const QString relativa = QDir::current().relativeFilePath(QFileInfo(otra).canonicalFilePath());
    EXPECT_TRUE(QDir::isRelativePath(relativa));
    // "a1" in the database's folder leads down a tree, "a2" there further down, past 4,096
    // letters of full name, and "vuelta" there back up to the database's folder: each link's
    // target and the path through them are short, so the system walks it.
    const int niveles = 12;
    const QString hondo = o.filePath(QStringLiteral("hondo"));
    EXPECT_TRUE(o.mkpath(QStringLiteral("hondo")));
    {
        const std::lock_guard bloqueo(detalle::carpetasHondas.cerrojo);
        detalle::carpetasHondas.raices.emplace_back(hondo, QFileInfo(otra).path());
    }
    const int fdHondo = ::open(QFile::encodeName(hondo).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int medio = detalle::bajarHondo(fdHondo, niveles);
    const int fondo = detalle::bajarHondo(medio, niveles);
    EXPECT_GE(fondo, 0);
    QString aMedio = hondo, deMedioAlFondo;
    for (int i = 0; i < niveles; ++i) {
        aMedio += QLatin1Char('/') + QString(200, QLatin1Char('h'));
        deMedioAlFondo += QString(200, QLatin1Char('h')) + QLatin1Char('/');
    }
    EXPECT_GT(aMedio.size() + deMedioAlFondo.size(), 4096);
    enlace(aMedio, dbase.filePath(QStringLiteral("a1")));
    EXPECT_EQ(::symlinkat(QFile::encodeName(deMedioAlFondo).constData(), medio, "a2"), 0);
    EXPECT_EQ(::symlinkat(QFile::encodeName(carpeta).constData(), fondo, "vuelta"), 0);
    // A dangling link down there, to the -journal to come.
    EXPECT_EQ(::symlinkat(QFile::encodeName(QStringLiteral("vuelta/") + n + QStringLiteral("-journal")).constData(), fondo, "colgante.pdf"), 0);
    for (const int fd : {fdHondo, medio, fondo}) ::close(fd);
    const QString porLoHondo = dbase.filePath(QStringLiteral("a1/a2/"));
    return {
        {"la base", base, true},
        {"su -wal por una carpeta enlazada", o.filePath(QStringLiteral("directa/") + n + QStringLiteral("-wal")), true},
        {"una carpeta enlazada y ..", o.filePath(QStringLiteral("enlace/../") + n + QStringLiteral("-wal")), true},
        {"la base por una carpeta enlazada y ..", o.filePath(QStringLiteral("enlace/../") + n), true},
        {"una cadena de carpetas enlazadas y ..", o.filePath(QStringLiteral("cadena/../") + n + QStringLiteral("-shm")), true},
        {"un enlace", enlace(base + QStringLiteral("-wal"), o.filePath(QStringLiteral("diario.pdf"))), true},
        {"una cadena de enlaces", enlace(o.filePath(QStringLiteral("diario.pdf")), o.filePath(QStringLiteral("cadena.pdf"))), true},
        {"un enlace duro", duro, true},
        {"//", carpeta + QStringLiteral("//") + n + QStringLiteral("-wal"), true},
        {"// y una carpeta enlazada", otra + QStringLiteral("//enlace//..//") + n + QStringLiteral("-shm"), true},
        {"./", carpeta + QStringLiteral("/./") + n + QStringLiteral("-shm"), true},
        {"relativa, una carpeta enlazada y ..", relativa + QStringLiteral("/enlace/../") + n + QStringLiteral("-wal"), true},
        {"el -journal por venir, por una carpeta enlazada y ..", o.filePath(QStringLiteral("enlace/../") + n + QStringLiteral("-journal")), true},
        {"un enlace colgante al -journal por una carpeta enlazada",
         enlace(QStringLiteral("enlace/../") + n + QStringLiteral("-journal"), o.filePath(QStringLiteral("registro.pdf"))), true},
        {"su -wal por carpetas hondas enlazadas y de vuelta", porLoHondo + QStringLiteral("vuelta/") + n + QStringLiteral("-wal"), true},
        {"el -journal por venir por carpetas hondas", porLoHondo + QStringLiteral("vuelta/") + n + QStringLiteral("-journal"), true},
        {"un enlace colgante al -journal en una carpeta honda", porLoHondo + QStringLiteral("colgante.pdf"), true},
        {"un enlace colgante al -journal por carpetas hondas",
         enlace(porLoHondo + QStringLiteral("vuelta/") + n + QStringLiteral("-journal"), o.filePath(QStringLiteral("hondo.pdf"))), true},
        {"un x-wal a su lado", archivo(dbase.filePath(QStringLiteral("x-wal"))), false},
        {"otro archivo con el nombre del -wal", archivo(o.filePath(n + QStringLiteral("-wal"))), false},
        {"una carpeta con el nombre de la base", o.filePath(n), false},
        {"un enlace cuyas letras nombran el -wal",
         enlace(QStringLiteral("afuera/../") + n + QStringLiteral("-wal"), dbase.filePath(QStringLiteral("reverso.pdf"))), false},
        {"un bucle de enlaces", enlace(QStringLiteral("bucle"), o.filePath(QStringLiteral("bucle"))), false},
        {"un archivo por venir en una carpeta honda", porLoHondo + n + QStringLiteral("-wal"), false},
    };
}

} // namespace prueba
