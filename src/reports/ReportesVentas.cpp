// The sales reports of the category Ventas and the sales summary of the cash desk. Every
// statement takes the discount column, and a sale shows once even when two sellers share it.

#include "reports/Reportes.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <map>

namespace zelbo::reportes {

namespace {

// Decodes the literals as UTF-8, so accented column titles in the SQL equal the ones listed in
// kTipos.
QString q(const char* s) { return QString::fromUtf8(s); }

const QString kVentas = QStringLiteral("Ventas");

// Shared by all the reports below and keyed by column title, so it holds several titles for the
// same kind of value, such as Cantidad and Cantidad Vendida. A new alias needs its own entry to
// get a type from this list.
const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Fecha"), TipoColumna::Fecha},           {q("FechaAbono"), TipoColumna::Fecha},
    {q("Fecha Res."), TipoColumna::Fecha},      {q("F. Transacción"), TipoColumna::Fecha},
    {q("Monto"), TipoColumna::Dinero},          {q("Descuento"), TipoColumna::Dinero},
    {q("P/Unitario"), TipoColumna::Dinero},     {q("Costo"), TipoColumna::Dinero},
    {q("Costo Unitario"), TipoColumna::Dinero}, {q("Costo Total"), TipoColumna::Dinero},
    {q("Precio Unitario"), TipoColumna::Dinero}, {q("Total"), TipoColumna::Dinero},
    {q("Utilidad"), TipoColumna::Dinero},       {q("Venta"), TipoColumna::Dinero},
    {q("Monto Vendido"), TipoColumna::Dinero},  {q("Cantidad"), TipoColumna::Cantidad},
    {q("Fracción"), TipoColumna::Cantidad},     {q("Cantidad Vendida"), TipoColumna::Cantidad},
    {q("Número"), TipoColumna::Entero},         {q("Hora"), TipoColumna::Hora},
    {q("Observaciones"), TipoColumna::TextoLargo},
};

// In standard SQL joining text with NULL gives NULL, so each name is replaced by an empty text
// first; a client without a surname still shows the first name. t lets the same expression serve
// VWVentasRes.
QString cliente(const QString& t = q("VWVentas"))
{
    return q("COALESCE(%1.Nombres, '') || ' ' || COALESCE(%1.Apellidos, '')").arg(t);
}

// VWVentas gives a sale once per seller row: these reports take its first one only.
QString unaVezPorVenta(const QString& t = q("VWVentas"))
{
    // With sellers 3 and 8 on one sale, only the row of seller 3 passes, so its amount is added
    // once. The NULL test keeps sales without a seller, which the comparison with MIN would drop.
    // The fragment begins with AND and must follow an existing condition.
    return q(" AND (%1.IdVendedor IS NULL OR %1.IdVendedor = (SELECT MIN(vv.IdVendedor) FROM VentasVendedor vv "
             "WHERE vv.IdVenta = %1.IdVenta))")
        .arg(t);
}

// The pattern is written into the text rather than bound, so adding this filter leaves the list of
// values unchanged.
QString facturas() { return q(" AND ") + Dialecto::como(q("Documento"), q("'Fac%'")); }

QString porUnidad(const QString& monto, const QString& cantidad)
{
    // The amount is put in parentheses because callers pass products and sums. An amount of 100
    // over 3 gives 33.3333, and a zero quantity gives NULL rather than a division error.
    return q("ROUND((%1) * 1.0 / NULLIF(%2, 0), 4)").arg(monto, cantidad);
}

// The lines of the period's sales of one state, with the invoices-only filter the Shift key lifts.
Sentencia detalle(ContextoReporte& c, const QString& condicion, bool filtroDocumento)
{
    // filtroDocumento governs two things: the split into units and the invoice filter. The callers
    // that pass false get plain quantities and all documents, so their columns do not move with
    // the preference.
    const bool u = blUnidades && filtroDocumento;
    // condicion goes last in the WHERE, after the dates, and is joined with AND; the callers pass
    // conditions without a bare OR.
    QString sql = q("SELECT Fecha AS \"Fecha\", Documento AS \"Documento\", NDoc AS \"Número\", Cliente AS \"Cliente\", ");
    if (u)
        sql += Unidades(q("Cantidad"), q("UBase"), q("Cantidad"), q("Fracción")) + q(", Codigo AS \"Codigo\", Descrip AS \"Descripción\", ") +
               porUnidad(q("Monto * UBase"), q("Cantidad"));
    else
        sql += q("Cantidad AS \"Cantidad\", Codigo AS \"Codigo\", Descrip AS \"Descripción\", ") + porUnidad(q("Monto"), q("Cantidad"));
    sql += q(" AS \"P/Unitario\", Monto AS \"Monto\", Descuento AS \"Descuento\", VWDetalleVentas.Valor1 AS \"Observaciones\", "
             "PVenta AS \"Sala de Venta\" FROM VWDetalleVentas WHERE Fecha BETWEEN ? AND ? AND ") +
           condicion;
    // With units on, neither the filter nor the key takes part. Otherwise the key is used up by
    // this run: blShift goes back to false so the next run filters again unless it is set anew.
    if (filtroDocumento && !u) {
        if (!c.blShift) sql += facturas();
        c.blShift = false;
    }
    // IdDetalleV comes last so that the lines of one document keep a fixed order between runs.
    sql += q(" ORDER BY Fecha, Documento, NDoc, ") + Dialecto::ordenTexto(q("Cliente")) + q(", IdDetalleV");
    // Monto is at position 8 counted from zero, or 9 when Fracción takes a place before it; the
    // discount is always the next one. The plan is set here because the caller cannot know which
    // layout was chosen.
    const int col = u ? 9 : 8;
    c.totales = PlanTotales::dosSumas(col, q("Venta total"), col + 1, q("Descuentos"));
    return {sql, {c.FechaDel, c.FechaAl}};
}

QString serviciosVendidos(const QString& derivado)
{
    // Unit cost and price are averages weighted by quantity: 2 at cost 10 and 6 at cost 14 give
    // 104 / 8 = 13. Usuario is part of the grouping, so a service sold by two users takes two
    // rows. Each call adds two date placeholders.
    return q("SELECT Codigo AS \"Codigo\", Descrip AS \"Descripción\", SUM(Cantidad) AS \"Cantidad\", ") +
           porUnidad(q("SUM(Costo * Cantidad)"), q("SUM(Cantidad)")) + q(" AS \"Costo Unitario\", ROUND(SUM(Costo * Cantidad), 4) AS \"Costo Total\", ") +
           porUnidad(q("SUM(Monto)"), q("SUM(Cantidad)")) +
           q(" AS \"Precio Unitario\", ROUND(SUM(Monto), 4) AS \"Total\", Usuario AS \"Usuario\" FROM VWDetalleVentas "
             "WHERE Fecha BETWEEN ? AND ? AND (Estado = 1 OR Estado = 3) AND ") +
           derivado + q(" AND IdTipo = 2 GROUP BY Codigo, Descrip, Usuario");
}

// Picks one of two layouts and sets the totals to match, since Monto sits at position 4 in the
// first and 5 in the second.
Sentencia reporteVentas(ContextoReporte& c)
{
    QString sql;
    // With authorised equipment the rows come from VWVentasRes with their invoice range, and
    // annulled sales are listed too, told apart by the Estado column. This branch returns early,
    // so blShift is neither read nor reset.
    if (blEquipoAutorizado) {
        sql = q("SELECT Fecha AS \"Fecha\", Documento AS \"Documento\", NDoc AS \"Número\", ") + cliente(q("VWVentasRes")) +
              q(" AS \"Cliente\", Monto AS \"Monto\", Descuento AS \"Descuento\", CASE Estado WHEN 1 THEN 'Emitido' ELSE 'Anulado' END AS \"Estado\", "
                "Nombre AS \"Usuario\", Resolucion AS \"Resolución\", \"Fecha Res.\", Serie AS \"Serie\", Del AS \"Del\", Al AS \"Al\" "
                "FROM VWVentasRes WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha, Documento, NDoc, IdVenta");
        c.totales = PlanTotales::dosSumas(4, q("Venta total"), 5, q("Descuentos"));
        return {sql, {c.FechaDel, c.FechaAl}};
    }
    // A sale reads Pendiente as long as VWCuentasC has a row for it. EXISTS is used instead of a
    // join so that several accounts for one sale cannot repeat its row.
    sql = q("SELECT Fecha AS \"Fecha\", CodigoC AS \"Código\", ") + cliente() +
          q(" AS \"Cliente\", Documento AS \"Documento\", NDoc AS \"Número\", Monto AS \"Monto\", Descuento AS \"Descuento\", "
            "CASE WHEN EXISTS (SELECT 1 FROM VWCuentasC WHERE VWCuentasC.IdVenta = VWVentas.IdVenta) THEN 'Pendiente' ELSE 'Cancelado' END AS \"Estado\", "
            "TipoC AS \"Tipo Cliente\", Hora AS \"Hora\", Nombre AS \"Usuario\", PVenta AS \"Sala de Venta\", Valor1 AS \"Observaciones\" "
            "FROM VWVentas WHERE Fecha BETWEEN ? AND ? AND Estado = 1 AND (TipoPv = 2 OR TipoPv = 3)") +
          unaVezPorVenta();
    // The filter has to be added before the ORDER BY, as it extends the WHERE. The key then counts
    // as used, as in detalle.
    if (!c.blShift) sql += facturas();
    c.blShift = false;
    sql += q(" ORDER BY Fecha, Documento, NDoc, IdVenta");
    c.totales = PlanTotales::dosSumas(5, q("Venta total"), 6, q("Descuentos"));
    return {sql, {c.FechaDel, c.FechaAl}};
}

// Both layouts keep Monto as the fifth column, because the report is registered with one fixed
// total at position 4. A column added before it in either branch would shift that total.
Sentencia anuladas(ContextoReporte& c)
{
    QString sql;
    if (blEquipoAutorizado)
        sql = q("SELECT Fecha AS \"Fecha\", Documento AS \"Documento\", NDoc AS \"Número\", ") + cliente(q("VWVentasRes")) +
              q(" AS \"Cliente\", Monto AS \"Monto\", Nombre AS \"Usuario\", Resolucion AS \"Resolución\", \"Fecha Res.\", Serie AS \"Serie\", "
                "Del AS \"Del\", Al AS \"Al\" FROM VWVentasRes WHERE Fecha BETWEEN ? AND ? AND Estado = 0 ORDER BY Fecha, Documento, NDoc, IdVenta");
    else
        sql = q("SELECT Fecha AS \"Fecha\", ") + cliente() +
              q(" AS \"Cliente\", Documento AS \"Documento\", NDoc AS \"Número\", Monto AS \"Monto\", Hora AS \"Hora\", Nombre AS \"Usuario\", "
                "PVenta AS \"Sala de Venta\" FROM VWVentas WHERE Fecha BETWEEN ? AND ? AND Estado = 0") +
              unaVezPorVenta() + q(" ORDER BY Fecha, Documento, NDoc, IdVenta");
    return {sql, {c.FechaDel, c.FechaAl}};
}

// The discounts "Utilidad" takes off its totals: once for each sale the lines `desde` (a FROM
// and WHERE over a sale lines' view) list, so that annulled sales and quotations add none.
Sentencia descuentosDe(const QString& desde, const QVariantList& valores)
{
    // The discount is read from the sale, not from its lines: a sale with three listed lines and a
    // discount of 10 takes off 10, not 30, since IN does not repeat it. desde is placed inside a
    // subquery, so it is passed without an ORDER BY, and valores must match its placeholders.
    return {q("SELECT ROUND(SUM(Descuento), 4) FROM Ventas WHERE IdVenta IN (SELECT IdVenta") + desde + q(")"), valores};
}

// Profit of the lines: by the sale's date, or with "Fecha Abono" a paid credit sale by the day it
// was paid off; in units the cost per unit of the product's base.
Sentencia utilidad(ContextoReporte& c)
{
    // Read once, so the columns, the cost formula and the total positions of this run agree with
    // each other.
    const bool u = blUnidades;
    // With units the cost is that of a whole UBase, so it is scaled down: cost 120, quantity 6 and
    // UBase 12 give 60. A zero UBase leaves both cost and profit NULL. The same expression feeds
    // the Costo and Utilidad columns, so the two always match.
    const QString costo = u ? q("ROUND(Costo * Cantidad * 1.0 / NULLIF(UBase, 0), 4)") : q("ROUND(Costo * Cantidad, 4)");
    const QString cantidad = u ? Unidades(q("Cantidad"), q("UBase"), q("Cantidad"), q("Fracción")) : q("Cantidad AS \"Cantidad\"");
    // The columns common to both date modes. The modes differ just in what they put before them,
    // which is what moves the total positions further down.
    const QString lineas = q("Documento AS \"Documento\", NDoc AS \"Número\", Codigo AS \"Código\", Descrip AS \"Producto\", ") + cantidad +
                           q(", ") + costo + q(" AS \"Costo\", Monto AS \"Monto\", ROUND(Monto - ") + costo +
                           q(", 4) AS \"Utilidad\", CodigoC AS \"CodigoC\", Cliente AS \"Cliente\", TipoC AS \"TipoC\", PVenta AS \"Sala de Venta\"");
    QString sql;
    QString desde;
    QVariantList v;
    if (c.fechaAbono) {
        // The units layout sets apart a credit sale paid off on the day it was made as CREDITO DEL
        // DIA; the plain one counts it as CONTADO. The column title differs as well.
        const QString tipo = u ? q("CASE WHEN FechaAbono IS NULL THEN 'CONTADO' WHEN Fecha = FechaAbono THEN 'CREDITO DEL DIA' ELSE 'CREDITO' END AS \"Pago\"")
                               : q("CASE WHEN FechaAbono IS NULL OR Fecha = FechaAbono THEN 'CONTADO' ELSE 'CREDITO' END AS \"Tipo Utilidad\"");
        // A sale paid off in the period has a payment in it. Bounding the lines by the dates of
        // those sales (and of the period's own) lets the database find them by date instead of
        // working out every line's balance and last payment; the bound leaves none out.
        QSqlQuery r = EjecutarSql(q("SELECT MIN(Ventas.Fecha), MAX(Ventas.Fecha) FROM AbonosC JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta "
                                    "JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov WHERE AbonosC.Fecha BETWEEN ? AND ?"),
                                  {c.FechaDel, c.FechaAl});
        // Starting from the period itself, the bound can only widen. For March, a March payment on
        // a sale of 10 January moves the start to 10 January and leaves the end at 31 March.
        QDate desdeFecha = c.FechaDel, hastaFecha = c.FechaAl;
        // MIN and MAX return a row even when nothing matches, with NULL in it, so a period without
        // payments is told by the NULL and keeps its own dates.
        if (r.next() && !r.value(0).isNull()) {
            desdeFecha = std::min(desdeFecha, LeerFecha(r.value(0)));
            hastaFecha = std::max(hastaFecha, LeerFecha(r.value(1)));
        }
        // The same sales named outright, those of the period and those with a payment in it, let
        // the server drop the other sales of those dates before it joins their lines.
        desde = q(" FROM VWDetalleVentasFechaA WHERE Fecha BETWEEN ? AND ? AND (Estado = 1 OR Estado = 6) "
                  "AND ((Saldo = 0 AND FechaAbono BETWEEN ? AND ?) OR (Saldo IS NULL AND FechaAbono IS NULL AND Fecha BETWEEN ? AND ?)) "
                  "AND IdVenta IN (SELECT IdVenta FROM Ventas WHERE Fecha BETWEEN ? AND ? UNION ALL SELECT Ventas.IdVenta FROM AbonosC "
                  "JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov "
                  "WHERE AbonosC.Fecha BETWEEN ? AND ?)");
        // The text is assembled without an ORDER BY so that desde stays usable for the discount
        // query too.
        sql = q("SELECT Fecha AS \"Fecha\", FechaAbono AS \"FechaAbono\", ") + tipo + q(", ") + lineas + desde;
        // Ten values in the order of the text: the widened bound first, then the period four
        // times, for the payment date, the cash sales, the sales of the period and the payments.
        // Just the first pair uses the widened dates.
        v = {desdeFecha, hastaFecha, c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl};
        // Profit comes before sales in the plan although Monto precedes Utilidad in the grid.
        // Fracción moves both by one, from 10 and 9 to 11 and 10.
        c.totales = u ? PlanTotales::dosSumas(11, q("Utilidad"), 10, q("Venta")) : PlanTotales::dosSumas(10, q("Utilidad"), 9, q("Venta"));
    } else {
        // By sale date a line counts once its sale has no balance left or never had one. A credit
        // sale still owing is left out until it is paid, and then falls on the date it was made.
        desde = q(" FROM VWDetalleVentas WHERE Fecha BETWEEN ? AND ? AND (Estado = 1 OR Estado = 6) AND (Saldo = 0 OR Saldo IS NULL)");
        sql = q("SELECT Fecha AS \"Fecha\", ") + lineas + desde;
        v = {c.FechaDel, c.FechaAl};
        // Without the payment date and type columns the positions are two lower than in the other
        // mode.
        c.totales = u ? PlanTotales::dosSumas(9, q("Utilidad"), 8, q("Venta")) : PlanTotales::dosSumas(8, q("Utilidad"), 7, q("Venta"));
    }
    // Takes the very condition and values of the listed lines, so the discounts cover the same
    // sales as the rows. Changing desde after this point would make the two disagree.
    c.descuento = descuentosDe(desde, v);
    // The order is added to the row query alone. IdVenta and IdDetalleV keep the lines of each
    // sale together.
    return {sql + q(" ORDER BY Fecha, IdVenta, IdDetalleV"), v};
}

Sentencia utilidadConEgresos(ContextoReporte& c)
{
    // The stock issues outside sales carry no discount: only the listed sales' own are taken off.
    c.descuento = descuentosDe(q(" FROM VWDetalleVentas WHERE Fecha BETWEEN ? AND ? AND Estado = 1"), {c.FechaDel, c.FechaAl});
    // Filters by state 1 without looking at the balance, so unpaid credit sales count here, unlike
    // in utilidad. Rows are ordered by date although no date column is shown.
    return {q("SELECT Documento AS \"Documento\", NDoc AS \"Número\", Codigo AS \"Código\", Descrip AS \"Producto\", Cantidad AS \"Cantidad\", "
              "ROUND(Costo * Cantidad, 4) AS \"Costo\", Monto AS \"Venta\", ROUND(Monto - Costo * Cantidad, 4) AS \"Utilidad\", "
              "Cliente AS \"Cliente\", TipoC AS \"TipoC\", PVenta AS \"Sala de Venta\" FROM VWUtilidades "
              "WHERE Fecha BETWEEN ? AND ? AND Estado = 1 ORDER BY Fecha, Documento, NDoc, Codigo"),
            {c.FechaDel, c.FechaAl}};
}

// Serves the quotations and the consignment report, which share all columns and differ in the
// state. Both callers set the totals themselves, as their captions differ; Monto is at position 4
// and the discount at 5.
Sentencia consignacion(ContextoReporte& c)
{
    const QString sql = q("SELECT Fecha AS \"Fecha\", ") + cliente() +
                        q(" AS \"Cliente\", Documento AS \"Documento\", NDoc AS \"Número\", Monto AS \"Monto\", Descuento AS \"Descuento\", "
                          "Hora AS \"Hora\", Nombre AS \"Usuario\", PVenta AS \"Sala de Venta\", Valor1 AS \"Observaciones\" FROM VWVentas "
                          "WHERE Fecha BETWEEN ? AND ? AND Estado = ? AND TipoPv = 2") +
                        unaVezPorVenta() + q(" ORDER BY Fecha, Documento, NDoc, IdVenta");
    // The state is chosen by comparing the report's title: Cotizaciones gives 4 and anything else
    // 6. If that title is renamed where it is registered, it has to change here too, or quotations
    // would silently list state 6.
    return {sql, {c.FechaDel, c.FechaAl, c.titulo == q("Cotizaciones") ? 4 : 6}};
}

Sentencia rotacionProductos(ContextoReporte& c)
{
    const bool u = blUnidades;
    // Splitting into units reads UBase outside the sum, so the grouping below must include it, and
    // a product whose lines have two different bases then takes two rows.
    const QString cantidad = u ? Unidades(q("SUM(Cantidad)"), q("UBase"), q("Cantidad Vendida"), q("Fracción"))
                               : q("SUM(Cantidad) AS \"Cantidad Vendida\"");
    // Position 6 counts from one and is the quantity sold, best sellers first; ties go by code.
    // The total below counts from zero, so its 6 is the next column, Monto Vendido.
    const QString sql = q("SELECT IdTipo AS \"IdTipo\", IdProSer AS \"IdProSer\", IdDerivado AS \"idDerivado\", Codigo AS \"Codigo\", "
                          "Descrip AS \"Descrip\", ") +
                        cantidad + q(", ROUND(SUM(Monto), 4) AS \"Monto Vendido\" FROM VWDetalleVentas WHERE (Estado = 1 OR Estado = 6) "
                                     "AND Fecha BETWEEN ? AND ? GROUP BY IdTipo, IdProSer, IdDerivado, Descrip, Codigo") +
                        (u ? q(", UBase") : QString()) + q(" ORDER BY 6 DESC, 4");
    c.totales = PlanTotales::suma(u ? 7 : 6, q("Monto Vendido"));
    return {sql, {c.FechaDel, c.FechaAl}};
}

QString resumenVentas(const QString& estado, const char* texto)
{
    // Numbers are stored as text: "10" sorts before "9".
    const QString numero = Dialecto::aEntero(q("Ventas.NDoc"));
    // One row per document type and day. With numbers 9, 10 and 12 it shows Del 9, Al 12 and 3
    // sales, so a gap in the numbering shows as a count lower than the range. estado and texto are
    // pasted into the text, so both must be fixed values.
    return q("SELECT Ventas.Fecha AS \"Fecha\", DocumentosRg.Documento AS \"Documento\", MIN(") + numero + q(") AS \"Del\", MAX(") + numero +
           q(") AS \"Al\", COUNT(Ventas.Estado) AS \"Ventas\", ROUND(SUM(Ventas.Monto), 4) AS \"Total\", '") +
           q(texto) +
           q("' AS \"Estado\" FROM Ventas JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg "
             "WHERE Ventas.Fecha BETWEEN ? AND ? AND Ventas.Estado = ") +
           estado + q(" GROUP BY DocumentosRg.Documento, Ventas.Fecha");
}

// What each product sold in the period and the stock it has left at its end, summed over every
// point of sale.
void productosVendidos(ContextoReporte& c, TablaReporte& t)
{
    // Products only, IdTipo 1, from sales with no balance left. The rows are read by position
    // further down, so the order of this column list must not change on its own.
    QSqlQuery v = EjecutarSql(
        q("SELECT IdProSer, Codigo, Descrip, SUM(Cantidad), Proveedor FROM VWDetalleVentas WHERE Fecha BETWEEN ? AND ? AND IdTipo = 1 "
          "AND (Estado = 1 OR Estado = 6) AND (Saldo = 0 OR Saldo IS NULL) GROUP BY IdProSer, Codigo, Descrip, Proveedor "
          "ORDER BY ") + Dialecto::ordenTexto(q("Descrip")) + q(", Codigo"),
        {c.FechaDel, c.FechaAl});
    // Each point's balance after its last line up to the end date, summed per product.
    std::map<int, double> existencias;
    // The highest IdDetMovPV up to the end date marks the last line of a product at one point of
    // sale, and its Saldo is the stock there. Points with 5 and 7 left give 12. The start of the
    // period plays no part: stock is a balance at a date.
    QSqlQuery e = EjecutarSql(
        q("SELECT d.IdProducto, SUM(d.Saldo) FROM DetalleMovPVenta d JOIN (SELECT MAX(d2.IdDetMovPV) AS IdDetMovPV FROM DetalleMovPVenta d2 "
          "JOIN MovPVenta m ON m.IdMovPV = d2.IdMovPV WHERE m.Fecha <= ? GROUP BY d2.IdProducto, m.IdPVenta) u "
          "ON u.IdDetMovPV = d.IdDetMovPV GROUP BY d.IdProducto"),
        {c.FechaAl});
    while (e.next()) existencias[e.value(0).toInt()] = Dinero::desdeVariant(e.value(1)).aDouble();
    // The columns are declared before the first row and in the order the values are given to fila.
    // They are set even when no product was sold.
    t.columnas({q("Proveedor"), q("Codigo"), q("Descripcion"), q("Venta"), q("Existencia")});
    // The sales query leads, so its order by description is kept and a product with stock but no
    // sales in the period is not listed.
    while (v.next()) {
        const double venta = Dinero::desdeVariant(v.value(3)).aDouble();
        // A product without any stock line up to the end date is not in the map and shows 0.
        const auto x = existencias.find(v.value(0).toInt());
        // Both quantities are cut to whole numbers toward zero, not rounded: 7.9 shows as 7 and
        // -0.5 as 0.
        t.fila({v.value(4), v.value(1), v.value(2), qint64(std::trunc(venta)),
                qint64(std::trunc(x == existencias.end() ? 0.0 : x->second))});
    }
}

} // namespace

void RegistrarReportesVentas()
{
    // Each definition keeps its own copy of this list. Only the cash desk summary at the end names
    // another category.
    const QStringList cat = {kVentas};
    // No totals are given here because detalle sets them for the layout it picks.
    RegistrarReporte({
        .titulo = "Detalle de Venta",
        .categorias = cat,
        .sentencia = [](ContextoReporte& c) { return detalle(c, q("Estado = 1"), true); },
        .tipos = kTipos,
    });
    // Built row by row rather than from one statement, since it combines two queries in memory.
    RegistrarReporte({.titulo = "Productos Vendidos", .categorias = cat, .filas = productosVendidos, .tipos = kTipos});
    // Services and derived services are two halves with equal columns, each with its own period
    // values. costos repeats the aliases of the two cost columns, so renaming one means changing
    // both places.
    RegistrarReporte({
        .titulo = "Servicios Vendidos",
        .categorias = cat,
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            return {q("SELECT * FROM (") + serviciosVendidos(q("IdDerivado = 0")) + q(" UNION ALL ") + serviciosVendidos(q("IdDerivado <> 0")) +
                        q(") t ORDER BY ") + Dialecto::ordenTexto(q("t.\"Descripción\"")) + q(", t.\"Codigo\""),
                    {c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl}};
        },
        .totales = PlanTotales::suma(6, q("Venta total")),
        .tipos = kTipos,
        .costos = {q("Costo Unitario"), q("Costo Total")},
    });
    // The total plan is left to reporteVentas, as its columns depend on the equipment setting.
    RegistrarReporte({.titulo = "Ventas", .categorias = cat, .sentencia = reporteVentas, .tipos = kTipos});
    // Issued and annulled sales per invoice numbering range.
    for (const auto& [titulo, estado] : {std::pair{"Ventas por Resolución y Serie", 1}, std::pair{"Ventas por Resolución y Serie (Anuladas)", 0}}) {
        // estado is captured by value because the function is kept after the loop variable is
        // gone. It is bound as the third value, after the dates.
        RegistrarReporte({
            .titulo = titulo,
            .categorias = cat,
            .sentencia = [estado](ContextoReporte& c) -> Sentencia {
                return {q("SELECT Fecha AS \"Fecha\", Resolucion AS \"Resolución\", Serie AS \"Serie\", Del AS \"Del\", Al AS \"Al\", "
                          "VentaTotal AS \"Total\", Facturas AS \"Facturas\" FROM VWVentasXSerie WHERE Fecha BETWEEN ? AND ? AND Estado = ? "
                          "ORDER BY Fecha, Serie, Resolucion"),
                        {c.FechaDel, c.FechaAl, estado}};
            },
            .totales = PlanTotales::suma(5, q("Venta total")),
            .tipos = kTipos,
        });
    }
    // The dates select by the day of the logged movement, not by the date of the resolution, so an
    // old resolution appears when something was recorded for it in the period. The Tablas
    // condition is needed because IdLLave alone does not limit the movements to those of
    // resolutions.
    RegistrarReporte({
        .titulo = "Bitácora de Resoluciones",
        .categorias = cat,
        .sentencia = Fechado(q("SELECT Resoluciones.Resolucion AS \"Resolución\", Resoluciones.Fecha AS \"Fecha\", Resoluciones.Serie AS \"Serie\", "
                               "Resoluciones.Del AS \"Del\", Resoluciones.Al AS \"Al\", CASE Resoluciones.Estado WHEN 0 THEN 'Agotada' ELSE 'Vigente' END AS \"Estado\", "
                               "Movimientos.Descripcion AS \"Descripcion\", Movimientos.Fecha AS \"F. Transacción\", Movimientos.Hora AS \"Hora\" "
                               "FROM Resoluciones JOIN Movimientos ON Movimientos.IdLLave = Resoluciones.IdResolucion "
                               "WHERE Movimientos.Tablas = '13' AND Movimientos.Fecha BETWEEN ? AND ? "
                               "ORDER BY Movimientos.Fecha, Movimientos.Hora, Resoluciones.Resolucion")),
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Ventas Anuladas",
        .categorias = cat,
        .sentencia = anuladas,
        .totales = PlanTotales::suma(4, q("Total ventas anuladas")),
        .tipos = kTipos,
    });
    // The totals and the discount query are both set inside utilidad, since they depend on the
    // units and the payment date mode.
    RegistrarReporte({.titulo = "Utilidad", .categorias = cat, .sentencia = utilidad, .tipos = kTipos, .costos = {q("Costo")}});
    RegistrarReporte({
        .titulo = "Consolidado por Unidades",
        .categorias = cat,
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // Quantities are turned into whole units of UBase and may be fractional: 30 pieces
            // with a base of 12 add 2.5. A line with base zero gives NULL, which SUM skips.
            return {q("SELECT Marca AS \"Marca\", Descrip AS \"Producto\", ROUND(SUM(Cantidad * 1.0 / NULLIF(UBase, 0)), 4) AS \"Cantidad\" "
                      "FROM VWDetalleVentas WHERE IdTipo = 1 AND Estado = 1 AND Fecha BETWEEN ? AND ? GROUP BY Marca, Descrip ORDER BY ") +
                        Dialecto::ordenTexto(q("Marca")) + q(", ") + Dialecto::ordenTexto(q("Descrip")),
                    {c.FechaDel, c.FechaAl}};
        },
        .totales = PlanTotales::suma(2, q("Total Unidades")),
        .blTotalPie = true,
        .tipos = kTipos,
    });
    RegistrarReporte({.titulo = "Rotación de Productos y Servicios", .categorias = cat, .sentencia = rotacionProductos, .tipos = kTipos});
    // The layout is the same in all modes, so the totals can be fixed here: Utilidad at 7 and
    // Venta at 6.
    RegistrarReporte({
        .titulo = "Utilidad con Egresos",
        .categorias = cat,
        .sentencia = utilidadConEgresos,
        .totales = PlanTotales::dosSumas(7, q("Utilidad"), 6, q("Venta")),
        .tipos = kTipos,
        .costos = {q("Costo")},
    });
    // Passing false means that all document types are listed and the units setting does not alter
    // the columns.
    RegistrarReporte({
        .titulo = "Detalle de Servicios",
        .categorias = cat,
        .sentencia = [](ContextoReporte& c) { return detalle(c, q("Estado = 1 AND IdTipo = 2"), false); },
        .tipos = kTipos,
    });
    // The consignment titles come after every fixed title above, so a label equal to one of them
    // runs that other report; an empty label names no report.
    RegistrarReporte({
        .titulo = TituloReporteDef(std::function<QString(const PreferenciasReportes&)>(
            [](const PreferenciasReportes& p) { return p.stEtiquetaConsignacion.isEmpty() ? q("\x01") : p.stEtiquetaConsignacion; })),
        .categorias = cat,
        .sentencia = [](ContextoReporte& c) {
            // The caption is put together on each run, so it follows the label as it stands then.
            c.totales = PlanTotales::dosSumas(4, stEtiquetaConsignacion + q(" total"), 5, q("Descuentos"));
            return consignacion(c);
        },
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = TituloReporteDef(std::function<QString(const PreferenciasReportes&)>(
            [](const PreferenciasReportes& p) { return q("Detalle de ") + p.stEtiquetaConsignacion; })),
        .categorias = cat,
        .sentencia = [](ContextoReporte& c) {
            // detalle has to run first because it writes its own totals into the context; the next
            // line replaces them with the label's caption. Positions 8 and 9 hold since false
            // rules out the Fracción column.
            Sentencia s = detalle(c, q("Estado = 6"), false);
            c.totales = PlanTotales::dosSumas(8, stEtiquetaConsignacion + q(" total"), 9, q("Descuentos"));
            return s;
        },
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Resumen",
        .categorias = cat,
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // Estado sorts downward so that Emitida comes before Anulada for the same day and
            // document.
            return {q("SELECT * FROM (") + resumenVentas(q("1"), "Emitida") + q(" UNION ALL ") + resumenVentas(q("0"), "Anulada") +
                        q(") t ORDER BY t.\"Fecha\", t.\"Documento\", t.\"Estado\" DESC"),
                    {c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl}};
        },
        .totales = PlanTotales::suma(5, q("Venta total")),
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Cotizaciones",
        .categorias = cat,
        // With authorised equipment quotations are not listed here: the grid stays empty.
        .filas = [](ContextoReporte& c, TablaReporte& t) {
            // Returning before any column is set is what leaves the grid empty.
            if (blEquipoAutorizado) return;
            c.totales = PlanTotales::dosSumas(4, q("Total Cotizado"), 5, q("Descuentos"));
            // consignacion recognises this report by its title and binds state 4.
            CopiarFilas(t, consignacion(c));
        },
        .tipos = kTipos,
    });
    // A fixed text without dialect parts, so it is passed as a string. Monto is the fourth column,
    // position 3.
    RegistrarReporte({
        .titulo = "Resumen de Ventas",
        .categorias = {q("Caja")},
        .sentencia = Fechado(q("SELECT PVenta AS \"PVenta\", Fecha AS \"Fecha\", Pago AS \"Pago\", Monto AS \"Monto\" FROM VWResumen "
                               "WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha, PVenta, Pago")),
        .totales = PlanTotales::suma(3, q("Venta total")),
        .tipos = kTipos,
    });
}

} // namespace zelbo::reportes
