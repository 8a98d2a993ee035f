// The stock reports over the shared shop: stock in units and remainders, the two totals of the
// sales rooms, limits, due dates, returns, the Kardex with its opening balance, the stock at a
// date and the daily rotation with its chart.

#include "TiendaReportes.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

using ReportesExistencias = prueba::TiendaReportes;

const QString kBodegas = QStringLiteral("Bodegas");
const QString kSalas = QStringLiteral("Salas de Venta");

// Units on: 30 base units of 12 are 2 units and 6 over (truncated, not rounded); the sales
// rooms with units off total the investment and the units.
TEST_P(ReportesExistencias, Existencia)
{
    EXPECT_EQ(correr(QStringLiteral("Existencia"), kSalas),
              (QStringList{QString::fromUtf8("Código|Producto|Costo|Familia|Marca|Existencia|Inversión|Proveedor|Sala de Venta"),
                           "A1|Agua|10|Bebidas|Sol|6|5|Distribuidora|Sala", "J1|Jugo|8|Bebidas|Sol|4|32|Distribuidora|Sala"}));
    EXPECT_EQ(ultimo.totales.inColTotal[0], 6);
    EXPECT_EQ(ultimo.totales.inColTotal[2], 5);
    EXPECT_EQ(ultimo.totales.titulo2, QStringLiteral("Total Unidades"));

    blUnidades = true;
    EXPECT_EQ(correr(QStringLiteral("Existencia"), kBodegas),
              (QStringList{QString::fromUtf8("Código|Producto|Costo|Familia|Marca|Existencia|Fracción|Inversión|Bodega"),
                           "A1|Agua|10|Bebidas|Sol|2|6|25|Bodega", "J1|Jugo|8|Bebidas|Sol|0|0|0|Bodega"}));
    EXPECT_EQ(ultimo.totales.inColTotal[0], 7);
    EXPECT_EQ(ultimo.totales.inColTotal[2], -1);
    EXPECT_EQ(correr(QStringLiteral("Existencias Globales")).mid(1),
              (QStringList{"A1|Agua|10|Bebidas|Sol|3|0|30", "J1|Jugo|8|Bebidas|Sol|4|0|32"}));
    EXPECT_EQ(ultimo.totales.titulo1, QString::fromUtf8("Inversión Global"));
    // A title of the stock categories opens nothing under another.
    ContextoReporte c;
    c.categoria = QStringLiteral("Caja");
    c.titulo = QStringLiteral("Kardex");
    EXPECT_EQ(CorrerReporte(c, m), Abierto::Nada);
}

// Limits against the point's stock (below the minimum the difference is negative); lots due in
// the period, with no stock too in warehouses, only with stock in sales rooms.
TEST_P(ReportesExistencias, LimitesYVencimientos)
{
    EXPECT_EQ(correr(QString::fromUtf8("Stock Mínimo"), kSalas).mid(1), (QStringList{"J1|Jugo|5|4|-1|Sala"}));
    EXPECT_EQ(correr(QString::fromUtf8("Stock Máximo"), kBodegas).mid(1), (QStringList{"A1|Agua|10|30|-20|Bodega"}));
    blUnidades = true;
    EXPECT_EQ(correr(QString::fromUtf8("Stock Máximo"), kBodegas),
              (QStringList{QString::fromUtf8("Código|Producto|S.Máximo|Existencia|Fracción|Diferencia|Frac|Bodega"),
                           "A1|Agua|10|2|6|7|6|Bodega"}));
    blUnidades = false;
    const QDate del(2024, 3, 1), al(2024, 3, 31);
    EXPECT_EQ(correr(QStringLiteral("Fecha Vencimiento"), kBodegas, del, al).mid(1),
              (QStringList{"J1|Jugo|Bebidas|Sol|0|2024-03-10|Bodega"}));
    EXPECT_EQ(correr(QStringLiteral("Fecha Vencimiento"), kSalas, del, al).mid(1),
              (QStringList{"J1|Jugo|Bebidas|Sol|4|2024-03-10|Sala"}));
    EXPECT_EQ(correr(QString::fromUtf8("Devolución por Cambios"), kBodegas, del, al).mid(1),
              (QStringList{"2024-03-02|A1|Agua|25|Mov 2|Venta|102|Bodega"}));
}

// The opening balance is the stock just before the first movement of the period; with units on
// a receipt of 25 base units of 12 shows 2 and 1 over. A period after the last movement shows
// no row.
TEST_P(ReportesExistencias, Kardex)
{
    blUnidades = true;
    EXPECT_EQ(correr(QStringLiteral("Kardex"), kBodegas, QDate(2024, 3, 2), QDate(2024, 3, 3)),
              (QStringList{QString::fromUtf8("Fecha|IdMovPV|IdProducto|Codigo|Producto|Motivo|Ingreso|FracciónI|Egreso|FracciónE|Saldo|FracciónS|Bodega"),
                           "2024-03-02|1|1|A1|Agua|Saldo Inicial|0|0|0|0|0|11|Bodega",
                           "2024-03-02|2|1|A1|Agua|Mov 2|2|1|0|0|3|0|Bodega",
                           "2024-03-03|4|1|A1|Agua|Mov 4|0|0|0|6|2|6|Bodega"}));
    blUnidades = false;
    EXPECT_EQ(correr(QStringLiteral("Kardex"), kSalas, QDate(2024, 3, 1), QDate(2024, 3, 2)).mid(1),
              (QStringList{"2024-03-02|2|1|A1|Agua|Saldo Inicial|0|0|0|Sala", "2024-03-02|3|1|A1|Agua|Mov 3|0.5|0|0.5|Sala"}));
    EXPECT_EQ(correr(QStringLiteral("Kardex"), kBodegas, QDate(2024, 3, 4), QDate(2024, 3, 9)).size(), 1);
}

// The last balance on or before the day per product and point, valued at cost.
TEST_P(ReportesExistencias, ExistenciasPorFecha)
{
    EXPECT_EQ(correr(QStringLiteral("Existencias por Fecha"), QStringLiteral("Productos"), QDate(2024, 3, 2)),
              (QStringList{QString::fromUtf8("Ult. Mov.|Código|Producto|Costo|Existencia|Inversión|Sala de Venta"),
                           "2024-03-02|A1|Agua|10|36|30|Bodega", "2024-03-02|A1|Agua|10|6|5|Sala"}));
    // Agua comes by the dozen: the total is the column's, not cost × units (420).
    EXPECT_EQ(totales(), (QStringList{QString::fromUtf8("Inversión Global"), "Q 35.00"}));
}

// Three days give five rows; each day's stock sums every point's balance before the day; the
// days of stock are the stock total over the sales total; F12's chart gets both series.
TEST_P(ReportesExistencias, RotacionDeInventario)
{
    venta(QDate(2024, 3, 2), 10);
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                               "VALUES (1, (SELECT MAX(IdVenta) FROM Ventas), 1, 1, 0, 12, 10, 0, 10)"));
    EXPECT_EQ(correr(QStringLiteral("Rotacion de Inventario"), QStringLiteral("Productos"), QDate(2024, 3, 1), QDate(2024, 3, 3), 1),
              (QStringList{"Fecha|Inventario|Ventas", "01/03/2024|0|0", "02/03/2024|11|12", "03/03/2024|42|0", "TOTAL|53|12",
                           "DIAS INVENTARIO|NULL|4.4167"}));
    ASSERT_TRUE(ultimo.grafico.has_value());
    EXPECT_EQ(ultimo.grafico->titulo, QString::fromUtf8("Rotación de Inventario Agua del 01/03/2024 al 03/03/2024"));
    EXPECT_EQ(ultimo.grafico->series.value(0).valores, (QList<double>{0, 11, 42}));
    EXPECT_EQ(ultimo.grafico->series.value(1).nombre, QStringLiteral("Ventas"));

    // No sales: the last row shows no number of days.
    EXPECT_EQ(correr(QStringLiteral("Rotacion de Inventario"), QStringLiteral("Productos"), QDate(2024, 3, 5), QDate(2024, 3, 5), 1).last(),
              QStringLiteral("DIAS INVENTARIO|NULL|NULL"));
}

ZELBO_INSTANCIAR_BD(ReportesExistencias);

} // namespace
