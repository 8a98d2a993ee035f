// The stock reports: stock and its value, limits, due dates, returns, the Kardex, the stock at a
// date and the daily rotation of one product. Warehouses and sales rooms share the titles; the
// category chosen decides which points of sale a report reads.

#include "reports/Reportes.h"

#include "core/Conexion.h"
#include "core/Preferencias.h"

#include <map>

namespace zelbo::reportes {

namespace {

// The captions carry accents, so each literal is decoded as UTF-8. A caption in the SQL and its
// entry in kTipos both pass through here and therefore compare equal.
QString q(const char* s) { return QString::fromUtf8(s); }

// These constants serve both as the registered categories and as what tipoPv and puntoCaption
// compare with. A category registered under another text would be read as a sales room.
const QString kBodegas = QStringLiteral("Bodegas");
const QString kSalas = QStringLiteral("Salas de Venta");

// Warehouses (1) or sales rooms (2), by the category, and the caption of their column.
int tipoPv(const ContextoReporte& c) { return c.categoria == kBodegas ? 1 : 2; }
// Uses the same test as tipoPv, so the caption and the TipoPv filter of a report must change
// together.
QString puntoCaption(const ContextoReporte& c) { return c.categoria == kBodegas ? q("Bodega") : q("Sala de Venta"); }

// The code settles the order of products that share a name. Both arguments go into the SQL as
// written, so callers pass column names with their table alias where there is one.
QString orden(const QString& producto, const QString& codigo)
{
    return Dialecto::ordenTexto(producto) + q(", ") + codigo;
}

// The cost is taken as that of one full unit of UBase base units: 30 in stock with a base of 12
// and a cost of 24 gives 30 * 24 / 12 = 60. The 1.0 keeps integer columns from dividing as
// integers, and NULLIF turns a zero base into an empty value instead of a division error. Only the
// quantity is put in parentheses, so the cost and the base must be plain columns.
QString inversion(const QString& cantidad, const QString& costo, const QString& uBase)
{
    return q("ROUND((%1) * %2 * 1.0 / NULLIF(%3, 0), 4)").arg(cantidad, costo, uBase);
}

// Keyed by column caption and shared by several reports, so it holds captions that a given report
// lacks. A caption renamed in a SELECT has to be renamed here too, or its column loses its type.
const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Costo"), TipoColumna::Dinero},         {q("Inversión"), TipoColumna::Dinero},
    {q("Existencia"), TipoColumna::Cantidad},  {q("Fracción"), TipoColumna::Cantidad},
    {q("Diferencia"), TipoColumna::Cantidad},  {q("Frac"), TipoColumna::Cantidad},
    {q("S.Máximo"), TipoColumna::Cantidad},    {q("S.Mínimo"), TipoColumna::Cantidad},
    {q("Cantidad"), TipoColumna::Cantidad},    {q("Ingreso"), TipoColumna::Cantidad},
    {q("Egreso"), TipoColumna::Cantidad},      {q("Saldo"), TipoColumna::Cantidad},
    {q("FracciónI"), TipoColumna::Cantidad},   {q("FracciónE"), TipoColumna::Cantidad},
    {q("FracciónS"), TipoColumna::Cantidad},   {q("Fecha"), TipoColumna::Fecha},
    {q("FechaV"), TipoColumna::Fecha},         {q("Ult. Mov."), TipoColumna::Fecha},
    {q("Inventario"), TipoColumna::Cantidad},
};

// Stock and its value per product, over every point of sale or per point of one kind.
Sentencia existencias(ContextoReporte& c, int tipo, bool proveedor)
{
    // With units the stock takes two columns, Existencia and Fracción, and this moves every column
    // after them one place to the right.
    const bool u = ConUnidades();
    QString sql = q("SELECT Codigo AS \"Código\", Producto AS \"Producto\", Costo AS \"Costo\", ") + FamiliaMarca() + q(", ") +
                  Unidades(q("SUM(Existencia)"), q("UBase"), q("Existencia"), q("Fracción"), false) + q(", ") +
                  inversion(q("SUM(Existencia)"), q("Costo"), q("UBase")) + q(" AS \"Inversión\"");
    // The supplier and the point of sale are added after Inversión, so the column numbers given to
    // the totals below hold with or without them.
    if (proveedor) sql += q(", Proveedor AS \"Proveedor\"");
    if (tipo) sql += q(", PVenta AS ") + Alias(puntoCaption(c));
    sql += q(" FROM VWExistenciaPVenta");
    QVariantList v;
    if (tipo) {
        // With tipo 0 there is neither a filter nor a bound value; the placeholder and the value
        // must be added together.
        sql += q(" WHERE TipoPv = ?");
        v << tipo;
    }
    // Every plain column of the SELECT has to be grouped as well, so a product with two suppliers
    // gives two rows when the supplier is shown. IdPVenta is grouped beside the name to keep apart
    // two points that are called the same.
    sql += q(" GROUP BY IdProducto, Codigo, Producto, Costo, Familia, Marca, UBase") + (proveedor ? q(", Proveedor") : QString()) +
           (tipo ? q(", IdPVenta, PVenta") : QString()) + q(" ORDER BY ") + orden(q("Producto"), q("Codigo")) +
           (tipo ? q(", PVenta") : QString());
    // Counted from zero: code, product, cost, family, brand and Existencia are 0 to 5, so
    // Inversión is 6, or 7 once Fracción stands before it.
    const int colInversion = u ? 7 : 6;
    // Units are totalled only for sales rooms without the split, where column 5 holds the whole
    // stock in one number. With the split, adding that column would leave out the fractions.
    if (!tipo) c.totales = PlanTotales::suma(colInversion, q("Inversión Global"));
    else if (tipo == 2 && !u) c.totales = PlanTotales::dosSumas(6, q("Inversión total"), 5, q("Total Unidades"));
    else c.totales = PlanTotales::suma(colInversion, q("Inversión total"));
    return {sql, v};
}

// Stock against the point's maximum (or minimum): the difference and, in units, its remainder.
Sentencia limites(ContextoReporte& c, bool maximo)
{
    // The limit is kept in full units and the stock in base units, hence the product with UBase in
    // the difference below.
    const QString limite = maximo ? q("SMax") : q("SMin");
    // Maximum: how much is missing; minimum: how much is above it (negative below).
    const QString dif = maximo ? q("SMax * UBase - SUM(Existencia)") : q("SUM(Existencia) - SMin * UBase");
    QString sql = q("SELECT Codigo AS \"Código\", Producto AS \"Producto\", ") + limite + q(" AS ") +
                  Alias(maximo ? q("S.Máximo") : q("S.Mínimo")) + q(", ");
    if (ConUnidades()) {
        // The difference is split into full units and a remainder. With SMin 5, a base of 12 and a
        // stock of 80 it is 80 - 60 = 20, shown as 1 in Diferencia and 20 - 12 * 1 = 8 in Frac.
        // The parentheses around the difference matter, because it is itself a subtraction.
        const QString enteras = Truncado(q("(%1) * 1.0 / NULLIF(UBase, 0)").arg(dif));
        sql += Unidades(q("SUM(Existencia)"), q("UBase"), q("Existencia"), q("Fracción")) + q(", ") + enteras +
               q(" AS \"Diferencia\", ROUND((%1) - UBase * %2, 4) AS \"Frac\"").arg(dif, enteras);
    } else {
        // Without the split the limit and the stock are subtracted as stored, with no UBase
        // factor: a maximum of 5 against a stock of 3 shows 2.
        sql += q("SUM(Existencia) AS \"Existencia\", ") +
               (maximo ? q("SMax - SUM(Existencia)") : q("SUM(Existencia) - SMin")) + q(" AS \"Diferencia\"");
    }
    // The limit and UBase are used outside the SUM, so they have to be in the GROUP BY. These rows
    // are sorted by code first, unlike the stock reports, which go by product name.
    sql += q(", PVenta AS ") + Alias(puntoCaption(c)) + q(" FROM VWMaxMin WHERE TipoPv = ? GROUP BY IdProducto, Codigo, Producto, ") +
           limite + q(", UBase, IdPVenta, PVenta ORDER BY Codigo, ") + Dialecto::ordenTexto(q("Producto")) + q(", PVenta");
    return {sql, {tipoPv(c)}};
}

// Reads the stock rows one by one without adding them up, so a product with several due dates or
// points gets a line for each. Both ends of the period are included, and stock without a due date
// is left out.
Sentencia vencimientos(ContextoReporte& c)
{
    const int tipo = tipoPv(c);
    const QString sql = q("SELECT Codigo AS \"Código\", Producto AS \"Producto\", ") + FamiliaMarca() + q(", ") +
                        Unidades(q("Existencia"), q("UBase"), q("Existencia"), q("Fracción"), false) +
                        q(", FechaV AS \"FechaV\", PVenta AS ") + Alias(puntoCaption(c)) +
                        q(" FROM VWExistenciaPVenta WHERE FechaV IS NOT NULL AND FechaV BETWEEN ? AND ? AND TipoPv = ?") +
                        // Sales rooms list only the lots they still hold.
                        (tipo == 2 ? q(" AND Existencia > 0") : QString()) + q(" ORDER BY FechaV, Codigo, PVenta");
    // The values follow the order of the placeholders in the text: the two dates, then the kind of
    // point.
    return {sql, {c.FechaDel, c.FechaAl, tipo}};
}

// Lists movement lines with TipoM 1 whose Valor1 is the text '1'; the comparison is with a string,
// not a number. Sorting by IdMovPV within a day keeps the lines of one movement together.
Sentencia devoluciones(ContextoReporte& c)
{
    const QString sql = q("SELECT Fecha AS \"Fecha\", Codigo AS \"Código\", Producto AS \"Producto\", ") +
                        Unidades(q("Cantidad"), q("UBase"), q("Cantidad"), q("Fracción"), false) +
                        q(", Motivo AS \"Motivo\", Documento AS \"Documento\", NDoc AS \"Número\", PVenta AS ") +
                        Alias(puntoCaption(c)) +
                        q(" FROM VWDetalleMovPVenta WHERE TipoM = 1 AND Fecha BETWEEN ? AND ? AND TipoPv = ? AND Valor1 = '1' "
                          "ORDER BY Fecha, IdMovPV, Codigo");
    return {sql, {c.FechaDel, c.FechaAl, tipoPv(c)}};
}

// Per product and point: the stock just before the first movement of the period, then each
// movement with what came in and went out and the balance after it.
Sentencia kardex(ContextoReporte& c)
{
    const bool u = ConUnidades();
    const QString punto = Alias(puntoCaption(c));
    // UNION ALL pairs columns by position, so the opening line needs as many zero columns as
    // Unidades gives the movements: four with units, two without.
    const QString cero = u ? q("0 AS \"Ingreso\", 0 AS \"FracciónI\", 0 AS \"Egreso\", 0 AS \"FracciónE\"")
                           : q("0 AS \"Ingreso\", 0 AS \"Egreso\"");
    // The opening balance is worked back from the first movement on or after the start date: if it
    // took out 4 and left 6, the stock before it was 6 - 0 + 4 = 10. Its IdMovPV is lowered by one
    // so that it sorts just ahead of that movement, for instance 119 before 120.
    const QString inicial =
        q("SELECT k.Fecha AS \"Fecha\", k.IdMovPV - 1 AS \"IdMovPV\", k.IdProducto AS \"IdProducto\", k.Codigo AS \"Codigo\", "
          "k.Producto AS \"Producto\", 'Saldo Inicial' AS \"Motivo\", ") +
        cero + q(", ") + Unidades(q("k.Saldo - k.Ingreso + k.Egreso"), q("k.UBase"), q("Saldo"), q("FracciónS")) + q(", k.PVenta AS ") +
        punto +
        q(" FROM (SELECT MIN(IdMovPV) AS IdMovPV, IdProducto, PVenta FROM VWKardexPV WHERE Fecha >= ? AND TipoPv = ? "
          "GROUP BY IdProducto, PVenta) t JOIN VWKardexPV k ON k.IdProducto = t.IdProducto AND k.IdMovPV = t.IdMovPV");
    // Lines of one movement for the same product and point are added together only when they carry
    // the same balance, since Saldo is part of the grouping. The column order must stay that of
    // the opening SELECT.
    const QString movimientos =
        q("SELECT Fecha, IdMovPV, IdProducto, Codigo, Producto, Motivo, ") +
        Unidades(q("SUM(Ingreso)"), q("UBase"), q("Ingreso"), q("FracciónI")) + q(", ") +
        Unidades(q("SUM(Egreso)"), q("UBase"), q("Egreso"), q("FracciónE")) + q(", ") +
        Unidades(q("Saldo"), q("UBase"), q("Saldo"), q("FracciónS")) +
        q(", PVenta FROM VWKardexPV WHERE Fecha BETWEEN ? AND ? AND TipoPv = ? "
          "GROUP BY IdMovPV, Fecha, Codigo, Producto, Motivo, PVenta, Saldo, UBase, IdProducto");
    // The outer query sorts by the aliases of the opening SELECT, because the first branch of a
    // UNION names the columns. IdMovPV comes before the date, so the lines follow the movement
    // number within each product and point.
    const QString sql = q("SELECT * FROM (") + inicial + q(" UNION ALL ") + movimientos + q(") t ORDER BY t.\"Codigo\", ") +
                        Dialecto::ordenTexto(q("t.\"Producto\"")) + q(", t.") + punto + q(", t.\"IdMovPV\", t.\"Fecha\"");
    // Five placeholders: the start date and kind for the opening balance, then both dates and the
    // kind for the movements.
    return {sql, {c.FechaDel, tipoPv(c), c.FechaDel, c.FechaAl, tipoPv(c)}};
}

// The last balance on or before the day, per product and point of sale.
Sentencia existenciasPorFecha(ContextoReporte& c)
{
    // The last line is the one with the highest IdDetMovPV among the movements up to the day, not
    // the one with the latest date. Grouping by product and point leaves one line for each pair,
    // and its Saldo is read directly with no summing of movements. Both warehouses and sales rooms
    // are included.
    const QString ultimos =
        q("(SELECT MAX(d.IdDetMovPV) AS IdDetMovPV FROM DetalleMovPVenta d JOIN MovPVenta m ON m.IdMovPV = d.IdMovPV "
          "JOIN PVentas pv ON pv.IdPVenta = m.IdPVenta WHERE m.Fecha <= ? AND pv.TipoPv IN (1, 2) GROUP BY d.IdProducto, m.IdPVenta) u "
          "JOIN DetalleMovPVenta d ON d.IdDetMovPV = u.IdDetMovPV JOIN MovPVenta m ON m.IdMovPV = d.IdMovPV "
          "JOIN Productos p ON p.IdProducto = d.IdProducto JOIN PVentas pv ON pv.IdPVenta = m.IdPVenta");
    QString sql;
    if (ConUnidades()) {
        sql = q("SELECT m.Fecha AS \"Ult. Mov.\", p.Codigo AS \"Código\", p.Producto AS \"Producto\", pv.PVenta AS \"Sala de Venta\", ") +
              Unidades(q("d.Saldo"), q("p.UBase"), q("Existencia"), q("Fracción")) + q(" FROM ") + ultimos;
        // This layout has no Inversión column, so there is nothing to add up.
        c.totales = {};
    } else {
        // Inversión is column 5 here, after the last movement, code, product, cost and stock; the
        // plan below relies on that position.
        sql = q("SELECT m.Fecha AS \"Ult. Mov.\", p.Codigo AS \"Código\", p.Producto AS \"Producto\", p.Costo AS \"Costo\", "
                "d.Saldo AS \"Existencia\", ") +
              inversion(q("d.Saldo"), q("p.Costo"), q("p.UBase")) + q(" AS \"Inversión\", pv.PVenta AS \"Sala de Venta\" FROM ") +
              ultimos;
        // The column, not cost × stock: a product counted in units of its base is worth stock / UBase.
        c.totales = PlanTotales::suma(5, q("Inversión Global"));
    }
    sql += q(" ORDER BY ") + orden(q("p.Producto"), q("p.Codigo")) + q(", pv.PVenta");
    // The report is for a single day, so FechaDel alone is bound and FechaAl plays no part.
    return {sql, {c.FechaDel}};
}

// Daily stock (over every point of sale) and sales of one product, their totals, the days of
// stock the sales leave, and the chart of both.
void rotacion(ContextoReporte& c, TablaReporte& t)
{
    const QDate d1 = c.FechaDel, d2 = c.FechaAl;
    std::map<QDate, double> ventas;
    // Sales are added up per day beforehand. Days without sales have no entry and count as zero in
    // the loop.
    QSqlQuery v = EjecutarSql(q("SELECT Fecha, SUM(Cantidad) FROM VWDetalleVentas WHERE IdProSer = ? AND IdTipo = 1 AND Estado = 1 "
                                "AND Fecha BETWEEN ? AND ? GROUP BY Fecha"),
                              {c.idProducto, d1, d2});
    while (v.next()) ventas[v.value(0).toDate()] = Dinero::desdeVariant(v.value(1)).aDouble();

    // Each point's balance after its last line before the day, summed over the points.
    QSqlQuery m = EjecutarSql(q("SELECT m.Fecha, m.IdPVenta, d.Saldo FROM DetalleMovPVenta d JOIN MovPVenta m ON m.IdMovPV = d.IdMovPV "
                                "WHERE d.IdProducto = ? AND m.Fecha < ? ORDER BY m.Fecha, d.IdDetMovPV"),
                              {c.idProducto, d2});
    // Strictly before d2 is enough, as the last day too shows the stock it began with. The order
    // by date and then line id is required by the loop, which lets a later line replace an earlier
    // one of the same point.
    std::vector<std::tuple<QDate, int, Dinero>> lineas;
    while (m.next()) lineas.emplace_back(m.value(0).toDate(), m.value(1).toInt(), Dinero::desdeVariant(m.value(2)));

    t.columnas({q("Fecha"), q("Inventario"), q("Ventas")});
    GraficoReporte g;
    g.series = {{q("Inventario"), {}}, {q("Ventas"), {}}};
    // The latest balance known for each point. It carries over from day to day, so a point without
    // movements keeps its stock.
    std::map<int, Dinero> saldos;
    size_t i = 0;
    Dinero totalVentas, totalInventario;
    // An invalid start date gives no days at all, only the closing rows.
    for (QDate dia = d1; d1.isValid() && dia <= d2; dia = dia.addDays(1)) {
        // The index never goes back, so the lines are walked once for the whole period. The first
        // day takes in all the history before it. If a point closes at 10 on the 1st and at 7 on
        // the 3rd, the 3rd still shows 10 and the 4th shows 7.
        for (; i < lineas.size() && std::get<0>(lineas[i]) < dia; ++i) saldos[std::get<1>(lineas[i])] = std::get<2>(lineas[i]);
        Dinero inventario;
        for (const auto& [pv, s] : saldos) inventario += s;
        const Dinero vendido = Dinero::desdeDouble(ventas.count(dia) ? ventas[dia] : 0);
        totalVentas += vendido;
        totalInventario += inventario;
        const QString fecha = dia.toString(q("dd/MM/yyyy"));
        t.fila({fecha, inventario.aDouble(), vendido.aDouble()});
        g.categorias << fecha;
        g.series[0].valores << inventario.aDouble();
        g.series[1].valores << vendido.aDouble();
    }
    // The stock total is the sum of the daily figures, which has meaning only as the dividend of
    // the next row.
    t.fila({q("TOTAL"), totalInventario.aDouble(), totalVentas.aDouble()});
    // Summed daily stock over summed sales equals average stock over average daily sales: 100 in
    // stock on each of 10 days and 50 sold gives 1000 / 50 = 20.0000 days. Without sales the cell
    // stays empty, which also avoids dividing by zero.
    t.fila({q("DIAS INVENTARIO"), QVariant(),
            totalVentas.aDouble() > 0 ? QVariant(QString::number(totalInventario.aDouble() / totalVentas.aDouble(), 'f', 4))
                                      : QVariant()});
    const QString producto = ValorSql(q("SELECT Producto FROM Productos WHERE IdProducto = ?"), {c.idProducto}).toString();
    g.titulo = q("Rotación de Inventario ") + producto + q(" del ") + d1.toString(q("dd/MM/yyyy")) + q(" al ") +
               d2.toString(q("dd/MM/yyyy"));
    c.grafico = std::move(g);
}

} // namespace

// Reports that read FechaDel or FechaAl leave the fechas field at its default; the ones that show
// current stock set Fechas::Reiniciar.
void RegistrarReportesExistencias()
{
    const QStringList puntos = {kBodegas, kSalas};
    // Kind 0 drops the filter and the point column, so each product is added up over all its
    // points.
    RegistrarReporte({
        .titulo = "Existencias Globales",
        .categorias = {q("Productos")},
        .sentencia = [](ContextoReporte& c) { return existencias(c, 0, false); },
        .fechas = Fechas::Reiniciar,
        .tipos = kTipos,
        .costos = {q("Costo"), q("Inversión")},
    });
    RegistrarReporte({
        .titulo = "Existencias por Fecha",
        .categorias = {q("Productos")},
        .sentencia = existenciasPorFecha,
        .tipos = kTipos,
        .costos = {q("Costo"), q("Inversión")},
    });
    // Given as filas and not as sentencia because the rows are computed in code and the chart is
    // handed back through the context.
    RegistrarReporte({
        .titulo = "Rotacion de Inventario",
        .categorias = {q("Productos")},
        .filas = rotacion,
        .tipos = {{q("Inventario"), TipoColumna::Cantidad}},
    });
    // The kind comes from the category when the report runs, so one registration serves both. Only
    // sales rooms get the supplier column.
    RegistrarReporte({
        .titulo = "Existencia",
        .categorias = puntos,
        .sentencia = [](ContextoReporte& c) { return existencias(c, tipoPv(c), tipoPv(c) == 2); },
        .fechas = Fechas::Reiniciar,
        .tipos = kTipos,
        .costos = {q("Costo"), q("Inversión")},
    });
    RegistrarReporte({
        .titulo = "Stock Máximo",
        .categorias = puntos,
        .sentencia = [](ContextoReporte& c) { return limites(c, true); },
        .fechas = Fechas::Reiniciar,
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Stock Mínimo",
        .categorias = puntos,
        .sentencia = [](ContextoReporte& c) { return limites(c, false); },
        .fechas = Fechas::Reiniciar,
        .tipos = kTipos,
    });
    RegistrarReporte({.titulo = "Fecha Vencimiento", .categorias = puntos, .sentencia = vencimientos, .tipos = kTipos});
    RegistrarReporte({.titulo = "Devolución por Cambios", .categorias = puntos, .sentencia = devoluciones, .tipos = kTipos});
    RegistrarReporte({.titulo = "Kardex", .categorias = puntos, .sentencia = kardex, .tipos = kTipos});
}

} // namespace zelbo::reportes
