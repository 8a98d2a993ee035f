/*
 * Checks how the lines of a sale are reshaped before printing: long text split to the width of the
 * layout's list, rows added for descriptions and serial numbers, parts joined into one text, a
 * detail reduced to its services. The fixture writes the layout to a file, adds lines to v and
 * wraps v in grid; DetalleDocumento works through that grid, and columna() reads the outcome back
 * from v. Global options such as blUnirPDSN and stEtiquetaNSerie steer the work, so tests set them
 * before the call.
 */
#include "PlantillaPrueba.h"
#include "VentasPrueba.h"

#include "core/Preferencias.h"
#include "sales/DetalleDocumento.h"

#include <QTableWidget>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::ventas;
using namespace prueba;

namespace {

// Courier New at 10 points: 8 layout units a character, so a list 80 units wide takes 10.
ListaDetalle lista(int ancho, const QString& estilo = QStringLiteral("0000"))
{
    ListaDetalle l;
    l.hallada = true;
    l.fuente = QStringLiteral("Courier New");
    l.puntos = 10;
    l.estilo = estilo;
    l.ancho = ancho;
    return l;
}

TEST(DetalleDocumento, PartirPorAnchoImpreso)
{
    // In the first case ten characters, "UNO DOS TR", end inside a word with 2 of its letters
    // taken, so the cut goes back to the blank. Counting the blank before TRES, the next ten are "
    // TRES CUAT"; the 4 letters of the broken word stay and "RO" is left over. In the second case
    // the 20 characters end inside the second number, and the cut falls before the mark "S/ ",
    // which keeps each label with its number.
    const struct { QString texto; ListaDetalle l; QString marca; std::vector<QString> piezas; } casos[] = {
        // Cut back to the blank when the broken word is short; else the word is split.
        {QStringLiteral("UNO DOS TRES CUATRO"), lista(80), QStringLiteral(" "),
         {QStringLiteral("UNO DOS"), QStringLiteral("TRES CUAT"), QStringLiteral("RO")}},
        {QStringLiteral("S/ 1111111111 S/ 2222222222"), lista(160), QStringLiteral("S/ "),
         {QStringLiteral("S/ 1111111111"), QStringLiteral("S/ 2222222222")}},
        // Autosize, or no list at all: one piece.
        {QStringLiteral(" UNO DOS TRES CUATRO "), lista(80, QStringLiteral("0001")), QStringLiteral(" "),
         {QStringLiteral("UNO DOS TRES CUATRO")}},
        {QStringLiteral("abc"), ListaDetalle{}, QStringLiteral(" "), {QStringLiteral("abc")}},
        // A list of width 0 still advances, one character a piece.
        {QStringLiteral("ab"), lista(0), QStringLiteral(" "), {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(DetalleDocumento::Partir(c.texto, c.l, c.marca), c.piezas);
    }
}

class Detalle : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        v->lineas.clear(); // no entry row: only the lines each test adds
        grid = GridDeVenta(*v);
    }
    // Each call writes a new file, numbered by n, so a test can switch between layouts. The
    // description list is 80 wide, which is 10 characters a row; finAntes puts FinEncabezado ahead
    // of the list.
    QString formato(int filas, const QString& limitada = QStringLiteral("1"), bool finAntes = false,
                    const QString& estilo = QStringLiteral("0000"))
    {
        plantilla::Plantilla p;
        p.encabezado = encabezado(800, limitada);
        if (finAntes) p.elementos.push_back(elemento(QStringLiteral("FinEncabezado")));
        p.elementos.push_back(elemento(QStringLiteral("Descripción"), QStringLiteral("mshVenta"), 80, filas, estilo,
                                       QStringLiteral("Courier New"), 10));
        const QString ruta = dir.filePath(QStringLiteral("f%1.qib").arg(++n));
        EXPECT_TRUE(plantilla::Escribir(ruta, p));
        return ruta;
    }
    // In these tests type 1 is an article, 2 a service and 0 a line of text. The returned
    // reference is used before the next row is added, since adding may move the lines.
    LineaVenta& agregar(const QString& desc, int tipo, int prod = 1, double cant = 1)
    {
        LineaVenta& l = v->linea(v->agregarFila());
        l.descripcion = desc;
        l.idTipo.poner(tipo);
        l.idProSer.poner(prod);
        l.idDerivado.poner(0);
        l.cantidad.poner(cant);
        return l;
    }
    // Starts at 1 because row 0 holds the captions.
    QStringList columna(int col) const
    {
        QStringList r;
        for (int f = 1; f < v->filas(); ++f) r << v->texto(f, col);
        return r;
    }

    QTemporaryDir dir;
    int n = 0;
    std::unique_ptr<GridDetalle> grid;
};

TEST_P(Detalle, FilasQuePermiteElFormato)
{
    DetalleDocumento d(*grid, VarianteDetalle::Ventas);
    EXPECT_EQ(d.FilasDocumento(true), 0); // no layout
    d.stArchivoFormato = formato(12);
    EXPECT_EQ(d.FilasDocumento(false), 12);
    // With "0" in the header the layout allows 0 rows, unless the argument is true, which gives
    // the list's 12 regardless.
    d.stArchivoFormato = formato(12, QStringLiteral("0"));
    EXPECT_EQ(d.FilasDocumento(false), 0);
    EXPECT_EQ(d.FilasDocumento(true), 12);
    // With FinEncabezado before the list, the list's 12 no longer counts and 1000 comes back.
    d.stArchivoFormato = formato(12, QStringLiteral("1"), true);
    EXPECT_EQ(d.FilasDocumento(false), 1000);
}

// Long descriptions go into rows under their line; too many rows ask, and No takes every added
// row and the serial text away again.
TEST_P(Detalle, DescripcionLargaEnFilasYRevisionDeFilas)
{
    blDescripcionPS = true;
    agregar(QStringLiteral("PAN"), 1).descripcionLarga = QStringLiteral("UNO DOS TRES CUATRO");
    agregar(QStringLiteral("LECHE"), 1).series = QStringLiteral("S/ 1");
    DetalleDocumento d(*grid, VarianteDetalle::Ventas);
    // Three rows in the layout against the six the detail grows to: two lines, three pieces of
    // long text and one serial row.
    d.stArchivoFormato = formato(3);

    guion->responder(Respuesta::Si);
    EXPECT_TRUE(d.PrepararDetalleDoc());
    EXPECT_EQ(columna(1), (QStringList{QStringLiteral("PAN"), QStringLiteral("UNO DOS"), QStringLiteral("TRES CUAT"),
                                       QStringLiteral("RO"), QStringLiteral("LECHE"), QStringLiteral("S/ 1")}));
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes.at(0).texto, QStringLiteral("4 filas de mas\r¿Desea Continuar?"));
    EXPECT_EQ(guion->mensajes.at(0).titulo, QStringLiteral("Palvek"));

    // Takes the first run's added rows out by hand, the three pieces at indexes 1 to 3 and the
    // serial row at the end, so that the second run starts from the two lines again.
    v->lineas.erase(v->lineas.begin() + 1, v->lineas.begin() + 4);
    v->lineas.pop_back();
    guion->responder(Respuesta::No);
    EXPECT_FALSE(d.PrepararDetalleDoc());
    EXPECT_EQ(columna(1), (QStringList{QStringLiteral("PAN"), QStringLiteral("LECHE")}));
    EXPECT_EQ(columna(Col::Series), (QStringList{QString(), QString()}));
}

// The joined text takes the description's place; empty middle parts vanish.
TEST_P(Detalle, UnirDescripcionSeriesYNotas)
{
    blUnirPDSN = true;
    blDescripcionPS = true;
    LineaVenta& l = agregar(QStringLiteral("PAN"), 1);
    l.descripcionLarga = QStringLiteral("integral");
    l.series = QStringLiteral("N/S 1  ");
    agregar(QStringLiteral("LECHE"), 1).notas = QStringLiteral("fria");
    DetalleDocumento d(*grid, VarianteDetalle::Ventas);
    // Style "0001" leaves the joined text whole: "PAN, integral, N/S 1" has 20 characters and
    // would otherwise be split at 10.
    d.stArchivoFormato = formato(10, QStringLiteral("1"), false, QStringLiteral("0001"));
    EXPECT_TRUE(d.PrepararDetalleDoc());
    EXPECT_EQ(columna(1), (QStringList{QStringLiteral("PAN, integral, N/S 1"), QStringLiteral("LECHE, fria")}));
}

TEST_P(Detalle, SinFormatoPregunta)
{
    agregar(QStringLiteral("PAN"), 1);
    DetalleDocumento d(*grid, VarianteDetalle::Ventas);
    guion->responder(Respuesta::No);
    EXPECT_FALSE(d.PrepararDetalleDoc());
    EXPECT_EQ(guion->mensajes.at(0).texto, QStringLiteral("No hay un documento asignado\rpara la impresión.\r¿Desea continuar?"));
    DetalleDocumento caja(*grid, VarianteDetalle::Caja);
    EXPECT_FALSE(caja.PrepararDetalleDoc()); // the cash desk does not ask
    EXPECT_EQ(guion->mensajes.size(), 1);
}

TEST_P(Detalle, SeriesEnLaPrimeraLineaDelArticulo)
{
    stEtiquetaNSerie = QStringLiteral("N/S");
    agregar(QStringLiteral("TV"), 1, 5);
    agregar(QStringLiteral("TV"), 1, 5);
    agregar(QStringLiteral("texto"), 0, 6);
    DetalleDocumento d(*grid, VarianteDetalle::Ventas);
    // The fields are product, derivative, first and last number. An entry without a last number is
    // written as a single one, A1, and one with it as a range, B1 to B9, both on the first line of
    // product 5. Product 6 has a line, but of type 0, and product 7 has none, so neither leaves
    // any text.
    d.AnotarSeries({{5, 0, QStringLiteral("A1"), QString()}, {5, 0, QStringLiteral("B1"), QStringLiteral("B9")},
                    {6, 0, QStringLiteral("Z"), QString()}, {7, 0, QStringLiteral("X"), QString()}});
    EXPECT_EQ(columna(Col::Series),
              (QStringList{QStringLiteral("N/S A1  N/S Del  B1  Al  B9  "), QString(), QString()}));
}

// Only services stay; the first carries the total, and a quantity of 0 divides nothing.
TEST_P(Detalle, ResumirAServicios)
{
    agregar(QStringLiteral("PAN"), 1);
    DetalleDocumento d(*grid, VarianteDetalle::Ventas);
    // Without a service line the detail stays as it is; dropping the article would leave nothing
    // to print.
    d.ResumirDetalle(QStringLiteral("30.00"));
    EXPECT_EQ(columna(1), QStringList{QStringLiteral("PAN")});

    agregar(QStringLiteral("Reparación"), 2, 1, 2);
    agregar(QStringLiteral("Revisión"), 2).precio.poner(Dinero::desdeDouble(5), QStringLiteral("0.00"));
    // The total 30.00 over the quantity 2 makes the price 15.00. The second service loses its own
    // price of 5, so the amounts still add up to the total.
    d.ResumirDetalle(QStringLiteral("30.00"));
    EXPECT_EQ(columna(1), (QStringList{QStringLiteral("Reparación"), QStringLiteral("Revisión")}));
    EXPECT_EQ(columna(Col::Monto), (QStringList{QStringLiteral("30.00"), QString()}));
    EXPECT_EQ(columna(Col::Precio), (QStringList{QStringLiteral("15.00"), QString()}));

    v->linea(1).cantidad.poner(0);
    d.ResumirDetalle(QStringLiteral("30.00"));
    EXPECT_EQ(columna(Col::Precio), (QStringList{QStringLiteral("30.00"), QString()}));
}

// The cash desk reads the serial numbers stored under the sale's movement into its own grid
// (no caption row, serial text in column 12): only the first line of the product gets them.
TEST_P(Detalle, CajaAnotaLasSeriesGuardadas)
{
    stEtiquetaNSerie = QStringLiteral("S/");
    sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov) VALUES (4, 9)"));
    sql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV) VALUES (40, 4)"));
    sql(QStringLiteral("INSERT INTO NSerie (IdNSerie, IdProducto, IdDerivado, NSerie, NSerieFin) VALUES (1, 5, 0, 'A10', 'A19')"));
    sql(QStringLiteral("INSERT INTO MovPVNSerie (IdDetMovPV, IdNSerie) VALUES (40, 1)"));
    QTableWidget t(2, 14);
    for (int f = 0; f < 2; ++f) {
        t.setItem(f, 5, new QTableWidgetItem(QStringLiteral("5")));
        t.setItem(f, 7, new QTableWidgetItem(QStringLiteral("1")));
    }
    auto g = GridDeTabla(t);
    DetalleDocumento d(*g, VarianteDetalle::Caja);
    d.AnotarSeries(SeriesDeMovimiento(9));
    EXPECT_EQ(t.item(0, 12)->text(), QStringLiteral("S/ Del  A10  Al  A19  "));
    EXPECT_EQ(t.item(1, 12), nullptr);
    EXPECT_TRUE(SeriesDeMovimiento(8).empty());
}

ZELBO_INSTANCIAR_BD(Detalle);

} // namespace
