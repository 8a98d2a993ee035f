// SQLite keeps its locks while the program runs: the kernel drops a process's POSIX locks on a
// file when that process closes any descriptor of it, and another process that then finds itself
// alone on the database checkpoints and deletes the -wal under the running program.

#include "EntornoArranque.h"
#include "core/Conexion.h"
#include "core/Respaldo.h"
#include "shell/Respaldos.h"
#include "support/DialogosGuion.h"
#include "ui/ExportarGrid.h"
#include "ui/ImpresionPlantilla.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

using namespace zelbo;

namespace {

// Runs the other process to its end and returns what it printed.
std::string otroProceso(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(ZELBO_OTRO_PROCESO), argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "otro_proceso " << argumentos.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput().trimmed().toStdString();
}

std::string retenedor(const QString& base) { return otroProceso({QStringLiteral("candado"), base}); }

std::string leer(const QString& base, const QString& sql) { return otroProceso({QStringLiteral("leer"), base, sql}); }

// Shows the dialog as a user sees it until its folder is listed and drawn, icons and types
// included, then cancels it.
int mostrarHastaListar(QDialog& d, const QString& carpetaAMano = QString())
{
    auto& f = dynamic_cast<QFileDialog&>(d);
    auto* modelo = f.findChild<QFileSystemModel*>();
    EXPECT_NE(modelo, nullptr);
    if (!modelo) return QDialog::Rejected;
    const QString carpeta = QFileInfo(carpetaAMano.isEmpty() ? f.directory().absolutePath() : carpetaAMano).canonicalFilePath();
    bool listada = false;
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, &f, [&](const QString& ruta) {
        if (QFileInfo(ruta).canonicalFilePath() == carpeta) listada = true;
    });
    if (!carpetaAMano.isEmpty()) {
        f.setDirectory(carpetaAMano);
        f.setNameFilter(QStringLiteral("*")); // what a user types in the name box to see every file
    }
    f.show();
    const QDeadlineTimer limite(30000);
    while (!listada && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(listada) << carpeta.toStdString();
    // What the list view asks of each row as it paints.
    const QModelIndex raiz = modelo->index(f.directory().absolutePath());
    for (int r = 0; r < modelo->rowCount(raiz); ++r)
        for (int c = 0; c < modelo->columnCount(raiz); ++c) {
            modelo->data(modelo->index(r, c, raiz), Qt::DecorationRole);
            modelo->data(modelo->index(r, c, raiz), Qt::DisplayRole);
        }
    f.grab();
    QCoreApplication::processEvents();
    f.hide();
    return QDialog::Rejected;
}

class CandadosSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        entorno_.ajuste("DataBase", QStringLiteral("Tienda"));
        ASSERT_EQ(Main(), ResultadoArranque::Listo);
        base_ = DatosConexionActual().archivo;
        yo_ = std::to_string(QCoreApplication::applicationPid());
    }
    void TearDown() override { CerrarConexion(); }

    EntornoArranque entorno_;
    QString base_;
    std::string yo_;
};

TEST_F(CandadosSqlite, LosDialogosDeArchivoNoSueltanLosCandadosDeLaBase)
{
    EjecutarSql(QStringLiteral("CREATE TABLE Prueba (N INTEGER)"));
    EjecutarSql(QStringLiteral("INSERT INTO Prueba VALUES (1)"));
    ASSERT_EQ(retenedor(base_), yo_);

    // Every way the screens open a file dialog, each left open until it has listed its folder,
    // and one taken by hand to the database's own folder.
    prueba::DialogosGuion guion;
    const QString carpetaBase = QFileInfo(base_).absolutePath();
    int vistos = 0;
    auto comprobar = [&](const QString& carpetaAMano = QString()) {
        return [&, carpetaAMano](QDialog& d) {
            const int r = mostrarHastaListar(d, carpetaAMano);
            EXPECT_EQ(retenedor(base_), yo_) << "after dialog " << vistos << " (" << d.objectName().toStdString() << ")";
            ++vistos;
            return r;
        };
    };
    guion.alAbrir(comprobar()).alAbrir(comprobar()).alAbrir(comprobar()).alAbrir(comprobar()).alAbrir(comprobar())
        .alAbrir(comprobar(carpetaBase));
    EXPECT_TRUE(ElegirArchivoExportar(nullptr, QStringLiteral("Reporte")).isEmpty());
    EXPECT_TRUE(ElegirArchivoPlantilla(nullptr).isEmpty());
    EXPECT_TRUE(ElegirArchivoImagen(nullptr, QStringLiteral("Factura")).isEmpty());
    ExportarBaseDatos();
    ImportarBaseDatos();
    EXPECT_TRUE(ElegirArchivoPlantilla(nullptr).isEmpty());
    EXPECT_EQ(vistos, 6);

    // Another program reads and leaves; the program writes on.
    EXPECT_EQ(leer(base_, QStringLiteral("SELECT MAX(N) FROM Prueba")), "1");
    EjecutarSql(QStringLiteral("INSERT INTO Prueba VALUES (2)"));
    EXPECT_TRUE(QFile::exists(base_ + QStringLiteral("-wal")));
    EXPECT_EQ(leer(base_, QStringLiteral("SELECT MAX(N) FROM Prueba")), "2");
    EXPECT_EQ(retenedor(base_), yo_);
}

// A dialog that reaches the database's files anyway cannot hand them out: neither to a screen
// that would read them nor to the restore.
TEST_F(CandadosSqlite, ElArchivoDeLaBaseNoSeEligeNiSeRestaura)
{
    prueba::DialogosGuion guion;
    for (const char* sufijo : {"", "-wal", "-shm"}) {
        guion.alAbrir([&](QDialog& d) {
            dynamic_cast<QFileDialog&>(d).selectFile(base_ + QLatin1String(sufijo));
            return QDialog::Accepted;
        }).responder(Respuesta::Aceptar);
        EXPECT_TRUE(ElegirArchivoPlantilla(nullptr).isEmpty()) << sufijo;
    }
    ASSERT_EQ(guion.mensajes.size(), 3);
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Ese archivo es la base de datos en uso: elija otro."));
    EXPECT_THROW(RestaurarBaseDatos(base_, 1000), ErrorBaseDatos);
    EXPECT_THROW(RespaldarBaseDatos(base_), ErrorBaseDatos);
    EXPECT_EQ(retenedor(base_), yo_);
}

// A database of an earlier version, in the data folder itself, moves to its own folder with what
// its -wal holds; one another process holds open stays where it is until it is free.
TEST(BaseAnterior, SeMudaASuCarpetaConLoQueGuardaSuRegistro)
{
    EntornoArranque e;
    e.ajuste("DataBase", QStringLiteral("Tienda"));
    QDir().mkpath(CarpetaDatos());
    const QString anterior = QDir(CarpetaDatos()).filePath(QStringLiteral("Tienda.sqlite"));
    const QString nueva = QDir(CarpetaBasesDatos()).filePath(QStringLiteral("Tienda.sqlite"));
    // What a power cut leaves: the last sale committed in the -wal only.
    {
        const QString origen = e.dir.filePath(QStringLiteral("origen.sqlite"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(origen.toUtf8().constData(), &db), SQLITE_OK);
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0", "CREATE TABLE Prueba (N INTEGER)",
                                "INSERT INTO Prueba VALUES (7)"})
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        ASSERT_TRUE(QFile::copy(origen, anterior));
        ASSERT_TRUE(QFile::copy(origen + QStringLiteral("-wal"), anterior + QStringLiteral("-wal")));
        sqlite3_close(db);
    }

    QProcess otro;
    otro.start(QStringLiteral(ZELBO_OTRO_PROCESO), {QStringLiteral("retener"), anterior});
    ASSERT_TRUE(otro.waitForReadyRead(60000));
    ASSERT_EQ(otro.readLine().trimmed(), QByteArray("listo"));
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    EXPECT_EQ(DatosConexionActual().archivo, anterior);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT MAX(N) FROM Prueba")).toInt(), 7);
    CerrarConexion();
    otro.closeWriteChannel();
    ASSERT_TRUE(otro.waitForFinished(60000));

    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    EXPECT_EQ(DatosConexionActual().archivo, nueva);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT MAX(N) FROM Prueba")).toInt(), 7);
    for (const char* sufijo : {"", "-wal", "-shm"}) EXPECT_FALSE(QFile::exists(anterior + QLatin1String(sufijo))) << sufijo;
    CerrarConexion();
}

} // namespace
