// One client with 100,000 documents (60,000 sale receivables, 40,000 payments, some in
// collection and some annulled): the receivables screen's load, its statement and its ageing;
// and the list of every client's accounts ("Cuentas por Cobrar") over 10,000 more clients with
// three open sales each; each against one prepared query reading the same rows and columns.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "accounts/CuentasCobrar.h"
#include "core/CatalogoReportes.h"
#include "core/Conexion.h"
#include "reports/CorridaReporte.h"
#include "reports/Reportes.h"
#include "search/ModeloLista.h"
#include "schema/Codigos.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kVentas = 60000;
// Must not exceed kVentas, because payment i is booked on account i.
constexpr int kAbonos = 40000;
// A client of its own (the rows below name it as 2): the initial data already holds client 1.
constexpr int kCliente = 2;
// They take the ids 3..10002, right after the big client.
constexpr int kClientes = 10000;

// Returns false before writing anything when abrirBase does. The id ranges keep the groups apart:
// sales of client 2 from 1, their payments from 100001, the other clients' sales from 200001 and
// their payments from 300001.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, Codigo) VALUES (2, 1, 'Cliente', 'Grande', 'G1', 1, 'G1')"));
    // Sales spread over the last 400 days; a third without a due date.
    const QString fecha = Dialecto::sumarDias(QStringLiteral("?"), QStringLiteral("-(i % 400)"));
    // Sale i is dated i % 400 days back, so sale 1 is yesterday's and sale 400 is today's. The
    // date expression brings its own ?, which is why today is bound here. Keep the space after the
    // modulo sign: QString::arg would read a % followed by a digit as a place marker.
    EjecutarSql(bench::numeros(kVentas) + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                                         "SELECT i, 0, 1, %1, '10:00', '2', 'Venta' FROM n").arg(fecha),
                {QDate::currentDate()});
    // IdVenta and IdMov are both i, as is the account below, so the joins through IdMov find one
    // sale for one account.
    EjecutarSql(bench::numeros(kVentas) + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                                         "SELECT i, i, 1, 2, 1, CAST(i AS VARCHAR(20)), %1, 100, 0, 1 FROM n").arg(fecha),
                {QDate::currentDate()});
    // Two thirds fall due 30 days after their sale: account 100 was sold 100 days ago and fell due
    // 70 days ago. The others carry 1900-01-01 to mean no due date. The values are bound in text
    // order: today for Fecha, the 1900 date, then today again for the due date.
    EjecutarSql(bench::numeros(kVentas) + QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                                         "SELECT i, i, 2, %1, 60, 1, CASE WHEN i % 3 = 0 THEN ? ELSE %2 END, 100, 'Venta' FROM n")
                                                      .arg(fecha, Dialecto::sumarDias(QStringLiteral("?"), QStringLiteral("30 - (i % 400)"))),
                {QDate::currentDate(), QDate(1900, 1, 1), QDate::currentDate()});
    // Payments on the first 40,000 accounts: one in ten in collection, one in twenty annulled.
    EjecutarSql(bench::numeros(kAbonos) + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                                         "SELECT 100000 + i, 0, 1, ?, '11:00', '8', 'Abono' FROM n"),
                {QDate::currentDate()});
    // Of the 40,000 payments, 4,000 get TipoM 3 (in collection), 2,000 get 0 (annulled) and 34,000
    // get 1. The cases cannot overlap, since i % 20 = 5 excludes multiples of ten. For TipoM 3 the
    // plain load query reads Estado as the id of the payment document, hence the 2.
    EjecutarSql(bench::numeros(kAbonos) + QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                                                         "SELECT 100000 + i, i, 1, i, ?, 40, 60, CASE WHEN i % 10 = 0 THEN 3 WHEN i % 20 = 5 THEN 0 ELSE 1 END, "
                                                         "CASE WHEN i % 10 = 0 THEN 2 ELSE 1 END FROM n"),
                {QDate::currentDate()});
    // Clients 3.. with three open sales each, one of them partly in collection.
    EjecutarSql(bench::numeros(kClientes) + QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, Codigo, Direccion, Tel) "
                                                           "SELECT 2 + i, 1, 'Cliente ' || i, 'Apellido', 'N' || i, 1, 'C' || i, 'Calle ' || i, '555' FROM n"));
    // Three movements a client, 200001..230000, whose ids the sales and accounts below reuse.
    EjecutarSql(bench::numeros(3 * kClientes) + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                                               "SELECT 200000 + i, 0, 1, ?, '10:00', '2', 'Venta' FROM n"),
                {QDate::currentDate()});
    // The modulo deals the sales out in turn: i = 1, 10001 and 20001 go to client 3, and i = 10000
    // goes to client 10002.
    EjecutarSql(bench::numeros(3 * kClientes) + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                                               "SELECT 200000 + i, 200000 + i, 1, 3 + (i - 1) % %1, 1, CAST(200000 + i AS VARCHAR(20)), ?, 100, 0, 1 FROM n")
                                                                .arg(kClientes),
                {QDate::currentDate()});
    // Uses the same client formula as the sales; if the two differed, an account and its sale
    // would name different clients.
    EjecutarSql(bench::numeros(3 * kClientes) + QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                                               "SELECT 200000 + i, 200000 + i, 3 + (i - 1) % %1, ?, 70, 1, ?, 100, 'Venta' FROM n")
                                                                .arg(kClientes),
                {QDate::currentDate(), QDate::currentDate().addDays(30)});
    // Covers the first 10,000 accounts of this group, which is one account a client. A client then
    // owes 3 x 70 = 210, with 30 in collection.
    EjecutarSql(bench::numeros(kClientes) + QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                                                           "SELECT 300000 + i, 200000 + i, 1, i, ?, 30, 70, 3, 2 FROM n"),
                {QDate::currentDate()});
    t.confirmar();
    // Refreshes the planner's statistics once the rows are committed, so that the queries are
    // planned for the loaded sizes and not for a nearly empty database.
    EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

// Opens and fills the database off the clock, then times vuelta alone. The try surrounds the whole
// loop, so the first database error ends the run, reports its text and still reaches cerrarBase.
// The iterations share one set of data, so a body passed here should only read.
template <class F> void correr(benchmark::State& state, Motor motor, F vuelta)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    try {
        for (auto _ : state) vuelta();
    } catch (const ErrorBaseDatos& e) {
        state.SkipWithError(e.what());
    }
    bench::cerrarBase(b);
}

/// Reads every column of every row of a prepared statement, as a screen filling its grid would.
int leer(const QString& sql, const QVariantList& valores = {})
{
    // plano hands back a reference to a query that has already run and is ready for next().
    QSqlQuery& q = bench::plano(sql, valores);
    const int columnas = q.record().count();
    int n = 0;
    // Calls value() on all the columns so that the cost of fetching them is paid. The sum has no
    // meaning of its own; it gives DoNotOptimize a result that depends on the values read.
    while (q.next())
        for (int i = 0; i < columnas; ++i) n += q.value(i).isValid();
    return n;
}

void BM_CargarCuentas(benchmark::State& state, Motor motor)
{
    // Two calls make up one load, the open accounts and the balance in favour. The plain query has
    // a branch for each, so dropping one here would upset the ratio.
    correr(state, motor, [] {
        benchmark::DoNotOptimize(cobros::LeerCuentas(kCliente));
        benchmark::DoNotOptimize(cobros::LeerSaldosFavor(kCliente));
    });
}

/// The rows the load reads, in one query: the open sale and debit-note receivables of a client
/// of a known kind with every payment row, the payment documents in collection with their bank
/// and payment-kind names, and the client's credit-note rows (the balance in favour).
void BM_CuentasPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] {
        // Shared by the sale and debit-note branches. %1 must supply two columns, date and
        // document name, to reach the twelve that the other branches of the UNION ALL also return.
        // It holds two ? for the client. An account comes back once per payment row, or once with
        // nulls if it has none, so the 60,000 loaded accounts give 60,000 rows.
        const QString cuentas = QStringLiteral(
            "SELECT CuentasC.IdCuenta, %1, CAST(%2 AS VARCHAR(20)), %3, CuentasC.Saldo, CuentasC.FechaV, %4, CuentasC.IdCliente, AbonosC.Abono, "
            "AbonosC.TipoM, AbonosC.Estado FROM CuentasC %5 LEFT JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta "
            "WHERE CuentasC.IdCliente = ? AND CuentasC.IdCliente IN (SELECT Clientes.IdCliente FROM Clientes JOIN TipoClientes "
            "ON TipoClientes.IdTipoC = Clientes.IdTipoC WHERE Clientes.IdCliente = ?) AND CuentasC.TipoM = 1 AND CuentasC.Saldo > 0");
        // All five texts go into one arg call, which replaces the markers in a single pass and
        // does not look for new ones inside the inserted SQL.
        const QString sql =
            cuentas.arg(QStringLiteral("Ventas.Fecha, DocumentosRg.Documento"), QStringLiteral("Ventas.NDoc"), QStringLiteral("CuentasC.Monto"),
                        QStringLiteral("CuentasC.Descrip"),
                        QStringLiteral("JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg"))
            + QStringLiteral(" UNION ALL ")
            + cuentas.arg(QStringLiteral("CuentasC.Fecha, 'Nota de Débito'"), QStringLiteral("NotasDebito.NDoc"), QStringLiteral("NotasDebito.Monto"),
                          QStringLiteral("NotasDebito.Razon"),
                          QStringLiteral("JOIN NotasDebito ON NotasDebito.IdMov = CuentasC.IdMov AND NotasDebito.Id = CuentasC.IdCliente"))
            + QStringLiteral(" UNION ALL SELECT VWCheques.IdDocPago, VWCheques.FechaV, Emisores.Emisor, CAST(VWCheques.NDoc AS VARCHAR(30)), VWCheques.Monto, "
                             "VWCheques.IdEmisor, NULL, Pagos.Pago, VWCheques.IdOrigen, NULL, VWCheques.Origen, VWCheques.Estado "
                             "FROM VWCheques LEFT JOIN Emisores ON Emisores.IdEmisor = VWCheques.IdEmisor LEFT JOIN Pagos ON Pagos.IdPago = VWCheques.IdPago "
                             "WHERE VWCheques.IdDocPago IN (SELECT AbonosC.Estado FROM AbonosC JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta "
                             "WHERE CuentasC.IdCliente = ? AND AbonosC.TipoM = 3) "
                             "UNION ALL SELECT IdDoc, NULL, NULL, NULL, Monto, Liquidado, NULL, NULL, Tipo, NULL, NULL, NULL FROM NotasCredito "
                             "WHERE Id = ? AND Tipo IN (?, ?)");
        // Bound in text order: the client twice for sales and twice for debit notes, once for the
        // documents in collection, once for the credit notes, and then the two note kinds.
        benchmark::DoNotOptimize(leer(sql, {kCliente, kCliente, kCliente, kCliente, kCliente, kCliente, codigos::TiposNota::SaldoCliente, codigos::TiposNota::Cliente}));
    });
}

void BM_Historial(benchmark::State& state, Motor motor)
{
    // The counterpart of BM_HistorialPlano, which lists the rows this call has to bring together.
    correr(state, motor, [] { benchmark::DoNotOptimize(cobros::LeerHistorial(kCliente)); });
}

void BM_Antiguedad(benchmark::State& state, Motor motor)
{
    // The counterpart of BM_AntiguedadPlano.
    correr(state, motor, [] { benchmark::DoNotOptimize(cobros::LeerAntiguedad(kCliente)); });
}

/// The statement's rows, in one query: the sales, the payments that are not annulled nor in
/// collection, the debit notes and the credit notes taken from the balance in favour, each with
/// its document name, number, amounts, text (movement description or reason) and the reason of
/// its cash movement.
void BM_HistorialPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] {
        // From the loaded data the first branch gives 60,000 sales and the second 34,000 payments,
        // because TipoM = 1 drops both the annulled ones and those in collection. MovCaja is
        // joined from the left so that documents without a cash movement stay. The last branch
        // joins NotasCredito twice: the note itself, and the balance note it was taken from,
        // reached through MovNtCredito. The seven values follow the order of the ? marks.
        benchmark::DoNotOptimize(leer(
            QStringLiteral(
                "SELECT CuentasC.IdMov, CuentasC.Fecha, DocumentosRg.Documento, CAST(Ventas.NDoc AS VARCHAR(20)), CuentasC.Monto, NULL, NULL, MovCaja.Motivo "
                "FROM CuentasC JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov AND Ventas.IdCliente = CuentasC.IdCliente "
                "JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg LEFT JOIN MovCaja ON MovCaja.IdMov = CuentasC.IdMov WHERE CuentasC.IdCliente = ? "
                "UNION ALL SELECT AbonosC.IdMov, AbonosC.Fecha, DocumentosRg.Documento, CAST(AbonosC.NDoc AS VARCHAR(20)), AbonosC.Abono, AbonosC.Saldo, "
                "Movimientos.Descripcion, MovCaja.Motivo FROM CuentasC JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta "
                "JOIN DocumentosRg ON DocumentosRg.IdDocRg = AbonosC.IdDocRg JOIN Movimientos ON Movimientos.IdMov = AbonosC.IdMov "
                "LEFT JOIN MovCaja ON MovCaja.IdMov = AbonosC.IdMov WHERE CuentasC.IdCliente = ? AND AbonosC.TipoM = 1 "
                "UNION ALL SELECT NotasDebito.IdMov, CuentasC.Fecha, 'Nota de Débito', CAST(NotasDebito.NDoc AS VARCHAR(20)), CuentasC.Monto, CuentasC.Monto, "
                "NotasDebito.Razon, MovCaja.Motivo FROM NotasDebito JOIN CuentasC ON CuentasC.IdCliente = NotasDebito.Id AND CuentasC.IdMov = NotasDebito.IdMov "
                "LEFT JOIN MovCaja ON MovCaja.IdMov = NotasDebito.IdMov WHERE CuentasC.IdCliente = ? AND NotasDebito.Tipo = ? "
                "UNION ALL SELECT NotasCredito.IdMov, Movimientos.Fecha, 'Nota Crédito', CAST(NotasCredito.NDoc AS VARCHAR(20)), NotasCredito.Monto, "
                "-NotasCredito.Monto, NULL, MovCaja.Motivo FROM NotasCredito JOIN MovNtCredito ON MovNtCredito.IdMov = NotasCredito.IdMov "
                "JOIN Movimientos ON Movimientos.IdMov = NotasCredito.IdMov JOIN NotasCredito NotasCredito1 ON NotasCredito1.IdDoc = MovNtCredito.IdNtCredito "
                "LEFT JOIN MovCaja ON MovCaja.IdMov = NotasCredito.IdMov WHERE NotasCredito.Tipo = ? AND NotasCredito1.Tipo = ? AND NotasCredito.Id = ?"),
            {kCliente, kCliente, kCliente, codigos::TiposNota::Cliente, codigos::TiposNota::Cliente, codigos::TiposNota::SaldoCliente, kCliente}));
    });
}

/// The ageing's rows: the client's sale charges dated before today with their sale's document
/// and number, each with its payments that are not annulled.
void BM_AntiguedadPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] {
        // The test on TipoM sits in the join and not in the WHERE, so an account whose sole
        // payment is annulled still appears, with a null Abono. Payments in collection do count
        // here. The date test leaves out the 150 sales dated today (i a multiple of 400), so
        // 59,850 of the loaded accounts remain.
        benchmark::DoNotOptimize(leer(QStringLiteral("SELECT CuentasC.IdCuenta, CuentasC.IdMov, CuentasC.Fecha, DocumentosRg.Documento, "
                                                     "CAST(Ventas.NDoc AS VARCHAR(20)), CuentasC.FechaV, CuentasC.Monto, CuentasC.Saldo, AbonosC.Abono "
                                                     "FROM CuentasC JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov AND Ventas.IdCliente = CuentasC.IdCliente "
                                                     "JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg "
                                                     "LEFT JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta AND AbonosC.TipoM <> 0 "
                                                     "WHERE CuentasC.IdCliente = ? AND CuentasC.Fecha < ?"),
                                      {kCliente, QDate::currentDate()}));
    });
}

/// "Cuentas por Cobrar" as the report run reads it into its model: every client's open accounts.
void BM_ListaCuentas(benchmark::State& state, Motor motor)
{
    // The model is built inside the timed body, so an iteration pays for filling it from empty.
    correr(state, motor, [&] {
        lista::ModeloLista m;
        reportes::ContextoReporte c;
        // Category and title together pick the report, which main must have registered beforehand.
        c.categoria = QStringLiteral("Clientes");
        c.titulo = QStringLiteral("Cuentas por Cobrar");
        if (reportes::CorrerReporte(c, m, PreferenciasReportes::actuales()) != reportes::Abierto::Reporte) state.SkipWithError("no report");
        // A lower bound: besides the 10,000 generated clients, client 2 also has open accounts.
        if (m.filas() < kClientes) state.SkipWithError("clients missing");
    });
}

/// Every client's open sale accounts summed with what is in collection, names and kind beside.
void BM_ListaCuentasPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] {
        // Collections are summed per account before the join; joining the payment rows directly
        // would count an account's Saldo once for each of them. Client 3 comes out with 210 and 30
        // in collection, client 2 with 3,600,000 and 160,000. COALESCE guards the name, since
        // joining text with a null gives null.
        benchmark::DoNotOptimize(leer(QStringLiteral(
            "SELECT t.Cliente, c.Codigo, COALESCE(c.Nombres, '') || ' ' || COALESCE(c.Apellidos, ''), c.Direccion, c.Tel, s.Saldo, s.EnCobro "
            "FROM (SELECT k.IdCliente, ROUND(SUM(k.Saldo), 4) AS Saldo, ROUND(SUM(COALESCE(e.EnCobro, 0)), 4) AS EnCobro FROM CuentasC k "
            "JOIN Ventas v ON v.IdMov = k.IdMov LEFT JOIN (SELECT IdCuenta, SUM(Abono) AS EnCobro FROM AbonosC WHERE TipoM = 3 "
            "GROUP BY IdCuenta) e ON e.IdCuenta = k.IdCuenta WHERE k.Saldo > 0 GROUP BY k.IdCliente) s "
            "JOIN Clientes c ON c.IdCliente = s.IdCliente JOIN TipoClientes t ON t.IdTipoC = c.IdTipoC ORDER BY 1, 2")));
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first database is opened, because Qt's SQL drivers depend on it.
    QCoreApplication app(argc, argv);
    // Without this BM_ListaCuentas would have no report to run.
    reportes::RegistrarReportes();
    // The 3 at the end is the iteration count, which shows up in the benchmark names as
    // "iterations:3". The report patterns below spell it out, so both must change together.
    bench::registrarPorMotor({bench::CasoBench{"BM_CargarCuentas/", BM_CargarCuentas},
                              bench::CasoBench{"BM_CuentasPlano/", BM_CuentasPlano},
                              bench::CasoBench{"BM_Historial/", BM_Historial},
                              bench::CasoBench{"BM_Antiguedad/", BM_Antiguedad},
                              bench::CasoBench{"BM_HistorialPlano/", BM_HistorialPlano},
                              bench::CasoBench{"BM_AntiguedadPlano/", BM_AntiguedadPlano},
                              bench::CasoBench{"BM_ListaCuentas/", BM_ListaCuentas},
                              bench::CasoBench{"BM_ListaCuentasPlano/", BM_ListaCuentasPlano}}, 3);
    benchmark::Initialize(&argc, argv);
    // Pairs a screen's benchmark with its plain query, with %1 standing for the engine; the calls
    // to agregar add the remaining pairs to the same report.
    bench::InformeRazon informe("BM_CargarCuentas/%1/iterations:3", "BM_CuentasPlano/%1/iterations:3", "receivables load / plain query", 2);
    informe.agregar("BM_Historial/%1/iterations:3", "BM_HistorialPlano/%1/iterations:3", "statement / plain query", 2);
    informe.agregar("BM_Antiguedad/%1/iterations:3", "BM_AntiguedadPlano/%1/iterations:3", "ageing / plain query", 2);
    informe.agregar("BM_ListaCuentas", "BM_ListaCuentasPlano", "accounts of 10,000 clients / plain query", 2);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
