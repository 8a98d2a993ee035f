#include "CajaAutorizadaPrueba.h"
#include "PlantillaPrueba.h"
#include "VentasPrueba.h"

#include "core/Globales.h"
#include "core/Registro.h"
#include "devices/Dispositivos.h"
#include "sales/TerminalVentas.h"
#include "sales/frmVentas.h"
#include "shell/PantallasMenu.h"
#include "support/AlGirar.h"
#include "support/RutasALaBase.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/PlantillasIniciales.h"
#include "ui/RenderizadorPlantilla.h"

#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::ventas;
using namespace prueba;

namespace {

class Terminal : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        producto(2, QStringLiteral("Café"), 1.25);
        precio(2, 2, 0, 1.5, 1, -1, 1);
        existencia(2, 10);
        RegistrarPantallaVentas();
        f.reset(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
        ASSERT_NE(f, nullptr);
        InstalarDispositivosPOS(CrearImpresoraEscPos(), CrearGavetaEscPos());
        InstalarRenderizadorPlantilla();
        plantilla::Plantilla p;
        p.encabezado = encabezado(286);
        p.elementos = {elemento(QStringLiteral("TIENDA")), elemento(QStringLiteral("FINENCABEZADO")),
                       elemento(QStringLiteral("Descripción"), QStringLiteral("mshVenta"), 156, 10),
                       elemento(QStringLiteral("INICIOPIE")), elemento(QStringLiteral("Gracias"))};
        ASSERT_TRUE(plantilla::Escribir(dir.filePath(QStringLiteral("f.qib")), p));
        GuardarRegistro(QStringLiteral("Quib"), dir.filePath(QStringLiteral("f.qib")), 3, QStringLiteral("Ventas\\Factura"));
    }
    void TearDown() override
    {
        f.reset();
        RegistrarImprimirPlantilla({});
        LiberarDispositivos();
        GuardarRegistro(QStringLiteral("Recibo"), QString(), 3, QStringLiteral("Dispositivos\\Unit1"));
        blImpresoraPOS = false;
        PruebaVentas::TearDown();
    }
    /// The database's file (on a server, a stand-in SQLite file with its -wal) and the path of
    /// `caso` that leads to it.
    void BaseYRuta(const char* caso, QString& base, QString& ruta)
    {
        base = datos_.archivo;
        if (!esSqlite()) {
            base = carpeta() + QStringLiteral("/Zelbo7.sqlite");
            for (const char* sufijo : {"", "-wal"}) {
                QFile archivo(base + QLatin1String(sufijo));
                ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
                archivo.write("otro");
            }
        }
        for (const RutaALaBase& r : RutasALaBase(base, dir.filePath(QStringLiteral("otra"))))
            if (r.caso == caso) ruta = r.ruta;
        ASSERT_FALSE(ruta.isEmpty());
    }
    QTemporaryDir dir;
    std::unique_ptr<frmVentas> f;
};

// A line entered on the screen reaches the receipt in the layout's columns; the journal shows
// it while the receipt is composed.
TEST_P(Terminal, ReciboDeLaPantallaEnLaImpresora)
{
    const QString dispositivo = dir.filePath(QStringLiteral("recibo.bin"));
    GuardarRegistro(QStringLiteral("Recibo"), dispositivo, 3, QStringLiteral("Dispositivos\\Unit1"));
    blImpresoraPOS = true;
    ASSERT_TRUE(AbrirDispositivos());
    TerminalVentas& t = f->terminal();
    t.ElegirDocumento(QStringLiteral("Factura"));
    ASSERT_TRUE(t.LeerFormatoTicket());
    EXPECT_EQ(f->venta().inAnchoDesc, 18);
    f->Producto(2, 2, 0, 0, false, Dinero(), QString());
    t.ImprimirEncabezado();
    t.ImprimirDetalle();
    EXPECT_TRUE(f->findChild<QPlainTextEdit*>(QStringLiteral("txtVenta"))->toPlainText().contains(QStringLiteral("Café @ 1.50")));
    t.ImprimirPie(Dinero::desdeDouble(3), Dinero(), Dinero(), Dinero());
    QFile salida(dispositivo);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    const QByteArray bytes = salida.readAll();
    EXPECT_TRUE(bytes.contains("2    Caf\xE9 @ 1.50             3.00\n"));
    EXPECT_TRUE(bytes.contains("Gracias\n"));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1DV\x00", 3)));
}

// The receipt printer named by a short path whose links lead down folders past the system's
// limit on one path and back up to the database's folder: on SQLite the printer is refused and
// the -wal stays as it was; on a server the name is only a file, and the receipt goes into it.
TEST_P(Terminal, UnReciboPorCarpetasHondasNoEscribeLaBase)
{
    QString base, ruta;
    ASSERT_NO_FATAL_FAILURE(BaseYRuta("su -wal por carpetas hondas enlazadas y de vuelta", base, ruta));
    const QString wal = base + QStringLiteral("-wal");
    // Known by what the kernel says of it: opening the live -wal here would drop SQLite's locks.
    const auto huella = [](const QString& r) { return std::pair{QFileInfo(r).size(), QFileInfo(r).lastModified()}; };
    const auto antes = huella(wal);
    GuardarRegistro(QStringLiteral("Recibo"), ruta, 3, QStringLiteral("Dispositivos\\Unit1"));
    blImpresoraPOS = true;
    if (esSqlite()) guion->responder(Respuesta::Aceptar);
    const bool abierta = AbrirDispositivos();
    EXPECT_EQ(abierta, !esSqlite());
    if (abierta) {
        TerminalVentas& t = f->terminal();
        t.ElegirDocumento(QStringLiteral("Factura"));
        f->Producto(2, 2, 0, 0, false, Dinero(), QString());
        t.ImprimirEncabezado();
        t.ImprimirDetalle();
        t.ImprimirPie(Dinero::desdeDouble(3), Dinero(), Dinero(), Dinero());
    }
    if (esSqlite()) {
        EXPECT_EQ(huella(wal), antes);
        ASSERT_EQ(guion->mensajes.size(), 1);
        EXPECT_EQ(guion->mensajes[0].texto,
                  QStringLiteral("Error al obtener impresora.\r\n") + ruta + QStringLiteral(": es la base de datos en uso."));
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = 2")).toString(), QStringLiteral("Café"));
    } else {
        EXPECT_TRUE(guion->mensajes.isEmpty());
        QFile salida(wal);
        ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
        EXPECT_TRUE(salida.readAll().contains("Gracias\n"));
    }
}

// The layout document of the screen on a PDF "printer", its lines taken from the sale grid.
TEST_P(Terminal, DocumentoDeLaPantallaEnPdf)
{
    const QString pdf = dir.filePath(QStringLiteral("venta.pdf"));
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Ventas\\Factura"));
    f->findChild<QTableView*>(QStringLiteral("mshVenta"))->setProperty("Tag", QStringLiteral("2,11,Descripción,1"));
    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    // As after the sale's save: an open sale must be saved before it prints.
    f->findChild<QPushButton*>(QStringLiteral("btnAceptar"))->setEnabled(false);
    TerminalVentas& t = f->terminal();
    t.ElegirDocumento(QStringLiteral("Factura"));
    t.ImprimirDocumento(1);
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.readAll().startsWith("%PDF"));
    EXPECT_TRUE(guion->mensajes.isEmpty());

    // The next sale's e-mail exports its own picture.
    t.documento.archivoExportado = pdf;
    f->NuevaVenta();
    EXPECT_TRUE(t.documento.archivoExportado.isEmpty());
}

// On a new installation the first sale prints on the layout installed at start, with no question.
TEST_P(Terminal, PrimeraVentaImprimeConLaPlantillaInicial)
{
    const QString carpeta = dir.filePath(QStringLiteral("datos"));
    ASSERT_GT(plantilla::InstalarPlantillasIniciales(carpeta), 0);
    const QString antes = stRutaDatos;
    stRutaDatos = carpeta + QLatin1Char('/');
    const QString pdf = dir.filePath(QStringLiteral("boleta.pdf"));
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Ventas\\Boleta"));
    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    f->findChild<QPushButton*>(QStringLiteral("btnAceptar"))->setEnabled(false);
    TerminalVentas& t = f->terminal();
    t.ElegirDocumento(QStringLiteral("Boleta"));
    t.ImprimirDocumento(1);
    stRutaDatos = antes;
    EXPECT_EQ(t.documento.ajustes.stArchivoFormato,
              QDir(carpeta).filePath(plantilla::NombrePlantillaInicial(plantilla::DocumentoInicial::Venta)));
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.readAll().startsWith("%PDF"));
    EXPECT_TRUE(guion->mensajes.isEmpty());
    EXPECT_TRUE(guion->modales.isEmpty());
    // The text receipt keeps its own widths: the starting layout is a letter page, not a roll.
    EXPECT_TRUE(t.recibo.stArchivoFormato.isEmpty());
    t.ElegirDocumento(QStringLiteral("Factura"));
    EXPECT_EQ(t.recibo.stArchivoFormato, dir.filePath(QStringLiteral("f.qib")));
}

// "Exportar" from the sales menu, the picture's name pasted into the file dialog through a linked
// folder and "..", as the system takes it to the database's -wal, and Qt's question on the
// existing file answered: on SQLite the -wal is refused and stays as it was, on a server the
// name is only a file and the picture is written where the system takes the path.
TEST_P(Terminal, ExportarLaImagenPorUnaCarpetaEnlazadaNoEscribeLaBase)
{
    QString base, ruta;
    ASSERT_NO_FATAL_FAILURE(BaseYRuta("una carpeta enlazada y ..", base, ruta));
    const QString wal = base + QStringLiteral("-wal");
    // Nothing is there under the name the path's letters give: Qt's dialog would pick that file.
    const QString porLasLetras = dir.filePath(QStringLiteral("otra/")) + QFileInfo(wal).fileName();
    ASSERT_TRUE(QFile::remove(porLasLetras));
    const auto huella = [](const QString& r) { return std::pair{QFileInfo(r).size(), QFileInfo(r).lastModified()}; };
    const auto antes = huella(wal);

    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    f->findChild<QPushButton*>(QStringLiteral("btnAceptar"))->setEnabled(false);
    f->terminal().ElegirDocumento(QStringLiteral("Factura"));
    f->show();
    int preguntas = 0;
    guion->alAbrir(OpcionDelMenu(8));
    guion->alAbrir([&](QDialog& d) {
        auto& archivo = dynamic_cast<QFileDialog&>(d);
        archivo.show();
        auto* nombre = archivo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Pasted whole into the name box, as a path copied from elsewhere.
        QGuiApplication::clipboard()->setText(ruta);
        nombre->selectAll();
        QTest::keyClick(nombre, Qt::Key_V, Qt::ControlModifier);
        AlGirar pregunta(ContestarSobrescribir(QMessageBox::Yes, &preguntas));
        QTest::keyClick(nombre, Qt::Key_Return);
        archivo.hide();
        return archivo.result();
    });
    if (esSqlite()) guion->responder(Respuesta::Aceptar);
    QTest::keyClick(f.get(), Qt::Key_Escape);

    EXPECT_EQ(guion->modales, (QStringList{"frmMenu", "dlgUno"}));
    EXPECT_EQ(preguntas, 1);
    EXPECT_FALSE(QFileInfo::exists(porLasLetras));
    if (esSqlite()) {
        ASSERT_EQ(guion->mensajes.size(), 1);
        EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("Ese archivo es la base de datos en uso: elija otro."));
        EXPECT_TRUE(f->terminal().documento.archivoExportado.isEmpty());
        EXPECT_EQ(huella(wal), antes);
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = 2")).toString(), QStringLiteral("Café"));
    } else {
        EXPECT_TRUE(guion->mensajes.isEmpty());
        EXPECT_EQ(f->terminal().documento.archivoExportado, ruta);
        EXPECT_FALSE(QImage(wal, "JPG").isNull());
    }
}

ZELBO_INSTANCIAR_BD(Terminal);

} // namespace
