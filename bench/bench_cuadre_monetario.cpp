// A route seller's money settlement. Loading a day of 2,000 sales (200 paid partly with credit
// notes, 100 with deposits, 300 on credit, every one with its cash in his box) against the
// set-based queries of the same figures; posting 200 documents, 50 deposits on 3 accounts, 50
// credits and 20 expenses, committed, against the plain inserts and updates of the same rows in
// one transaction. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "route/CuadreMonetario.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

using namespace zelbo;
using bench::Base;

namespace {

// The formulas in dia attach notes, deposits and credits to sale numbers up to 10 × 200 = 2000, 20
// × 100 = 2000 and 6 × 300 + 3 = 1803. A smaller count would leave some of them without a sale.
constexpr int kVentas = 2000;
// The loading benchmarks use this day itself; the posting rounds use the days after it.
const QDate kDia(2025, 6, 2);

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    // The rows belonging to seller 5 are marked with his id negated: this sale point's type is -5,
    // and so are the client and the box added below. The plain queries find his sales and cash
    // through that -5.
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1), (9, 'Camión', -5, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) VALUES (5, 'Rudy', 'Ruta', 0, 0, 1)"));
    // Gives clients 10 to 59, exactly the range that 10 + i % 50 produces in dia.
    EjecutarSql(bench::numeros(50) + QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) "
                                                   "SELECT i + 9, 1, 'Cliente ' || i, '', 1 FROM n"));
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) VALUES (-5, 1, 'Rudy', 'Ruta', 1)"));
    // Both boxes start at 0. The seller's is set later, by dia for loading or by cuadrePendiente
    // for posting.
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Central', 0, 1), (-5, 9, 'Rudy', 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (3, 1, 'Recibo', 5, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (2, 'Banco', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Balance, Estado) VALUES "
                               "(1, 2, '1', 'A', 0, 1), (2, 2, '2', 'B', 0, 1), (3, 2, '3', 'C', 0, 1)"));
    t.confirmar();
    return true;
}

/// The day: its sales under movements 1001.., each with its cash line in the seller's box; every
/// tenth paid partly with a credit note, every twentieth with a deposit, every seventh-ish on
/// credit (300); the goods settlement row under movement 1.
void dia()
{
    Transaccion t;
    const QString n = bench::numeros(kVentas);
    EjecutarSql(n + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "SELECT 1000 + i, 0, 1, ?, '09:00', '', 'Venta ' || i FROM n"),
                {kDia});
    // The sales belong to point 9, whose type -5 is what the plain queries select on.
    EjecutarSql(n + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                   "SELECT i, 1000 + i, 9, 10 + i % 50, 2, '' || i, ?, 100, 0, 1 FROM n"),
                {kDia});
    EjecutarSql(n + QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) SELECT i, 5 FROM n"));
    EjecutarSql(n + QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "SELECT i, 1000 + i, -5, 1, 0, ?, 'Venta', 1, 1 FROM n"),
                {kDia});
    EjecutarSql(n + QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) SELECT i, 0, 1, 50, 0, 1 FROM n"));
    // Inserting box lines directly does not move the balance, so it is set to their sum, 50 × 2000
    // = 100000.
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = ? WHERE IdCaja = -5"), {50 * kVentas});
    EjecutarSql(bench::numeros(200) + QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) "
                                                    "SELECT i, 0, 10 + i % 50, i, 100, 20, 1, 2, 'Devolución' FROM n"));
    // Note i pays 20 of sale 10 × i, the same 20 that the note above shows as Liquidado.
    EjecutarSql(bench::numeros(200) + QStringLiteral("INSERT INTO MovNtCredito (IdMovNC, IdMov, IdNtCredito, Monto) SELECT i, 1000 + 10 * i, i, 20 FROM n"));
    // Deposit i belongs to sale 20 × i, which also has a credit note, so there the payments are 50
    // + 20 + 30 = 100. The accounts rotate: i = 1 goes to account 2, i = 2 to account 3, i = 3 to
    // account 1.
    EjecutarSql(bench::numeros(100) + QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                                                    "SELECT i, 1000 + 20 * i, 1 + i % 3, 1, i, ?, 'Depósito', 1, 1 FROM n"),
                {kDia});
    EjecutarSql(bench::numeros(100) + QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                                    "SELECT i, 0, 1, 30, 0, 1 FROM n"));
    // The sale numbers 6 × i + 3 run 9, 15, up to 1803. They are odd, so they never meet the notes
    // and deposits, which sit on multiples of ten. The client is computed from the same number and
    // is therefore the one on that sale.
    EjecutarSql(bench::numeros(300) + QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto) "
                                                    "SELECT i, 1000 + (i * 6 + 3), 10 + (i * 6 + 3) % 50, ?, 100, 1, '1900-01-01', 100 FROM n"),
                {kDia});
    EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) VALUES (1, 5, 1, ?, '08:00', '', 'Cuadre')"),
                {kDia});
    // Refers to movement 1, inserted just before; the sales' movements start at 1001 and leave
    // that key free.
    EjecutarSql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Hora, IdDoc, NDoc, IdMov, Diferencia, Estado) "
                               "VALUES (1, 5, ?, '08:00', 1, '0', 1, 0, 1)"),
                {kDia});
    t.confirmar();
}

void BM_Carga(benchmark::State& state, Motor motor)
{
    // Each benchmark here builds a database of its own and closes it at the end, so what the
    // posting commits cannot reach the loading figures.
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // The day is filled once, ahead of the loop, and so is not timed.
    dia();
    for (auto _ : state) {
        const ruta::DiaMonetario d = ruta::CargarDia(5, QStringLiteral("Rudy Ruta"), kDia);
        // The sizes are those dia inserts; a load that misses or repeats rows is reported instead
        // of being timed as a valid one.
        if (d.documentosDia.size() != 200 || d.depositosDia.size() != 100 || d.creditosDia.size() != 300) state.SkipWithError("rows missing");
    }
    bench::cerrarBase(b);
}

/// The same figures and rows, one set-based query each.
void BM_CargaPlana(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    dia();
    // The day's sales through the same sales view the screen reads.
    const QString ventas = QStringLiteral("SELECT IdMov FROM VWVentas WHERE Fecha = ? AND Estado = 1 AND TipoPV = -5");
    for (auto _ : state) {
        int filas = 0;
        // Reads each result to its end, so that fetching is timed too, and adds its rows to the
        // total checked below.
        auto leer = [&filas](QSqlQuery q) {
            while (q.next()) ++filas;
        };
        leer(EjecutarSql(QStringLiteral("SELECT SUM(Monto) FROM VWVentas WHERE Fecha = ? AND Estado = 1 AND TipoPV = -5"), {kDia}));
        // Every line in the seller's box is cash, so the grouping yields a single row.
        leer(EjecutarSql(QStringLiteral("SELECT Pago = 'Efectivo', SUM(Monto) FROM VWDetalleMovCaja WHERE IdCaja = -5 AND Fecha = ? AND Estado = 1 "
                                        "AND TipoM = 1 GROUP BY Pago = 'Efectivo'"),
                         {kDia}));
        leer(EjecutarSql(QStringLiteral("SELECT SUM(Descuento) FROM Ventas WHERE IdPVenta = 9 AND Fecha = ?"), {kDia}));
        leer(EjecutarSql(QStringLiteral("SELECT m.Monto, n.NDoc FROM MovNtCredito m JOIN NotasCredito n ON n.IdDoc = m.IdNtCredito WHERE m.IdMov IN (")
                             + ventas + QLatin1Char(')'),
                         {kDia}));
        leer(EjecutarSql(QStringLiteral("SELECT IdCuenta, NDoc, Fecha, Ingreso FROM VWDMovCuenta WHERE IdMov IN (") + ventas + QLatin1Char(')'),
                         {kDia}));
        leer(EjecutarSql(QStringLiteral("SELECT Nombres, Apellidos, Monto FROM VWVentasCreditoXRutero WHERE IdVendedor = 5 AND Fecha = ? "
                                        "AND (EnCobro IS NULL OR EnCobro = 0)"),
                         {kDia}));
        // One row from each of the three sums, then 200 notes, 100 deposits and 300 credits: 603
        // in all.
        if (filas != 1 + 1 + 1 + 200 + 100 + 300) state.SkipWithError("rows missing");
    }
    bench::cerrarBase(b);
}

/// The day's hand-typed rows: 200 cheques, 50 deposits over 3 accounts, 50 credits, 20 expenses.
ruta::CuadrePorPagar porPagar(const QDate& d, int vuelta)
{
    ruta::CuadrePorPagar c;
    c.dia.modo = ruta::ModoDia::Cuadre;
    c.dia.idVendedor = 5;
    c.dia.vendedor = QStringLiteral("Rudy Ruta");
    c.dia.dia = d;
    // Must equal the IdMov that cuadrePendiente gives the settlement of the same round, 101 in
    // round 1.
    c.dia.lnIdMovCuadre = 100 + vuelta;
    c.dia.descripcion = QStringLiteral("Ingreso por Cuadre");
    c.dia.efectivo = Dinero(1000);
    // The numbers start at 1000 × vuelta, so round 1 has 1000 to 1199 and round 2 starts at 2000.
    // Rounds are committed, and this keeps cheque numbers from repeating.
    for (int i = 0; i < 200; ++i)
        c.dia.documentosDia.push_back({ruta::kPagoCheque, 2, qint64(vuelta) * 1000 + i, d, Dinero(10), false});
    for (int i = 0; i < 50; ++i) c.dia.depositosDia.push_back({1 + i % 3, QStringLiteral("Banco"), i, d, Dinero(20), false});
    for (int i = 0; i < 50; ++i) c.dia.creditosDia.push_back({10 + i, QStringLiteral("Cliente"), QString(), Dinero(5), false});
    // Five reasons, each used four times, so most expenses repeat a reason that is already stored.
    for (int i = 0; i < 20; ++i) c.dia.gastosDia.push_back({QStringLiteral("Gasto %1").arg(i % 5), Dinero(3)});
    // These totals are written by hand and must follow the loops above: 200 × 10, 50 × 20, 50 × 5
    // and 20 × 3.
    c.dia.documentos = Dinero(2000);
    c.dia.depositos = Dinero(1000);
    c.dia.creditos = Dinero(250);
    c.dia.gastos = Dinero(60);
    // The cash of 1000 and the four totals make 4310, so 90 of this amount stays uncovered.
    c.dia.pagosR = Dinero(4400);
    c.idCaja = 1;
    c.caja = QStringLiteral("Central");
    c.idDocRg = 3;
    c.nDoc = vuelta + 1;
    c.fecha = d;
    return c;
}

/// A goods settlement to settle, with cash in the seller's box.
void cuadrePendiente(const QDate& d, int vuelta)
{
    Transaccion t;
    // State 1 is what the plain update looks for before it moves the settlement to 2. The
    // difference of 5 comes back in the last debt that BM_PosteoPlano writes.
    EjecutarSql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Hora, IdDoc, NDoc, IdMov, Diferencia, Estado) "
                               "VALUES (?, 5, ?, '08:00', 1, '0', ?, 5, 1)"),
                {100 + vuelta, d, 100 + vuelta});
    // The plain posting takes 1000 out of this box each round, so the balance is put back before
    // the next.
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 1000 WHERE IdCaja = -5"));
    t.confirmar();
}

void BM_Posteo(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A posted round stays in the database, so each one needs a new day and a new settlement.
        // The counter rises before use, which makes the first day 3 June.
        const QDate d = kDia.addDays(++vuelta);
        cuadrePendiente(d, vuelta);
        const ruta::CuadrePorPagar c = porPagar(d, vuelta);
        state.ResumeTiming();
        try {
            // A database error ends the benchmark with its message, and control still reaches the
            // closing of the database below.
            ruta::GuardarCuadreMonetario(c);
        } catch (const ErrorBaseDatos& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    bench::cerrarBase(b);
}

/// The same rows with their keys known, one statement a row, balances changed relatively.
void BM_PosteoPlano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QDate d = kDia.addDays(++vuelta);
        cuadrePendiente(d, vuelta);
        const ruta::CuadrePorPagar c = porPagar(d, vuelta);
        // This is the next free key, while the counters below hold the last key used and are
        // raised before an insert. They are read with the clock stopped, so finding keys is not
        // part of the plain time.
        const int idMov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt();
        int idMovCaja = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCaja), 0) FROM MovCaja")).toInt();
        int idDocPago = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDocPago), 1) FROM DocPago")).toInt();
        int idMovCuenta = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCuenta), 0) FROM MovCuentas")).toInt();
        int idNota = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDoc), 0) FROM NotasDebito")).toInt();
        int idCuentaC = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdCuenta), 0) FROM CuentasC")).toInt();
        state.ResumeTiming();

        // Begun after the clock restarts, so the transaction's start and its commit are both
        // measured.
        Transaccion t;
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "VALUES (?, 5, 1, ?, '10:00', '', 'Cuadre Monetario')"),
                    {idMov, d});
        EjecutarSql(QStringLiteral("UPDATE CuadreVendedores SET IdMov2 = ?, Estado = 2 WHERE IdMov = ? AND Estado = 1"), {idMov, 100 + vuelta});
        // Writes a box movement's header and returns its key for the lines that follow. Type 1 is
        // used for money coming in and type 2 for money going out.
        auto cabeza = [&](int caja, int tipo) {
            EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                       "VALUES (?, ?, ?, 3, ?, ?, 'Cuadre', ?, 1)"),
                        {++idMovCaja, idMov, caja, c.nDoc.Numero(), d, tipo});
            return idMovCaja;
        };
        // The sign of the amount moves the balance, but the line stores it without sign. An
        // expense of -3 lowers the box by 3 and is written as 3, its direction being held by the
        // header's type.
        auto linea = [&](int mov, int doc, int pago, int caja, Dinero monto) {
            EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance + ?, 4) WHERE IdCaja = ?"), {monto.aVariant(), caja});
            EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, ?, ?, 0, 1)"),
                        {mov, doc, pago, monto.abs().aVariant()});
        };
        const int entrada = cabeza(1, 1);
        // The counter moves one past the number just used: round 1 posts number 2 and leaves 3.
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = 3"), {c.nDoc.Numero() + 1});
        for (const ruta::DocumentoCuadre& r : c.dia.documentosDia) {
            EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, 2, ?, ?, '', 1)"),
                        {++idDocPago, *r.nDoc, d});
            linea(entrada, idDocPago, ruta::kPagoCheque, 1, *r.monto);
        }
        // One header per account, at idMovCuenta + 1 to + 3 for accounts 1 to 3. The counter
        // itself is not raised, because the next round reads it afresh.
        for (int k = 1; k <= 3; ++k)
            EjecutarSql(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                                       "VALUES (?, ?, ?, 1, 0, ?, 'Cuadre', 1, 1)"),
                        {idMovCuenta + k, idMov, k, d});
        for (const ruta::DepositoCuadre& r : c.dia.depositosDia) {
            EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = ROUND(Balance + ?, 4) WHERE IdCuenta = ?"), {r.monto->aVariant(), *r.idCuenta});
            // The account id doubles as the offset of its header, so account 2 finds idMovCuenta +
            // 2. This holds only while the accounts are numbered 1 to 3 as in abrir.
            EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, 0, 1, ?, 0, 1)"),
                        {idMovCuenta + *r.idCuenta, r.monto->aVariant()});
        }
        for (const ruta::CreditoCuadre& r : c.dia.creditosDia) {
            // A braced list is evaluated from left to right, so the later idNota is the raised
            // value and the note's number equals its key.
            EjecutarSql(QStringLiteral("INSERT INTO NotasDebito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) "
                                       "VALUES (?, ?, ?, ?, ?, 0, 1, 2, 'Crédito')"),
                        {++idNota, idMov, r.idCliente, idNota, r.monto->aVariant()});
            // Each credit also becomes a debt of the same client, for the full amount.
            EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                        {++idCuentaC, idMov, r.idCliente, d, r.monto->aVariant(), QDate(1900, 1, 1), r.monto->aVariant()});
        }
        // With the 2000 in cheques, this 1000 and the 60 of expenses below, the central box gains
        // 2940 a round.
        linea(entrada, 0, 1, 1, c.dia.efectivo);
        const int gastos = cabeza(1, 2);
        for (const ruta::GastoCuadre& r : c.dia.gastosDia) {
            linea(gastos, 0, 1, 1, -*r.monto);
            // Stores a reason only when it is not there yet. The first round adds five, and later
            // rounds only pay for the check.
            EjecutarSql(QStringLiteral("INSERT INTO Misc (IdMisc, Misc, Valor1) SELECT (SELECT COALESCE(MAX(IdMisc), 0) + 1 FROM Misc), ?, '1' "
                                       "WHERE NOT EXISTS (SELECT 1 FROM Misc WHERE Misc = ? AND Valor1 = '1')"),
                        {r.razon, r.razon});
        }
        // The header is written first, since arguments are evaluated before the call. The cash
        // then leaves the seller's box, the counterpart of the 1000 entered in box 1.
        linea(cabeza(-5, 2), 0, 1, -5, -Dinero(1000));
        // Charged to the seller's own client, -5. The 95 equals the 90 left uncovered in porPagar
        // plus the goods difference of 5 from cuadrePendiente.
        EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto) VALUES (?, ?, -5, ?, 95, 1, ?, 95)"),
                    {++idCuentaC, idMov, d, QDate(1900, 1, 1)});
        t.confirmar();
    }
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        using Funcion = void (*)(benchmark::State&, Motor);
        // All four functions share one signature, so a single table can register them for each
        // engine.
        const std::pair<const char*, Funcion> casos[] = {
            {"BM_Carga/", BM_Carga}, {"BM_CargaPlana/", BM_CargaPlana}, {"BM_Posteo/", BM_Posteo}, {"BM_PosteoPlano/", BM_PosteoPlano}};
        // The fixed count of 5 becomes part of the benchmark's name, and the patterns given to the
        // report below spell it out; the two must change together.
        for (const auto& [n, f] : casos)
            benchmark::RegisterBenchmark((std::string(n) + nombre).c_str(), f, motor)->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    // Each pair names the measured benchmark first and its plain counterpart second, with %1
    // standing for the engine.
    bench::InformeRazon informe("BM_Carga/%1/iterations:5", "BM_CargaPlana/%1/iterations:5", "day load / set-based queries", 2);
    informe.agregar("BM_Posteo/%1/iterations:5", "BM_PosteoPlano/%1/iterations:5", "money posting / plain statements", 3);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
