// SQLite keeps its locks while the program runs: the kernel drops a process's POSIX locks on a
// file when that process closes any descriptor of it, and another process that then finds itself
// alone on the database checkpoints and deletes the -wal under the running program.

#include "EntornoArranque.h"
#include "core/ArchivosBase.h"
#include "core/Conexion.h"
#include "core/Respaldo.h"
#include "devices/Canales.h"
#include "shell/Respaldos.h"
#include "shell/frmPrincipal.h"
#include "support/AlGirar.h"
#include "support/DialogosGuion.h"
#include "support/RutasALaBase.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/Correo.h"
#include "ui/ExportarGrid.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RenderizadorPlantilla.h"
#include "ui/ServiciosVentana.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace zelbo;
using prueba::AlGirar;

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

// The process holding SQLite's locks on the database and on its -shm: with either dropped,
// another process may take the database over.
std::string retenedor(const QString& base)
{
    const std::string principal = otroProceso({QStringLiteral("candado"), base});
    const std::string memoria = otroProceso({QStringLiteral("candado"), base + QStringLiteral("-shm")});
    return principal == memoria ? principal : "base " + principal + ", -shm " + memoria;
}

// Size and time of a file, read without opening it: a write through any name of it changes them.
std::string huella(const QString& ruta)
{
    const QFileInfo f(ruta);
    return std::to_string(f.size()) + " " + f.lastModified().toString(Qt::ISODateWithMs).toStdString();
}

// Other names, in another folder, of the database's -wal and -shm (and of a -journal that does
// not exist yet): what a user may hand the program as a file of their own.
struct OtrosNombres {
    QString walSimbolico, walDuro, shmSimbolico, shmDuro, journalSimbolico;
    explicit OtrosNombres(const QString& base, const QString& carpeta)
    {
        QDir().mkpath(carpeta);
        const QDir c(carpeta);
        walSimbolico = c.filePath(QStringLiteral("diario.pdf"));
        walDuro = c.filePath(QStringLiteral("libro.pdf"));
        shmSimbolico = c.filePath(QStringLiteral("memoria.pdf"));
        shmDuro = c.filePath(QStringLiteral("indice.pdf"));
        journalSimbolico = c.filePath(QStringLiteral("registro.pdf"));
        for (const auto& [destino, enlace] : {std::pair{base + QStringLiteral("-wal"), walSimbolico}, {base + QStringLiteral("-shm"), shmSimbolico},
                                              {base + QStringLiteral("-journal"), journalSimbolico}})
            EXPECT_TRUE(QFile::link(destino, enlace)) << enlace.toStdString();
        for (const auto& [destino, enlace] : {std::pair{base + QStringLiteral("-wal"), walDuro}, {base + QStringLiteral("-shm"), shmDuro}})
            EXPECT_EQ(::link(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()), 0) << enlace.toStdString();
    }
};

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

// Chooses `ruta` in the file dialog a print dialog's "..." opens: its folder is listed first, then
// the name is typed and Enter pressed.
std::function<bool()> elegirEnSelector(const QString& ruta)
{
    return [ruta, listada = std::make_shared<bool>(false), puesta = std::make_shared<bool>(false)] {
        auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) return false;
        const QString carpeta = QFileInfo(ruta).absolutePath();
        if (!*puesta) {
            *puesta = true;
            auto* modelo = f->findChild<QFileSystemModel*>();
            QObject::connect(modelo, &QFileSystemModel::directoryLoaded, f, [=](const QString& c) {
                if (QFileInfo(c).canonicalFilePath() == QFileInfo(carpeta).canonicalFilePath()) *listada = true;
            });
            f->setDirectory(carpeta);
            return false;
        }
        if (!*listada) return false;
        auto* nombre = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        nombre->clear();
        QTest::keyClicks(nombre, QFileInfo(ruta).fileName());
        QTest::keyClick(nombre, Qt::Key_Return);
        return true;
    };
}

struct CasoImpresion {
    const char* como; // "escrita" or "elegida"
    QString ruta;
    QMessageBox::StandardButton respuesta;
    bool esDeLaBase;
};

// The print dialog as the user drives it: the output file typed or chosen with "...", then the
// Print button, with Qt's overwrite question answered as the case says. The dialog's result.
int imprimirA(QDialog& dialogo, const CasoImpresion& c, int* preguntas)
{
    auto& d = dynamic_cast<QPrintDialog&>(dialogo);
    d.show();
    QCoreApplication::processEvents();
    auto* salida = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* impresoras = d.findChild<QComboBox*>(QStringLiteral("printers"));
    if (!salida || !impresoras) {
        ADD_FAILURE() << "the print dialog has no output file";
        return QDialog::Rejected;
    }
    if (QLatin1String(c.como) == QLatin1String("escrita")) {
        impresoras->setCurrentIndex(impresoras->count() - 1); // the PDF file
        salida->selectAll();
        QTest::keyClicks(salida, c.ruta);
    } else {
        AlGirar selector(elegirEnSelector(c.ruta));
        QTest::mouseClick(d.findChild<QToolButton*>(QStringLiteral("fileBrowser")), Qt::LeftButton);
        EXPECT_TRUE(selector.hecho());
    }
    EXPECT_TRUE(salida->isEnabled());
    EXPECT_EQ(QFileInfo(salida->text()).fileName(), QFileInfo(c.ruta).fileName());
    AlGirar pregunta(prueba::ContestarSobrescribir(c.respuesta, preguntas));
    QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCoreApplication::processEvents();
    const int r = d.isVisible() ? int(QDialog::Rejected) : d.result();
    d.hide();
    return r;
}

// Qt's print dialog checks its output file by opening it, and keeps it open while it asks whether
// to overwrite it; its preview opens a print dialog of its own.
TEST_F(CandadosSqlite, ElDialogoDeImpresionNoAbreLaBase)
{
    ASSERT_TRUE(QPrinter().printerName().isEmpty()) << "a printer is installed on this machine";
    EjecutarSql(QStringLiteral("CREATE TABLE Prueba (N INTEGER)"));
    EjecutarSql(QStringLiteral("INSERT INTO Prueba VALUES (1)"));
    ASSERT_EQ(retenedor(base_), yo_);
    InstalarRenderizadorPlantilla();
    QString hoja = entorno_.dir.filePath(QStringLiteral("hoja.qib"));
    ASSERT_TRUE(plantilla::Escribir(hoja, plantilla::Plantilla{}));
    const QString enlace = entorno_.dir.filePath(QStringLiteral("enlace.pdf"));
    ASSERT_TRUE(QFile::link(base_, enlace));
    const QString otro = entorno_.dir.filePath(QStringLiteral("otro.pdf"));
    ASSERT_TRUE(QFile(otro).open(QIODevice::WriteOnly));
    const QString rechazo = QStringLiteral("Ese archivo es la base de datos en uso: elija otro.");
    const OtrosNombres otros(base_, entorno_.dir.filePath(QStringLiteral("documentos")));
    const std::string wal = huella(base_ + QStringLiteral("-wal"));
    QString porCarpetaEnlazada;
    for (const prueba::RutaALaBase& r : prueba::RutasALaBase(base_, entorno_.dir.filePath(QStringLiteral("otra"))))
        if (r.caso == "una carpeta enlazada y ..") porCarpetaEnlazada = r.ruta;
    ASSERT_FALSE(porCarpetaEnlazada.isEmpty());

    const CasoImpresion casos[] = {
        {"escrita", base_, QMessageBox::No, true},
        {"escrita", base_, QMessageBox::Yes, true},
        {"escrita", base_ + QStringLiteral("-wal"), QMessageBox::Yes, true},
        {"escrita", enlace, QMessageBox::Yes, true},
        {"escrita", otros.walSimbolico, QMessageBox::Yes, true},
        {"escrita", otros.walSimbolico, QMessageBox::No, true},
        {"escrita", otros.walDuro, QMessageBox::Yes, true},
        {"escrita", otros.walDuro, QMessageBox::No, true},
        {"escrita", otros.shmSimbolico, QMessageBox::No, true},
        {"escrita", otros.shmSimbolico, QMessageBox::Yes, true},
        {"escrita", otros.shmDuro, QMessageBox::No, true},
        {"escrita", otros.shmDuro, QMessageBox::Yes, true},
        {"escrita", porCarpetaEnlazada, QMessageBox::Yes, true},
        {"elegida", base_, QMessageBox::No, true},
        {"elegida", base_, QMessageBox::Yes, true},
        {"escrita", otro, QMessageBox::No, false},
        {"escrita", otro, QMessageBox::Yes, false},
    };
    for (const CasoImpresion& c : casos) {
        SCOPED_TRACE(std::string(c.como) + " " + c.ruta.toStdString() + (c.respuesta == QMessageBox::Yes ? " Sí" : " No"));
        prueba::DialogosGuion guion;
        int preguntas = 0, resultado = -1;
        // No printer: the designer's sheet is offered as a PDF file in the print dialog.
        guion.responder(Respuesta::Aceptar).alAbrir([&](QDialog& d) {
            resultado = imprimirA(d, c, &preguntas);
            return resultado;
        });
        if (c.esDeLaBase) guion.responder(Respuesta::Aceptar);
        QString impresora;
        const int r = ImprimirPlantillaSinPantalla(nullptr, hoja, 1, impresora, entorno_.dir.filePath(QStringLiteral("hoja.pdf")));
        EXPECT_EQ(retenedor(base_), yo_);
        EXPECT_EQ(huella(base_ + QStringLiteral("-wal")), wal);
        if (c.esDeLaBase) {
            EXPECT_EQ(preguntas, 0);
            EXPECT_EQ(resultado, QDialog::Rejected);
            ASSERT_EQ(guion.mensajes.size(), 2);
            EXPECT_EQ(guion.mensajes[1].texto, rechazo);
        } else {
            // Qt's own check still runs for any other file.
            EXPECT_EQ(preguntas, 1);
            EXPECT_EQ(r == 0, c.respuesta == QMessageBox::Yes) << r;
            EXPECT_EQ(QFileInfo(otro).size() > 0, c.respuesta == QMessageBox::Yes);
        }
    }

    // The preview's own print dialog, shown by its Print button.
    QStandardItemModel filas(1, 1);
    QTableView grid;
    grid.setModel(&filas);
    {
        prueba::DialogosGuion guion;
        int preguntas = 0;
        bool refusado = false;
        guion.alAbrir([&](QDialog& vista) {
            vista.show();
            QCoreApplication::processEvents();
            QAction* imprimir = nullptr;
            for (QAction* a : vista.findChildren<QAction*>())
                if (a->text().remove(QLatin1Char('&')).compare(QStringLiteral("Imprimir"), Qt::CaseInsensitive) == 0
                    || a->text().remove(QLatin1Char('&')).compare(QStringLiteral("Print"), Qt::CaseInsensitive) == 0)
                    imprimir = a;
            if (!imprimir) {
                ADD_FAILURE() << "the preview has no Print button";
                return int(QDialog::Rejected);
            }
            AlGirar dialogo([&] {
                auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                if (!d || !d->isVisible()) return false;
                const int r = imprimirA(*d, {"escrita", base_, QMessageBox::Yes, true}, &preguntas);
                refusado = r == QDialog::Rejected;
                d->reject();
                return true;
            });
            guion.responder(Respuesta::Aceptar);
            imprimir->trigger();
            EXPECT_TRUE(dialogo.hecho());
            vista.hide();
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(VistaPreviaGrid(grid, OpcionesImpresionGrid{}, nullptr));
        EXPECT_TRUE(refusado);
        EXPECT_EQ(preguntas, 0);
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, rechazo);
        EXPECT_EQ(retenedor(base_), yo_);
    }

    // Another program reads and leaves; the program writes on.
    EXPECT_EQ(leer(base_, QStringLiteral("SELECT MAX(N) FROM Prueba")), "1");
    EjecutarSql(QStringLiteral("INSERT INTO Prueba VALUES (2)"));
    EXPECT_TRUE(QFile::exists(base_ + QStringLiteral("-wal")));
    EXPECT_EQ(leer(base_, QStringLiteral("SELECT MAX(N) FROM Prueba")), "2");
    EXPECT_EQ(retenedor(base_), yo_);
    RegistrarImprimirPlantilla({});
}

// A path kept in the settings, in a layout or in the database (a layout, its picture, a PDF or
// picture to print to, a device, an attachment, a product's document) that names the database's
// files, under its own name or another, is never opened.
TEST_F(CandadosSqlite, LasRutasGuardadasNoAbrenLaBase)
{
    EjecutarSql(QStringLiteral("CREATE TABLE Prueba (N INTEGER)"));
    EjecutarSql(QStringLiteral("INSERT INTO Prueba VALUES (1)"));
    InstalarRenderizadorPlantilla();
    QString hoja = entorno_.dir.filePath(QStringLiteral("hoja.qib"));
    ASSERT_TRUE(plantilla::Escribir(hoja, plantilla::Plantilla{}));
    const QString enlace = entorno_.dir.filePath(QStringLiteral("enlace.pdf"));
    ASSERT_TRUE(QFile::link(base_, enlace));
    const QByteArray antes = QFileInfo(base_).lastModified().toString(Qt::ISODateWithMs).toUtf8();
    const OtrosNombres otros(base_, entorno_.dir.filePath(QStringLiteral("documentos")));
    const std::string wal = huella(base_ + QStringLiteral("-wal"));
    // A name relative to the working folder, as a setting may keep it.
    const QString relativo = QDir::current().relativeFilePath(otros.walDuro);
    ASSERT_TRUE(QDir::isRelativePath(relativo));
    QStringList rutas{base_, base_ + QStringLiteral("-wal"), base_ + QStringLiteral("-shm"), enlace, otros.walSimbolico,
                      otros.walDuro, otros.shmSimbolico, otros.shmDuro, otros.journalSimbolico, relativo};
    const std::vector<prueba::RutaALaBase> otras = prueba::RutasALaBase(base_, entorno_.dir.filePath(QStringLiteral("otra")));
    for (const prueba::RutaALaBase& r : otras)
        if (r.esDeLaBase) rutas << r.ruta;

    for (const QString& ruta : std::as_const(rutas)) {
        SCOPED_TRACE(ruta.toStdString());
        plantilla::Plantilla p;
        EXPECT_FALSE(plantilla::Leer(ruta, p));
        EXPECT_TRUE(ImagenDePlantilla(ruta).isNull());
        QString leida = ruta, impresora, papel;
        EXPECT_EQ(DibujarPlantilla(1, nullptr, leida, 1, 1, impresora, QString(), papel), ErrorPlantilla::ArchivoNoEncontrado);
        QString imagen = QStringLiteral("Imagen");
        EXPECT_EQ(DibujarPlantilla(1, nullptr, hoja, 0, 0, imagen, ruta, papel), ErrorPlantilla::AccesoArchivo);
        QString error;
        EXPECT_FALSE(CrearCanal(ruta)->probar(1000, &error));
        EXPECT_FALSE(CrearCanal(QStringLiteral("archivo:") + ruta)->enviar("x", &error));
        EXPECT_FALSE(CrearCanal(QStringLiteral("serie:") + ruta + QStringLiteral(":9600,N,8,1"))->probar(1000, &error));
        EXPECT_TRUE(error.endsWith(QStringLiteral("es la base de datos en uso."))) << error.toStdString();
        // An attachment and a product's document, whose paths the database itself keeps.
        error.clear();
        MensajeCorreo correo;
        correo.para = QStringLiteral("ana@example.com");
        correo.adjuntos = {ruta};
        if (QFileInfo(ruta).isFile()) {
            EXPECT_FALSE(EnviarCorreoSmtp({QStringLiteral("127.0.0.1"), 1, QStringLiteral("caja@example.com"), {}, false}, correo, &error));
            EXPECT_EQ(error, ruta + QStringLiteral(": es la base de datos en uso."));
            prueba::DialogosGuion guion;
            guion.responder(Respuesta::Aceptar);
            EXPECT_FALSE(AbrirDocumento(ruta));
            ASSERT_EQ(guion.mensajes.size(), 1);
            EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Ese archivo es la base de datos en uso: elija otro."));
        }
        EXPECT_EQ(retenedor(base_), yo_);
        EXPECT_EQ(huella(base_ + QStringLiteral("-wal")), wal);
        EXPECT_FALSE(QFileInfo::exists(base_ + QStringLiteral("-journal")));
    }
    // The logo looked for in the program's folder when none is chosen.
    {
        const QString programa = stRutaApp, logo = stLogo;
        const QDir carpeta(entorno_.dir.filePath(QStringLiteral("programa")));
        ASSERT_TRUE(carpeta.mkpath(QStringLiteral(".")));
        ASSERT_TRUE(QFile::link(base_ + QStringLiteral("-shm"), carpeta.filePath(QStringLiteral("Logo.gif"))));
        stRutaApp = carpeta.path() + QLatin1Char('/');
        stLogo.clear();
        frmPrincipal principal;
        principal.Logo();
        EXPECT_EQ(retenedor(base_), yo_);
        stRutaApp = programa;
        stLogo = logo;
    }
    // A link beside the database whose target's letters name its -wal, while the system reaches
    // a file of that name elsewhere: each writer writes that file, never the -wal.
    {
        const QString ajeno = entorno_.dir.filePath(QStringLiteral("otra/")) + QFileInfo(base_).fileName() + QStringLiteral("-wal");
        const QString destino = QStringLiteral("afuera/../") + QFileInfo(base_).fileName() + QStringLiteral("-wal");
        QStandardItemModel filas(1, 1);
        filas.setItem(0, 0, new QStandardItem(QStringLiteral("Leche")));
        const std::vector<std::pair<QString, std::function<bool(const QString&)>>> escritores{
            {QStringLiteral("qib"), [](const QString& r) { return plantilla::Escribir(r, plantilla::Plantilla{}); }},
            {QStringLiteral("odt"), [&](const QString& r) { return ExportarModelo(filas, r).isEmpty(); }},
            {QStringLiteral("xlsx"), [&](const QString& r) { return ExportarModelo(filas, r).isEmpty(); }},
            {QStringLiteral("jpg"), [&](const QString& r) {
                 QString imagen = QStringLiteral("Imagen"), p;
                 return DibujarPlantilla(1, nullptr, hoja, 0, 0, imagen, r, p) == 0;
             }},
        };
        for (const auto& [extension, escribir] : escritores) {
            SCOPED_TRACE(extension.toStdString());
            const QString ruta = QDir(CarpetaBaseAbierta()).filePath(QStringLiteral("reverso.") + extension);
            ASSERT_EQ(::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(ruta).constData()), 0);
            QFile::remove(ajeno);
            EXPECT_TRUE(escribir(ruta));
            EXPECT_GT(QFileInfo(ajeno).size(), 0);
            EXPECT_TRUE(QFileInfo(ruta).isSymLink());
            EXPECT_EQ(huella(base_ + QStringLiteral("-wal")), wal);
            EXPECT_EQ(retenedor(base_), yo_);
        }
    }
    // A PDF printer stored as the database under a name of its own.
    QString pdf = enlace, papel;
    EXPECT_EQ(DibujarPlantilla(1, nullptr, hoja, 1, 1, pdf, QString(), papel), ErrorPlantilla::AccesoArchivo);
    EXPECT_FALSE(plantilla::Escribir(enlace, plantilla::Plantilla{}));
    EXPECT_EQ(QFileInfo(base_).lastModified().toString(Qt::ISODateWithMs).toUtf8(), antes);
    EXPECT_EQ(retenedor(base_), yo_);
    EXPECT_EQ(leer(base_, QStringLiteral("SELECT MAX(N) FROM Prueba")), "1");
    EjecutarSql(QStringLiteral("INSERT INTO Prueba VALUES (2)"));
    EXPECT_EQ(leer(base_, QStringLiteral("SELECT MAX(N) FROM Prueba")), "2");
    RegistrarImprimirPlantilla({});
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
