// The cash reports, the receipts and issues of warehouses and sales rooms, and the expense
// reports. "Ingresos" and "Egresos" serve several categories: the category chosen decides which.

#include "reports/Reportes.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"

namespace zelbo::reportes {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const QString kCaja = QStringLiteral("Caja");
const QString kBodegas = QStringLiteral("Bodegas");
const QString kSalas = QStringLiteral("Salas de Venta");

// Keyed by the alias the statements give a column, so an alias renamed in a statement has to be
// renamed here too.
const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Fecha"), TipoColumna::Fecha},       {q("FechaV"), TipoColumna::Fecha},    {q("Monto"), TipoColumna::Dinero},
    {q("Ingreso"), TipoColumna::Dinero},    {q("Egreso"), TipoColumna::Dinero},   {q("Saldo"), TipoColumna::Dinero},
    {q("Ingresos"), TipoColumna::Dinero},   {q("Egresos"), TipoColumna::Dinero},  {q("Número"), TipoColumna::Entero},
    {q("Cantidad"), TipoColumna::Cantidad}, {q("Fracción"), TipoColumna::Cantidad},
};

// Income (1) or expense (2) lines of the cash registers: the workstation's own register when it
// has one, every register otherwise.
Sentencia cajaPorTipo(ContextoReporte& c, int tipoM)
{
    // Income and expenses come from different views but share the select list, the filter and the
    // order, so both views must offer the same column names. Movements whose state is not 1 stay
    // out.
    QString sql = q("SELECT Fecha AS \"Fecha\", Caja AS \"Caja\", Documento AS \"Documento\", NDoc AS \"Número\", Motivo AS \"Motivo\", "
                    "Monto AS \"Monto\" FROM ") +
                  (tipoM == 1 ? q("vwIngresosCaja") : q("VWMovCaja")) + q(" WHERE Fecha BETWEEN ? AND ? AND Estado = 1 AND TipoM = ?");
    // Values bind by position: the two dates, the kind, and last the register, because its
    // condition is appended after the others.
    QVariantList v{c.FechaDel, c.FechaAl, tipoM};
    if (inCaja != 0) {
        sql += q(" AND IdCaja = ?");
        v << inCaja;
    }
    sql += q(" ORDER BY Fecha, IdMovCaja, IdDetMovCaja");
    // Totals name a column by its position from zero: Fecha is 0, Caja 1, Documento 2, Número 3,
    // Motivo 4 and Monto 5.
    c.totales = PlanTotales::suma(5, q("Total"));
    return {sql, v};
}

QString movimientosCaja(int tipoM)
{
    // The amount goes to one side and a literal 0 to the other. UNION ALL matches columns by
    // position, so both variants must keep the same columns in the same order.
    return q("SELECT IdMovCaja, IdDetMovCaja, Caja, Fecha, Motivo, Pago, NDocP, Documento, NDoc, ") +
           (tipoM == 1 ? q("Monto AS Ingreso, 0 AS Egreso") : q("0 AS Ingreso, Monto AS Egreso")) +
           q(", Saldo FROM VWMovCaja WHERE TipoM = ") + QString::number(tipoM);
}

// Stock received (1) or issued (2) at warehouses (1) or sales rooms (2), summed per movement,
// product and, with lots on, lot. Read from the lines themselves: a line spread over two lots
// counts once, or once per lot with its own quantity.
Sentencia movimientosStock(ContextoReporte& c, int tipoM, int tipoPv)
{
    const bool lotes = blLotes;
    // The lot join repeats a line once per lot, so the quantity must then come from the lot row: a
    // line of 10 split into 6 and 4 gives 6 and 4, where d.Cantidad would give 10 twice.
    const QString cantidad = lotes ? q("l.Cantidad") : q("d.Cantidad");
    const QString punto = Alias(tipoPv == 1 ? q("Bodega") : q("Sala de Venta"));
    // The sum is passed in as the quantity, so the split into units happens after adding.
    // `dividir` is false: with units off the stored quantity is shown undivided.
    QString sql = q("SELECT m.Fecha AS \"Fecha\", pr.Codigo AS \"Código\", pr.Producto AS \"Producto\", ") +
                  Unidades(q("SUM(%1)").arg(cantidad), q("pr.UBase"), q("Cantidad"), q("Fracción"), false) +
                  q(", m.Motivo AS \"Motivo\", doc.Documento AS \"Documento\", m.NDoc AS \"Número\", p.PVenta AS ") + punto;
    if (lotes) sql += q(", lo.Lote AS \"Lote\", lo.FechaV AS \"FechaV\"");
    sql += q(" FROM DetalleMovPVenta d JOIN MovPVenta m ON m.IdMovPV = d.IdMovPV JOIN PVentas p ON p.IdPVenta = m.IdPVenta "
             "JOIN Productos pr ON pr.IdProducto = d.IdProducto JOIN DocumentosRg doc ON doc.IdDocRg = m.IdDocRg");
    if (lotes) sql += q(" JOIN MovPVLote l ON l.IdDetMovPV = d.IdDetMovPV JOIN Lotes lo ON lo.IdLote = l.IdLote");
    // IdMovPV is in the grouping although it is not shown: it keeps two movements of the same day
    // and product as separate rows. pr.UBase is there because the unit columns use it outside the
    // sum.
    sql += q(" WHERE m.TipoM = ? AND m.Fecha BETWEEN ? AND ? AND p.TipoPv = ? "
             "GROUP BY m.Fecha, m.IdMovPV, pr.Codigo, pr.Producto, pr.UBase, m.Motivo, doc.Documento, m.NDoc, p.PVenta");
    // The lot columns are selected without an aggregate, so they must join the grouping whenever
    // they join the select list.
    if (lotes) sql += q(", lo.Lote, lo.FechaV");
    sql += q(" ORDER BY m.Fecha, m.IdMovPV, pr.Codigo") + (lotes ? q(", lo.Lote") : QString());
    // The order follows the placeholders in the WHERE: movement kind, the two dates, then the kind
    // of sales point.
    return {sql, {tipoM, c.FechaDel, c.FechaAl, tipoPv}};
}

// Reads a single aggregate. Over a period without rows SUM gives NULL, and that is what reaches
// the conversion.
Dinero suma(const QString& sql, const QVariantList& v) { return Dinero::desdeVariant(ValorSql(sql, v)); }

// Net sales, their cost, the gross profit, the expenses and the operating profit of the period.
void estadoResultados(ContextoReporte& c, TablaReporte& t)
{
    // Counts lines in state 1 or 6 with nothing left to pay. Sales and cost share this filter so
    // that the profit compares the same lines; a line still owed adds to neither.
    const QString cobradas = q(" WHERE Fecha BETWEEN ? AND ? AND (Estado = 1 OR Estado = 6) AND (Saldo = 0 OR Saldo IS NULL)");
    const QVariantList v{c.FechaDel, c.FechaAl};
    const Dinero ventas = suma(q("SELECT ROUND(SUM(Monto), 4) FROM VWDetalleVentas") + cobradas, v);
    // The formula takes Costo as the cost of UBase base units: cost 24, base 12 and quantity 6
    // give 24 * 6 / 12 = 12. A zero base gives NULL, which SUM skips.
    const Dinero costo = suma(q("SELECT ROUND(SUM(Costo * Cantidad * 1.0 / NULLIF(UBase, 0)), 4) FROM VWDetalleVentas") + cobradas, v);
    const Dinero gastos = suma(q("SELECT ROUND(SUM(Monto), 4) FROM VWGastos WHERE Fecha BETWEEN ? AND ?"), v);
    t.columnas({q("Descripcion"), q("Monto")});
    t.fila({q("Ventas Netas"), ventas.aVariant()});
    t.fila({q("Costo de Ventas"), costo.aVariant()});
    t.fila({q("Utilidad Bruta"), (ventas - costo).aVariant()});
    t.fila({q("Gastos"), gastos.aVariant()});
    // Sales of 1000, cost of 600 and expenses of 150 give a gross profit of 400 and this row 250.
    t.fila({q("Utilidad Operacional"), (ventas - costo - gastos).aVariant()});
}

} // namespace

void RegistrarReportesCaja()
{
    const QStringList caja = {kCaja};
    RegistrarReporte({
        .titulo = "Ingresos",
        .categorias = caja,
        .sentencia = [](ContextoReporte& c) { return cajaPorTipo(c, 1); },
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Egresos",
        .categorias = caja,
        .sentencia = [](ContextoReporte& c) { return cajaPorTipo(c, 2); },
        .tipos = kTipos,
    });
    // Every register, annulled movements too; Saldo is the register's balance after the line.
    RegistrarReporte({
        .titulo = "Movimientos",
        .categorias = caja,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Caja AS \"Caja\", Documento AS \"Documento\", NDoc AS \"Número\", "
                               "Motivo AS \"Motivo\", Pago AS \"Forma Pago\", NDocP AS \"Numero\", Ingreso AS \"Ingreso\", "
                               "Egreso AS \"Egreso\", Saldo AS \"Saldo\" FROM (") +
                             movimientosCaja(1) + q(" UNION ALL ") + movimientosCaja(2) +
                             q(") tbl WHERE Fecha BETWEEN ? AND ? ORDER BY IdMovCaja, IdDetMovCaja")),
        .tipos = kTipos,
    });
    // The totals point at Ingresos (3) and Egresos (4). TipoM is used just for ordering, so that
    // the rows of one register and payment form keep a fixed order.
    RegistrarReporte({
        .titulo = "Resumen de Caja",
        .categorias = caja,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Caja AS \"Caja\", Pago AS \"Pago\", Ingresos AS \"Ingresos\", Egresos AS \"Egresos\" "
                               "FROM VWResumenCaja WHERE Fecha BETWEEN ? AND ? AND Estado = 1 ORDER BY Fecha, Caja, Pago, TipoM")),
        .totales = PlanTotales::dosSumas(3, q("Total Ingresos"), 4, q("Total Egresos")),
        .tipos = kTipos,
    });
    // Registered with `filas` instead of a statement, because its five rows are computed from
    // three separate queries.
    RegistrarReporte({.titulo = "Estado de Resultados", .categorias = caja, .filas = estadoResultados, .tipos = kTipos});
    // Two categories by two titles make four reports. The pairs are gone once the loops end while
    // the closures run later, so the kinds must be captured by value.
    for (const auto& [categoria, tipoPv] : {std::pair{kBodegas, 1}, std::pair{kSalas, 2}}) {
        for (const auto& [titulo, tipoM] : {std::pair{"Ingresos", 1}, std::pair{"Egresos", 2}}) {
            RegistrarReporte({
                .titulo = titulo,
                .categorias = {categoria},
                .sentencia = [tipoM, tipoPv](ContextoReporte& c) { return movimientosStock(c, tipoM, tipoPv); },
                .tipos = kTipos,
            });
        }
    }
    RegistrarReporte({
        .titulo = "Gastos Realizados",
        .categorias = {q("Gastos")},
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Gasto AS \"Gasto\", Monto AS \"Monto\", Motivo AS \"Motivo\", Origen AS \"Origen\", "
                               "Documento AS \"Documento\", IdMov AS \"IdMov\" FROM VWGastos WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha, IdMov")),
        .totales = PlanTotales::suma(2, q("Gasto Total")),
        .tipos = kTipos,
    });
    // The ordering by text depends on the dialect, so the statement is built when the report runs.
    // Monto is column 1, after Gasto.
    RegistrarReporte({
        .titulo = "Resumen de Gastos",
        .categorias = {q("Gastos")},
        .sentencia = FechadoAlCorrer([]() -> QString { return q("SELECT Gasto AS \"Gasto\", ROUND(SUM(Monto), 4) AS \"Monto\" FROM VWGastos WHERE Fecha BETWEEN ? AND ? "
                               "GROUP BY Gasto ORDER BY ") +
                             Dialecto::ordenTexto(q("Gasto")); }),
        .totales = PlanTotales::suma(1, q("Gasto Total")),
        .tipos = kTipos,
    });
}

} // namespace zelbo::reportes
