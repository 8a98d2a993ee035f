// The totals under the result grid, worked out over the rows the grid shows.

#include "reports/TotalesReporte.h"
#include "search/ModeloLista.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

/// A result built in code: captions, then rows.
struct Resultado {
    lista::ModeloLista modelo;
    Resultado(const QStringList& titulos, const std::vector<std::vector<QVariant>>& filas)
    {
        std::vector<lista::Columna> cols;
        for (const QString& t : titulos) cols.push_back({t, lista::TipoCampo::Texto});
        modelo.definir(cols);
        for (const auto& f : filas) modelo.agregarFila(f);
        modelo.terminarCarga();
    }
    EntradaTotales entrada(const PlanTotales& plan, const QString& titulo = QStringLiteral("Reporte")) const
    {
        EntradaTotales e;
        e.modelo = &modelo;
        for (int f = 0; f < modelo.filas(); ++f) e.filas.push_back(f);
        e.plan = plan;
        e.titulo = titulo;
        return e;
    }
};

QStringList textos(const ResultadoTotales& r)
{
    QStringList t;
    for (int i = 0; i < 3; ++i)
        t << (r.titulos[size_t(i)].visible ? r.titulos[size_t(i)].texto : QStringLiteral("-"))
          << (r.valores[size_t(i)].visible ? r.valores[size_t(i)].texto : QStringLiteral("-"));
    return t;
}

// "Utilidad": sales 1,000 and profit 300 less 50 of discounts show "Desc." 50, a profit of 250
// (35.71% over the 700 the goods cost) and sales of 950; filtered, the totals go undiscounted;
// equal totals show no percentage.
TEST(TotalesReporte, Utilidad)
{
    const Resultado r({"Producto", "Monto", "Utilidad"}, {{"Café", 600.0, 200.0}, {"Azúcar", 400.0, 100.0}});
    EntradaTotales e = r.entrada(PlanTotales::dosSumas(2, "Utilidad", 1, "Total Ventas"));
    e.descuento = Dinero(50);
    EXPECT_EQ(textos(CalcularTotales(e)),
              (QStringList{"Utilidad", "Q 250.00 (35.71%)", "Total Ventas", "Q 950.00", "Desc.", "Q 50.00"}));

    e.filtrado = true;
    e.columnasFiltradas = {0};
    e.filas = {0};
    EXPECT_EQ(textos(CalcularTotales(e)), (QStringList{"Utilidad", "Q 200.00 (50.00%)", "Total Ventas", "Q 600.00", "-", "-"}));

    const Resultado igual({"Monto", "Utilidad"}, {{100.0, 100.0}});
    EXPECT_EQ(CalcularTotales(igual.entrada(PlanTotales::dosSumas(1, "UTILIDAD", 0, "Ventas"))).valores[0].texto,
              QStringLiteral("Q 100.00"));
}

// "Total Ingresos" shows the balance of its two totals under "Saldo".
TEST(TotalesReporte, SaldoDeIngresos)
{
    const Resultado r({"Fecha", "Ingreso", "Egreso"}, {{"01/03", 500.0, 200.0}, {"02/03", 120.0, 40.0}});
    EXPECT_EQ(textos(CalcularTotales(r.entrada(PlanTotales::dosSumas(1, "Total Ingresos", 2, "Total Egresos")))),
              (QStringList{"Total Ingresos", "Q 620.00", "Total Egresos", "Q 240.00", "Saldo", "Q 380.00"}));
}

// The plan's sums, a product of two columns, the row count, plain numbers for two reports, and a
// sum over no rows.
TEST(TotalesReporte, SumasDelPlan)
{
    const Resultado r({"Producto", "Cantidad", "Costo"}, {{"A", 2.0, 1.25}, {"B", 3.0, QString("0.1")}, {"C", QVariant(), 0.2}});
    const struct {
        const char* caso;
        PlanTotales plan;
        const char* titulo;
        QStringList esperado;
    } casos[] = {
        {"suma", PlanTotales::suma(2, "Total"), "Reporte", {"Total", "Q 1.55", "-", "-", "-", "-"}},
        {"producto", PlanTotales::producto(1, 2, "Inversión"), "Reporte", {"Inversión", "Q 2.80", "-", "-", "-", "-"}},
        {"cuenta", PlanTotales::cuenta("Registros"), "Reporte", {"Registros", "3", "-", "-", "-", "-"}},
        {"unidades", PlanTotales::suma(1, "Unidades"), "Consolidado por Unidades", {"Unidades", "5", "-", "-", "-", "-"}},
        {"existencia", PlanTotales::dosSumas(2, "Valor", 1, "Existencia"), "Existencia", {"Valor", "Q 1.55", "Existencia", "5", "-", "-"}},
        {"columna de más", PlanTotales::suma(7, "Total"), "Reporte", {"-", "-", "-", "-", "-", "-"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(textos(CalcularTotales(r.entrada(c.plan, QString::fromUtf8(c.titulo)))), c.esperado);
    }
    EntradaTotales vacio = r.entrada(PlanTotales::suma(2, "Total"));
    vacio.filas.clear();
    EXPECT_EQ(CalcularTotales(vacio).valores[0].texto, QStringLiteral("Q 0.00"));
}

// Rows carrying totals of their own stay out unless the user filters the column that marks
// them; on authorised equipment "Ventas" sums only what was issued.
TEST(TotalesReporte, FilasQueNoSeSuman)
{
    const Resultado cuentas({"Número", "Monto"}, {{"101", 100.0}, {"102", 50.0}, {"TOTAL", 150.0}});
    EntradaTotales e = cuentas.entrada(PlanTotales::suma(1, "Total"));
    e.filtroTotal = {QStringLiteral("Número"), QStringLiteral("Total")};
    EXPECT_EQ(CalcularTotales(e).valores[0].texto, QStringLiteral("Q 150.00"));
    e.filtrado = true;
    e.columnasFiltradas = {0};
    EXPECT_EQ(CalcularTotales(e).valores[0].texto, QStringLiteral("Q 300.00"));

    const Resultado ventas({"Estado", "Monto"}, {{"Emitido", 100.0}, {"Anulado", 70.0}, {"emitido ", 5.0}});
    EntradaTotales v = ventas.entrada(PlanTotales::suma(1, "Total"), QStringLiteral("Ventas"));
    EXPECT_EQ(CalcularTotales(v).valores[0].texto, QStringLiteral("Q 175.00"));
    v.equipoAutorizado = true;
    EXPECT_EQ(CalcularTotales(v).valores[0].texto, QStringLiteral("Q 105.00"));
    v.titulo = QStringLiteral("Ventas Anuladas");
    EXPECT_EQ(CalcularTotales(v).valores[0].texto, QStringLiteral("Q 175.00"));
}

// Footers: the quantity under a condition, the amount and commission of two commission reports,
// and every amount column of the commission-by-price reports whatever the filter.
TEST(TotalesReporte, Pies)
{
    const Resultado r({"Producto", "Cantidad", "Monto", "Valor Comisión"}, {{"A", 2.0, 10.0, 1.0}, {"B", 1.5, 20.0, 2.5}});
    EntradaTotales e = r.entrada(PlanTotales::suma(2, "Total"));
    e.piesCantidad = true;
    EXPECT_FALSE(CalcularTotales(e).pies);
    e.filtrado = true;
    ResultadoTotales t = CalcularTotales(e);
    EXPECT_TRUE(t.pies);
    EXPECT_EQ(t.textosPie, (std::map<int, QString>{{1, "3.5"}}));

    e.titulo = QStringLiteral("Comisión por Productos");
    EXPECT_EQ(CalcularTotales(e).textosPie, (std::map<int, QString>{{2, "Q 30.00"}, {3, "Q 3.50"}}));
    e.descripFamilias = QStringLiteral("Línea");
    e.titulo = QStringLiteral("Comisión por Línea");
    EXPECT_EQ(CalcularTotales(e).textosPie.size(), 2u);

    const Resultado precios({"Vendedor", "Precio", "Venta", "Comisión"}, {{"Ana", "Normal", 100.0, 5.0}, {"Luis", "Normal", 50.0, 2.5}});
    EntradaTotales p = precios.entrada({}, QStringLiteral("Comisión por Precios"));
    t = CalcularTotales(p);
    EXPECT_TRUE(t.pies);
    EXPECT_EQ(t.textosPie, (std::map<int, QString>{{1, "TOTAL"}, {2, "Q 150.00"}, {3, "Q 7.50"}}));
    p.titulo = QStringLiteral("Resumen Comisión por Precios");
    p.filas = {1};
    EXPECT_EQ(CalcularTotales(p).textosPie, (std::map<int, QString>{{0, "TOTAL"}, {1, "Q 0.00"}, {2, "Q 50.00"}, {3, "Q 2.50"}}));
}

// Investment totals stay hidden from a user who may not see costs.
TEST(TotalesReporte, InversionSinCostos)
{
    const Resultado r({"Producto", "Existencia", "Inversión"}, {{"A", 2.0, 10.0}});
    EntradaTotales e = r.entrada(PlanTotales::dosSumas(2, "Inversión", 1, "Total"));
    EXPECT_EQ(textos(CalcularTotales(e)), (QStringList{"Inversión", "Q 10.00", "Total", "Q 2.00", "-", "-"}));
    e.puedeVerCostos = false;
    EXPECT_EQ(textos(CalcularTotales(e)), (QStringList{"-", "-", "Total", "Q 2.00", "-", "-"}));
}

} // namespace
