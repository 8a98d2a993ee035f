/*
 * Checks the print layouts from end to end: writing and reading their files, drawing them to a
 * picture or a PDF with a screen's values, and installing the starting set. The fixture builds a
 * small screen with a client box and a sales grid, and installs the renderer, which has to be in
 * place before ImprimirPlantilla is called. A test writes a layout to a temporary folder, prints
 * it by path and looks at the result. Pictures are judged by counting dark pixels in horizontal
 * bands, so the checks depend on where something is drawn and not on its exact shape.
 */
#include "support/DialogosGuion.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/PlantillasIniciales.h"
#include "ui/RenderizadorPlantilla.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/mdlPrincipal.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::plantilla;

namespace {

// An element at (x, y) of width w in layout units, bound or not.
Linea elem(const QString& texto, int x, int y, int w, const QString& control = QString(), int clase = 1, int tipo = 1,
           const QString& estilo = QStringLiteral("0001"))
{
    // A control name is what makes the element bound: the second subfield becomes "2" and the
    // sixth holds the name. Without one they are "1" and a filler "x".
    const bool ligado = !control.isEmpty();
    // The empty eighth field keeps the place where a stored line carries its list of subfields, so
    // the style comes ninth. The width is the tenth subfield.
    return CrearLinea({texto, QString::number(x), QString::number(y), QStringLiteral("Arial"), QStringLiteral("14"),
                       QStringLiteral("60"), QStringLiteral("0"), QString(), estilo},
                      {QString::number(clase), ligado ? QStringLiteral("2") : QStringLiteral("1"), QString(),
                       QString::number(tipo), QString(), ligado ? control : QStringLiteral("x"), QString(), QString(),
                       QString(), QString::number(w)});
}

// The fixture bears the same name as the layout type, which is why the tests write
// zelbo::plantilla::Plantilla in full.
class Plantilla : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InstalarRenderizadorPlantilla();
        txtCliente = new QLineEdit(&pantalla);
        txtCliente->setObjectName(QStringLiteral("txtCliente"));
        // The Tag links a control to a caption of the layout: its third part is the caption.
        txtCliente->setProperty("Tag", QStringLiteral("1,3,Cliente,0"));
        modelo = new QStandardItemModel(2, 2, &pantalla);
        // Just column 1 has text, the one the grid's Tag ties to "Descripción"; "Cantidad" is
        // column 0 and stays blank.
        modelo->setItem(0, 1, new QStandardItem(QStringLiteral("PAN")));
        modelo->setItem(1, 1, new QStandardItem(QStringLiteral("LECHE")));
        auto* grid = new QTableView(&pantalla);
        grid->setObjectName(QStringLiteral("mshVenta"));
        grid->setModel(modelo);
        // A grid has one entry per column, parted by semicolons, each ending in the column's
        // number.
        grid->setProperty("Tag", QStringLiteral("2,11,Cantidad,0;2,11,Descripción,1"));
    }
    // Leaves an empty function registered, so the renderer does not stay behind for tests outside
    // this fixture.
    void TearDown() override { RegistrarImprimirPlantilla({}); }
    QString escribir()
    {
        zelbo::plantilla::Plantilla p;
        p.encabezado = CrearLinea({QStringLiteral("800"), QStringLiteral("400")});
        // The vertical positions 20, 90, 110 and 200 are the ones the pixel bands of the tests
        // rely on; moving an element means moving its band.
        p.elementos = {elem(QStringLiteral("FACTURA"), 20, 20, 0), elem(QStringLiteral("lh"), 20, 90, 700, {}, 1, 6),
                       // The field finds its control by the caption, whatever control the layout named.
                       elem(QStringLiteral("Cliente"), 20, 110, 500, QStringLiteral("otro")),
                       elem(QStringLiteral("Descripción"), 20, 200, 500, QStringLiteral("mshVenta"), 2, 11)};
        const QString ruta = dir.filePath(QStringLiteral("doc.qib"));
        // An ASSERT cannot be used here because it returns without a value and this function
        // returns the path.
        EXPECT_TRUE(Escribir(ruta, p));
        return ruta;
    }
    // Dark pixels of the picture within a band of layout units (150 dots to the inch).
    static int oscuros(const QImage& img, int y0, int y1)
    {
        // Units divided by units per millimetre give millimetres, divided by 25.4 inches, and
        // times 150 dots.
        const double k = 150 / 25.4 / kUnidadesPorMm;
        int n = 0;
        // The band is cut at the picture's lower edge, so one reaching past it counts what there
        // is; an image that did not load has no height and gives 0.
        for (int y = int(y0 * k); y < int(y1 * k) && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    }

    QTemporaryDir dir;
    QWidget pantalla;
    // The screen owns the box and the model through Qt's parent link; these pointers are just for
    // changing the values between prints.
    QLineEdit* txtCliente = nullptr;
    QStandardItemModel* modelo = nullptr;
};

// Fields and subfields are numbered from 1: field 1 is the caption, subfield 6 the control and
// subfield 10 the width.
TEST_F(Plantilla, LecturaYEscrituraDelArchivo)
{
    const QString ruta = escribir();
    zelbo::plantilla::Plantilla p;
    ASSERT_TRUE(Leer(ruta, p));
    EXPECT_EQ(p.encabezado.campo(1), QStringLiteral("800"));
    ASSERT_EQ(p.elementos.size(), 4u);
    EXPECT_EQ(p.elementos[3].campo(1), QStringLiteral("Descripción"));
    EXPECT_EQ(p.elementos[3].item(6), QStringLiteral("mshVenta"));
    EXPECT_EQ(p.elementos[3].item(10), QStringLiteral("500"));
    EXPECT_EQ(p.elementos[3].campo(12), QString()); // a field past the end is empty
    // Stored scrambled, one Windows-1252 line each.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The control's name can be read through Leer but must not appear in the raw bytes.
    EXPECT_FALSE(f.readAll().contains("mshVenta"));
    EXPECT_FALSE(Leer(dir.filePath(QStringLiteral("falta.qib")), p));
}

// Every printable Windows-1252 character, in the text and in the list's subfields, comes back as
// written: the double quote, the apostrophe and the field separators included.
TEST(ArchivoPlantilla, CadaCaracterImprimibleVuelveComoSeEscribio)
{
    QByteArray bytes;
    // Skips the delete character and the five codes that Windows-1252 leaves without a character,
    // as they would have no text to compare.
    for (int c = 32; c < 256; ++c)
        if (c != 127 && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) bytes += char(c);
    const QString todos = Cp1252::aTexto(bytes);
    // Each case puts its text in the header and in the element, and its control in the list,
    // because the separators differ: fields are parted by "~" and subfields by commas.
    const struct {
        const char* nombre;
        QString texto, control;
    } casos[] = {
        {"todos", todos, todos},
        {"pulgada", QStringLiteral("1/2\""), QStringLiteral("C:\\fotos\\logo, \"grande\".jpg")},
        {"escapes ya escritos", QStringLiteral("100% %41 %7E ~"), QStringLiteral("a%2Cb,c")},
        {"vacio", QString(), QString()},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        zelbo::plantilla::Plantilla p;
        p.encabezado = CrearLinea({QStringLiteral("800"), QStringLiteral("400")});
        p.encabezado.fijarCampo(Encabezado::Formulario, c.texto);
        // The width follows the control in the list, so a comma left bare in the control would
        // push the 43 out of its place. In the same way a bare "~" in the text would shift the
        // fields after it.
        p.elementos.push_back(CrearLinea({c.texto, QStringLiteral("1"), QStringLiteral("2")},
                                         {QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral("3"),
                                          QString(), c.control, QString(), QString(), QString(), QStringLiteral("43")}));
        const QString ruta = dir.filePath(QStringLiteral("c.qib"));
        ASSERT_TRUE(Escribir(ruta, p));
        zelbo::plantilla::Plantilla q;
        ASSERT_TRUE(Leer(ruta, q));
        EXPECT_EQ(q.encabezado.campo(Encabezado::Formulario), c.texto);
        ASSERT_EQ(q.elementos.size(), 1u);
        EXPECT_EQ(q.elementos[0].campo(Campo::Texto), c.texto);
        EXPECT_EQ(q.elementos[0].item(Item::Control), c.control);
        EXPECT_EQ(q.elementos[0].item(Item::Ancho), QStringLiteral("43"));
        EXPECT_EQ(q.elementos[0].campo(Campo::Estilo), QString()); // fields after the list keep their places
        EXPECT_GE(q.elementos[0].campos.size(), 9);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Two line ends, one for the header and one for the element: no character of the text may
        // split a line.
        EXPECT_EQ(f.readAll().count("\r\n"), 2);
    }
}

// A file written before fields were escaped reads as it stands: a "%41" there is text.
TEST(ArchivoPlantilla, ArchivoSinEscapesSeLeeTalCual)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("viejo.qib"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The lines are encoded one by one here instead of through Escribir, so the file carries
    // nothing to say that its fields are escaped. In the second one the path is subfield 6 and 155
    // is subfield 10.
    for (const QString& l : {QStringLiteral("286~~~~1"), QStringLiteral("50%41~1~2~Arial~10~~0~1,2,,3,,C:\\a%2Cb.jpg,,,,155~0001")})
        f.write(Cp1252::aBytes(mdlPrincipal::Codificar(l, false)) + "\r\n");
    // Closing flushes what was written; Leer opens the file by its path and would otherwise find
    // it incomplete.
    f.close();
    zelbo::plantilla::Plantilla p;
    ASSERT_TRUE(Leer(ruta, p));
    ASSERT_EQ(p.elementos.size(), 1u);
    EXPECT_EQ(p.elementos[0].campo(1), QStringLiteral("50%41"));
    EXPECT_EQ(p.elementos[0].item(6), QStringLiteral("C:\\a%2Cb.jpg"));
    EXPECT_EQ(p.elementos[0].item(10), QStringLiteral("155"));
    // The header "286~~~~1" has three empty fields in the middle, which must count for the 1 to be
    // the fifth.
    EXPECT_EQ(p.encabezado.campo(5), QStringLiteral("1"));
}

// A write that cannot finish leaves the good file in place.
TEST(ArchivoPlantilla, EscrituraFallidaDejaElArchivoAnterior)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("bueno.qib"));
    zelbo::plantilla::Plantilla p;
    p.encabezado = CrearLinea({QStringLiteral("286")});
    p.elementos.push_back(CrearLinea({QStringLiteral("FACTURA")}));
    ASSERT_TRUE(Escribir(ruta, p));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are kept for comparison, which also catches a change that would still read as a
    // valid layout.
    const QByteArray antes = f.readAll();
    f.close();
    const QString otra = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(otra));
    EXPECT_FALSE(Escribir(otra, p)); // a folder is not a file
    // The folder of this path does not exist, so the file cannot be created.
    EXPECT_FALSE(Escribir(dir.filePath(QStringLiteral("falta/x.qib")), p));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // Lists files alone, leaving the folder out: the failed writes may not leave a partial file
    // next to the good one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bueno.qib")});
}

// The picture carries the screen's values: the bound field and the list's rows are drawn.
TEST_F(Plantilla, ExportaImagenConLosValoresDeLaPantalla)
{
    QString ruta = escribir(), imagen = QStringLiteral("Imagen"), papel;
    const QString jpg = dir.filePath(QStringLiteral("doc.jpg"));
    txtCliente->setText(QStringLiteral("ANA LOPEZ"));
    // The name "Imagen" in the printer's place asks for a picture at the path given after it, and
    // 0 means success.
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 0, 0, imagen, jpg, papel), 0);
    const QImage img(jpg);
    ASSERT_FALSE(img.isNull());
    // The layout is 800 units wide, turned into millimetres and then into dots at 150 to the inch.
    EXPECT_EQ(img.width(), qRound(800 / kUnidadesPorMm * 150 / 25.4));
    EXPECT_GT(oscuros(img, 110, 170), 0); // client
    EXPECT_GT(oscuros(img, 200, 300), 0); // list rows

    // The same layout is printed again with the box and the grid empty, so ink missing now from
    // the two bands can have come just from the screen's values.
    txtCliente->clear();
    modelo->setRowCount(0);
    const QString vacio = dir.filePath(QStringLiteral("vacio.jpg"));
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 0, 0, imagen, vacio, papel), 0);
    const QImage sin(vacio);
    EXPECT_EQ(oscuros(sin, 110, 170), 0);
    EXPECT_EQ(oscuros(sin, 200, 300), 0);
    // Also shows that the picture was read, since one that failed to load would give 0 in the
    // bands above too.
    EXPECT_GT(oscuros(sin, 20, 95), 0); // the fixed text and the line stay
}

TEST_F(Plantilla, ImprimeEnPdfYRespondeConNumerosDeError)
{
    QString ruta = escribir(), papel = QStringLiteral("A4");
    QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    // Here the printer's name is a path ending in .pdf, which sends the output to that file.
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 2, 1, pdf, QString(), papel), 0);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));

    QString falta = dir.filePath(QStringLiteral("falta.qib")), impresora = QStringLiteral("Impresora Que No Existe");
    // Three failures, each with its own number: a layout that is not there, a printer that is not
    // known and a picture whose folder does not exist.
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, falta, 1, 1, pdf, QString(), papel), ErrorPlantilla::ArchivoNoEncontrado);
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 1, 1, impresora, QString(), papel), ErrorPlantilla::Impresora);
    QString imagen = QStringLiteral("Imagen");
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 0, 0, imagen, dir.filePath(QStringLiteral("no/hay/x.jpg")), papel),
              ErrorPlantilla::AccesoArchivo);
}

// Colours, the clip and several sheets as the designer writes them; the full call with the object.
TEST_F(Plantilla, ColoresRecorteYVariasHojas)
{
    zelbo::plantilla::Plantilla p;
    p.encabezado = CrearLinea({QStringLiteral("800"), QStringLiteral("400")});
    Linea fondo = elem(QStringLiteral("ROJO"), 20, 20, 300);
    // ColorB fills the box and ColorA is the other colour; they are set to red and blue so that
    // the pixel read later tells which was used as the background.
    fondo.fijarCampo(Campo::ColorB, QStringLiteral("#ff0000"));
    fondo.fijarCampo(Campo::ColorA, QStringLiteral("#0000ff"));
    Linea largo = elem(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"), 20, 150, 100, {}, 1, 1, QStringLiteral("0001"));
    largo.fijarCampo(Campo::Recorte, QStringLiteral("1"));
    Linea lista = elem(QStringLiteral("Descripción"), 20, 250, 500, QStringLiteral("mshVenta"), 2, 11);
    lista.fijarItem(Item::Filas, QStringLiteral("2"));
    p.elementos = {fondo, largo, lista};
    modelo->setRowCount(40);
    // Far more rows than a 400-unit sheet can take from position 250, so the same data serves for
    // the cut list and for the several sheets.
    for (int f = 0; f < 40; ++f) modelo->setItem(f, 1, new QStandardItem(QStringLiteral("FILA %1").arg(f)));
    QString ruta = dir.filePath(QStringLiteral("c.qib"));
    ASSERT_TRUE(Escribir(ruta, p));

    const QString jpg = dir.filePath(QStringLiteral("c.jpg"));
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, ruta, nullptr, 0, 0, QStringLiteral("Imagen"), jpg), 0);
    QImage img(jpg);
    ASSERT_FALSE(img.isNull());
    const double k = 150 / 25.4 / kUnidadesPorMm;
    // The point (25, 60) lies inside the first box, which starts at (20, 20), close to its left
    // edge.
    const QColor rojo = img.pixelColor(int(25 * k), int(60 * k));
    // The limits are loose because JPEG compression shifts colours a little.
    EXPECT_GT(rojo.red(), 200);
    EXPECT_LT(rojo.green(), 60);
    // The clipped text stops at its box's edge.
    int fuera = 0;
    // The box runs from 20 to 120 across, so looking from 125 leaves a small margin at its edge.
    // Between 150 and 220 the long text is the only element, as the list starts at 250.
    for (int y = int(150 * k); y < int(220 * k); ++y)
        for (int x = int(125 * k); x < img.width(); ++x) fuera += qGray(img.pixel(x, y)) < 128;
    EXPECT_EQ(fuera, 0);
    // One sheet: the list stops at the rows it has room for, and the picture is the page.
    EXPECT_EQ(img.height(), qRound(400 / kUnidadesPorMm * 150 / 25.4));
    EXPECT_EQ(oscuros(img, 330, 400), 0);

    // Several sheets: every row prints, the picture is as long as the document, the PDF has pages.
    p.encabezado.fijarCampo(Encabezado::MultiplesHojas, QStringLiteral("1"));
    // The layout is printed from its file, so the change in memory has no effect until it is
    // written again.
    ASSERT_TRUE(Escribir(ruta, p));
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, ruta, nullptr, 0, 0, QStringLiteral("Imagen"), jpg), 0);
    img = QImage(jpg);
    EXPECT_GT(img.height(), qRound(400 / kUnidadesPorMm * 150 / 25.4) * 2);
    QString pdf = dir.filePath(QStringLiteral("c.pdf")), papel;
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, ruta, nullptr, 1, 1, pdf, QString(), papel), 0);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    int paginas = 0;
    // Counts the page objects of the PDF. The text searched is 11 characters long and also begins
    // "/Type /Pages", the node that groups them, so a match followed by "s" is not counted.
    for (qsizetype i = datos.indexOf("/Type /Page"); i >= 0; i = datos.indexOf("/Type /Page", i + 1))
        paginas += datos.mid(i + 11, 1) != "s";
    EXPECT_GE(paginas, 2);
}

// A new installation gets every starting layout, a file the user already has stays his, and each
// layout prints; the sale's lines come from the screen's grid.
TEST_F(Plantilla, PlantillasInicialesSeInstalanEImprimen)
{
    const QString carpeta = dir.filePath(QStringLiteral("datos"));
    // The folder does not exist yet, so the installation has to create it; the result is the
    // number of files written.
    ASSERT_EQ(InstalarPlantillasIniciales(carpeta), int(std::size(kDocumentosIniciales)));
    QString venta = QDir(carpeta).filePath(NombrePlantillaInicial(DocumentoInicial::Venta));
    {
        // The inner block closes the file before the next installation looks at it.
        QFile propia(venta);
        ASSERT_TRUE(propia.open(QIODevice::WriteOnly | QIODevice::Truncate));
        propia.write("propia");
    }
    ASSERT_TRUE(QFile::remove(QDir(carpeta).filePath(NombrePlantillaInicial(DocumentoInicial::Cheque))));
    // One file is missing and one was changed, and just the missing one is written.
    EXPECT_EQ(InstalarPlantillasIniciales(carpeta), 1);
    QFile propia(venta);
    ASSERT_TRUE(propia.open(QIODevice::ReadOnly));
    EXPECT_EQ(propia.readAll(), QByteArray("propia"));
    propia.close();
    // The user's file holds plain text that is no layout, so it is replaced by the starting one
    // before the loop below reads and prints the whole set.
    ASSERT_TRUE(QFile::remove(venta));
    EXPECT_EQ(InstalarPlantillasIniciales(carpeta), 1);

    // The data folder is a global that other tests read, so its value is kept and restored after
    // the checks.
    const QString antes = stRutaDatos;
    stRutaDatos = carpeta + QLatin1Char('/');
    EXPECT_EQ(ArchivoPlantillaInicial(DocumentoInicial::Venta), venta);
    // A chosen layout comes back as given, without looking for it on disk; an empty choice falls
    // back to the document's starting layout.
    EXPECT_EQ(PlantillaOInicial(QStringLiteral("elegida.qib"), DocumentoInicial::Venta), QStringLiteral("elegida.qib"));
    EXPECT_EQ(PlantillaOInicial(QString(), DocumentoInicial::Cheque),
              QDir(carpeta).filePath(NombrePlantillaInicial(DocumentoInicial::Cheque)));
    // Nothing was installed in this folder, so there is no starting layout to point to and the
    // path is empty.
    stRutaDatos = dir.filePath(QStringLiteral("vacia")) + QLatin1Char('/');
    EXPECT_TRUE(ArchivoPlantillaInicial(DocumentoInicial::Venta).isEmpty());
    stRutaDatos = antes;

    for (DocumentoInicial d : kDocumentosIniciales) {
        QString ruta = QDir(carpeta).filePath(NombrePlantillaInicial(d));
        SCOPED_TRACE(ruta.toStdString());
        zelbo::plantilla::Plantilla p;
        ASSERT_TRUE(Leer(ruta, p));
        EXPECT_GT(Val(p.encabezado.campo(Encabezado::Ancho)), 0);
        EXPECT_FALSE(p.encabezado.campo(Encabezado::Formulario).isEmpty());
        EXPECT_FALSE(p.elementos.empty());
        // The PDF takes the layout's name, so each print has a file of its own and cannot pass on
        // the output of the one before.
        QString pdf = dir.filePath(NombrePlantillaInicial(d) + QStringLiteral(".pdf")), papel;
        EXPECT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 1, 1, pdf, QString(), papel), 0);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    }

    // The grid's descriptions land under the column captions, and nowhere in a layout without lines.
    QString imagen = QStringLiteral("Imagen"), papel;
    const QString jpg = dir.filePath(QStringLiteral("venta.jpg"));
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, venta, 0, 0, imagen, jpg, papel), 0);
    // The sale's rows start 5.8 cm down the sheet; the check covers the 40 units below that point.
    const double lineas = 5.8 * kUnidadesPorCm;
    EXPECT_GT(oscuros(QImage(jpg), int(lineas), int(lineas + 40)), 0);
    // The two rows stay but lose their text. The band must then be blank, which shows that the ink
    // found before came from the grid and not from a fixed line or caption.
    modelo->setItem(0, 1, new QStandardItem());
    modelo->setItem(1, 1, new QStandardItem());
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, venta, 0, 0, imagen, jpg, papel), 0);
    EXPECT_EQ(oscuros(QImage(jpg), int(lineas), int(lineas + 40)), 0);
}

} // namespace
