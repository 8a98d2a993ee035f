// The report catalogue: titles by category and bit, the preferences that hide reports, and the
// category codes.

#include "core/CatalogoReportes.h"
#include "core/Preferencias.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

/// The titles a category lists, walking the bits from 65536 down to 1 as the user screen does.
QStringList titulos(const QString& categoria, const PreferenciasReportes& p)
{
    QStringList r;
    // Halving from 65536 (2^16) probes 17 single bits, and integer division turns 1 into 0, which
    // ends the loop. The list therefore runs from the highest bit to the lowest, and the index
    // checks further down depend on that order.
    for (int bit = 65536; bit >= 1; bit /= 2) {
        const QString t = TituloReporte(categoria, bit, p);
        // A bit with no report, or one whose report is switched off, gives an empty title and
        // leaves no gap, so a position in the list equals a bit's rank only while no higher bit is
        // empty.
        if (!t.isEmpty()) r << t;
    }
    return r;
}

TEST(CatalogoReportes, TitulosPorCategoriaYBit)
{
    // Left at its defaults: the expected titles below need the route sellers off, the consignment
    // caption empty and the family and brand captions at "Familia" and "Marca".
    const PreferenciasReportes p;
    struct Caso {
        const char* categoria;
        int bit;
        const char* titulo;
    };
    // Categories match whatever their case, as the "bodegas" and "BODEGAS" rows show. An unused
    // bit and a category with no reports both give an empty title rather than an error.
    const Caso casos[] = {
        {"bodegas", 32, "Kardex"},
        {"Salas de Venta", 32, "Kardex"},
        {"BODEGAS", 3, ""},            // a sum of bits is no report
        {"Bodegas", 256, ""},
        {"Caja", 32, "Estado de Resultados"},
        {"Clientes", 2048, "Documentos Recibidos"},
        {"Compras", 64, "Detalle Orden Compra"},
        {"Productos", 2048, "Rotacion de Inventario"},
        {"Vendedores", 16384, "Comisión por Ventas"},
        {"Vendedores", 128, "Comisión por Familia"},
        {"Vendedores", 256, "Comisión por Marca"},
        {"Proveedores", 32, "Detalle Cuentas por Pagar"},
        {"Ventas", 65536, "Cotizaciones"},
        {"Ventas", 1024, "Detalle de "}, // the consignment caption is empty
        {"Servicios", 1, "Listado de Servicios"},
        {"Cuentas", 32, "Documentos Emitidos"},
        {"Usuarios", 2, "Inicios y Cierres de Sesión"},
        {"Taller", 2, "Ordenes de Servicio (Todas)"},
        {"Gastos", 2, "Resumen de Gastos"},
        {"Inventario", 1, ""},
        {"Vendedores-Ruteros", 1, ""}, // not the caption while route sellers are off
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TituloReporte(QString::fromUtf8(c.categoria), c.bit, p), QString::fromUtf8(c.titulo))
            << c.categoria << " " << c.bit;
}

TEST(CatalogoReportes, LasPreferenciasApaganReportes)
{
    // Keeps the defaults, so this test also fails if one of these preferences starts out switched
    // on.
    PreferenciasReportes apagadas;
    PreferenciasReportes encendidas;
    encendidas.blLotes = encendidas.blNumerosDeSerie = encendidas.blDerivados = encendidas.blRuteros = true;
    encendidas.blEquipoAutorizado = true;
    encendidas.stPuntosCP = QStringLiteral("10,6");
    // This caption is the whole title of Ventas bit 512 and the tail of bit 1024, so without it
    // the first disappears while the second stays as "Detalle de ".
    encendidas.stEtiquetaConsignacion = QStringLiteral("Consignación");

    struct Caso {
        const char* categoria;
        int bit;
        const char* encendida;
    };
    const Caso casos[] = {
        {"Bodegas", 1, "Fecha Vencimiento"},
        {"Clientes", 4096, "Puntos Acumulados"},
        {"Clientes", 8192, "Puntos Cambiados"},
        {"Compras", 8, "Números de Serie"},
        {"Productos", 4, "Derivados"},
        {"Productos", 128, "Productos y Derivados"},
        {"Productos", 256, "Números de Serie"},
        {"Ventas", 16, "Ventas por Resolución y Serie"},
        {"Ventas", 32, "Ventas por Resolución y Serie (Anuladas)"},
        {"Ventas", 64, "Bitácora de Resoluciones"},
        {"Ventas", 512, "Consignación"},
    };
    // Each row is asked both ways: the title with the preferences on proves the bit exists, so the
    // empty one must come from the preferences. QString() equals any empty string, null or not.
    for (const Caso& c : casos) {
        const QString categoria = QString::fromUtf8(c.categoria);
        EXPECT_EQ(TituloReporte(categoria, c.bit, apagadas), QString()) << c.categoria << " " << c.bit;
        EXPECT_EQ(TituloReporte(categoria, c.bit, encendidas), QString::fromUtf8(c.encendida)) << c.categoria << " " << c.bit;
    }
    // Route-seller reports live in the category named by the route-seller caption.
    EXPECT_EQ(TituloReporte(QStringLiteral("vendedores-ruteros"), 4, encendidas), QStringLiteral("Cuadre de Ruteros"));
    // The plain name finds no bit 4 report in either state, so turning route sellers on does not
    // add theirs to "Vendedores".
    EXPECT_EQ(TituloReporte(QStringLiteral("Vendedores"), 4, encendidas), QString());
    EXPECT_EQ(TituloReporte(QStringLiteral("Vendedores"), 4, apagadas), QString());

    EXPECT_EQ(titulos(QStringLiteral("Bodegas"), apagadas).size(), 7);
    EXPECT_EQ(titulos(QStringLiteral("Productos"), apagadas).size(), 9);
    // The three extra titles are the Productos rows above, bits 4, 128 and 256: 9 + 3 = 12.
    EXPECT_EQ(titulos(QStringLiteral("Productos"), encendidas).size(), 12);
    EXPECT_EQ(titulos(QStringLiteral("Ventas"), encendidas).first(), QStringLiteral("Cotizaciones"));
    // Index 6 is bit 1024, since 65536 / 2^6 = 1024; this holds only while the six higher bits all
    // have titles.
    EXPECT_EQ(titulos(QStringLiteral("Ventas"), encendidas).at(6), QStringLiteral("Detalle de Consignación"));
}

TEST(CatalogoReportes, CaptionsDeFamiliasYMarcas)
{
    PreferenciasReportes p;
    p.stDescripFamilias = QStringLiteral("Línea");
    p.stDescripMarcas = QStringLiteral("Fabricante");
    // The caption replaces only the end of the title; the bit still selects the same report.
    EXPECT_EQ(TituloReporte(QStringLiteral("Vendedores"), 128, p), QStringLiteral("Comisión por Línea"));
    EXPECT_EQ(TituloReporte(QStringLiteral("Vendedores"), 256, p), QStringLiteral("Comisión por Fabricante"));
}

TEST(CatalogoReportes, CodigosDeCategoria)
{
    PreferenciasReportes p;
    const std::pair<const char*, const char*> casos[] = {
        {"BDG", "Bodegas"}, {"cja", "Caja"}, {"Cin", "Clientes"}, {"CMR", "Compras"}, {"POU", "Productos"},
        {"VNE", "Vendedores"}, {"POE", "Proveedores"}, {"sls", "Salas de Venta"}, {"mVm", "Salas de Venta"},
        {"VNA", "Ventas"}, {"SRI", "Servicios"}, {"CET", "Cuentas"}, {"UUR", "Usuarios"}, {"TLE", "Taller"},
        {"GSO", "Gastos"}, {"XYZ", ""}, {"", ""}, {"BDGX", ""},
    };
    // Codes match in any case but only as a whole, so "BDGX" finds nothing although it starts with
    // "BDG". Two codes, SLS and MVM, lead to the same category.
    for (const auto& [codigo, titulo] : casos)
        EXPECT_EQ(TituloCategoria(QString::fromUtf8(codigo), p), QString::fromUtf8(titulo)) << codigo;
    p.blRuteros = true;
    EXPECT_EQ(TituloCategoria(QStringLiteral("vne"), p), QStringLiteral("Vendedores-Ruteros"));
}

// Without the preferences argument, both functions take their settings from the program's globals.
TEST(CatalogoReportes, SinArgumentoLeeLasPreferenciasCargadas)
{
    // These globals outlive the test, so their values are put back at the end. The checks use
    // EXPECT, which carries on after a failure and so still reaches the restore.
    const bool lotes = blLotes;
    const QString vendedores = stTituloVendedores;
    blLotes = true;
    stTituloVendedores = QStringLiteral("Vendedores-Ruteros");
    EXPECT_EQ(TituloReporte(QStringLiteral("Bodegas"), 1), QStringLiteral("Fecha Vencimiento"));
    EXPECT_EQ(TituloCategoria(QStringLiteral("VNE")), QStringLiteral("Vendedores-Ruteros"));
    // The same call must now give an empty title, so the globals have to be read on each call and
    // not kept from the first.
    blLotes = false;
    EXPECT_EQ(TituloReporte(QStringLiteral("Bodegas"), 1), QString());
    blLotes = lotes;
    stTituloVendedores = vendedores;
}

} // namespace
