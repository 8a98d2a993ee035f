// The sellers' sales reports: lines and products per seller, the route sellers' settlements and
// sales, the sales-room sales per seller, and the settled and open sales of one seller or all.

#include "reports/Reportes.h"

#include "accounts/ConsultasAnulacion.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"

namespace zelbo::reportes {

namespace {

// Decodes the literal as UTF-8, so accented aliases such as Descripción in the SQL and the titles
// in kTipos are built the same way and compare equal.
QString q(const char* s) { return QString::fromUtf8(s); }

// One list serves all the reports registered here, keyed by column title. A title must be spelled
// like the alias in the SQL, so renaming an alias means changing its entry here too.
const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Fecha"), TipoColumna::Fecha},           {q("Fecha Vencimiento"), TipoColumna::Fecha}, {q("Fecha Abono"), TipoColumna::Fecha},
    {q("Monto"), TipoColumna::Dinero},          {q("Descuento"), TipoColumna::Dinero},        {q("Total"), TipoColumna::Dinero},
    {q("Precio Unitario"), TipoColumna::Dinero}, {q("Saldo"), TipoColumna::Dinero},           {q("Dif. en contra"), TipoColumna::Dinero},
    {q("Dif. a favor"), TipoColumna::Dinero},   {q("Cantidad"), TipoColumna::Cantidad},       {q("Fracción"), TipoColumna::Cantidad},
    {q("Número"), TipoColumna::Entero},         {q("Dias Crédito"), TipoColumna::Entero},     {q("Dias Mora"), TipoColumna::Entero},
    {q("Pronto Pago/Mora"), TipoColumna::Entero}, {q("Hora"), TipoColumna::Hora},
};

// Carries the first two placeholders, the start and end dates, and ends in an open AND, so the
// caller must append a condition. The join repeats a line for each seller linked to its sale: a
// sale shared by two sellers counts in full under both.
const char* kLineasVendedor =
    " FROM VWDetalleVentas d JOIN VWVentasXVendedor v ON d.IdVenta = v.IdVenta WHERE d.Fecha BETWEEN ? AND ? AND ";

// One half of the lines per seller and sale: products (derived false) or derived products, the
// latter in units with their remainder when units are on.
QString detalleMitad(bool derivado)
{
    // Units apply to the derived half alone; the other half keeps plain quantities even when
    // blUnidades is on.
    const bool u = derivado && blUnidades;
    // With units the price is per UBase rather than per single piece: Monto 60, Cantidad 24 and
    // UBase 12 give 60 * 12 / 24 = 30, against 2.5 without units. NULLIF turns a zero quantity
    // into a NULL price instead of a division by zero, and the 1.0 keeps the division from being
    // an integer one.
    const QString precio = u ? q("ROUND(d.Monto * d.UBase * 1.0 / NULLIF(d.Cantidad, 0), 4)") : q("ROUND(d.Monto * 1.0 / NULLIF(d.Cantidad, 0), 4)");
    QString sql = q("SELECT Vendedor AS \"Vendedor\", Fecha AS \"Fecha\", Documento AS \"Documento\", NDoc AS \"NDoc\", CodigoC AS \"CodigoC\", "
                    "Cliente AS \"Cliente\", Codigo AS \"Codigo\", Descrip AS \"Descripción\", ");
    // Both halves of the UNION ALL need the same number of columns, so the half without units adds
    // a constant 0 as Fracción whenever the preference is on.
    if (u) sql += Unidades(q("SUM(Cantidad)"), q("UBase"), q("Cantidad"), q("Fracción"));
    else sql += q("SUM(Cantidad) AS \"Cantidad\"") + (blUnidades ? q(", 0 AS \"Fracción\"") : QString());
    // The inner query works out the price of each line and the outer one groups by it, so the same
    // product sold at two prices in one document stays on two rows. UBase joins the grouping with
    // units because the quantity split reads it outside an aggregate.
    sql += q(", Precio AS \"Precio Unitario\", ROUND(SUM(Monto), 4) AS \"Total\", ROUND(SUM(Descuento), 4) AS \"Descuento\" FROM (SELECT v.Vendedor, d.Fecha, "
             "d.Documento, d.NDoc, d.CodigoC, d.Cliente, d.Codigo, d.Descrip, d.Cantidad, d.UBase, d.Monto, d.Descuento, ") +
           precio + q(" AS Precio") + q(kLineasVendedor) + q("(d.Estado = 1 OR d.Estado = 3) AND d.IdDerivado ") + (derivado ? q("<> 0") : q("= 0")) +
           q(") t GROUP BY Vendedor, Fecha, Documento, NDoc, CodigoC, Cliente, Codigo, Descrip, Precio") + (u ? q(", UBase") : QString());
    return sql;
}

// Per seller and item: quantity, average price and total over the lines of the given states;
// `filtro` adds to the derived products' half.
QString productosMitad(const QString& estados, bool derivado, const QString& filtro)
{
    // The price is total amount over total quantity, not the mean of the line prices: 10 pieces
    // for 100 and 30 for 240 give 340 / 40 = 8.5, not 9. Since estados and filtro are pasted
    // between ANDs, estados must bring its own parentheses around an OR and filtro must start with
    // AND.
    return q("SELECT v.Vendedor AS \"Vendedor\", d.Codigo AS \"Codigo\", d.Descrip AS \"Descripción\", SUM(d.Cantidad) AS \"Cantidad\", "
             "ROUND(SUM(d.Monto) * 1.0 / NULLIF(SUM(d.Cantidad), 0), 4) AS \"Precio Unitario\", ROUND(SUM(d.Monto), 4) AS \"Total\"") +
           q(kLineasVendedor) + estados + q(" AND d.IdDerivado ") + (derivado ? q("<> 0") : q("= 0")) + filtro +
           q(" GROUP BY v.Vendedor, d.Codigo, d.Descrip");
}

// Joins the two halves and builds their values side by side. Placeholders are positional, so with
// seller 7 the list must read start, end, 7, start, end, 7.
Sentencia productosPorVendedor(const ContextoReporte& c, const QString& estados, bool total)
{
    QString filtro;
    QVariantList v{c.FechaDel, c.FechaAl};
    // The chosen seller counts just for the total report, and an id of zero or less means all
    // sellers. The other report ignores the choice and lists everyone.
    if (total && c.idVendedor > 0) {
        filtro = q(" AND v.IdVendedor = ?");
        v << c.idVendedor;
    }
    // In the total report the derived half also leaves out the rows whose EstadoVenta is 1. The
    // seller filter goes last, and its value follows the dates in the list.
    const QString derivados = (total ? q(" AND v.EstadoVenta <> 1") : QString()) + filtro;
    v << c.FechaDel << c.FechaAl;
    if (!filtro.isEmpty()) v << c.idVendedor;
    return {q("SELECT * FROM (") + productosMitad(estados, false, filtro) + q(" UNION ALL ") + productosMitad(estados, true, derivados) +
                q(") t ORDER BY t.\"Vendedor\", t.\"Descripción\", t.\"Codigo\""),
            v};
}

// A due date the sale does not have reads as the sale's own date.
QString vencimiento() { return q("CASE WHEN r.FechaV IS NULL OR r.FechaV = ? THEN r.Fecha ELSE r.FechaV END"); }

// Per seller too: the view repeats a sale's lines for each of its sellers.
const char* kAgrupaRutero =
    " GROUP BY r.IdVendedor, r.Fecha, r.Documento, r.NDoc, r.Saldo, r.FechaV, r.FechaAbono, r.EstadoV, Clientes.IdCliente, Clientes.Nombres, Clientes.Apellidos";

// Lists route sales with nothing left to pay. A sale with a payment date enters the period by that
// date, one without by its own date, which is why the period is bound twice.
Sentencia ventasContado(const ContextoReporte& c)
{
    // Without a payment date the sale's own date stands in, so Dias Crédito comes out as 0 for a
    // sale paid on the spot. Pronto Pago/Mora counts from payment to due date: due on 30 March, a
    // payment on the 25th gives 5 and one on 2 April gives -3.
    const QString abono = q("COALESCE(r.FechaAbono, r.Fecha)");
    QString sql = q("SELECT r.Fecha AS \"Fecha\", COALESCE(Clientes.Nombres, '') || ' ' || COALESCE(Clientes.Apellidos, '') AS \"Cliente\", "
                    "r.Documento AS \"Documento\", ") +
                  Dialecto::aEntero(q("r.NDoc")) + q(" AS \"Número\", ROUND(SUM(r.Monto), 4) AS \"Monto\", ") + vencimiento() +
                  q(" AS \"Fecha Vencimiento\", ") + abono + q(" AS \"Fecha Abono\", ") + Dialecto::diasEntre(q("r.Fecha"), abono) +
                  q(" AS \"Dias Crédito\", ") + Dialecto::diasEntre(abono, vencimiento()) +
                  q(" AS \"Pronto Pago/Mora\" FROM VWDetVentaRutero r JOIN Clientes ON r.IdCliente = Clientes.IdCliente "
                    "WHERE ((r.FechaAbono IS NULL AND r.Fecha BETWEEN ? AND ?) OR r.FechaAbono BETWEEN ? AND ?) AND r.Estado = 1 "
                    "AND (r.Saldo = 0 OR r.Saldo IS NULL)");
    // The two empty dates belong to the two uses of vencimiento() in the column list, which comes
    // before the WHERE in the text. Adding or moving a vencimiento() means adding or moving its
    // value here.
    QVariantList v{FechaVacia(), FechaVacia(), c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl};
    // The seller's placeholder is the last one in the text, so its value is appended after the
    // dates.
    if (c.idVendedor > 0) {
        sql += q(" AND r.IdVendedor = ?");
        v << c.idVendedor;
    }
    // The numbers are column positions counted from one: date, document and the number converted
    // to an integer, so 9 sorts before 10.
    return {sql + q(kAgrupaRutero) + q(" ORDER BY 1, 3, 4"), v};
}

// Lists the route sales with an open balance as they stand today. The period in the context is not
// used, so an old unpaid sale shows whatever dates were chosen.
Sentencia ventasCredito(const ContextoReporte& c)
{
    // Dias Mora runs from the due date to today: due on 10 May and run on the 15th it is 5, run on
    // the 7th it is -3. Saldo is selected without SUM because it belongs to the sale and repeats
    // on its lines; adding it up would multiply it.
    QString sql = q("SELECT r.Fecha AS \"Fecha\", COALESCE(Clientes.Nombres, '') || ' ' || COALESCE(Clientes.Apellidos, '') AS \"Cliente\", "
                    "r.Documento AS \"Documento\", ") +
                  Dialecto::aEntero(q("r.NDoc")) + q(" AS \"Número\", ROUND(SUM(r.Monto), 4) AS \"Monto\", r.Saldo AS \"Saldo\", ") + vencimiento() +
                  q(" AS \"Fecha Vencimiento\", ") + Dialecto::diasEntre(q("r.Fecha"), vencimiento()) + q(" AS \"Dias Crédito\", ") +
                  Dialecto::diasEntre(vencimiento(), q("?")) +
                  q(" AS \"Dias Mora\" FROM VWDetVentaRutero r JOIN Clientes ON r.IdCliente = Clientes.IdCliente "
                    "WHERE (r.Estado = 1 OR r.Estado = 6) AND r.Saldo > 0");
    // The day count puts its end date first in the text.
    QVariantList v{FechaVacia(), FechaVacia(), QDate::currentDate(), FechaVacia()};
    // Zero or less means all sellers, as in ventasContado, and the value must again come last.
    if (c.idVendedor > 0) {
        sql += q(" AND r.IdVendedor = ?");
        v << c.idVendedor;
    }
    return {sql + q(kAgrupaRutero) + q(" ORDER BY 1, 3, 4"), v};
}

// One half of the settlement list, for one state, with two date placeholders. texto is pasted
// between single quotes as it is, so it must be fixed text without a quote in it. IdCuadre is
// selected just so that the caller can order by it.
QString cuadre(int estado, const char* texto)
{
    return q("SELECT CuadreVendedores.Fecha AS \"Fecha\", COALESCE(Vendedores.Nombres, '') || ' ' || COALESCE(Vendedores.Apellidos, '') AS \"Rutero\", "
             "DocumentosRg.Documento AS \"Documento\", ") +
           Dialecto::aEntero(anulaciones::kNumeroCuadre) +
           q(" AS \"Número\", CuadreVendedores.Diferencia AS \"Dif. en contra\", CuadreVendedores.DiferenciaM AS \"Dif. a favor\", '") + q(texto) +
           q("' AS \"Estado\", CuadreVendedores.IdCuadre AS IdCuadre FROM CuadreVendedores JOIN Vendedores ON CuadreVendedores.IdVendedor = Vendedores.IdVendedor ") +
           anulaciones::kJoinDocumentoCuadre + q("WHERE CuadreVendedores.Fecha BETWEEN ? AND ? AND CuadreVendedores.Estado = ") +
           QString::number(estado);
}

} // namespace

// The totals name their columns by position counted from zero, unlike the ORDER BY numbers in the
// SQL, which start at one. Changing a column list means recounting the positions given to
// PlanTotales.
void RegistrarReportesVendedores()
{
    RegistrarReporte({
        .titulo = "Detalle de Venta Por Vendedor",
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // The Fracción column pushes Total from position 10 to 11, and Descuento always
            // follows it. The plan is built in here because it has to agree with the blUnidades
            // value detalleMitad reads for the same run.
            const int total = blUnidades ? 11 : 10;
            c.totales = PlanTotales::dosSumas(total, q("Venta total"), total + 1, q("Descuentos"));
            // Each half has its own pair of date placeholders, hence the period twice in the
            // values.
            return {q("SELECT * FROM (") + detalleMitad(false) + q(" UNION ALL ") + detalleMitad(true) +
                        q(") t ORDER BY t.\"Vendedor\", t.\"Fecha\", t.\"Documento\", t.\"NDoc\", t.\"Codigo\""),
                    {c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl}};
        },
        .tipos = kTipos,
    });
    // States 1 and 3 for all sellers; Total is the sixth column, position 5.
    RegistrarReporte({
        .titulo = "Productos Vendidos Por Vendedor",
        .sentencia = [](ContextoReporte& c) { return productosPorVendedor(c, q("(d.Estado = 1 OR d.Estado = 3)"), false); },
        .totales = PlanTotales::suma(5, q("Venta total")),
        .tipos = kTipos,
    });
    // Differs from the report above by also taking state 6 and by following the chosen seller.
    RegistrarReporte({
        .titulo = "Total de Productos Vendidos Por Vendedor",
        .sentencia = [](ContextoReporte& c) { return productosPorVendedor(c, q("(d.Estado = 1 OR d.Estado = 3 OR d.Estado = 6)"), true); },
        .totales = PlanTotales::suma(5, q("Venta total")),
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Cuadre de Ruteros",
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // The outer query names its columns instead of using an asterisk, so IdCuadre can
            // order the rows of one day without showing up in the grid.
            return {q("SELECT \"Fecha\", \"Rutero\", \"Documento\", \"Número\", \"Dif. en contra\", \"Dif. a favor\", \"Estado\" FROM (") +
                        cuadre(1, "Pendiente Cuadre Monetario") + q(" UNION ALL ") + cuadre(2, "Concluido") + q(") t ORDER BY 1, IdCuadre"),
                    {c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl}};
        },
        .tipos = kTipos,
    });
    // The supervisor is another row of Vendedores, found through the seller's IdRuta. The LEFT
    // JOIN keeps the sales of sellers without one; their supervisor column is then NULL, as the
    // names are joined without COALESCE. The text is handed over as a function because it asks
    // Dialecto for the number conversion.
    RegistrarReporte({
        .titulo = "Ventas (Ruteros)",
        .sentencia = FechadoAlCorrer([]() -> QString { return q("SELECT VWVentas.PVenta AS \"Rutero\", VWVentas.Fecha AS \"Fecha\", COALESCE(VWVentas.Nombres, '') || ' ' || "
                               "COALESCE(VWVentas.Apellidos, '') AS \"Cliente\", VWVentas.Documento AS \"Documento\", ") +
                             Dialecto::aEntero(q("VWVentas.NDoc")) +
                             q(" AS \"Número\", VWVentas.Monto AS \"Monto\", VWVentas.Descuento AS \"Descuento\", s.Nombres || ' ' || s.Apellidos AS \"Supervisor\", "
                               "VWVentas.Hora AS \"Hora\", VWVentas.Nombre AS \"Usuario\" FROM VWVentas JOIN Vendedores ON Vendedores.IdVendedor = VWVentas.IdVendedor "
                               "LEFT JOIN Vendedores s ON s.IdVendedor = Vendedores.IdRuta WHERE VWVentas.Fecha BETWEEN ? AND ? AND VWVentas.Estado = 1 "
                               "AND VWVentas.TipoPv < 0 ORDER BY 2, 4, VWVentas.NDoc, VWVentas.IdVenta"); }),
        .totales = PlanTotales::dosSumas(5, q("Venta total"), 6, q("Descuentos")),
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Diferencia en Cuadre",
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // These accounts are recognised just by how their description begins, so the pattern
            // has to match the text they are stored with. The pattern is bound first because its
            // condition stands before the dates.
            return {q("SELECT CuentasC.Fecha AS \"Fecha\", COALESCE(Clientes.Nombres, '') || ' ' || COALESCE(Clientes.Apellidos, '') AS \"Rutero\", "
                      "CuentasC.Monto AS \"Monto\", CuentasC.Saldo AS \"Saldo\" FROM CuentasC JOIN Clientes ON CuentasC.IdCliente = Clientes.IdCliente "
                      "WHERE ") +
                        Dialecto::como(q("CuentasC.Descrip"), q("?")) + q(" AND CuentasC.Fecha BETWEEN ? AND ? ORDER BY 1, CuentasC.IdCuenta"),
                    {q("Dif. Cuadre Monetario%"), c.FechaDel, c.FechaAl}};
        },
        .totales = PlanTotales::dosSumas(2, q("Monto total"), 3, q("Saldo total")),
        .tipos = kTipos,
    });
    // One row per seller link: the view gives a sale once per seller already.
    RegistrarReporte({
        .titulo = "Ventas (Vendedores)",
        .sentencia = FechadoAlCorrer([]() -> QString { return q("SELECT VWVentas.Vendedor AS \"Vendedor\", VWVentas.Fecha AS \"Fecha\", VWVentas.CodigoC AS \"CodigoC\", "
                               "COALESCE(VWVentas.Nombres, '') || ' ' || COALESCE(VWVentas.Apellidos, '') AS \"Cliente\", VWVentas.Documento AS \"Documento\", ") +
                             Dialecto::aEntero(q("VWVentas.NDoc")) +
                             q(" AS \"Número\", VWVentas.Monto AS \"Monto\", VWVentas.Descuento AS \"Descuento\", VWVentas.Hora AS \"Hora\", "
                               "VWVentas.Nombre AS \"Usuario\", VWVentas.PVenta AS \"Sala de Venta\" FROM VWVentas "
                               "JOIN VWVentasXVendedor x ON VWVentas.IdVenta = x.IdVenta AND VWVentas.IdVendedor = x.IdVendedor "
                               "WHERE VWVentas.Fecha BETWEEN ? AND ? AND VWVentas.Estado = 1 AND VWVentas.TipoPv = 2 "
                               "ORDER BY 2, 5, VWVentas.NDoc, VWVentas.IdVenta, x.IdVendedor"); }),
        .totales = PlanTotales::dosSumas(6, q("Venta total"), 7, q("Descuentos")),
        .tipos = kTipos,
    });
    // Position 4 is Monto, the summed lines of each sale.
    RegistrarReporte({
        .titulo = "Ventas Contado",
        .sentencia = [](ContextoReporte& c) { return ventasContado(c); },
        .totales = PlanTotales::suma(4, q("Total Ventas")),
        .tipos = kTipos,
    });
    // The total adds Saldo at position 5, what is still owed, and not the Monto beside it.
    RegistrarReporte({
        .titulo = "Ventas Crédito",
        .sentencia = [](ContextoReporte& c) { return ventasCredito(c); },
        .totales = PlanTotales::suma(5, q("Saldo Total")),
        .tipos = kTipos,
    });
}

} // namespace zelbo::reportes
