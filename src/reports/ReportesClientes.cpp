// The client, supplier and purchase reports: payments, receivables and payables (their detail
// with a "TOTAL" row per client or supplier and document, built here from the detail rows), credit
// and debit notes, consumption, received documents, points and purchases.

#include "reports/Reportes.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"

#include <QSqlRecord>

namespace zelbo::reportes {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const QString kClientes = QStringLiteral("Clientes");
const QString kProveedores = QStringLiteral("Proveedores");
const QString kCompras = QStringLiteral("Compras");

// Keyed by column alias. Some captions appear in two spellings, such as "En Cobro" and "EnCobro",
// because the statements below use both; "Compras" is a count of purchases, hence a whole number
// and not money.
const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Fecha"), TipoColumna::Fecha},        {q("Fecha Vencimiento"), TipoColumna::Fecha}, {q("Ult.Fecha"), TipoColumna::Fecha},
    {q("FechaEntrega"), TipoColumna::Fecha}, {q("Abono"), TipoColumna::Dinero},            {q("Monto"), TipoColumna::Dinero},
    {q("Saldo"), TipoColumna::Dinero},       {q("En Cobro"), TipoColumna::Dinero},         {q("EnCobro"), TipoColumna::Dinero},
    {q("A Favor"), TipoColumna::Dinero},     {q("Cuentas Pendientes"), TipoColumna::Dinero}, {q("Pendiente"), TipoColumna::Dinero},
    {q("Total Venta"), TipoColumna::Dinero}, {q("Total"), TipoColumna::Dinero},            {q("Cantidad"), TipoColumna::Cantidad},
    {q("Fracción"), TipoColumna::Cantidad},  {q("Puntos"), TipoColumna::Cantidad},         {q("Dias"), TipoColumna::Entero},
    {q("Compras"), TipoColumna::Entero},
};

QString nombre(const QString& t)
{
    // Joining text with NULL gives NULL in SQL, so without COALESCE a client lacking a surname
    // would lose the whole name. `t` must be the name by which the surrounding statement knows the
    // table.
    return q("COALESCE(%1.Nombres, '') || ' ' || COALESCE(%1.Apellidos, '')").arg(t);
}

// Whole price units and the base units left over, with units on; else the quantity as stored.
QString cantidadCompra(const QString& cantidad)
{
    // Asks for blUnidades alone, while Unidades also splits when derived products are on. As this
    // point is passed only with blUnidades set, the result is then two columns, Cantidad and
    // Fracción, and one column otherwise. The callers choose the position of their total by the
    // same flag. The surrounding statement must supply UBase.
    if (!blUnidades) return cantidad + q(" AS \"Cantidad\"");
    return Unidades(cantidad, q("UBase"), q("Cantidad"), q("Fracción"));
}

// The detail rows of open receivables or payables, each (client or supplier, document) group
// followed by its "TOTAL" row: empty document, the group's balance and '-1' as account. The
// statement gives the shown columns in order, with "Número" as text, "Saldo" and "IdCuenta";
// `grupo` is the number of leading columns that identify the client or supplier, and `pie` the
// columns after "IdCuenta" that the total row repeats.
void conTotales(TablaReporte& t, const Sentencia& s, int grupo)
{
    QSqlQuery r = EjecutarSql(s.sql, s.valores);
    const QStringList cols = ColumnasDe(r);
    // The columns are found by alias, and the results are used as indexes without a check, so the
    // statement must carry all three names exactly. "Número" is not looked up: it is taken to be
    // the column right after "Documento".
    const int doc = int(cols.indexOf(q("Documento"))), saldo = int(cols.indexOf(q("Saldo"))), cuenta = int(cols.indexOf(q("IdCuenta")));
    t.columnas(cols);
    // A copy of the last row read, which serves as the key of the open group and as the source of
    // its total row. While it is empty no group is open.
    std::vector<QVariant> ultima;
    Dinero suma;
    auto cerrar = [&] {
        // Covers the first row, which has no group before it, and a statement without rows, which
        // gets no total at all.
        if (ultima.empty()) return;
        std::vector<QVariant> total(ultima.size());
        // Copies the columns that identify the client or supplier and those after the account; the
        // rest stay null until filled below. For the client detail, with `grupo` 4, columns 0 to 3
        // and 10 to 11 are repeated, 4 and 5 (due date and days) stay null, and 6 to 9 receive the
        // empty document, "TOTAL", the sum and -1.
        for (int i = 0; i < int(ultima.size()); ++i)
            if (i < grupo || i > cuenta) total[size_t(i)] = ultima[size_t(i)];
        total[size_t(doc)] = QString();
        total[size_t(doc + 1)] = q("TOTAL");
        total[size_t(saldo)] = suma.aVariant();
        total[size_t(cuenta)] = q("-1");
        t.fila(std::move(total));
    };
    while (r.next()) {
        std::vector<QVariant> fila;
        for (int i = 0; i < cols.size(); ++i) fila.push_back(r.value(i));
        // A row is compared with the one just before it and no other. The statement must therefore
        // sort by client or supplier and then by document; rows of one group lying apart would
        // make several groups, each with its own total.
        bool mismo = !ultima.empty() && ultima[size_t(doc)] == fila[size_t(doc)];
        for (int i = 0; mismo && i < grupo; ++i) mismo = ultima[size_t(i)] == fila[size_t(i)];
        if (!mismo) {
            // The total must be written before the sum is reset, and before the new row is added,
            // so that it lands under its own group. With balances 100 and 50 for one document and
            // 30 for the next, the rows come out as 100, 50, TOTAL 150, 30, TOTAL 30.
            cerrar();
            suma = Dinero();
        }
        suma = suma + Dinero::desdeVariant(fila[size_t(saldo)]);
        // The total row carries '-1' as text in this column, so the accounts of the detail rows
        // become text as well and the column holds one type.
        fila[size_t(cuenta)] = fila[size_t(cuenta)].toString();
        // The copy has to come before the move below, which gives the row's values away.
        ultima = fila;
        t.fila(std::move(fila));
    }
    // A group is closed by the row that follows it, and the last one has none.
    cerrar();
}

// A client's open receivables of sales and, unless `soloVentas`, of debit notes (those whose
// balance is not all in collection).
QString cuentasCliente(bool mora)
{
    // The text carries a placeholder inside the select list, ahead of those in the WHERE, so the
    // date for the day count must be bound first.
    const QString dias = Dialecto::diasEntre(q("FechaV"), q("?"));
    // The document number is turned into text because its column also holds the word "TOTAL" in
    // the finished report.
    QString sql = q("SELECT IdCliente, FechaV, ") + dias + q(" AS Dias, Documento, ") + Dialecto::aTexto(q("NDoc")) +
                  q(" AS NDoc, ROUND(SUM(Saldo), 4) AS Saldo, IdCuenta FROM VWCuentasC WHERE Saldo > 0");
    // The second limit is bound to the empty date, which keeps out accounts that store it instead
    // of a due date; otherwise they would pass as long overdue.
    if (mora) sql += q(" AND FechaV <= ? AND FechaV > ?");
    sql += q(" GROUP BY IdCliente, FechaV, Documento, NDoc, IdCuenta");
    // The second half must list its columns in the order of the first, and it brings its own
    // day-count placeholder, so today's date is bound twice. The amount in collection decides
    // whether a note appears but is not deducted: a note of 100 with 40 in collection shows 100,
    // and with 100 in collection it is left out.
    if (!mora)
        sql += q(" UNION ALL SELECT IdCliente, FechaV, ") + dias + q(", Documento, ") + Dialecto::aTexto(q("NDoc")) +
               q(", ROUND(SUM(Saldo), 4), IdCuenta FROM VWCuentasCXNtDebito WHERE Saldo - EnCobro > 0 "
                 "GROUP BY IdCliente, FechaV, Documento, NDoc, IdCuenta");
    return sql;
}

// Builds and runs the statement itself, because the total rows have to be put between the detail
// rows. `mora` limits the list to overdue sales and changes some captions, but not the number or
// order of the columns, so the positions used below hold for both reports.
void detalleCuentasCliente(ContextoReporte& c, TablaReporte& t, bool mora)
{
    const QDate hoy = QDate::currentDate();
    // The order by code, client key and document is what conTotales needs to recognise its groups;
    // the client key also keeps apart two clients that share a code. Due date and account then fix
    // the order within a document.
    const QString sql = q("SELECT VWClientes.Cliente AS \"TipoCliente\", VWClientes.Codigo AS ") + Alias(mora ? q("Código") : q("Codigo")) +
                        q(", ") + nombre(q("VWClientes")) +
                        q(" AS \"Cliente\", Ctas.IdCliente AS \"IdCliente\", Ctas.FechaV AS ") + Alias(mora ? q("FechaV") : q("Fecha Vencimiento")) +
                        q(", Ctas.Dias AS \"Dias\", Ctas.Documento AS \"Documento\", Ctas.NDoc AS \"Número\", Ctas.Saldo AS \"Saldo\", "
                          "Ctas.IdCuenta AS \"IdCuenta\", VWClientes.Direccion AS ") +
                        Alias(mora ? q("Direccón") : q("Dirección")) + q(", VWClientes.Tel AS \"Teléfono\" FROM (") + cuentasCliente(mora) +
                        q(") Ctas JOIN VWClientes ON Ctas.IdCliente = VWClientes.IdCliente "
                          "ORDER BY 2, Ctas.IdCliente, Ctas.Documento, Ctas.FechaV, Ctas.IdCuenta");
    // The overdue list has three placeholders: the day count, the upper limit and the empty date.
    // The full list has two, the day count of each half of the union.
    QVariantList v{hoy};
    if (mora) v << hoy << FechaVacia();
    else v << hoy;
    // A balance appears twice in column 8, in its detail row and within its group's TOTAL row, so
    // adding the whole column would double the amount. The filter names the column that tells the
    // two kinds of row apart, and is set next to the total it belongs to.
    c.filtroTotal = {q("Número"), q("Total")};
    c.totales = PlanTotales::suma(8, q("Saldo total"));
    // The first four columns, client kind, code, name and key, identify the client.
    conTotales(t, {sql, v}, 4);
}

// Per client: open receivables of sales and debit notes, less what is left of the credit balance.
// The accounts are added up by client key first and named afterwards: grouping every account row
// by the client's texts was the costliest step (case-blind texts hashed and compared per row on
// PostgreSQL). The parts keep the joins of the receivable views, so the same accounts count; the
// client and its kind, joined once per client, keep out what those views leave out. A debit
// note's share in collection never counted, so it is not read. Sums are rounded once, as before.
QString cuentasPorCobrar()
{
    // The inner union gives partial balances per client, the next level adds them, and the credit
    // left is subtracted at the end: 300 from sales, 50 from debit notes and 80 of credit give 350
    // pending, 80 in favour and a balance of 270. Collections are added up per account before the
    // join, since joining the payments directly would repeat an account's balance for each of
    // them. The credit left is likewise one row per client.
    return q("SELECT TipoClientes.Cliente AS \"Tipo Cliente\", Clientes.Codigo AS \"Código\", ") + nombre(q("Clientes")) +
           q(" AS \"Cliente\", Clientes.Direccion AS \"Direccion\", Clientes.Tel AS \"Tel\", ROUND(Tbl.Saldo, 4) AS \"Cuentas Pendientes\", "
             "ROUND(Tbl.EnCobro, 4) AS \"En Cobro\", COALESCE(Tbl2.Monto, 0) AS \"A Favor\", ROUND(Tbl.Saldo - COALESCE(Tbl2.Monto, 0), 4) AS \"Saldo\" "
             "FROM (SELECT IdCliente, SUM(Saldo) AS Saldo, SUM(EnCobro) AS EnCobro FROM ("
             "SELECT CuentasC.IdCliente, SUM(CuentasC.Saldo) AS Saldo, SUM(COALESCE(Cobro.EnCobro, 0)) AS EnCobro FROM CuentasC "
             "JOIN Movimientos ON Movimientos.IdMov = CuentasC.IdMov JOIN Ventas ON Ventas.IdMov = Movimientos.IdMov "
             "JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg "
             "LEFT JOIN (SELECT IdCuenta, ROUND(SUM(Abono), 4) AS EnCobro FROM AbonosC WHERE TipoM = 3 GROUP BY IdCuenta) Cobro "
             "ON Cobro.IdCuenta = CuentasC.IdCuenta WHERE CuentasC.Saldo > 0 GROUP BY CuentasC.IdCliente "
             // Few debit notes against every account: read from the notes (SQLite keeps a CROSS JOIN's order).
             "UNION ALL SELECT CuentasC.IdCliente, CuentasC.Saldo, 0 FROM NotasDebito CROSS JOIN CuentasC CROSS JOIN Movimientos "
             "WHERE CuentasC.IdMov = NotasDebito.IdMov AND CuentasC.IdCliente = NotasDebito.Id AND Movimientos.IdMov = CuentasC.IdMov "
             "AND CuentasC.Saldo > 0 "
             // A client with a credit balance is listed even with nothing owed.
             "UNION ALL SELECT Id, 0, 0 FROM NotasCredito WHERE Tipo = -2) Partes GROUP BY IdCliente) Tbl "
             "JOIN Clientes ON Clientes.IdCliente = Tbl.IdCliente JOIN TipoClientes ON TipoClientes.IdTipoC = Clientes.IdTipoC "
             "LEFT JOIN (SELECT Id AS IdCliente, ROUND(SUM(Monto - Liquidado), 4) AS Monto FROM NotasCredito "
             "WHERE Tipo = -2 AND Monto > Liquidado GROUP BY Id) Tbl2 ON Tbl.IdCliente = Tbl2.IdCliente ORDER BY 1, 2");
}

// The category of the run chooses the view: clients when it is kClientes, suppliers in any other
// case. The client list has one column more, the code, which moves "Pendiente" from position 4 to
// 5. Neither statement has placeholders, so the dates of the run do not limit the notes.
Sentencia notasCredito(const ContextoReporte& c, bool pendientes)
{
    // Starts with AND, which is why both statements end their first part with WHERE 1 = 1: the
    // condition can then be added or left empty without changing the rest.
    const QString estado = pendientes ? q(" AND n.Estado = 1") : QString();
    if (c.categoria == kClientes)
        return {q("SELECT Movimientos.Fecha AS \"Fecha\", n.Codigo AS \"Código\", n.Cliente AS \"Cliente\", n.NDoc AS \"No. Documento\", "
                  "n.Monto AS \"Monto\", ROUND(n.Monto - n.Liquidado, 4) AS \"Pendiente\", n.Razon AS \"Razon\" "
                  "FROM VWNotasCreditoC n JOIN Movimientos ON n.IdMov = Movimientos.IdMov WHERE 1 = 1") +
                    estado + q(" ORDER BY 1, ") + Dialecto::ordenTexto(q("n.Cliente")) + q(", n.NDoc, n.IdDoc"),
                {}};
    return {q("SELECT Movimientos.Fecha AS \"Fecha\", n.Proveedor AS \"Proveedor\", n.NDoc AS \"No. Documento\", n.Monto AS \"Monto\", "
              "ROUND(n.Monto - n.Liquidado, 4) AS \"Pendiente\", n.Razon AS \"Razon\" "
              "FROM VWNotasCreditoP n JOIN Movimientos ON n.IdMov = Movimientos.IdMov WHERE 1 = 1") +
                estado + q(" ORDER BY 1, ") + Dialecto::ordenTexto(q("n.Proveedor")) + q(", n.NDoc, n.IdDoc"),
            {}};
}

Sentencia notasDebito(bool pendientes)
{
    // What is pending is the amount less what was already settled: a note of 200 with 150 settled
    // shows 50. The pending list goes by the state of the note, not by this difference. The dates
    // of the run play no part.
    return {q("SELECT Codigo AS \"Código\", Cliente AS \"Cliente\", NDoc AS \"No. Documento\", Fecha AS \"Fecha\", Monto AS \"Monto\", "
              "ROUND(Monto - Liquidado, 4) AS \"Pendiente\", Razon AS \"Razon\" FROM VWNotasDebitoC") +
                (pendientes ? q(" WHERE Estado = 1") : QString()) + q(" ORDER BY ") + Dialecto::ordenTexto(q("Cliente")) + q(", NDoc, IdDoc"),
            {}};
}

// States 1 and 2 read differently according to Origen, 1 for a cash register and 2 for an account;
// the other states listed do not depend on it. There is no ELSE, so a combination not listed gives
// NULL. The names are qualified with VWCheques, so the text fits just a statement that reads that
// view under its own name.
const char* kEstadoDocumento =
    "CASE WHEN VWCheques.Estado = 1 AND VWCheques.Origen = 2 THEN 'En Cobro' WHEN VWCheques.Estado = 1 AND VWCheques.Origen = 1 THEN 'En Caja' "
    "WHEN VWCheques.Estado = 2 AND VWCheques.Origen = 1 THEN 'Bloqueado' WHEN VWCheques.Estado = 2 AND VWCheques.Origen = 2 THEN 'Egresado por Cobro' "
    "WHEN VWCheques.Estado = 3 THEN 'Rechazado' WHEN VWCheques.Estado = 4 THEN 'Cobrado' WHEN VWCheques.Estado = 5 THEN 'Incobrable' "
    "WHEN VWCheques.Estado = 6 THEN 'Egresado' WHEN VWCheques.Estado = 0 THEN 'Anulado' END";

} // namespace

void RegistrarReportesClientes()
{
    const QStringList clientes = {kClientes}, proveedores = {kProveedores}, compras = {kCompras};
    // Annulled payments (kind 0) stay out; those by a document in collection (3) count.
    RegistrarReporte({
        .titulo = "Abonos de Clientes",
        .categorias = clientes,
        .sentencia = Fechado(q("SELECT FechaAbono AS \"Fecha\", Codigo AS \"Código\", Nombres AS \"Nombres\", Apellidos AS \"Apellidos\", "
                               "Abono AS \"Abono\", Motivo AS \"Descripción\", Documento AS \"Documento\", NDoc AS \"Número\" FROM VWAbonosC "
                               "WHERE FechaAbono BETWEEN ? AND ? AND TipoM <> 0 ORDER BY FechaAbono, IdMov, IdCuenta")),
        .totales = PlanTotales::suma(4, q("Total Abonos")),
        .tipos = kTipos,
    });
    // Lists the clients whatever the dates of the run: the statement has no placeholders, and the
    // order is that of the client key.
    RegistrarReporte({
        .titulo = "Listado de Clientes",
        .categorias = clientes,
        .sentencia = Sql(q("SELECT Codigo AS \"Código\", Nombres AS \"Nombres\", Apellidos AS \"Apellidos\", Direccion AS \"Dirección\", "
                           "Tel AS \"Tel\", Nit AS \"Nit\", Cliente AS \"Cliente\" FROM VWClientes ORDER BY IdCliente")),
        .tipos = kTipos,
    });
    // Two statements with different columns share this title, so the totals are set inside the
    // function, together with the statement they belong to. Totals fixed at registration could fit
    // just one of the two.
    RegistrarReporte({
        .titulo = "Cuentas por Cobrar",
        .categorias = clientes,
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // This flag is read when the report runs. The statement used here has the net balance
            // in column 8, after "Cuentas Pendientes" (5), "En Cobro" (6) and "A Favor" (7).
            if (!blRuteros) {
                c.totales = PlanTotales::dosSumas(8, q("Saldo total"), 6, q("En Cobro"));
                return {cuentasPorCobrar(), {}};
            }
            // Here the balance is column 6 and the amount in collection column 7. No credit notes
            // are deducted in this variant.
            c.totales = PlanTotales::dosSumas(6, q("Saldo total"), 7, q("En Cobro"));
            // Monto is part of the grouping, so a client gets one row per distinct account amount:
            // two accounts of 100 are added into one row, and a third of 250 makes another. The
            // numbers in the ORDER BY are positions from one, so 2 is the code and 6 is Monto,
            // whereas the totals count from zero.
            return {q("SELECT TipoCliente AS \"TipoCliente\", Codigo AS \"Codigo\", ") + nombre(q("VWCuentasC")) +
                        q(" AS \"Cliente\", Direccion AS \"Direccion\", Tel AS \"Tel\", Monto AS \"Monto\", ROUND(SUM(Saldo), 4) AS \"Saldo\", "
                          "ROUND(SUM(EnCobro), 4) AS \"EnCobro\" FROM VWCuentasC GROUP BY IdCliente, TipoCliente, Codigo, Nombres, Apellidos, "
                          "Direccion, Tel, Monto ORDER BY 2, IdCliente, 6"),
                    {}};
        },
        .tipos = kTipos,
    });
    // Shares its code with the overdue report; false adds the debit notes and lifts the limit on
    // the due date.
    RegistrarReporte({
        .titulo = "Detalle Cuentas por Cobrar",
        .categorias = clientes,
        .filas = [](ContextoReporte& c, TablaReporte& t) { detalleCuentasCliente(c, t, false); },
        .tipos = kTipos,
    });
    // Receivables of sales due today or earlier; those without a due date never.
    RegistrarReporte({
        .titulo = "Cuentas en Mora",
        .categorias = clientes,
        .filas = [](ContextoReporte& c, TablaReporte& t) { detalleCuentasCliente(c, t, true); },
        .tipos = kTipos,
    });
    // The dates select by the day of the sale, not by the due date, and credits already paid off
    // do not appear. Monto (7) is the amount given on credit and Saldo (8) what is left of it;
    // "Total Venta" is the whole sale and is not totalled. The client must be the same on the
    // account and on the sale.
    RegistrarReporte({
        .titulo = "Créditos por Fecha",
        .categorias = clientes,
        .sentencia = Fechado(q("SELECT Ventas.Fecha AS \"Fecha\", DocumentosRg.Documento AS \"Documento\", Ventas.NDoc AS \"NDoc\", "
                               "Clientes.Codigo AS \"Código\", ") +
                             nombre(q("Clientes")) +
                             q(" AS \"Cliente\", Clientes.Direccion AS \"Direccion\", Clientes.Tel AS \"Teléfono\", CuentasC.Monto AS \"Monto\", "
                               "CuentasC.Saldo AS \"Saldo\", Ventas.Monto AS \"Total Venta\" FROM CuentasC "
                               "JOIN Movimientos ON CuentasC.IdMov = Movimientos.IdMov JOIN Ventas ON Movimientos.IdMov = Ventas.IdMov "
                               "JOIN Clientes ON CuentasC.IdCliente = Clientes.IdCliente AND Ventas.IdCliente = Clientes.IdCliente "
                               "JOIN DocumentosRg ON Ventas.IdDocRg = DocumentosRg.IdDocRg WHERE CuentasC.Saldo > 0 "
                               "AND Ventas.Fecha BETWEEN ? AND ? ORDER BY Ventas.Fecha, DocumentosRg.Documento, Ventas.NDoc, Ventas.IdVenta")),
        .totales = PlanTotales::dosSumas(7, q("Crédito total"), 8, q("Saldo total")),
        .tipos = kTipos,
    });
    // Shared by clients and suppliers: the category decides; every note for "Todas".
    for (const auto& [titulo, pendientes] : {std::pair{"Notas de Crédito (Todas)", false}, std::pair{"Notas de Crédito (Pendientes)", true}}) {
        // Clients and suppliers are registered apart, although they run the same function, because
        // the total needs a different column for each.
        for (const QString& cat : {kClientes, kProveedores}) {
            // Counted from zero. For clients: Fecha, Código, Cliente, No. Documento, Monto,
            // Pendiente, so 5. Suppliers have no code column, so 4. It must follow the select
            // lists in notasCredito.
            const int col = cat == kClientes ? 5 : 4;
            RegistrarReporte({
                .titulo = titulo,
                .categorias = {cat},
                .sentencia = [pendientes](ContextoReporte& c) { return notasCredito(c, pendientes); },
                .totales = PlanTotales::suma(col, q("Pendiente")),
                .tipos = kTipos,
            });
        }
    }
    // Debit notes exist here for clients alone, so one category and one fixed position are enough.
    // `pendientes` is copied into the closure, which outlives the loop.
    for (const auto& [titulo, pendientes] : {std::pair{"Notas de Débito (Todas)", false}, std::pair{"Notas de Débito (Pendientes)", true}}) {
        RegistrarReporte({
            .titulo = titulo,
            .categorias = clientes,
            .sentencia = [pendientes](ContextoReporte&) { return notasDebito(pendientes); },
            .totales = PlanTotales::suma(5, q("Pendiente")),
            .tipos = kTipos,
        });
    }
    // The hundred largest buyers of the period (ties by code), walk-in client left out.
    RegistrarReporte({
        .titulo = "Consumo por Cliente",
        .categorias = clientes,
        .sentencia = Fechado(q("SELECT Ventas.IdCliente AS \"IdCliente\", Clientes.Codigo AS \"Código\", Clientes.Nombres AS \"Nombres\", "
                               "Clientes.Apellidos AS \"Apellidos\", ROUND(SUM(Ventas.Monto), 4) AS \"Monto\", MAX(Ventas.Fecha) AS \"Ult.Fecha\" "
                               "FROM Ventas JOIN Clientes ON Ventas.IdCliente = Clientes.IdCliente WHERE Ventas.IdCliente <> 1 "
                               "AND Ventas.Fecha BETWEEN ? AND ? AND (Ventas.Estado = 1 OR Ventas.Estado = 6) "
                               "GROUP BY Ventas.IdCliente, Clientes.Codigo, Clientes.Nombres, Clientes.Apellidos ORDER BY 5 DESC, 2 LIMIT 100")),
        .tipos = kTipos,
    });
    // Every received document whatever the dates, once per payment it settled.
    RegistrarReporte({
        .titulo = "Documentos Recibidos",
        .categorias = clientes,
        .sentencia = Sql(q("SELECT VWCheques.FechaV AS \"Fecha\", VWCheques.Pago AS \"Pago\", VWCheques.NDoc AS \"Número\", Emisores.Emisor AS \"Emisor\", "
                           "tbl.Codigo AS \"Código\", tbl.Nombres || ' ' || tbl.Apellidos AS \"Cliente\", VWCheques.Monto AS \"Monto\", "
                           "CASE VWCheques.Origen WHEN 1 THEN 'Caja ' || COALESCE(Cajas.Caja, '') WHEN 2 THEN 'Cuenta ' || COALESCE(Cuentas.Nombre, '') "
                           "|| ', No. ' || COALESCE(Cuentas.Numero, '') END AS \"Ubicación\", ") +
                         q(kEstadoDocumento) +
                         q(" AS \"Estado\" FROM VWCheques JOIN Emisores ON VWCheques.IdEmisor = Emisores.IdEmisor "
                           "LEFT JOIN Cajas ON VWCheques.IdOrigen = Cajas.IdCaja AND VWCheques.Origen = 1 "
                           "LEFT JOIN Cuentas ON VWCheques.IdOrigen = Cuentas.IdCuenta AND VWCheques.Origen = 2 "
                           "LEFT JOIN (SELECT Clientes.IdCliente, Clientes.Codigo, Clientes.Nombres, Clientes.Apellidos, AbonosC.Estado, AbonosC.IdMov "
                           "FROM Clientes JOIN CuentasC ON CuentasC.IdCliente = Clientes.IdCliente JOIN AbonosC ON CuentasC.IdCuenta = AbonosC.IdCuenta) tbl "
                           "ON tbl.Estado = VWCheques.IdDocPago WHERE Emisores.IdEmisor <> 0 ORDER BY 1, VWCheques.IdDocPago, tbl.IdMov")),
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Puntos Acumulados",
        .categorias = clientes,
        .sentencia = [](ContextoReporte&) -> Sentencia {
            // The date is taken on each run and not at registration; otherwise a program left open
            // past midnight would go on using the day it was started.
            const QDate hoy = QDate::currentDate();
            // Movements that have expired are left out, and what remains is earned less spent: 100
            // earned and 30 spent give 70. The subquery finds the next expiry among movements that
            // earned more than they spent; a client with none is dropped by the join. It gives one
            // row per client, so it does not multiply the sums, and the outer MIN just allows the
            // date to stand beside them. Both placeholders take today's date.
            return {q("SELECT Clientes.Codigo AS \"Código\", ") + nombre(q("Clientes")) +
                        q(" AS \"Cliente\", Clientes.Nit AS \"Nit\", Clientes.Direccion AS \"Direccion\", "
                          "ROUND(SUM(MovPuntos.Debe) - SUM(MovPuntos.Haber), 6) AS \"Puntos\", MIN(tbl.FechaV) AS \"Fecha Vencimiento\" "
                          "FROM MovPuntos JOIN Clientes ON Clientes.IdCliente = MovPuntos.IdCliente "
                          "JOIN (SELECT IdCliente, MIN(FechaV) AS FechaV FROM MovPuntos WHERE Debe > Haber AND FechaV >= ? GROUP BY IdCliente) tbl "
                          "ON tbl.IdCliente = Clientes.IdCliente WHERE MovPuntos.FechaV >= ? "
                          "GROUP BY Clientes.IdCliente, Clientes.Codigo, Clientes.Nombres, Clientes.Apellidos, Clientes.Nit, Clientes.Direccion ORDER BY 1"),
                    {hoy, hoy}};
        },
        .fechas = Fechas::Reiniciar,
        .tipos = kTipos,
    });
    // Adds what was spent over all movements of a client, with no condition on expiry or date, so
    // the figure can include points that the accumulated report no longer counts.
    RegistrarReporte({
        .titulo = "Puntos Cambiados",
        .categorias = clientes,
        .sentencia = Sql(q("SELECT Clientes.Codigo AS \"Código\", ") + nombre(q("Clientes")) +
                         q(" AS \"Cliente\", Clientes.Nit AS \"Nit\", Clientes.Direccion AS \"Direccion\", ROUND(SUM(MovPuntos.Haber), 6) AS \"Puntos\" "
                           "FROM MovPuntos JOIN Clientes ON Clientes.IdCliente = MovPuntos.IdCliente "
                           "GROUP BY Clientes.IdCliente, Clientes.Codigo, Clientes.Nombres, Clientes.Apellidos, Clientes.Nit, Clientes.Direccion ORDER BY 1")),
        .fechas = Fechas::Reiniciar,
        .tipos = kTipos,
    });

    // Annulled payments (0) and discounts (3) stay out.
    RegistrarReporte({
        .titulo = "Abonos a Proveedores",
        .categorias = proveedores,
        .sentencia = Fechado(q("SELECT FechaAbono AS \"Fecha\", Proveedor AS \"Proveedor\", Abono AS \"Abono\", Descripcion AS \"Descripción\", "
                               "Documento AS \"Documento\", NDoc AS \"Número\" FROM VWAbonosP WHERE FechaAbono BETWEEN ? AND ? "
                               "AND TipoM <> 3 AND TipoM <> 0 ORDER BY FechaAbono, IdMov, IdCuenta")),
        .totales = PlanTotales::suma(2, q("Total Abonos")),
        .tipos = kTipos,
    });
    // The statement has no dates, so the whole supplier table is listed in the order of its key.
    RegistrarReporte({
        .titulo = "Listado de Proveedores",
        .categorias = proveedores,
        .sentencia = Sql(q("SELECT Codigo AS \"Codigo\", Proveedor AS \"Proveedor\", Direccion AS \"Dirección\", Tel AS \"Tel\", "
                           "Contacto AS \"Contacto\" FROM Proveedores ORDER BY IdProveedor")),
        .tipos = kTipos,
    });
    // Adds the open balances, those above zero, as they stand today; the dates of the run are not
    // used. Saldo is column 3.
    RegistrarReporte({
        .titulo = "Cuentas por Pagar",
        .categorias = proveedores,
        .sentencia = Sql(q("SELECT Codigo AS \"Codigo\", Proveedor AS \"Proveedor\", Direccion AS \"Direccion\", ROUND(SUM(Saldo), 4) AS \"Saldo\" "
                           "FROM VWCuentasP WHERE Saldo > 0 GROUP BY Codigo, Proveedor, Direccion ORDER BY 1, 2")),
        .totales = PlanTotales::suma(3, q("Saldo total")),
        .tipos = kTipos,
    });
    // Uses the same total rows as the client detail, so the statement must sort by supplier and
    // document and name its columns "Documento", "Número", "Saldo" and "IdCuenta".
    RegistrarReporte({
        .titulo = "Detalle Cuentas por Pagar",
        .categorias = proveedores,
        .filas = [](ContextoReporte& c, TablaReporte& t) {
            // As in the client detail, the balances stand in the detail rows and again in the
            // TOTAL rows, so the filter must go with the total. Saldo is column 4 here, after
            // supplier, due date, document and number.
            c.filtroTotal = {q("Número"), q("Total")};
            c.totales = PlanTotales::suma(4, q("Saldo total"));
            // The statement is put together inside the function, at run time, since both the
            // conversion to text and the ordering depend on the dialect. The final 1 says that the
            // first column, the name, identifies the supplier.
            conTotales(t,
                       {q("SELECT Proveedor AS \"Proveedor\", FechaV AS \"Fecha Vencimiento\", Documento AS \"Documento\", ") +
                            Dialecto::aTexto(q("NDoc")) +
                            q(" AS \"Número\", ROUND(SUM(Saldo), 4) AS \"Saldo\", IdCuenta AS \"IdCuenta\" FROM VWCuentasP WHERE Saldo > 0 "
                              "GROUP BY IdProveedor, Proveedor, Documento, NDoc, IdCuenta, FechaV ORDER BY ") +
                            Dialecto::ordenTexto(q("Proveedor")) + q(", IdProveedor, Documento, FechaV, IdCuenta"),
                        {}},
                       1);
        },
        .tipos = kTipos,
    });

    // The dates select by the day of the order; the delivery date is shown but not filtered. Monto
    // is column 5.
    RegistrarReporte({
        .titulo = "Ordenes de Compra",
        .categorias = compras,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Proveedor AS \"Proveedor\", Ndoc AS \"NDoc\", FechaEntrega AS \"FechaEntrega\", "
                               "Pago AS \"Pago\", Monto AS \"Monto\" FROM VWOrdenesCompra WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha, IdOrden")),
        .totales = PlanTotales::suma(5, q("Total")),
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Compras por Documento",
        .categorias = compras,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Proveedor AS \"Proveedor\", Documento AS \"Documento\", NDoc AS \"Número\", "
                               "Monto AS \"Monto\" FROM VWCompras WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha, IdCompra")),
        .totales = PlanTotales::suma(4, q("Total")),
        .tipos = kTipos,
    });
    // The columns depend on whether units are shown, so statement and total are both made at run
    // time from the same flag.
    RegistrarReporte({
        .titulo = "Detalle Compra",
        .categorias = compras,
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // Gives the price of what the quantity column counts. A line of 24 base units with
            // base 12 and a total of 120 shows 120 * 12 / 24 = 60 per unit with units on, and 120
            // / 24 = 5 per base unit with them off.
            const QString precio = blUnidades ? q("MontoDetalle * UBase") : q("MontoDetalle");
            // With units on, "Fracción" stands between the quantity and the price and pushes
            // "Total" from column 8 to 9.
            c.totales = PlanTotales::suma(blUnidades ? 9 : 8, q("Inversion total"));
            // The price is divided by the stored quantity, not by the whole units shown beside it,
            // so a line with a remainder still gets its exact price. A quantity of zero gives
            // NULL. Several lines of one purchase keep a fixed order through the keys at the end.
            return {q("SELECT Fecha AS \"Fecha\", Proveedor AS \"Proveedor\", Documento AS \"Documento\", NDoc AS \"Número\", Codigo AS \"Código\", "
                      "Producto AS \"Producto\", ") +
                        cantidadCompra(q("Cantidad")) + q(", ROUND(%1 * 1.0 / NULLIF(Cantidad, 0), 4) AS \"Monto\", ").arg(precio) +
                        q("MontoDetalle AS \"Total\" FROM VWDetalleCompra WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha, IdCompra, IdProducto, IdDerivado, IdDetalleC"),
                    {c.FechaDel, c.FechaAl}};
        },
        .tipos = kTipos,
    });
    // Goes from the purchase to its stock movement, from there to the movement lines of the same
    // product, and then to their serial numbers. A purchase line comes out once for each serial
    // record found, with its quantity and total repeated, so adding up the "Total" column would
    // count it several times. Lines without serial numbers do not appear.
    RegistrarReporte({
        .titulo = "Números de Serie",
        .categorias = compras,
        .sentencia = Fechado(q("SELECT c.Fecha AS \"Fecha\", c.Proveedor AS \"Proveedor\", c.Documento AS \"Documento\", c.NDoc AS \"Número\", "
                               "c.Codigo AS \"Código\", c.Producto AS \"Producto\", NSerie.NSerie AS \"NSerie\", NSerie.NSerieFin AS \"NSerieFin\", "
                               "c.Cantidad AS \"Cantidad\", ROUND(c.MontoDetalle * 1.0 / NULLIF(c.Cantidad, 0), 4) AS \"Monto\", c.MontoDetalle AS \"Total\" "
                               "FROM VWDetalleCompra c JOIN Compras ON c.IdCompra = Compras.IdCompra "
                               "JOIN MovPVenta ON MovPVenta.IdMov = Compras.IdMov "
                               "JOIN DetalleMovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV AND c.IdProducto = DetalleMovPVenta.IdProducto "
                               "JOIN MovPVNSerie ON DetalleMovPVenta.IdDetMovPV = MovPVNSerie.IdDetMovPV "
                               "JOIN NSerie ON MovPVNSerie.IdNSerie = NSerie.IdNSerie WHERE c.Fecha BETWEEN ? AND ? "
                               "ORDER BY c.Fecha, c.IdCompra, c.IdProducto, c.IdDerivado, NSerie.IdNSerie")),
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Acumulación de Compras",
        .categorias = compras,
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // The extra "Fracción" column moves Monto from position 2 to 3. The flag must be the
            // one cantidadCompra asks for.
            c.totales = PlanTotales::suma(blUnidades ? 3 : 2, q("Inversion total"));
            // Quantities are added in base units and split afterwards: purchases of 8 and 10 with
            // base 12 make 18, shown as 1 unit and 6 over, whereas splitting each first would give
            // 0 units and 18 over. UBase is in the grouping because the split uses it outside the
            // sum. A product bought from two suppliers has a row for each.
            return {q("SELECT Producto AS \"Producto\", ") + cantidadCompra(q("SUM(Cantidad)")) +
                        q(", ROUND(SUM(MontoDetalle), 4) AS \"Monto\", Proveedor AS \"Proveedor\" FROM VWDetalleCompra WHERE Fecha BETWEEN ? AND ? "
                          "GROUP BY IdProducto, Producto, IdProveedor, Proveedor, UBase ORDER BY ") +
                        Dialecto::ordenTexto(q("Producto")) + q(", IdProducto, ") + Dialecto::ordenTexto(q("Proveedor")),
                    {c.FechaDel, c.FechaAl}};
        },
        .tipos = kTipos,
    });
    // One row per day and document kind. The state is filtered to 1 and so is not NULL, which
    // makes COUNT the number of purchases; those in another state add neither to the count nor to
    // the amount.
    RegistrarReporte({
        .titulo = "Resumen",
        .categorias = compras,
        .sentencia = Fechado(q("SELECT Compras.Fecha AS \"Fecha\", DocumentosRg.Documento AS \"Documento\", COUNT(Compras.Estado) AS \"Compras\", "
                               "ROUND(SUM(Compras.Monto), 4) AS \"Total\" FROM Compras JOIN DocumentosRg ON DocumentosRg.IdDocRg = Compras.IdDocRg "
                               "WHERE Compras.Fecha BETWEEN ? AND ? AND Compras.Estado = 1 GROUP BY DocumentosRg.Documento, Compras.Fecha "
                               "ORDER BY 1, 2")),
        .totales = PlanTotales::suma(3, q("Compra total")),
        .tipos = kTipos,
    });
    // The products within an order are sorted as text, which depends on the dialect, so the
    // statement waits for the run. IdOrden keeps the lines of one order together, and IdDetOrden
    // settles the order of lines with the same product.
    RegistrarReporte({
        .titulo = "Detalle Orden Compra",
        .categorias = compras,
        .sentencia = FechadoAlCorrer([]() -> QString { return q("SELECT Fecha AS \"Fecha\", Proveedor AS \"Proveedor\", Ndoc AS \"Orden\", Codigo AS \"Código\", CodBar AS \"Código Barras\", "
                               "Producto AS \"Producto\", Cantidad AS \"Cantidad\" FROM VWDetalleOrdenCompra WHERE Fecha BETWEEN ? AND ? "
                               "ORDER BY Fecha, IdOrden, ") +
                             Dialecto::ordenTexto(q("Producto")) + q(", IdDetOrden"); }),
        .tipos = kTipos,
    });
}

} // namespace zelbo::reportes
