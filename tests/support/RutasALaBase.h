#pragma once
// Paths to a SQLite database's files under other names, and paths that only look like them:
// links and chains of links, linked folders with and without a ".." after them (the system
// follows the link first), a hard link, "//", "./", a relative path, a link to a -journal that
// is not there yet. Made beside a database file or a stand-in of its name.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace prueba {

struct RutaALaBase {
    std::string caso;
    QString ruta;
    bool esDeLaBase;
};

/// The paths, made for the database file `base` (its -wal must exist) with the links in the
/// folder `otra`, which is made; a folder "sub" is made in the database's folder, and so is a
/// link "afuera" there.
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
        {"un x-wal a su lado", archivo(dbase.filePath(QStringLiteral("x-wal"))), false},
        {"otro archivo con el nombre del -wal", archivo(o.filePath(n + QStringLiteral("-wal"))), false},
        {"una carpeta con el nombre de la base", o.filePath(n), false},
        {"un enlace cuyas letras nombran el -wal",
         enlace(QStringLiteral("afuera/../") + n + QStringLiteral("-wal"), dbase.filePath(QStringLiteral("reverso.pdf"))), false},
        {"un bucle de enlaces", enlace(QStringLiteral("bucle"), o.filePath(QStringLiteral("bucle"))), false},
    };
}

} // namespace prueba
