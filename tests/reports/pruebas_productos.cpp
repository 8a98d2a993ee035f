// The catalogue and price reports over one small shop: the lists, the weight column, the
// captions of the preferences, the prices worked out as a sale works them out (with and without
// the cents rule) and the price table's columns.

#include "TiendaReportes.h"

#include "reports/CorridaReporte.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

using ReportesProductos = prueba::TiendaReportes;

// The catalogue lists, headed by the captions of the preferences (a quote in one left out), the
// weight as text only where a weight is stored, and the row count as the products' total.
TEST_P(ReportesProductos, Catalogo)
{
    stDescripFamilias = QStringLiteral("Lí\"nea");
    EXPECT_EQ(correr(QStringLiteral("Productos")),
              (QStringList{QString::fromUtf8("Código|CodBar|Producto|Costo|Línea|Marca"), "A1|111|Agua|10|Bebidas|Sol",
                           "J1|222|Jugo|8|Bebidas|Sol"}));
    EXPECT_EQ(ultimo.totales.inColTotal[3], 0);
    EXPECT_EQ(ultimo.totales.titulo1, QStringLiteral("Total de Productos"));
    EXPECT_EQ(ultimo.fechas, Fechas::Reiniciar);

    blPesoDeProductos = true;
    EXPECT_EQ(correr(QStringLiteral("Productos y Derivados")),
              (QStringList{QString::fromUtf8("Código|CodBar|Producto|Costo|Línea|Marca|Peso"),
                           "A1|111|Agua|10|Bebidas|Sol|2.5 Lbs.", "A1-6|333|Agua sixpack|0.8333|Bebidas|Sol|NULL",
                           "J1|222|Jugo|8|Bebidas|Sol|NULL"}));
    EXPECT_EQ(correr(QStringLiteral("Derivados")).value(1),
              QStringLiteral("Agua|12|A1-6|Agua sixpack|6|0.8333|Bebidas|Sol|NULL"));
}

// Prices as a sale works them out: margins by the formula, a discount from its base (only in the
// general list), and with the cents rule computed prices raised to five cents, fixed ones cut.
TEST_P(ReportesProductos, ListasDePrecios)
{
    struct Caso {
        bool noCentavos;
        QStringList pred;
        QStringList general;
    } casos[] = {
        {true,
         {"A1|Agua|10|12.35|%Ganancia|Bebidas|Sol|Cualquiera|General", "A1-6|Agua sixpack|5|60|Directo|Bebidas|Sol|Cualquiera|General",
          "J1|Jugo|8|12.4|%Ganancia|Bebidas|Sol|Cualquiera|General"},
         {"A1|Agua|10|12.35|%Ganancia|Detalle", "A1|Agua|10|12.37|Directo|Detalle", "A1|Agua|10|5|Directo|Combo Fiesta",
          "A1-6|Agua sixpack|5|60|Directo|Detalle", "J1|Jugo|8|12.4|%Ganancia|Detalle", "J1|Jugo|8|11.2|%Descuento|Detalle"}},
        {false,
         {"A1|Agua|10|12.32|%Ganancia|Bebidas|Sol|Cualquiera|General", "A1-6|Agua sixpack|5|60|Directo|Bebidas|Sol|Cualquiera|General",
          "J1|Jugo|8|12.37|%Ganancia|Bebidas|Sol|Cualquiera|General"},
         {"A1|Agua|10|12.32|%Ganancia|Detalle", "A1|Agua|10|12.37|Directo|Detalle", "A1|Agua|10|5|Directo|Combo Fiesta",
          "A1-6|Agua sixpack|5|60|Directo|Detalle", "J1|Jugo|8|12.37|%Ganancia|Detalle", "J1|Jugo|8|11.133|%Descuento|Detalle"}},
    };
    for (const Caso& k : casos) {
        blNoCentavos = k.noCentavos;
        EXPECT_EQ(correr(QStringLiteral("Listado de Precios Pred.")).mid(1), k.pred) << k.noCentavos;
        QStringList general;
        for (const QString& f : correr(QStringLiteral("Listado General de Precios")).mid(1))
            general << f.section(QLatin1Char('|'), 0, 5);
        EXPECT_EQ(general, k.general) << k.noCentavos;
    }
    // Stock over every point of sale: 36 base units of 12 are 3 units.
    blNoCentavos = true;
    EXPECT_EQ(correr(QStringLiteral("Existencias y Precios Globales")).mid(1),
              (QStringList{"A1|Agua|10|12.35|3|30|37.05|Bebidas|Sol|Cualquiera|General",
                           "J1|Jugo|8|12.4|4|32|49.6|Bebidas|Sol|Cualquiera|General"}));
    EXPECT_EQ(ultimo.totales.inColTotal[0], 5);
    EXPECT_EQ(ultimo.totales.inColTotal[2], 6);
    EXPECT_EQ(ultimo.totales.titulo2, QString::fromUtf8("InversiónVenta"));
}

// One column per client type (a quote in the name is just a quote) or per price name in order,
// combos and unnamed prices left out, the lowest price of each; no names, the fixed columns only.
TEST_P(ReportesProductos, TablaDePrecios)
{
    blNoCentavos = true;
    EXPECT_EQ(correr(QStringLiteral("Listado de Precios por Tipo de Cliente")),
              (QStringList{QString::fromUtf8("IdProducto|IdDerivado|Código|Producto|Familia|Marca|Existencia|General|D'Mayoreo|Descripción"),
                           "1|0|A1|Agua|Bebidas|Sol|3|12.35|12.37|", "1|5|A1-6|Agua sixpack|Bebidas|Sol|6|60|NULL|",
                           "2|0|J1|Jugo|Bebidas|Sol|4|12.4|11.2|"}));
    blUnidades = true;
    EXPECT_EQ(correr(QStringLiteral("Listado de Precios por Descripción")),
              (QStringList{QString::fromUtf8("IdProducto|IdDerivado|Código|Producto|Familia|Marca|Existencia|Fracción|Detalle|Combo Fiesta|Descripción"),
                           "1|0|A1|Agua|Bebidas|Sol|3|0|12.35|NULL|", "2|0|J1|Jugo|Bebidas|Sol|4|0|11.2|NULL|"}));
    EjecutarSql(QStringLiteral("DELETE FROM PreciosDescrip"));
    EXPECT_EQ(correr(QStringLiteral("Listado de Precios por Descripción")).value(0),
              QString::fromUtf8("IdProducto|IdDerivado|Código|Producto|Familia|Marca|Existencia|Fracción|Descripción"));
}

// Serial numbers of products and presentations with their state; deleted ones left out; the
// title opens nothing under a category without a variant of its own.
TEST_P(ReportesProductos, NumerosDeSerie)
{
    EjecutarSql(QStringLiteral("INSERT INTO NSerie (IdNSerie, IdProducto, IdDerivado, IdPVenta, NSerie, NSerieFin, Estado) VALUES "
                               "(1, 1, 0, 2, 'S1', 'S1', 101), (2, 1, 5, 1, 'S2', 'S2', 7), (3, 2, 0, 1, 'S3', 'S3', 0)"));
    EXPECT_EQ(correr(QString::fromUtf8("Números de Serie")).mid(1),
              (QStringList{"A1|Agua|S1|S1|Vendido|Bodega", "A1|Agua sixpack|S2|S2|Comprometido|Sala"}));
    ContextoReporte c;
    c.categoria = QStringLiteral("Ventas");
    c.titulo = QString::fromUtf8("Números de Serie");
    EXPECT_EQ(CorrerReporte(c, m), Abierto::Nada);
}

ZELBO_INSTANCIAR_BD(ReportesProductos);

} // namespace
