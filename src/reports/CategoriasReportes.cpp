/*
 * Decides which categories, reports and input fields the report screen offers. A user's categories
 * come either from the full list or from his rights text, and the mask found there is what
 * ReportesDeCategoria tests bit by bit to collect titles. The title finally chosen goes to
 * CamposDeReporte, which matches it against known titles. Nothing is kept between calls; the
 * preferences passed in supply the captions that vary.
 */
#include "reports/CategoriasReportes.h"

#include "core/Colacion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"

#include <algorithm>

namespace zelbo::reportes {

std::vector<CategoriaUsuario> TodasLasCategorias(const PreferenciasReportes& p, bool vendedores, bool taller)
{
    QStringList titulos = {QStringLiteral("Salas de Venta"), QStringLiteral("Caja"), QStringLiteral("Clientes"),
                           QStringLiteral("Productos"), QStringLiteral("Proveedores"), QStringLiteral("Bodegas")};
    if (vendedores) titulos << p.tituloVendedores();
    titulos << QStringLiteral("Ventas") << QStringLiteral("Compras") << QStringLiteral("Servicios") << QStringLiteral("Cuentas")
            << QStringLiteral("Usuarios");
    if (taller) titulos << QStringLiteral("Taller");
    titulos << QStringLiteral("Gastos");
    // Sorting comes after the optional entries are in, so the order in which they are added above
    // does not matter.
    std::sort(titulos.begin(), titulos.end(), [](const QString& a, const QString& b) { return CompararNombres(a, b) < 0; });
    std::vector<CategoriaUsuario> r;
    for (const QString& t : titulos) r.push_back({t, 0});
    return r;
}

std::vector<CategoriaUsuario> CategoriasDeDerechos(const QString& valor1, const PreferenciasReportes& p)
{
    std::vector<CategoriaUsuario> r;
    QString texto = valor1;
    const int n = mdlPrincipal::ContarCampos(texto, QStringLiteral(","));
    for (int i = 1; i <= n; ++i) {
        const QString entrada = mdlPrincipal::ObtenerCampo(texto, QStringLiteral(","), i);
        // The code is the first three characters and the rest is the mask: "Bdg6" splits into
        // "Bdg" and 6, which grants bits 4 and 2. The fields are counted from 1.
        const double mascara = Val(entrada.mid(3));
        // A mask beyond any report's bits cannot grant more than all of them.
        r.push_back({TituloCategoria(entrada.left(3), p), int(std::clamp<qint64>(RedondeoBancario(mascara), 0, 0x7FFFFFFF))});
    }
    return r;
}

QStringList ReportesDeCategoria(const QString& categoria, int mascara, bool todos, const PreferenciasReportes& p)
{
    QStringList r;
    if (categoria.isEmpty()) return r;
    // Walks 17 bits, from 65536 down to 1, where halving gives 0 and ends the loop. Higher bits in
    // the mask have no effect. With mask 6 only bits 4 and 2 reach the title lookup.
    for (int bit = 65536; bit >= 1; bit /= 2) {
        if (!todos && !(mascara & bit)) continue;
        const QString t = TituloReporte(categoria, bit, p);
        if (!t.isEmpty()) r << t;
    }
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) { return CompararNombres(a, b) < 0; });
    return r;
}

CamposReporte CamposDeReporte(const QString& titulo, const PreferenciasReportes& p)
{
    CamposReporte c;
    // The upper-case copy serves the date rules alone; the seller, product and payment-date rules
    // below compare the title exactly, letter case included.
    const QString mayus = titulo.toUpper();
    if (mayus == QLatin1String("EXISTENCIAS POR FECHA")) c.sinFechaFin = true;
    if (mayus == QLatin1String("LISTADO DE CLIENTES") || mayus == QLatin1String("CUENTAS EN MORA"))
        c.sinFechaIni = c.sinFechaFin = true;
    const QString comision = QStringLiteral("Comisión por ");
    // The first two titles are built from the captions in the preferences, so they still match
    // after a user renames brands or families.
    const QStringList conVendedor = {comision + p.stDescripMarcas,
                                     comision + p.stDescripFamilias,
                                     QStringLiteral("Resumen Comisión por Precios"),
                                     QStringLiteral("Comisión por Precios"),
                                     QStringLiteral("Total de Productos Vendidos Por Vendedor"),
                                     QStringLiteral("Ventas Crédito"),
                                     QStringLiteral("Ventas Contado"),
                                     QStringLiteral("Comisión por Productos"),
                                     QStringLiteral("Comisión por Ventas")};
    c.vendedor = conVendedor.contains(titulo);
    c.producto = titulo == QLatin1String("Rotacion de Inventario");
    c.fechaAbono = titulo == QLatin1String("Utilidad");
    return c;
}

} // namespace zelbo::reportes
