#include "support/DialogosGuion.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RenderizadorPlantilla.h"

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
    const bool ligado = !control.isEmpty();
    return CrearLinea({texto, QString::number(x), QString::number(y), QStringLiteral("Arial"), QStringLiteral("14"),
                       QStringLiteral("60"), QStringLiteral("0"), QString(), estilo},
                      {QString::number(clase), ligado ? QStringLiteral("2") : QStringLiteral("1"), QString(),
                       QString::number(tipo), QString(), ligado ? control : QStringLiteral("x"), QString(), QString(),
                       QString(), QString::number(w)});
}

class Plantilla : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InstalarRenderizadorPlantilla();
        txtCliente = new QLineEdit(&pantalla);
        txtCliente->setObjectName(QStringLiteral("txtCliente"));
        txtCliente->setProperty("Tag", QStringLiteral("1,3,Cliente,0"));
        modelo = new QStandardItemModel(2, 2, &pantalla);
        modelo->setItem(0, 1, new QStandardItem(QStringLiteral("PAN")));
        modelo->setItem(1, 1, new QStandardItem(QStringLiteral("LECHE")));
        auto* grid = new QTableView(&pantalla);
        grid->setObjectName(QStringLiteral("mshVenta"));
        grid->setModel(modelo);
        grid->setProperty("Tag", QStringLiteral("2,11,Cantidad,0;2,11,Descripción,1"));
    }
    void TearDown() override { RegistrarImprimirPlantilla({}); }
    QString escribir()
    {
        zelbo::plantilla::Plantilla p;
        p.encabezado = CrearLinea({QStringLiteral("800"), QStringLiteral("400")});
        p.elementos = {elem(QStringLiteral("FACTURA"), 20, 20, 0), elem(QStringLiteral("lh"), 20, 90, 700, {}, 1, 6),
                       // The field finds its control by the caption, whatever control the layout named.
                       elem(QStringLiteral("Cliente"), 20, 110, 500, QStringLiteral("otro")),
                       elem(QStringLiteral("Descripción"), 20, 200, 500, QStringLiteral("mshVenta"), 2, 11)};
        const QString ruta = dir.filePath(QStringLiteral("doc.qib"));
        EXPECT_TRUE(Escribir(ruta, p));
        return ruta;
    }
    // Dark pixels of the picture within a band of layout units (150 dots to the inch).
    static int oscuros(const QImage& img, int y0, int y1)
    {
        const double k = 150 / 25.4 / kUnidadesPorMm;
        int n = 0;
        for (int y = int(y0 * k); y < int(y1 * k) && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    }

    QTemporaryDir dir;
    QWidget pantalla;
    QLineEdit* txtCliente = nullptr;
    QStandardItemModel* modelo = nullptr;
};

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
    EXPECT_FALSE(f.readAll().contains("mshVenta"));
    EXPECT_FALSE(Leer(dir.filePath(QStringLiteral("falta.qib")), p));
}

// The picture carries the screen's values: the bound field and the list's rows are drawn.
TEST_F(Plantilla, ExportaImagenConLosValoresDeLaPantalla)
{
    QString ruta = escribir(), imagen = QStringLiteral("Imagen"), papel;
    const QString jpg = dir.filePath(QStringLiteral("doc.jpg"));
    txtCliente->setText(QStringLiteral("ANA LOPEZ"));
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 0, 0, imagen, jpg, papel), 0);
    const QImage img(jpg);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), qRound(800 / kUnidadesPorMm * 150 / 25.4));
    EXPECT_GT(oscuros(img, 110, 170), 0); // client
    EXPECT_GT(oscuros(img, 200, 300), 0); // list rows

    txtCliente->clear();
    modelo->setRowCount(0);
    const QString vacio = dir.filePath(QStringLiteral("vacio.jpg"));
    ASSERT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 0, 0, imagen, vacio, papel), 0);
    const QImage sin(vacio);
    EXPECT_EQ(oscuros(sin, 110, 170), 0);
    EXPECT_EQ(oscuros(sin, 200, 300), 0);
    EXPECT_GT(oscuros(sin, 20, 95), 0); // the fixed text and the line stay
}

TEST_F(Plantilla, ImprimeEnPdfYRespondeConNumerosDeError)
{
    QString ruta = escribir(), papel = QStringLiteral("A4");
    QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 2, 1, pdf, QString(), papel), 0);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));

    QString falta = dir.filePath(QStringLiteral("falta.qib")), impresora = QStringLiteral("Impresora Que No Existe");
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, falta, 1, 1, pdf, QString(), papel), ErrorPlantilla::ArchivoNoEncontrado);
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 1, 1, impresora, QString(), papel), ErrorPlantilla::Impresora);
    QString imagen = QStringLiteral("Imagen");
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla, ruta, 0, 0, imagen, dir.filePath(QStringLiteral("no/hay/x.jpg")), papel),
              ErrorPlantilla::AccesoArchivo);
}

} // namespace
