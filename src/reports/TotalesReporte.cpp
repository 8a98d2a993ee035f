/*
 * Works out the labels and column footers under the grid from one input struct and returns them in
 * another, touching no widget. CalcularTotales picks the rows to sum, adds up the plan's columns,
 * fills the footers, and only then lets the row count and the special titles rewrite labels
 * already set, so the order of its blocks decides which text wins. Sums stay in Dinero; the
 * margin's ratio and the plain number text go through double.
 */
#include "reports/TotalesReporte.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "search/ModeloLista.h"

#include <algorithm>

namespace zelbo::reportes {

namespace {

QString moneda(Dinero d) { return FormatoNumero(d, QStringLiteral("Currency")); }
QString numero(Dinero d) { return TextoValor(QVariant(d.aDouble())); }

// " (35.71%)": the profit over what the goods cost, from the two totals as shown; nothing when
// they are equal.
QString margen(Dinero utilidad, Dinero venta)
{
    // Rounded first so that the ratio agrees with the two decimals shown. A profit of 25 on sales
    // of 95 leaves a cost of 70, and 25 * 100 / 70 gives 35.71. Equal totals mean a cost of zero,
    // which would be the divisor.
    const Dinero u = utilidad.redondeado(2);
    const Dinero s = venta.redondeado(2);
    if (u == s) return {};
    return QStringLiteral(" (") + FormatoNumero(u.aDouble() * 100.0 / (s - u).aDouble(), QStringLiteral("0.00")) + QStringLiteral("%)");
}

bool igualTexto(const QVariant& v, const QString& t)
{
    // Only the cell is trimmed, so " total " matches "TOTAL".
    return v.toString().trimmed().compare(t, Qt::CaseInsensitive) == 0;
}

} // namespace

ResultadoTotales CalcularTotales(const EntradaTotales& e)
{
    ResultadoTotales r;
    if (!e.modelo) return r;
    const lista::ModeloLista& m = *e.modelo;
    const int columnas = int(m.columnas().size());
    // Turns a column outside the model into -1, which the code below reads as "no column".
    auto valida = [columnas](int c) { return c >= 0 && c < columnas ? c : -1; };
    const auto& plan = e.plan.inColTotal;

    // The rows the sums take: those shown, less the rows with totals of their own (unless the
    // user filters that column himself) and, for "Ventas" on authorised equipment, those not
    // 'Emitido'.
    const int colTotal = e.filtroTotal.activo() ? m.indiceColumna(e.filtroTotal.stCampoFiltro) : -1;
    const bool sinFilasTotal = colTotal >= 0 && std::find(e.columnasFiltradas.begin(), e.columnasFiltradas.end(), colTotal) == e.columnasFiltradas.end();
    const bool soloEmitidas = e.titulo == QLatin1String("Ventas") && e.equipoAutorizado;
    // A negative index switches the 'Emitido' test off, so no row is dropped for it.
    const int colEstado = soloEmitidas ? m.indiceColumna(QStringLiteral("Estado")) : -1;
    std::vector<int> sumadas;
    sumadas.reserve(e.filas.size());
    for (const int f : e.filas) {
        if (sinFilasTotal && igualTexto(m.valor(f, colTotal), e.filtroTotal.stFiltroTotal)) continue;
        if (colEstado >= 0 && !igualTexto(m.valor(f, colEstado), QStringLiteral("Emitido"))) continue;
        sumadas.push_back(f);
    }
    auto suma = [&](int col, int factor, const std::vector<int>& filas) {
        Dinero s;
        for (const int f : filas) {
            const Dinero v = Dinero::desdeVariant(m.valor(f, col));
            // A row with 10.00 in the column and 3 in the factor adds 30.00; without a factor
            // column it adds 10.00.
            s += factor >= 0 ? v * Val(TextoValor(m.valor(f, factor))) : v;
        }
        return s;
    };

    std::optional<Dinero> s1, s2;
    // The plan holds column numbers: [0] is summed with [1] as its factor, and [2] is summed
    // alone. s1 and s2 stay empty when their column is not valid, which is tested again further
    // down.
    if (valida(plan[0]) >= 0) {
        s1 = suma(plan[0], valida(plan[1]), sumadas);
        const bool plano = e.titulo.toUpper() == QLatin1String("CONSOLIDADO POR UNIDADES");
        r.valores[0] = {plano ? numero(*s1) : moneda(*s1), true};
        r.titulos[0] = {e.plan.titulo1, true};
    }
    if (valida(plan[2]) >= 0) {
        s2 = suma(plan[2], -1, sumadas);
        r.valores[1] = {e.titulo == QLatin1String("Existencia") ? numero(*s2) : moneda(*s2), true};
        r.titulos[1] = {e.plan.titulo2, true};
    }

    // Footers of the quantity, or of the commission columns, while a condition applies.
    const bool condicion = e.filtrado || e.filtroTotal.activo() || soloEmitidas;
    if (condicion && e.piesCantidad) {
        const bool comision = e.titulo == QStringLiteral("Comisión por ") + e.descripFamilias
                              || e.titulo == QStringLiteral("Comisión por Productos");
        if (!comision) {
            const int c = m.indiceColumna(QStringLiteral("Cantidad"));
            if (c >= 0) r.textosPie[c] = numero(suma(c, -1, sumadas));
        } else {
            for (const QString& n : {QStringLiteral("Monto"), QStringLiteral("Valor Comisión")}) {
                const int c = m.indiceColumna(n);
                if (c >= 0) r.textosPie[c] = moneda(suma(c, -1, sumadas));
            }
        }
        r.pies = true;
    }
    // The commission-by-price reports always total every amount column of the rows shown.
    if (e.titulo == QStringLiteral("Comisión por Precios") || e.titulo == QStringLiteral("Resumen Comisión por Precios")) {
        // "TOTAL" goes in the column just before the first amount: column 1 or column 0.
        const int primera = e.titulo == QStringLiteral("Comisión por Precios") ? 2 : 1;
        if (primera - 1 < columnas) r.textosPie[primera - 1] = QStringLiteral("TOTAL");
        for (int c = primera; c < columnas; ++c) r.textosPie[c] = moneda(suma(c, -1, e.filas));
        r.pies = true;
    }
    // The count replaces the first sum, and it takes in the rows shown that the sums left out.
    if (plan[3] != -1) {
        r.valores[0] = {QString::number(e.filas.size()), true};
        r.titulos[0] = {e.plan.titulo1, true};
    }

    const QString caption = e.plan.titulo1.toUpper();
    if (caption == QLatin1String("UTILIDAD") && s1) {
        Dinero u = *s1;
        Dinero s = s2.value_or(Dinero());
        // The unfiltered result shows the profit after the period's discounts.
        if (!e.filtrado && e.descuento) {
            // Taken off both totals so that the cost between them holds: 30 and 100 less 5 give 25
            // and 95, still 70 apart.
            u -= *e.descuento;
            s -= *e.descuento;
            r.valores[2] = {moneda(*e.descuento), true};
            r.titulos[2] = {QStringLiteral("Desc."), true};
        }
        r.valores[0].texto = moneda(u) + margen(u, s);
        if (s2) r.valores[1].texto = moneda(s);
    } else if (caption == QLatin1String("TOTAL INGRESOS")) {
        r.titulos[2] = {QStringLiteral("Saldo"), true};
        // The balance needs both sums; with one missing its label shows blank.
        r.valores[2] = {s1 && s2 ? moneda(*s1 - *s2) : QString(), true};
    }

    // Runs last, when the titles are final, and hides each title together with its value.
    if (!e.puedeVerCostos)
        for (int i = 0; i < 2; ++i)
            if (r.titulos[size_t(i)].texto.startsWith(QLatin1String("Inversi"), Qt::CaseInsensitive)) {
                r.titulos[size_t(i)].visible = false;
                r.valores[size_t(i)].visible = false;
            }
    return r;
}

std::optional<Dinero> DescuentoUtilidad(const std::optional<Sentencia>& descuento)
{
    // No statement means no query and an empty result, which CalcularTotales takes as no discount.
    // A database error passes to the caller.
    if (!descuento) return std::nullopt;
    return Dinero::desdeVariant(ValorSql(descuento->sql, descuento->valores));
}

} // namespace zelbo::reportes
