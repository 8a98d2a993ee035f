// What the report screen offers by the user's rights and the preferences, and which input
// fields each report takes.

#include "reports/CategoriasReportes.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

QStringList titulos(const std::vector<CategoriaUsuario>& cs)
{
    QStringList r;
    for (const auto& c : cs) r << c.titulo;
    return r;
}

// Users 0 and 1 see every category, in Spanish order; the salespeople's and the workshop's only
// when their features are on.
TEST(CategoriasReportes, TodasParaLosUsuariosCeroYUno)
{
    PreferenciasReportes p;
    EXPECT_TRUE(VeTodosLosReportes(0));
    EXPECT_TRUE(VeTodosLosReportes(1));
    EXPECT_FALSE(VeTodosLosReportes(2));
    EXPECT_EQ(titulos(TodasLasCategorias(p, false, false)),
              (QStringList{"Bodegas", "Caja", "Clientes", "Compras", "Cuentas", "Gastos", "Productos", "Proveedores",
                           "Salas de Venta", "Servicios", "Usuarios", "Ventas"}));
    p.blRuteros = true;
    const QStringList todas = titulos(TodasLasCategorias(p, true, true));
    EXPECT_TRUE(todas.contains(QStringLiteral("Vendedores-Ruteros")));
    EXPECT_TRUE(todas.contains(QStringLiteral("Taller")));
    EXPECT_EQ(todas.indexOf(QStringLiteral("Taller")) + 1, todas.indexOf(QStringLiteral("Usuarios")));
}

// Other users get the entries of their rights in the order stored, each with its mask; a code
// the table does not know gives an empty line, and the workshop's code shows it whatever the
// preference says.
TEST(CategoriasReportes, EntradasDeLosDerechos)
{
    const PreferenciasReportes p;
    const struct {
        const char* derechos;
        QStringList titulos;
        std::vector<int> mascaras;
    } casos[] = {
        {"CJA5", {"Caja"}, {5}},
        {"Bdg6,Cja1,", {"Bodegas", "Caja"}, {6, 1}},
        {"TLE3", {"Taller"}, {3}},
        {"XYZ7,VNA8", {"", "Ventas"}, {7, 8}},
        {"", {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.derechos);
        const auto cs = CategoriasDeDerechos(QString::fromLatin1(c.derechos), p);
        EXPECT_EQ(titulos(cs), c.titulos);
        std::vector<int> mascaras;
        for (const auto& x : cs) mascaras.push_back(x.mascara);
        EXPECT_EQ(mascaras, c.mascaras);
    }
}

// The mask's bits pick the reports; the preferences take away the ones they switch off, for
// everybody.
TEST(CategoriasReportes, ReportesPorMascara)
{
    PreferenciasReportes p;
    EXPECT_EQ(ReportesDeCategoria(QStringLiteral("Caja"), 5, false, p), (QStringList{"Ingresos", "Movimientos"}));
    EXPECT_EQ(ReportesDeCategoria(QStringLiteral("Caja"), 0, true, p),
              (QStringList{"Egresos", "Estado de Resultados", "Ingresos", "Movimientos", "Resumen de Caja", "Resumen de Ventas"}));
    EXPECT_EQ(ReportesDeCategoria(QStringLiteral("Bodegas"), 1, false, p), QStringList());
    p.blLotes = true;
    EXPECT_EQ(ReportesDeCategoria(QStringLiteral("Bodegas"), 1, false, p), QStringList{"Fecha Vencimiento"});
    EXPECT_EQ(ReportesDeCategoria(QStringLiteral("Ventas"), 512, false, p), QStringList());
    EXPECT_EQ(ReportesDeCategoria(QStringLiteral("Ventas"), 1024, false, p), QStringList{"Detalle de "});
    EXPECT_EQ(ReportesDeCategoria(QStringLiteral("Ventas"), 65536, false, p), QStringList{"Cotizaciones"});
    EXPECT_EQ(ReportesDeCategoria(QString(), 0, true, p), QStringList());
}

TEST(CategoriasReportes, CamposPorReporte)
{
    PreferenciasReportes p;
    p.stDescripFamilias = QStringLiteral("Línea");
    const struct {
        const char* titulo;
        bool sinIni, sinFin, vendedor, producto, abono;
    } casos[] = {
        {"Existencias por Fecha", false, true, false, false, false},
        {"EXISTENCIAS POR FECHA", false, true, false, false, false},
        {"Listado de Clientes", true, true, false, false, false},
        {"Cuentas en Mora", true, true, false, false, false},
        {"Comisión por Línea", false, false, true, false, false},
        {"Comisión por Familia", false, false, false, false, false},
        {"Ventas Contado", false, false, true, false, false},
        {"ventas contado", false, false, false, false, false},
        {"Rotacion de Inventario", false, false, false, true, false},
        {"Utilidad", false, false, false, false, true},
        {"Ingresos", false, false, false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const CamposReporte r = CamposDeReporte(QString::fromUtf8(c.titulo), p);
        EXPECT_EQ(r.sinFechaIni, c.sinIni);
        EXPECT_EQ(r.sinFechaFin, c.sinFin);
        EXPECT_EQ(r.vendedor, c.vendedor);
        EXPECT_EQ(r.producto, c.producto);
        EXPECT_EQ(r.fechaAbono, c.abono);
    }
}

} // namespace
