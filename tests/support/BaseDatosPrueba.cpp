#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace prueba {

namespace {

/// The schema every copied PostgreSQL database holds its tables in.
const QString kEsquemaCopia = QStringLiteral("prueba");

QString aleatorio() { return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')); }

/// Names the model of this build of the test program: a rebuilt program, whose schema code may
/// have changed, makes a new one.
QString clavePrograma()
{
    const QFileInfo f(QCoreApplication::applicationFilePath());
    const QByteArray datos = f.absoluteFilePath().toUtf8() + '|' + QByteArray::number(f.lastModified().toMSecsSinceEpoch()) + '|'
                             + QByteArray::number(f.size());
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha1).toHex().left(16));
}

/// The SQLite model: a file beside the test program, written under another name and renamed
/// when whole, so a test that starts meanwhile finds either none or a complete one.
QString modeloSqlite(void (*crear)())
{
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const QDir carpeta = programa.absoluteDir();
    const QString nombre = programa.fileName() + QStringLiteral(".modelo-") + clavePrograma() + QStringLiteral(".sqlite");
    const QString ruta = carpeta.filePath(nombre);
    if (QFileInfo::exists(ruta)) return ruta;
    zelbo::DatosConexion d;
    d.motor = zelbo::Motor::SQLite;
    d.archivo = carpeta.filePath(nombre + QStringLiteral(".") + aleatorio());
    zelbo::AbrirConexion(d);
    crear();
    // Everything into the file itself: only the file is copied.
    zelbo::EjecutarSql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    zelbo::CerrarConexion();
    for (const QString& viejo : carpeta.entryList({programa.fileName() + QStringLiteral(".modelo-*.sqlite")}, QDir::Files))
        if (viejo != nombre) QFile::remove(carpeta.filePath(viejo));
    // Fails only when another test of the run got there first, with the same model.
    if (!QFile::rename(d.archivo, ruta)) QFile::remove(d.archivo);
    for (const char* resto : {"-wal", "-shm"}) QFile::remove(d.archivo + QLatin1String(resto));
    return ruta;
}

/// The PostgreSQL model: a database of the server, built once (the tests of a run start
/// together, so the first builds it while the others wait on a lock file) and renamed when
/// whole. Models stay on the server; the test clusters are thrown away whole.
QString modeloPg(const zelbo::DatosConexion& servidor, void (*crear)())
{
    const QString nombre = QStringLiteral("zelbo_modelo_") + clavePrograma();
    const auto existe = [&] {
        return zelbo::ValorSql(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {nombre}).isValid();
    };
    if (existe()) return nombre;
    QLockFile cerrojo(QDir::temp().filePath(nombre + QStringLiteral(".lock")));
    cerrojo.lock();
    if (existe()) return nombre;
    const QString obra = nombre + QStringLiteral("_") + aleatorio();
    zelbo::EjecutarSql(QStringLiteral("CREATE DATABASE ") + obra);
    zelbo::DatosConexion d = servidor;
    d.baseDatos = obra;
    zelbo::AbrirConexion(d);
    // As in the server's own database: case-insensitive text in the public schema, where a
    // second schema that a test makes in its copy finds it too.
    zelbo::Dialecto::ejecutarGuion(zelbo::Dialecto::prepararTextoSinMayusculas());
    zelbo::EjecutarSql(QStringLiteral("CREATE SCHEMA ") + kEsquemaCopia);
    d.esquema = kEsquemaCopia;
    zelbo::AbrirConexion(d);
    crear();
    zelbo::AbrirConexion(servidor);
    zelbo::EjecutarSql(QStringLiteral("ALTER DATABASE ") + obra + QStringLiteral(" RENAME TO ") + nombre);
    return nombre;
}

} // namespace

std::string nombreMotor(const ::testing::TestParamInfo<zelbo::Motor>& info)
{
    return info.param == zelbo::Motor::SQLite ? "SQLite" : "PostgreSQL";
}

void PruebaBD::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    if (GetParam() == zelbo::Motor::SQLite) {
        datos_ = zelbo::DatosConexion{};
        datos_.motor = zelbo::Motor::SQLite;
        datos_.archivo = dir_.filePath(QStringLiteral("Zelbo7.sqlite"));
        if (plantilla_) {
            try {
                ASSERT_TRUE(QFile::copy(modeloSqlite(plantilla_), datos_.archivo));
            } catch (const zelbo::ErrorBaseDatos& e) {
                FAIL() << "modelo SQLite: " << e.what();
            }
        }
    } else {
        const QByteArray cadena = qgetenv("ZELBO_TEST_PG");
        if (cadena.isEmpty()) {
            if (!qgetenv("CI").isEmpty()) FAIL() << "ZELBO_TEST_PG is not set under CI";
            GTEST_SKIP() << "ZELBO_TEST_PG not set";
        }
        datos_ = zelbo::DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(cadena));
        servidor_ = datos_;
        try {
            zelbo::AbrirConexion(servidor_);
            if (plantilla_) {
                const QString modelo = modeloPg(servidor_, plantilla_);
                baseCopiada_ = QStringLiteral("t_") + aleatorio();
                // A file copy of the model's few megabytes: from version 15 the default writes
                // every page through the log, which took twice as long.
                const bool copiaArchivos = zelbo::ValorSql(QStringLiteral("SHOW server_version_num")).toInt() >= 150000;
                zelbo::EjecutarSql(QStringLiteral("CREATE DATABASE ") + baseCopiada_ + QStringLiteral(" TEMPLATE ") + modelo
                                   + (copiaArchivos ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
                datos_.baseDatos = baseCopiada_;
                datos_.esquema = kEsquemaCopia;
            } else {
                datos_.esquema = QStringLiteral("t_") + aleatorio();
                zelbo::EjecutarSql(QStringLiteral("CREATE SCHEMA ") + datos_.esquema);
            }
        } catch (const zelbo::ErrorBaseDatos& e) {
            FAIL() << "PostgreSQL: " << e.what();
        }
    }
    try {
        zelbo::AbrirConexion(datos_);
    } catch (const zelbo::ErrorBaseDatos& e) {
        FAIL() << e.what();
    }
}

void PruebaBD::reabrir()
{
    zelbo::CerrarConexion();
    zelbo::AbrirConexion(datos_);
}

void PruebaBD::TearDown()
{
    if (datos_.motor == zelbo::Motor::PostgreSQL && !datos_.esquema.isEmpty()) {
        try {
            zelbo::AbrirConexion(servidor_);
            if (!baseCopiada_.isEmpty())
                zelbo::EjecutarSql(QStringLiteral("DROP DATABASE IF EXISTS ") + baseCopiada_ + QStringLiteral(" WITH (FORCE)"));
            else
                zelbo::EjecutarSql(QStringLiteral("DROP SCHEMA IF EXISTS ") + datos_.esquema + QStringLiteral(" CASCADE"));
        } catch (...) {
        }
    }
    zelbo::CerrarConexion();
}

} // namespace prueba
