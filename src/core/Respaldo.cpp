/*
 * Backs up and restores the current database: SQLite with VACUUM INTO and a file copy, the other
 * engine with pg_dump and pg_restore. New database and backup files are first written whole under
 * a temporary name beside their target and then renamed over it. A restore checks the backup
 * before it closes the connection, and reopens the connection afterwards only if it was open.
 * Failures detected here are thrown as ErrorBaseDatos, and a guard object closes the progress bar
 * however the function ends. The public helpers build default names and list the known databases.
 */
#include "core/Respaldo.h"

#include "core/ArchivosBase.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Avisos.h"
#include "core/Globales.h"
#include "core/Registro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <filesystem>

namespace zelbo {

namespace {

// The noreturn mark lets herramientaPg end in a call to this without a return value.
[[noreturn]] void fallar(const QString& texto) { throw ErrorBaseDatos(QStringLiteral("-1"), texto); }

QString herramientaPg(const QString& nombre)
{
    // The search path comes first, then the version folders in reverse name order: with 14 and 16
    // installed, 16 is tried first. A folder without an executable of that name is passed over.
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (!ruta.isEmpty()) return ruta;
    const QDir base(QStringLiteral("/usr/lib/postgresql"));
    const QStringList versiones = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& v : versiones) {
        const QString r = base.filePath(v + QStringLiteral("/bin/") + nombre);
        if (QFileInfo(r).isExecutable()) return r;
    }
    fallar(QStringLiteral("No se encontró el programa ") + nombre + QLatin1Char('.'));
}

QStringList argumentosPg(const DatosConexion& d)
{
    QStringList a;
    if (!d.servidor.isEmpty()) a << QStringLiteral("--host") << d.servidor;
    a << QStringLiteral("--port") << QString::number(d.puerto);
    if (!d.usuario.isEmpty()) a << QStringLiteral("--username") << d.usuario;
    // Makes the tool fail instead of asking for a password, a prompt nobody could answer while
    // correr waits. An empty host or user is left out above, so the tool falls back to its own
    // default.
    a << QStringLiteral("--no-password");
    if (!d.esquema.isEmpty()) a << QStringLiteral("--schema") << d.esquema;
    return a;
}

// The bar only shows that the program waits: it climbs by `paso` each `pausaMs` and holds at `tope`.
void correr(const QString& programa, const QStringList& args, int paso, int pausaMs, int tope)
{
    // An argument list, never a shell: no path or name can run a command.
    QProcess p;
    p.setProgram(programa);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    if (!p.waitForStarted(30000)) fallar(QStringLiteral("No se pudo iniciar ") + programa + QLatin1Char('.'));
    int valor = 0;
    // Each timeout moves the bar one step. With paso 5, pausaMs 500 and tope 95 it reaches 95
    // after 19 waits, about 9.5 seconds, and stays there. There is no overall limit, so a long
    // dump is not cut off.
    while (!p.waitForFinished(pausaMs)) {
        // waitForFinished also returns false for a process that has already ended; without this
        // exit the loop would go on for ever.
        if (p.state() == QProcess::NotRunning) break;
        valor = qMin(tope, valor + paso);
        Dialogos().progresoValor(valor);
        // Keeps the window painting during the wait. It also delivers other pending events, so
        // their handlers can run in the middle of a backup or restore.
        QCoreApplication::processEvents();
    }
    // A crash counts as failure as well as a non-zero exit code. The tool's own error text is
    // preferred, and the general message is used only when it wrote none.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        fallar(err.isEmpty() ? programa + QStringLiteral(" terminó con error.") : err);
    }
}

// Moves a finished temporary file over the target in one step: readers see the old file or
// the whole new one, never a mix, and never an older backup left in place of a newer one.
void reemplazar(const QString& temporal, const QString& destino)
{
    // A rename replaces the target in one step only within one file system, which is why callers
    // create the temporary file in the target's own folder.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporal).toStdString(), QFile::encodeName(destino).toStdString(), ec);
    if (ec) {
        QFile::remove(temporal);
        fallar(QStringLiteral("No se pudo escribir ") + destino + QStringLiteral(": ") + QString::fromStdString(ec.message()));
    }
}

void sincronizarArchivo(const QString& ruta)
{
#ifdef Q_OS_UNIX
    QFile f(ruta);
    // Callers do this before the rename, so that the final name does not point to data still
    // waiting in the system's cache. A file that cannot be opened is skipped silently.
    if (f.open(QIODevice::ReadOnly)) ::fsync(f.handle());
#else
    Q_UNUSED(ruta);
#endif
}

const QString kNoValida = QStringLiteral("El archivo no es una copia de seguridad válida.");

quint32 enteroGrande(const QByteArray& b, int pos, int largo)
{
    // The most significant byte comes first: bytes 0x10 0x00 give 4096. The caller must make sure
    // that pos + largo lies within b, and largo may not exceed 4 or the upper bytes are lost.
    quint32 v = 0;
    for (int k = 0; k < largo; ++k) v = (v << 8) | quint8(b.at(pos + k));
    return v;
}

// A cut file still opens and may pass SQLite's own checks: its header says how long it must be.
void verificarCabecera(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) fallar(QStringLiteral("No se pudo leer ") + archivo);
    const qint64 largo = f.size();
    const QByteArray cabecera = f.read(100);
    // The signature is 16 bytes with its closing zero, hence the explicit length. The size test
    // comes first because the fields read below go up to byte 95.
    if (cabecera.size() < 100 || !cabecera.startsWith(QByteArray("SQLite format 3\0", 16))) fallar(kNoValida);
    quint32 pagina = enteroGrande(cabecera, 16, 2);
    // 65536 does not fit in the two-byte field, so the format writes 1 for it.
    if (pagina == 1) pagina = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 5000 & 4999
    // is not. A whole database is also an exact number of pages long.
    if (pagina < 512 || (pagina & (pagina - 1)) != 0 || largo % pagina != 0) fallar(kNoValida);
    const quint32 paginas = enteroGrande(cabecera, 28, 4);
    // The page count is trusted when it was written by the same change as the file (SQLite's rule).
    const bool cuentaValida = paginas != 0 && enteroGrande(cabecera, 92, 4) == enteroGrande(cabecera, 24, 4);
    // Catches a cut on a page boundary: 25 pages of 4096 need 102400 bytes, and a file of 98304
    // still divides evenly by 4096 but is one page short.
    if (cuentaValida && qint64(paginas) * pagina != largo) fallar(kNoValida);
}

void verificarSqlite(const QString& archivo, int versionMaxima)
{
    verificarCabecera(archivo);
    const QString nombre = QStringLiteral("zelbo_verificar_") + QUuid::createUuid().toString(QUuid::Id128);
    // Problems are collected here rather than thrown inside the block, because db and q must be
    // gone before removeDatabase can drop the connection cleanly.
    QString problema;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        // Read-only, so that checking a backup cannot change it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problema = db.lastError().text();
        } else {
            PrepararConexionSqlite(db);
            QSqlQuery q(db);
            q.setForwardOnly(true);
            QStringList objetos;
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok")) {
                problema = kNoValida;
            } else if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                              "AND name NOT LIKE 'sqlite_%'"))) {
                problema = kNoValida;
            } else {
                while (q.next()) objetos << q.value(0).toString();
                // An empty VersionEsquema gives MAX as NULL, which reads as 0 and is refused like
                // a missing table. A backup of version 12 passes with versionMaxima 12; one of
                // version 13 is refused as too new.
                if (!objetos.contains(QStringLiteral("VersionEsquema"), Qt::CaseInsensitive)
                    || !q.exec(QStringLiteral("SELECT MAX(Version) FROM VersionEsquema")) || !q.next() || q.value(0).toInt() < 1)
                    problema = QStringLiteral("El archivo no es una copia de seguridad de Zelbo.");
                else if (q.value(0).toInt() > versionMaxima)
                    problema = QStringLiteral("La copia de seguridad pertenece a una versión más reciente del programa.");
            }
            // Every table and view must read: a view whose text was damaged fails only here.
            for (const QString& o : objetos) {
                if (!problema.isEmpty()) break;
                QString n = o;
                // Inside a quoted SQL name a double quote is written twice, so a table called a"b
                // is read as "a""b".
                n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                if (!q.exec(QStringLiteral("SELECT * FROM \"") + n + QStringLiteral("\" LIMIT 1")))
                    problema = kNoValida + QStringLiteral("\r\n") + o + QStringLiteral(": ") + q.lastError().databaseText();
            }
            q.finish();
            // Assigning an empty query releases the last statement on the connection before it is
            // closed.
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    if (!problema.isEmpty()) fallar(problema);
}

// A custom-format archive lists its contents without touching any database: it must read whole
// and hold this program's tables.
void verificarArchivoPg(const QString& archivo)
{
    QProcess p;
    p.start(herramientaPg(QStringLiteral("pg_restore")), {QStringLiteral("--list"), archivo});
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fallar(kNoValida);
    const QString lista = QString::fromUtf8(p.readAllStandardOutput());
    // Matches a listing line such as "TABLE DATA public versionesquema owner", whatever the
    // schema. The space after the name keeps out longer names that merely begin with it.
    if (!lista.contains(QRegularExpression(QStringLiteral("TABLE DATA \\S+ versionesquema "), QRegularExpression::CaseInsensitiveOption)))
        fallar(QStringLiteral("El archivo no es una copia de seguridad de Zelbo."));
}

} // namespace

int ListarBasesDatos()
{
    ListarSubclaves(stClavesSincro, QStringLiteral("SOFTWARE\\Palvek\\Zelbo\\QK\\Sincro"));
    varBasesDatos.fill(QString());
    // Shifts the names from position 1 onward to index 0 onward and drops those that do not fit. A
    // missing key leaves only the blank entry, so the loop does not run and the array stays
    // cleared.
    for (int i = 1; i < stClavesSincro.size() && i - 1 < int(varBasesDatos.size()); ++i)
        varBasesDatos[size_t(i - 1)] = stClavesSincro.at(i);
    return 0;
}

QString NombreRespaldo()
{
    QString nombre = stBaseDatos.trimmed();
    nombre.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only a path or a known file ending is cut down: "datos\tienda.v2.db" gives "tienda.v2",
    // while a plain name such as "ventas.norte" keeps its dot.
    if (nombre.contains(QLatin1Char('/')) || nombre.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive) ||
        nombre.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        nombre = QFileInfo(nombre).completeBaseName();
    return nombre.isEmpty() ? QStringLiteral("Zelbo7") : nombre;
}

QString CarpetaRespaldos()
{
    // The program's own folder is not writable once installed; the data folder always is.
    const QString datos = stRutaDatos.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1Char('/')
                              : stRutaDatos;
    // No separator is added here, so stRutaDatos has to end in a slash; the fallback above appends
    // its own.
    return datos + QStringLiteral("Backup/");
}

// The name holds only the database and the date, so a second default backup of one database on the
// same day replaces the first.
QString ArchivoRespaldoPorOmision(const QDate& fecha)
{
    // Named after its own database, so that backups of two databases on one day stay apart.
    return CarpetaRespaldos() + NombreRespaldo() + FormatoFecha(fecha, QStringLiteral("ddmmyy")) + QStringLiteral(".BAK");
}

void RespaldarBaseDatos(const QString& Archivo)
{
    if (!ConexionAbierta()) fallar(QStringLiteral("No hay conexión con la base de datos."));
    const QString destino = Archivo.isEmpty() ? ArchivoRespaldoPorOmision() : Archivo;
    // Without this test the final rename would put the backup in place of the live database file.
    if (EsArchivoDeBaseAbierta(destino)) fallar(QStringLiteral("No se puede escribir la copia sobre la base de datos en uso."));
    // The copy goes where the path leads on the disk, a linked folder and its ".." followed.
    const QString copia = RutaConCarpetaResuelta(destino);
    const QString carpeta = QFileInfo(copia).path();
    // An empty copia means the path could not be resolved; the message then names the folder as
    // the caller gave it.
    if (copia.isEmpty() || !QDir().mkpath(carpeta))
        fallar(QStringLiteral("No se pudo crear la carpeta ") + (copia.isEmpty() ? QFileInfo(destino).path() : carpeta));
    // The random part keeps two backups to the same target from writing into one temporary file,
    // and VACUUM INTO refuses a target that already has content.
    const QString temporal = copia + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::Id128);

    struct CerrarProgreso { ~CerrarProgreso() { Dialogos().progresoCerrar(); } } cerrar;
    Dialogos().progresoMostrar(QStringLiteral("Realizando copia de seguridad..."));
    QCoreApplication::processEvents();
    try {
        if (MotorActual() == Motor::SQLite) {
            // Writes a complete, compacted copy from inside SQLite, including changes still in the
            // write-ahead log, which a plain copy of the main file would miss.
            EjecutarSql(QStringLiteral("VACUUM INTO ?"), {temporal});
            sincronizarArchivo(temporal);
        } else {
            const DatosConexion& d = DatosConexionActual();
            QStringList args = argumentosPg(d);
            args << QStringLiteral("--format=custom") << QStringLiteral("--no-owner")
                 << QStringLiteral("--file") << temporal << QStringLiteral("--dbname") << d.baseDatos;
            correr(herramientaPg(QStringLiteral("pg_dump")), args, 5, 500, 95);
        }
    } catch (...) {
        // Removes a half-written copy; the previous backup at the target has not been touched yet.
        QFile::remove(temporal);
        throw;
    }
    reemplazar(temporal, copia);
    Dialogos().progresoValor(100);
    // Closed by hand so that the bar is gone before the message appears; the guard closes it again
    // at the end of the function.
    Dialogos().progresoCerrar();
    MostrarMensaje(QStringLiteral("Copia de seguridad realizada con éxito."), Estilo::Informacion, QStringLiteral("Zelbo QK"));
}

void RestaurarBaseDatos(const QString& Archivo, int VersionMaxima)
{
    const QString origen = Archivo.isEmpty() ? stRutaApp + QStringLiteral("Backup/ZELBO7.BAK") : Archivo;
    if (!QFileInfo(origen).isFile()) fallar(QStringLiteral("No existe el archivo ") + origen);
    // Reading the live file would also drop SQLite's locks on it.
    if (EsArchivoDeBaseAbierta(origen)) fallar(QStringLiteral("El archivo es la base de datos en uso: elija una copia de seguridad."));
    // A copy, because the details are needed to reopen after CerrarConexion.
    const DatosConexion datos = DatosConexionActual();
    const bool estabaAbierta = ConexionAbierta();

    struct CerrarProgreso { ~CerrarProgreso() { Dialogos().progresoCerrar(); } } cerrar;
    Dialogos().progresoMostrar(QStringLiteral("Configurando Base de Datos..."));
    QCoreApplication::processEvents();

    if (datos.motor == Motor::SQLite) {
        if (datos.archivo.isEmpty()) fallar(QStringLiteral("No hay base de datos que restaurar."));
        // Runs while the old connection is still open, so a refused backup leaves the database and
        // the session as they were.
        verificarSqlite(origen, VersionMaxima);
        if (estabaAbierta) CerrarConexion();
        const QString temporal = datos.archivo + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::Id128);
        // Copied, not moved, so the backup itself stays where it is.
        if (!QFile::copy(origen, temporal)) {
            if (estabaAbierta) AbrirConexion(datos);
            fallar(QStringLiteral("No se pudo copiar ") + origen);
        }
        sincronizarArchivo(temporal);
        // The old write-ahead log belongs to the old file and must not be replayed onto the new one.
        QFile::remove(datos.archivo + QStringLiteral("-wal"));
        // The shared-memory file is only an index of that log; SQLite builds a new one when it
        // needs it.
        QFile::remove(datos.archivo + QStringLiteral("-shm"));
        try {
            reemplazar(temporal, datos.archivo);
        } catch (...) {
            // The rename failed, so this reopens the database file that was there before, and the
            // caller still gets the error.
            if (estabaAbierta) AbrirConexion(datos);
            throw;
        }
    } else {
        verificarArchivoPg(origen);
        QStringList args = argumentosPg(datos);
        // --clean with --if-exists drops the old objects without failing on absent ones. A single
        // transaction that stops at the first error makes the restore all or nothing: a failure
        // rolls the drops back too.
        args << QStringLiteral("--clean") << QStringLiteral("--if-exists") << QStringLiteral("--no-owner")
             << QStringLiteral("--single-transaction") << QStringLiteral("--exit-on-error")
             << QStringLiteral("--dbname") << datos.baseDatos << origen;
        // Locks held by this program's own connection could keep the drops of pg_restore waiting.
        if (estabaAbierta) CerrarConexion();
        try {
            correr(herramientaPg(QStringLiteral("pg_restore")), args, 1, 150, 99);
        } catch (...) {
            // Also reached when pg_restore is not found or does not start, since both throw inside
            // the try.
            if (estabaAbierta) AbrirConexion(datos);
            throw;
        }
    }
    Dialogos().progresoValor(100);
    if (estabaAbierta) AbrirConexion(datos);
}

} // namespace zelbo
