#include "VentasPrueba.h"

#include "core/Preferencias.h"
#include "posting/Puntos.h"
#include "sales/ModeloVenta.h"

#include <QAbstractItemModelTester>

using namespace prueba;
using namespace zelbo;
namespace Col = zelbo::ventas::Col;
using ventas::LineaVenta;
using ventas::Venta;

namespace {

LineaVenta lineaDe(double cant, const char* precio, const char* costo = "0", int item = 1, const char* lista = "0")
{
    LineaVenta l;
    l.cantidad.poner(cant);
    l.precio.poner(Dinero::desdeTexto(QString::fromLatin1(precio)), QStringLiteral("0.00"));
    l.monto.poner(l.precio.monto() * cant, QStringLiteral("0.00"));
    l.costo.poner(Dinero::desdeTexto(QString::fromLatin1(costo)), QStringLiteral("0.00"));
    l.precioLista.poner(Dinero::desdeTexto(QString::fromLatin1(lista)), QStringLiteral("0.00"));
    l.idProSer.poner(item);
    l.idDerivado.poner(0);
    l.idTipo.poner(1);
    return l;
}

class TotalesVenta : public ::testing::Test {
protected:
    void SetUp() override { PreferenciasPorOmision(); }
    void TearDown() override { PreferenciasPorOmision(); }
    Venta v;
};

class TotalesVentaBD : public PruebaVentas {};
ZELBO_INSTANCIAR_BD(TotalesVentaBD);

} // namespace

// Amounts add up exactly: 0.1 + 0.2 is 0.30, a row without an item subtracts, a negative
// cost counts by its size, the count shows halves.
TEST_F(TotalesVenta, SumasExactas)
{
    v.lineas = {lineaDe(1, "0.1", "-2"), lineaDe(1.5, "0.2", "1"), lineaDe(0, "0", "0", 0)};
    v.lineas[2].monto.poner(Dinero::desdeTexto(QStringLiteral("0.05")), QStringLiteral("0.00"));
    v.cyDescuento = Dinero::desdeTexto(QStringLiteral("0.1"));
    EXPECT_EQ(CalcularTotales(v), QString());
    EXPECT_EQ(v.totales.subtotal.aTexto(4), QStringLiteral("0.3500"));
    EXPECT_EQ(v.totales.total.aTexto(4), QStringLiteral("0.2500"));
    EXPECT_EQ(v.totales.costo.aTexto(2), QStringLiteral("3.50"));
    EXPECT_EQ(v.totales.articulos, QStringLiteral("Total Articulos: 2.5"));
    blDescDistribuido = true;
    CalcularTotales(v);
    EXPECT_EQ(v.totales.total.aTexto(2), QStringLiteral("0.35"));
}

TEST_F(TotalesVenta, VentaVacia)
{
    v.NuevaVenta();
    CalcularTotales(v);
    EXPECT_TRUE(v.totales.total.esCero());
    EXPECT_EQ(v.totales.pesoTexto, QString());
    EXPECT_EQ(v.totales.articulos, QStringLiteral("Total Articulos: 0"));
}

// The row-limit warning, every time the grid is at or past the layout's rows; never with a
// separate cash desk.
TEST_F(TotalesVenta, LimiteDeFilas)
{
    v.lineas = {lineaDe(1, "1"), lineaDe(1, "1")};
    v.lnLimiteFilas = 3;
    EXPECT_EQ(CalcularTotales(v), QString());
    v.lnLimiteFilas = 2;
    EXPECT_EQ(CalcularTotales(v), QStringLiteral("Ha llegado al limite de impresión de filas(2)"));
    EXPECT_EQ(CalcularTotales(v), QStringLiteral("Ha llegado al limite de impresión de filas(2)"));
    blCajaVentas = true;
    EXPECT_EQ(CalcularTotales(v), QString());
}

// Savings against the list price; a negative sum leaves the field as it was.
TEST_F(TotalesVenta, Ahorro)
{
    blDifAhorroDesc = true;
    v.lineas = {lineaDe(2, "9", "0", 1, "10"), lineaDe(1, "5", "0", 1, "5")};
    v.lineas[0].descuento.poner(Dinero(), QStringLiteral("0.00"));
    CalcularTotales(v);
    EXPECT_EQ(v.lineas[0].texto(Col::Desc), QStringLiteral("2.00"));
    EXPECT_EQ(v.lineas[1].texto(Col::Desc), QString());
    EXPECT_EQ(v.totales.ahorro.aTexto(2), QStringLiteral("2.00"));
    v.lineas[0].precioLista.poner(Dinero(1), QStringLiteral("0.00"));
    CalcularTotales(v);
    EXPECT_EQ(v.totales.ahorro.aTexto(2), QStringLiteral("2.00"));
}

// The grid model shows the 32 columns as text, the header captions, red warnings.
TEST_F(TotalesVenta, ModeloDeLaGrilla)
{
    ventas::ModeloVenta m(v);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    v.lineas = {lineaDe(2, "1.5")};
    m.refrescar();
    EXPECT_EQ(m.columnCount(), 32);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.headerData(15, Qt::Horizontal).toString(), QStringLiteral("P. Lista"));
    EXPECT_EQ(m.data(m.index(0, Col::Monto)).toString(), QStringLiteral("3.00"));
    v.inFila = 1;
    v.lineas[0].roja = true;
    v.lineas[0].cantidad.poner(3);
    v.CalcularLinea();
    EXPECT_FALSE(v.lineas[0].roja);
    EXPECT_EQ(m.data(m.index(0, Col::Monto)).toString(), QStringLiteral("4.50"));
}

// With the sale discount spread over the lines, a line's new quantity carries its share.
TEST_F(TotalesVenta, DescuentoDistribuido)
{
    blDescDistribuido = true;
    v.lineas = {lineaDe(3, "9"), lineaDe(1, "5")};
    v.lineas[0].precioSinDescuento = QStringLiteral("10");
    v.lineas[0].descuento.poner(Dinero(2), QStringLiteral("0.00"));
    v.lineas[1].precioSinDescuento = QStringLiteral("-1"); // a hand price: left alone
    v.lineas[1].descuento.poner(Dinero(1), QStringLiteral("0.00"));
    v.cyDescuento = Dinero(3);
    v.inFila = 1;
    v.CalcularLinea();
    EXPECT_EQ(v.cyDescuento.aTexto(2), QStringLiteral("4.00"));
    EXPECT_EQ(v.lineas[0].texto(Col::Desc), QStringLiteral("3.00"));
    v.inFila = 2;
    v.CalcularLinea();
    EXPECT_EQ(v.cyDescuento.aTexto(2), QStringLiteral("4.00"));
    v.blAjusteDescuento = true;
    v.lineas[0].cantidad.poner(1);
    v.inFila = 1;
    v.CalcularLinea();
    EXPECT_EQ(v.cyDescuento.aTexto(2), QStringLiteral("4.00"));
    EXPECT_EQ(v.lineas[0].texto(Col::Monto), QStringLiteral("9.00"));
}

// Points per currency unit are the whole part of the exact product: every amount in cents up to
// 2,000.00 at each factor against the integer figure (cents × hundredths / 10,000), and the
// amounts where a binary product fell just short of a whole point named.
TEST(PuntosPorMonto, ParteEnteraDelProductoExacto)
{
    struct Caso {
        const char* monto;
        double factor;
        qint64 puntos;
    };
    const Caso nombrados[] = {{"90", 0.7, 63},   {"100", 0.29, 29}, {"180", 0.35, 63},  {"300", 0.41, 123}, {"100", 0.57, 57},
                              {"50", 0.58, 29},  {"300", 0.69, 207}, {"170", 0.70, 119}, {"150", 0.82, 123}, {"99.99", 0.5, 49},
                              {"-90", 0.7, -63}, {"0.0001", 10000, 1}, {"12.3456", 1.5, 18}};
    for (const Caso& c : nombrados) {
        SCOPED_TRACE(testing::Message() << c.monto << " × " << c.factor);
        EXPECT_EQ(puntos::PorMonto(Dinero::desdeTexto(QString::fromLatin1(c.monto)), c.factor), c.puntos);
    }
    for (const int centesimas : {29, 35, 41, 57, 58, 69, 70, 82}) {
        const double factor = centesimas / 100.0;
        int perdidos = 0;
        for (qint64 centavos = 1; centavos <= 200000; ++centavos)
            if (puntos::PorMonto(Dinero::desdeDiezmilesimas(centavos * 100), factor) != centavos * centesimas / 10000) ++perdidos;
        EXPECT_EQ(perdidos, 0) << "factor " << factor;
    }
    // Per product: a quantity times the points of a unit, exact as well (3 × 0.7 = 2.1, 0.3 × 10 = 3).
    EXPECT_EQ(puntos::PorCantidad(3, 0.7), 2);
    EXPECT_EQ(puntos::PorCantidad(0.3, 10), 3);
    EXPECT_EQ(puntos::PorCantidad(100, 0.29), 29);
}

// A sale split into parts earns on each part what the whole counted on from the parts before it:
// 40 + 50 at 0.7 is 28 + 35, the 63 of the whole.
TEST_F(TotalesVenta, PuntosDeLasPartesSumanLosDelTodo)
{
    stPuntosCP = QStringLiteral("0.7,12");
    v.sgFactorPuntos = 0.7;
    v.lnIdClienteVenta = 5;
    const std::vector<ventas::PuntosTramo> partes = ventas::PuntosPorTramos(v, {{lineaDe(1, "40")}, {lineaDe(1, "50")}});
    ASSERT_EQ(partes.size(), 2u);
    EXPECT_EQ(partes[0].ganados, 28);
    EXPECT_EQ(partes[1].ganados, 35);
    v.lineas = {lineaDe(1, "40"), lineaDe(1, "50")};
    CalcularTotales(v);
    EXPECT_EQ(v.totales.puntos, 63);
}

// Points: per currency unit (truncated), per product, never for the final consumer.
TEST_P(TotalesVentaBD, Puntos)
{
    stPuntosCP = QStringLiteral("0.5,12");
    v->sgFactorPuntos = 0.5;
    v->lineas = {lineaDe(1, "99.99")};
    v->lnIdClienteVenta = 1;
    CalcularTotales(*v);
    EXPECT_EQ(v->totales.puntos, 0);
    v->lnIdClienteVenta = 5;
    CalcularTotales(*v);
    EXPECT_EQ(v->totales.puntos, 49);
    sql(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (1, 0, 25, 1.5)"));
    v->sgFactorPuntos = 0;
    v->lineas = {lineaDe(3, "1"), lineaDe(1, "1")};
    CalcularTotales(*v);
    EXPECT_EQ(v->totales.puntos, 5); // Fix(4.5) + Fix(1.5)
    v->blCanjePuntos = true;
    CalcularTotales(*v);
    EXPECT_EQ(v->lnPuntosCanje, 100);
}
