#include "support/BaseDatosPrueba.h"

#include "schema/Esquema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace prueba {

namespace {

const QString kServidor = QStringLiteral("prueba_servidor");
// Schema of a test's own database on PostgreSQL, so that it runs in a schema as the tests in the
// server's database do.
const QString kEsquemaPropio = QStringLiteral("prueba");

void cerrarServidor()
{
    if (!QSqlDatabase::contains(kServidor)) return;
    QSqlDatabase::database(kServidor, false).close();
    QSqlDatabase::removeDatabase(kServidor);
}

// PostgreSQL: a connection to the server's own database, open while the program runs, on which
// each test's schema or database is made and dropped without a log-in of its own.
void abrirServidor(const zelbo::DatosConexion& d)
{
    if (QSqlDatabase::contains(kServidor) && QSqlDatabase::database(kServidor, false).isOpen()) return;
    cerrarServidor();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kServidor);
    db.setHostName(d.servidor);
    db.setPort(d.puerto);
    db.setDatabaseName(d.baseDatos);
    db.setUserName(d.usuario);
    db.setConnectOptions(d.opciones);
    if (!db.open()) throw zelbo::ErrorBaseDatos(db.lastError());
}

QSqlQuery enServidor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(QSqlDatabase::database(kServidor, false));
    bool ok;
    if (valores.isEmpty()) {
        ok = q.exec(sql); // CREATE DATABASE and the like cannot be prepared
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) throw zelbo::ErrorBaseDatos(q.lastError(), sql);
    return q;
}

QVariant valorEnServidor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = enServidor(sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

// This build of this test program: a template is made once for it and stands until it is rebuilt.
struct Programa {
    QFileInfo archivo;
    QString huella; ///< size and time of the build
};

const Programa& programa()
{
    static const Programa p = [] {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        return Programa{exe, QStringLiteral("%1_%2").arg(exe.size()).arg(exe.lastModified().toMSecsSinceEpoch())};
    }();
    return p;
}

QString resumen(const QString& texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// SQLite: a file beside the test program. Tests that start together may each make one; the last
// rename wins, and all are alike.
QString plantillaSqlite()
{
    const Programa& p = programa();
    const QString prefijo = p.archivo.fileName() + QStringLiteral(".plantilla-");
    const QDir carpeta = p.archivo.absoluteDir();
    const QString ruta = carpeta.filePath(prefijo + resumen(p.huella) + QStringLiteral(".sqlite"));
    if (QFileInfo::exists(ruta)) return ruta;
    const QString propia = ruta + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
    QFile::remove(propia);
    zelbo::DatosConexion d;
    d.motor = zelbo::Motor::SQLite;
    d.archivo = propia;
    try {
        zelbo::AbrirConexion(d);
        zelbo::esquema::CrearBaseDatos();
        zelbo::CerrarConexion(); // the last connection folds the write-ahead log into the file
    } catch (...) {
        zelbo::CerrarConexion();
        QFile::remove(propia);
        throw;
    }
    if (std::rename(QFile::encodeName(propia).constData(), QFile::encodeName(ruta).constData()) != 0) {
        QFile::remove(propia);
        throw zelbo::ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudo guardar la plantilla ") + ruta);
    }
    for (const QString& f : carpeta.entryList({prefijo + QStringLiteral("*.sqlite")}, QDir::Files))
        if (carpeta.filePath(f) != ruta) QFile::remove(carpeta.filePath(f)); // of earlier builds
    return ruta;
}

// PostgreSQL: a database named after the test program, marked with the build it was made by.
// Made under a lock, so tests that start together wait for the first instead of making their own.
QString plantillaPg(const zelbo::DatosConexion& servidor)
{
    const Programa& p = programa();
    const QString nombre = QStringLiteral("zelbo_plantilla_") + resumen(p.archivo.absoluteFilePath());
    const auto vigente = [&] {
        return valorEnServidor(QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = ?"),
                               {nombre}).toString() == p.huella;
    };
    if (vigente()) return nombre;
    const qlonglong llave = resumen(nombre).left(15).toLongLong(nullptr, 16);
    enServidor(QStringLiteral("SELECT pg_advisory_lock(?)"), {llave});
    struct Soltar {
        qlonglong llave;
        ~Soltar()
        {
            try {
                enServidor(QStringLiteral("SELECT pg_advisory_unlock(?)"), {llave});
            } catch (...) {
            }
        }
    } soltar{llave};
    if (vigente()) return nombre;

    const QString nueva = nombre + QStringLiteral("_n");
    enServidor(QStringLiteral("DROP DATABASE IF EXISTS ") + nueva + QStringLiteral(" WITH (FORCE)"));
    enServidor(QStringLiteral("CREATE DATABASE ") + nueva);
    // A test's schema in the server's database finds the text type without case where that
    // database has it; so does a test's own database.
    const QString esquemaCitext = valorEnServidor(QStringLiteral(
        "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace WHERE e.extname = 'citext'")).toString();
    zelbo::DatosConexion d = servidor;
    d.baseDatos = nueva;
    d.esquema.clear();
    try {
        zelbo::AbrirConexion(d);
        if (!esquemaCitext.isEmpty()) {
            const QString e = QLatin1Char('"') + QString(esquemaCitext).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            zelbo::EjecutarSql(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + e);
            zelbo::EjecutarSql(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA ") + e);
        }
        zelbo::EjecutarSql(QStringLiteral("CREATE SCHEMA ") + kEsquemaPropio);
        d.esquema = kEsquemaPropio;
        zelbo::AbrirConexion(d);
        zelbo::esquema::CrearBaseDatos();
        zelbo::CerrarConexion();
    } catch (...) {
        zelbo::CerrarConexion();
        throw;
    }
    enServidor(QStringLiteral("DROP DATABASE IF EXISTS ") + nombre + QStringLiteral(" WITH (FORCE)"));
    enServidor(QStringLiteral("ALTER DATABASE ") + nueva + QStringLiteral(" RENAME TO ") + nombre);
    enServidor(QStringLiteral("COMMENT ON DATABASE ") + nombre + QStringLiteral(" IS '") + p.huella + QLatin1Char('\''));
    return nombre;
}

} // namespace

std::string nombreMotor(const ::testing::TestParamInfo<zelbo::Motor>& info)
{
    return info.param == zelbo::Motor::SQLite ? "SQLite" : "PostgreSQL";
}

void PruebaBD::abrirBase(bool conEsquema)
{
    ASSERT_TRUE(dir_.isValid());
    if (GetParam() == zelbo::Motor::SQLite) {
        datos_ = zelbo::DatosConexion{};
        datos_.motor = zelbo::Motor::SQLite;
        datos_.archivo = dir_.filePath(QStringLiteral("Zelbo7.sqlite"));
        if (conEsquema) {
            QString plantilla;
            try {
                plantilla = plantillaSqlite();
            } catch (const zelbo::ErrorBaseDatos& e) {
                FAIL() << "CrearBaseDatos: " << e.what();
            }
            ASSERT_TRUE(QFile::copy(plantilla, datos_.archivo)) << plantilla.toStdString();
        }
    } else {
        const QByteArray cadena = qgetenv("ZELBO_TEST_PG");
        if (cadena.isEmpty()) {
            if (!qgetenv("CI").isEmpty()) FAIL() << "ZELBO_TEST_PG is not set under CI";
            GTEST_SKIP() << "ZELBO_TEST_PG not set";
        }
        datos_ = zelbo::DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(cadena));
        const QString propio = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        try {
            abrirServidor(datos_);
            if (conEsquema) {
                QString plantilla;
                try {
                    plantilla = plantillaPg(datos_);
                } catch (const zelbo::ErrorBaseDatos& e) {
                    FAIL() << "CrearBaseDatos: " << e.what();
                }
                enServidor(QStringLiteral("CREATE DATABASE ") + propio + QStringLiteral(" TEMPLATE ") + plantilla);
                basePropia_ = propio;
                datos_.baseDatos = propio;
                datos_.esquema = kEsquemaPropio;
            } else {
                enServidor(QStringLiteral("CREATE SCHEMA ") + propio);
                esquemaPropio_ = propio;
                datos_.esquema = propio;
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
    zelbo::CerrarConexion();
    try {
        // FORCE: a reading thread's connection may still be open on it.
        if (!basePropia_.isEmpty()) enServidor(QStringLiteral("DROP DATABASE IF EXISTS ") + basePropia_ + QStringLiteral(" WITH (FORCE)"));
        if (!esquemaPropio_.isEmpty()) enServidor(QStringLiteral("DROP SCHEMA IF EXISTS ") + esquemaPropio_ + QStringLiteral(" CASCADE"));
    } catch (...) {
    }
}

void CerrarServidorPruebas() { cerrarServidor(); }

} // namespace prueba
