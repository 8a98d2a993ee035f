#include "PlantillaPrueba.h"
#include "VentasPrueba.h"

#include "core/Globales.h"
#include "core/Registro.h"
#include "sales/DocumentoVenta.h"
#include "ui/ImpresionPlantilla.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

using namespace zelbo;
using namespace zelbo::ventas;
using namespace prueba;

namespace {

const QString kSub = QStringLiteral("Ventas\\Factura");

class Documento : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        qib = dir.filePath(QStringLiteral("factura.qib"));
        plantilla::Plantilla p;
        p.encabezado = encabezado(800);
        ASSERT_TRUE(plantilla::Escribir(qib, p));
        RegistrarImprimirPlantilla([this](int, QWidget*, QString& archivo, int orientacion, int copias, QString& impresora,
                                          const QString& salida, QString& papel) {
            llamadas << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(QFileInfo(archivo).fileName()).arg(orientacion).arg(copias)
                            .arg(impresora, QFileInfo(salida).fileName(), papel);
            return resultado;
        });
        d.subclave = kSub;
        d.documento = QStringLiteral("Factura");
        d.numero = QStringLiteral("125");
        d.imprimirTicket = [this] { llamadas << QStringLiteral("ticket"); };
    }
    void TearDown() override
    {
        RegistrarImprimirPlantilla({});
        blImpresoraPOS = blImpresoraGen = false;
        PruebaVentas::TearDown();
    }
    void conPlantilla(int copias)
    {
        d.ajustes.stArchivoFormato = qib;
        d.ajustes.byCopias = copias;
        d.ajustes.byOrientacion = 2;
        d.ajustes.stImpresora = QStringLiteral("Oficina");
        d.ajustes.stPapel = QStringLiteral("Carta");
        d.chkQuib = true;
    }
    // The file dialog answers with `ruta`.
    void elegirArchivo(const QString& ruta)
    {
        guion->alAbrir([ruta](QDialog& dlg) {
            static_cast<QFileDialog&>(dlg).selectFile(ruta);
            return int(QDialog::Accepted);
        });
    }

    QTemporaryDir dir;
    QString qib;
    QWidget pantalla;
    DocumentoVenta d{&pantalla};
    QStringList llamadas;
    int resultado = 0;
};

// One call a copy. A missing printer is said in words and the print dialog offers a PDF file,
// printed to at once; the dialog cancelled ends the printing with nothing more.
TEST_P(Documento, ImprimeUnaLlamadaPorCopia)
{
    conPlantilla(3);
    d.ImprimirDocumento(1);
    EXPECT_EQ(llamadas, QStringList(3, QStringLiteral("factura.qib|2|1|Oficina||Carta")));
    const QString sinImpresora = QStringLiteral("No hay una impresora instalada o disponible para imprimir.\r"
                                                "Elija una impresora o un archivo PDF.");
    llamadas.clear();
    resultado = 482;
    guion->responder(Respuesta::Aceptar);
    QString ofrecido;
    guion->alAbrir([&ofrecido](QDialog& dlg) {
        ofrecido = static_cast<QPrintDialog&>(dlg).printer()->outputFileName();
        return int(QDialog::Rejected);
    });
    conPlantilla(2);
    // The layout named through a linked folder and "..": the PDF offered lies beside the layout
    // the system reaches, not in the folder the path's letters name.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("otra")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("formatos/venta")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("formatos/venta")), dir.filePath(QStringLiteral("otra/enlace"))));
    ASSERT_TRUE(QFile::rename(qib, dir.filePath(QStringLiteral("formatos/factura.qib"))));
    d.ajustes.stArchivoFormato = dir.filePath(QStringLiteral("otra/enlace/../factura.qib"));
    d.ImprimirDocumento(1);
    EXPECT_EQ(llamadas.size(), 1);
    EXPECT_EQ(guion->modales, QStringList{QStringLiteral("dlgImpresora")});
    EXPECT_EQ(mensajes(), QStringList{sinImpresora});
    if (QPrinter().printerName().isEmpty()) { // with no printer the dialog starts on that file
        EXPECT_EQ(ofrecido, QFileInfo(dir.filePath(QStringLiteral("formatos"))).canonicalFilePath() + QStringLiteral("/factura.pdf"));
    }

    // The file chosen in the dialog takes the copies the printer could not.
    guion->mensajes.clear();
    llamadas.clear();
    const QString pdf = dir.filePath(QStringLiteral("factura.pdf"));
    RegistrarImprimirPlantilla([this](int, QWidget*, QString&, int, int, QString& impresora, const QString&, QString&) {
        llamadas << impresora;
        return impresora.endsWith(QLatin1String(".pdf")) ? 0 : 482;
    });
    for (int copia = 0; copia < 2; ++copia) {
        guion->responder(Respuesta::Aceptar);
        guion->alAbrir([pdf](QDialog& dlg) {
            static_cast<QPrintDialog&>(dlg).printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
    }
    d.ImprimirDocumento(1);
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("Oficina"), pdf, QStringLiteral("Oficina"), pdf}));
    EXPECT_EQ(mensajes(), (QStringList{sinImpresora, sinImpresora}));

    // A receipt printer prints the text receipt instead.
    llamadas.clear();
    blImpresoraGen = true;
    d.ImprimirDocumento(1);
    EXPECT_EQ(llamadas, QStringList{QStringLiteral("ticket")});
}

TEST_P(Documento, ElDocumentoSinGuardarNoSeImprime)
{
    conPlantilla(1);
    d.btnAceptarHabilitado = true;
    d.inTipoDocumento = 1;
    guion->responder(Respuesta::Aceptar);
    d.ImprimirDocumento(1);
    EXPECT_TRUE(llamadas.isEmpty());
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes.at(0).texto, QStringLiteral("Debe guardar antes de poder imprimir."));
    EXPECT_EQ(guion->mensajes.at(0).estilo, Estilo::Exclamacion);
    // A quotation prints before it is saved.
    d.inTipoDocumento = 12;
    d.ImprimirDocumento(1);
    EXPECT_EQ(llamadas.size(), 1);
}

// A first request without a layout chooses the file, then the printer, and stores them.
TEST_P(Documento, PrimeraVezEligePlantillaEImpresora)
{
    elegirArchivo(qib);
    guion->alAbrir([](QDialog&) { return int(QDialog::Accepted); });
    d.ImprimirDocumento(1);
    EXPECT_EQ(guion->modales, (QStringList{QStringLiteral("dlgUno"), QStringLiteral("dlgImpresora")}));
    EXPECT_TRUE(llamadas.isEmpty());
    EXPECT_TRUE(d.chkQuib);
    EXPECT_EQ(d.captionQuib, QStringLiteral("factura.qib"));
    const AjustesDocumento a = LeerAjustesDocumento(kSub);
    EXPECT_EQ(a.stArchivoFormato, qib);
    EXPECT_EQ(a.byCopias, 1);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Orientacion"), 3, kSub), QStringLiteral("1"));

    // A file of another kind is refused; its path is not stored.
    const QString otro = dir.filePath(QStringLiteral("notas.txt"));
    QFile(otro).open(QIODevice::WriteOnly);
    d.chkQuib = false;
    elegirArchivo(otro);
    guion->responder(Respuesta::Aceptar);
    d.ImprimirDocumento(1);
    EXPECT_EQ(guion->mensajes.value(0).texto, QStringLiteral("Archivo no válido"));
    EXPECT_EQ(guion->mensajes.value(0).titulo, QStringLiteral("Error"));
    EXPECT_EQ(LeerAjustesDocumento(kSub).stArchivoFormato, qib);
}

// A missing copy count prints one copy; a file that is gone reads as no layout.
TEST_P(Documento, AjustesLeidos)
{
    GuardarRegistro(QStringLiteral("Quib"), qib, 3, kSub);
    EXPECT_EQ(LeerAjustesDocumento(kSub).byCopias, 1);
    GuardarRegistro(QStringLiteral("Quib"), dir.filePath(QStringLiteral("borrado.qib")), 3, kSub);
    EXPECT_TRUE(LeerAjustesDocumento(kSub).stArchivoFormato.isEmpty());
}

TEST_P(Documento, ExportaImagenConNombrePropuesto)
{
    conPlantilla(1);
    const QString jpg = dir.filePath(QStringLiteral("salida"));
    QString propuesto;
    guion->alAbrir([&](QDialog& dlg) {
        auto& f = static_cast<QFileDialog&>(dlg);
        propuesto = f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        f.selectFile(jpg);
        return int(QDialog::Accepted);
    });
    d.ImprimirDocumento(2);
    EXPECT_EQ(propuesto, QStringLiteral("Factura_125"));
    EXPECT_EQ(llamadas, QStringList{QStringLiteral("factura.qib|0|0|Imagen|salida.jpg|Carta")});
    EXPECT_EQ(d.archivoExportado, jpg + QStringLiteral(".jpg"));
}

// With a receipt printer the label stores only the layout; otherwise it runs the whole choice.
TEST_P(Documento, DobleClicEnElNumero)
{
    blImpresoraPOS = true;
    elegirArchivo(qib);
    d.lblDocRg_DblClick();
    EXPECT_EQ(guion->modales, QStringList{QStringLiteral("dlgUno")});
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, kSub), qib);
    EXPECT_TRUE(LeerRegistro(QStringLiteral("Printer"), 3, kSub).isEmpty());
    EXPECT_TRUE(LeerRegistro(QStringLiteral("Copias"), 3, kSub).isEmpty());

    blImpresoraPOS = false;
    conPlantilla(1);
    elegirArchivo(qib);
    guion->alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    d.lblDocRg_DblClick();
    EXPECT_EQ(guion->modales.mid(1), (QStringList{QStringLiteral("dlgUno"), QStringLiteral("dlgImpresora")}));
    EXPECT_TRUE(llamadas.isEmpty());
    EXPECT_TRUE(LeerRegistro(QStringLiteral("Copias"), 3, kSub).isEmpty()); // cancelled: nothing stored
}

ZELBO_INSTANCIAR_BD(Documento);

} // namespace
