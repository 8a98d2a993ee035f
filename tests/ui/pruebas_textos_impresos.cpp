/*
 * Checks three text conversions against exact expected results: a weight in pounds split into
 * units, a price turned into letters, and a text wrapped into the rows of a grid. The wrapping
 * tests write a small layout file into a temporary folder, have the grid filled from it and
 * compare the cells. Cost codes live in global variables, so their fixture sets them before a
 * conversion and clears them afterwards. Character widths are tested directly as well, because the
 * expected line breaks depend on them.
 */
#include "core/Conversion.h"
#include "core/Imagenes.h"
#include "core/Preferencias.h"
#include "ui/TextoLayout.h"
#include "core/mdlPrincipal.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mdlPrincipal;

namespace {

TEST(PesoEnTexto, PartesDeMayorAMenor)
{
    // A part that comes to zero is left out, and zero or negative weights give an empty text.
    // 4321.25 is 2 Ton (4000), 3 qq (300), 21 lbs and 0.25 * 16 = 4 Oz; 0.01 gives .16 Oz, with no
    // zero before the point.
    const struct { double libras; const char* texto; } casos[] = {
        {1.5, "  1 lbs  8 Oz"},
        {100, "  1 qq"},
        {2000, " 1 Ton"},
        {245.5, "  2 qq  45 lbs  8 Oz"},
        {2100, " 1 Ton  1 qq"},
        {0.01, "  .16 Oz"},
        {4321.25, " 2 Ton  3 qq  21 lbs  4 Oz"},
        {0, ""},
        {-3, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(PesoEnTexto(c.libras), QString::fromUtf8(c.texto)) << c.libras;
}

class CostoCodigo : public ::testing::Test {
protected:
    void fijarCodigo(const QString& letras)
    {
        zelbo::stCodigoCosto = letras;
        // Clearing the table first keeps letters of a longer earlier code from surviving when a
        // shorter one is set.
        zelbo::stLetrasCosto.fill(QString());
        // The position is the digit: with "ABCDEFGHIJ", 0 is A and 7 is H.
        for (int d = 0; d < letras.size() && d < 10; ++d) zelbo::stLetrasCosto[d] = letras.at(d);
    }
    // The code is global, so without this a later test would start with the letters of the
    // previous one.
    void TearDown() override { fijarCodigo(QString()); }
};

TEST_F(CostoCodigo, UnaLetraPorDigito)
{
    fijarCodigo(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(CostoEnCodigo(QStringLiteral("125.50")), QStringLiteral("BCF.FA"));
    EXPECT_EQ(CostoEnCodigo(QStringLiteral("  7.00 ")), QStringLiteral("H.AA"));
    EXPECT_EQ(CostoEnCodigo(QStringLiteral("350.00")), QStringLiteral("DFA.AA"));
    EXPECT_EQ(CostoEnCodigo(QStringLiteral("1,250.00")), QStringLiteral("B,CFA.AA"));
    // Digits 3 and 5 have no letter in a three-letter code and drop out, so 350.00 keeps just its
    // zeros: A.AA. With no code at all the price comes back trimmed but readable.
    fijarCodigo(QStringLiteral("ABC"));
    EXPECT_EQ(CostoEnCodigo(QStringLiteral("350.00")), QStringLiteral("A.AA"));
    fijarCodigo(QString());
    EXPECT_EQ(CostoEnCodigo(QStringLiteral("  7.00 ")), QStringLiteral("7.00"));
}

// A layout file with one element per entry: control name, style, width, font.
class AjusteTexto : public ::testing::Test {
protected:
    QString layout(const QString& control, const QString& estilo, int ancho, const QString& fuente = QStringLiteral("Arial"))
    {
        // The control name is the sixth value of the comma list and the width the tenth; the style
        // closes the element.
        const QString campos = QStringList{QStringLiteral("Nombre"), QStringLiteral("1"), QStringLiteral("2"), fuente,
                                           QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"),
                                           QStringLiteral("1,2,3,4,5,%1,7,8,9,%2").arg(control).arg(ancho), estilo}
                                   .join(QLatin1Char('~'));
        const QString ruta = dir_.filePath(QStringLiteral("doc.qib"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("CABECERA\r\n");
        // Another control's element comes first, so a lookup that took the first element instead
        // of matching the name would fail.
        f.write(zelbo::Cp1252::aBytes(Codificar(QStringLiteral("Otro~1~2~Arial~10~0~0~1,2,3,4,5,grdOtro,7,8,9,10~0000"), false)) + "\r\n");
        f.write(zelbo::Cp1252::aBytes(Codificar(campos, false)) + "\r\n");
        // Closing on return flushes the file before it is read. The next call overwrites the same
        // path, so a layout must be used before another is made.
        return ruta;
    }
    QStringList filas(const QString& archivo, const QString& texto, int maxFilas = 0)
    {
        QTableWidget grid;
        grid.setObjectName(QStringLiteral("grdNombre"));
        // Starts larger than the result, so leftover rows or columns would show.
        grid.setRowCount(4);
        grid.setColumnCount(3);
        EXPECT_TRUE(AjustarTextoEnGrid(archivo, texto, grid, maxFilas));
        EXPECT_EQ(grid.columnCount(), 1);
        QStringList r;
        // A missing item is marked apart from a cell holding an empty text.
        for (int i = 0; i < grid.rowCount(); ++i) r << (grid.item(i, 0) ? grid.item(i, 0)->text() : QStringLiteral("<nada>"));
        return r;
    }
    QTemporaryDir dir_;
};

TEST_F(AjusteTexto, SinElementoUnaCeldaVacia)
{
    EXPECT_EQ(filas(QString(), QStringLiteral("texto")), QStringList{QString()});
    EXPECT_EQ(filas(layout(QStringLiteral("grdDireccion"), QStringLiteral("0000"), 80), QStringLiteral("texto")),
              QStringList{QString()});
    // An element without style text is not filled either.
    EXPECT_EQ(filas(layout(QStringLiteral("grdNombre"), QString(), 80), QStringLiteral("texto")), QStringList{QString()});
}

TEST_F(AjusteTexto, EstiloSinAjusteTodoEnUnaCelda)
{
    // The fourth style digit is what differs from the wrapping cases; with it set, 200 letters
    // stay whole despite a width of 20.
    const QString largo(200, QLatin1Char('a'));
    EXPECT_EQ(filas(layout(QStringLiteral("grdNombre"), QStringLiteral("0001"), 20), largo), QStringList{largo});
}

TEST_F(AjusteTexto, CortaEnBlancosYPartePalabrasLargas)
{
    // Arial 10 at the fixed resolution: "a" is 7 layout units, a blank 3.
    const struct { int ancho; const char* texto; QStringList esperado; int maxFilas; } casos[] = {
        {100, "aa aa", {QStringLiteral("aa aa")}, 0},
        // The width ends inside the last word, the blank lies in the second half: the word moves.
        {80, "aaaaaaaa aaaaaaaa", {QStringLiteral("aaaaaaaa"), QStringLiteral("aaaaaaaa")}, 0},
        // The blank lies too early in the row: the word is broken where the width ends.
        {35, "aa aaaaaaaaaa", {QStringLiteral("aa aaa"), QStringLiteral("aaaaa"), QStringLiteral("aa")}, 0},
        // A word wider than the element is broken without a hyphen.
        {35, "aaaaaaaaaaaaaaaaaaaa", {QStringLiteral("aaaaa"), QStringLiteral("aaaaa"), QStringLiteral("aaaaa"), QStringLiteral("aaaaa")}, 0},
        {35, "aaaaaaaaaaaaaaaaaaaa", {QStringLiteral("aaaaa"), QStringLiteral("aaaaa")}, 2},
        // A zero width still moves on, one character per row.
        {0, "abc", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(filas(layout(QStringLiteral("grdNombre"), QStringLiteral("0000"), c.ancho), QString::fromUtf8(c.texto), c.maxFilas),
                  c.esperado)
            << c.texto << " / " << c.ancho;
}

TEST_F(AjusteTexto, MetricaFijaPorFuente)
{
    // Whatever fonts the machine has: monospaced faces one width, accented letters their base's.
    EXPECT_DOUBLE_EQ(AnchoCaracterMm(QLatin1Char('i'), QStringLiteral("Courier New"), 10, false),
                     AnchoCaracterMm(QLatin1Char('W'), QStringLiteral("Courier New"), 10, false));
    EXPECT_DOUBLE_EQ(AnchoCaracterMm(QChar(0x00E1), QStringLiteral("Arial"), 10, false),
                     AnchoCaracterMm(QLatin1Char('a'), QStringLiteral("Arial"), 10, false));
    EXPECT_GT(AnchoCaracterMm(QLatin1Char('b'), QStringLiteral("Arial"), 10, true),
              AnchoCaracterMm(QLatin1Char('b'), QStringLiteral("Arial"), 10, false));
    // Courier 10 pt: 6 pt is 50 dots at 600 dpi.
    EXPECT_NEAR(AnchoCaracterMm(QLatin1Char('x'), QStringLiteral("Courier New"), 10, false), 50 * 25.4 / 600, 1e-9);
}

TEST_F(AjusteTexto, ArchivoIlegibleOCamposNoNumericos)
{
    QTableWidget grid;
    grid.setObjectName(QStringLiteral("grdNombre"));
    EXPECT_FALSE(AjustarTextoEnGrid(dir_.filePath(QStringLiteral("falta.qib")), QStringLiteral("x"), grid, 0));
    // Called for its path; the contents are replaced below by an element that matches the grid but
    // has a font size that is not a number.
    const QString ruta = layout(QStringLiteral("grdNombre"), QStringLiteral("0000"), 80);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("CABECERA\r\n");
    f.write(zelbo::Cp1252::aBytes(Codificar(QStringLiteral("N~1~2~Arial~diez~0~0~1,2,3,4,5,grdNombre,7,8,9,80~0000"), false)));
    // The file must be closed here, as buffered bytes might not be on disk when the layout is
    // read.
    f.close();
    EXPECT_FALSE(AjustarTextoEnGrid(ruta, QStringLiteral("x"), grid, 0));
    // A new table has no rows, so a failed call still leaves the grid with one.
    EXPECT_EQ(grid.rowCount(), 1);
}

} // namespace
