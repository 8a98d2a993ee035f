// A client payment of cash and two cheques spread over 1,000 open receivables, and the
// collection of 500 cheques each paying two receivables, committed, against the plain inserts
// and updates of the same rows in one transaction.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/PosteoAbonosCliente.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoSql.h"

#include <QCoreApplication>
#include <QDate>

using namespace zelbo;
using bench::Base;

namespace {

// Receivables paid per round, at 100 each. Keep it a multiple of 4: the payment is split into one
// half and two quarters, and the plain version assigns receivables by the same integer divisions.
constexpr int kCuentas = 1000;
// Cheques collected per round; twice as many receivables are created for them.
constexpr int kCheques = 500;
const QDate kFecha(2026, 3, 1);

// Adds the fixed rows that the rounds name by number: client 5, bank account 9 and cash box 7.
// Returns false before inserting anything when the database cannot be opened, and correrVueltas
// then skips the benchmark.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado) VALUES (5, 1, 'Ana', 'López', '5', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cuentas VALUES (9, 0, '100-1', 'Cuenta', '----', 1000000, 1, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) VALUES (7, 1, 'Caja', 1000000, 1, 0, 0)"));
    return true;
}

// Gives each benchmark run a database of its own and counts its rounds from 0, so keys worked out
// from the round number never meet those of another benchmark.
template <class F> void correr(benchmark::State& state, Motor motor, F vuelta) { bench::correrVueltas(state, motor, abrir, vuelta); }

/// `n` fresh receivables of `monto` from key `desde`, each with its credit sale, untimed.
void cuentas(int desde, int n, int monto)
{
    // Committed on its own, before the measured work opens its transaction.
    Transaccion t;
    // i starts at 1, so binding desde - 1 makes desde the first key: from 1001 with n = 1000, the
    // sales are 1001 to 2000 and their IdMov 1001001 to 1002000. The offset of 1000000 keeps these
    // numbers far from those the benchmarks take from Movimientos.
    EjecutarSql(bench::numeros(n) + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                                   "SELECT ? + i, ? + i, 1, 5, 1, CAST(i AS VARCHAR(20)), ?, ?, 0, 1 FROM n"),
                {desde - 1, 1000000 + desde - 1, kFecha, monto});
    // Same IdMov as the sale of the same i, which ties the two together. Saldo equals Monto, so
    // nothing has been paid yet.
    EjecutarSql(bench::numeros(n) + QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                                   "SELECT ? + i, ? + i, 5, ?, ?, 1, ?, ?, '' FROM n"),
                {desde - 1, 1000000 + desde - 1, kFecha, monto, kFecha, monto});
    t.confirmar();
}

// Prepares one payment round with the clock stopped: round 2 gets receivables 2001 to 3000. It
// must be called inside the timed loop, and the clock runs again when it returns, so whatever the
// caller does next is measured.
QVector<abonos::CuentaAbono> listadas(benchmark::State& state, int vuelta)
{
    state.PauseTiming();
    const int desde = 1 + vuelta * kCuentas;
    cuentas(desde, kCuentas, 100);
    QVector<abonos::CuentaAbono> r;
    for (int i = 0; i < kCuentas; ++i) r.append({desde + i, QStringLiteral("Venta"), QString::number(i + 1), Dinero(100), Dinero(), false});
    state.ResumeTiming();
    return r;
}

// Measures the real posting in one transaction: the movement is registered first because its
// number goes into both the payment and its application to the receivables, then the payment is
// posted, then it is spread over the list.
void BM_AbonoCliente(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        const QVector<abonos::CuentaAbono> lista = listadas(state, vuelta);
        try {
            Transaccion t;
            const int idMov = posteo::RegistrarMovimiento(QStringLiteral("8"), QStringLiteral("Abono de Cliente Ana López"));
            Pago p;
            p.venta = false;
            p.idCliente = 5;
            p.fechaVenta = p.fecha = kFecha;
            // The parts must add up to this total: 50000 in cash and two cheques of 25000 make
            // 100000, which is 1,000 receivables of 100.
            p.totalAPagar = Dinero(100 * kCuentas);
            p.idMov = idMov;
            p.totalPref = Dinero(50 * kCuentas);
            p.efectivo = Dinero(50 * kCuentas);
            p.idCaja = 7;
            p.descripcion = QStringLiteral("Abono a cuentas");
            // The third value differs for each cheque and round: round 3 uses 3000 and 3001.
            for (int i = 0; i < 2; ++i) p.lineas.append({FormasPago::DocumentoPorCobrar, 0, 1000L * vuelta + i, kFecha, Dinero(25 * kCuentas)});
            PostearPago(p);
            abonos::PagoCuentas a;
            a.idMov = idMov;
            a.cliente = QStringLiteral("Ana López");
            a.fecha = kFecha;
            a.recibido = Dinero(100 * kCuentas);
            a.todo = true;
            a.cuentas = lista;
            // The same three amounts as in the payment, cash marked with 1 and the cheques with
            // their idDocPago. These are read from p after PostearPago(p), so keep this below that
            // call.
            a.medios = {{Dinero(50 * kCuentas), 1}, {Dinero(25 * kCuentas), p.lineas[0].idDocPago}, {Dinero(25 * kCuentas), p.lineas[1].idDocPago}};
            abonos::AplicarPago(a);
            t.confirmar();
        } catch (const ErrorBaseDatos& e) {
            // Marks the run as failed. InformeRazon stores no time for such a run, so no ratio is
            // printed from incomplete work.
            state.SkipWithError(e.what());
        }
    });
}

/// The same rows, one statement each, the keys known in advance.
void BM_AbonoPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        const QVector<abonos::CuentaAbono> lista = listadas(state, vuelta);
        // listadas has already restarted the clock, so these three look-ups are measured too. MAX
        // + 1 is enough for a key because a single connection writes to this database.
        const int idMov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt();
        // An empty table gives 2, never 1, because 1 is the mark for cash in AbonosC.Estado below.
        const int idDoc = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDocPago), 1) + 1 FROM DocPago")).toInt();
        const int idMovCaja = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCaja), 0) + 1 FROM MovCaja")).toInt();
        Transaccion t;
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) VALUES (?, 0, 1, ?, '10:00', '8', 'Abono')"),
                    {idMov, kFecha});
        EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance + ?, 4) WHERE IdCaja = 7"), {100 * kCuentas});
        EjecutarSql(QStringLiteral("INSERT INTO MovCaja VALUES (?, ?, 7, 1, 0, ?, 'Abono', 1, 1)"), {idMovCaja, idMov, kFecha});
        // The two cheques take the consecutive keys idDoc and idDoc + 1, which the loop over the
        // receivables relies on.
        for (int i = 0; i < 2; ++i) {
            EjecutarSql(QStringLiteral("INSERT INTO DocPago VALUES (?, 0, ?, ?, 'Ana', 1)"), {idDoc + i, idDoc + i, kFecha});
            EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, 3, ?, 0, 1)"),
                        {idMovCaja, idDoc + i, 25 * kCuentas});
        }
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, 0, 1, ?, 0, 1)"),
                    {idMovCaja, 50 * kCuentas});
        // Half paid in cash, a quarter by each cheque (in collection).
        for (int i = 0; i < kCuentas; ++i) {
            const int id = lista[i].idCuenta;
            // With 1,000 receivables, i from 0 to 499 gives 1 (cash), 500 to 749 gives idDoc, and
            // 750 to 999 gives idDoc + 1; for i = 750, (750 - 500) / 250 is 1.
            const int marca = i < kCuentas / 2 ? 1 : idDoc + (i - kCuentas / 2) / (kCuentas / 4);
            // TipoM is 1 for cash and 3 for a cheque still in collection, while Estado carries the
            // mark itself: 1 or the cheque's key.
            EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (?, ?, 1, 0, ?, 100, 0, ?, ?)"),
                        {idMov, id, kFecha, marca == 1 ? 1 : 3, marca});
            // A receivable paid by cheque keeps its balance for now; it goes down when the cheque
            // is collected, as BM_CobroPlano does.
            if (marca == 1) EjecutarSql(QStringLiteral("UPDATE CuentasC SET Saldo = ROUND(Saldo - 100, 4) WHERE IdCuenta = ?"), {id});
            EjecutarSql(QStringLiteral("UPDATE Ventas SET Estado = 1 WHERE Estado = 6 AND IdMov = ?"), {1000000 + id - 1});
        }
        EjecutarSql(QStringLiteral("UPDATE Movimientos SET Descripcion = 'Pago' WHERE IdMov = ?"), {idMov});
        t.confirmar();
    });
}

/// 500 cheques in collection at account 9, each paying two receivables of 50, untimed.
QVector<abonos::DocumentoEnCobro> recibir(benchmark::State& state, int vuelta, int& primero)
{
    // Stops the clock for the whole preparation. Through primero the caller also gets the key of
    // the first cheque.
    state.PauseTiming();
    // Round 0 uses cheques 10 to 509 and round 1 starts at 510; the receivables of round 0 are
    // 100001 to 101000. Neither range overlaps that of the next round.
    primero = 10 + vuelta * kCheques;
    const int desde = 100000 + vuelta * 2 * kCheques;
    cuentas(desde + 1, 2 * kCheques, 50);
    Transaccion t;
    EjecutarSql(bench::numeros(kCheques) + QStringLiteral("INSERT INTO DocPago SELECT ? + i, 0, i, ?, NULL, 1 FROM n"), {primero - 1, kFecha});
    // Taken from the table and not from the round number, because the collections add rows to
    // MovCuentas between rounds.
    const int mov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCuenta), 0) + 1 FROM MovCuentas")).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (?, 1, 9, 3, 0, ?, 'Abono', 1, 1)"), {mov, kFecha});
    EjecutarSql(bench::numeros(kCheques) + QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                                          "SELECT ?, ? + i, 3, 100, 0, 1 FROM n"),
                {mov, primero - 1});
    // Integer division pairs the receivables: i = 1 and 2 give 1, i = 3 and 4 give 2, so in round
    // 0 cheques 10, 10, 11, 11 and so on. Estado holds the cheque's key, the link by which a
    // collection finds what the cheque pays.
    EjecutarSql(bench::numeros(2 * kCheques) + QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) "
                                                              "SELECT 1, ? + i, 50, 0, 3, ? + (i + 1) / 2 FROM n"),
                {desde, primero - 1});
    t.confirmar();
    QVector<abonos::DocumentoEnCobro> r;
    // Must agree with the rows just inserted: the same cheque keys, 100 each, account 9.
    for (int i = 0; i < kCheques; ++i) r.append({primero + i, 3, Dinero(100), 2, 9, 1, QString::number(i + 1)});
    state.ResumeTiming();
    return r;
}

// Measures the real collection of all cheques of a round in one call. Unlike the payment
// benchmark, it opens no transaction around the call.
void BM_CobroCheques(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        int primero = 0;
        const auto docs = recibir(state, vuelta, primero);
        try {
            abonos::CobrarDocumentos(docs, QStringLiteral("Ana López"), kFecha);
        } catch (const ErrorBaseDatos& e) {
            state.SkipWithError(e.what());
        }
    });
}

// The plain counterpart: one transaction with two movements, one account movement and then five
// statements per cheque, 2,500 for the 500 cheques of a round.
void BM_CobroPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        int primero = 0;
        const auto docs = recibir(state, vuelta, primero);
        const int idMov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt();
        const int idMovCuenta = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCuenta), 0) + 1 FROM MovCuentas")).toInt();
        Transaccion t;
        for (int k = 0; k < 2; ++k)
            EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                       "VALUES (?, 0, 1, ?, '10:00', '10', 'Cancelación')"),
                        {idMov + k, kFecha});
        // One header for the whole round, tied to the second of the two movements; the detail rows
        // of all cheques hang from it.
        EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (?, ?, 9, 3, 0, ?, 'Cancelación', 1, 1)"), {idMovCuenta, idMov + 1, kFecha});
        for (const abonos::DocumentoEnCobro& d : docs) {
            EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 4 WHERE IdDocPago = ?"), {d.idDocPago});
            EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = ROUND(Balance + 100, 4) WHERE IdCuenta = 9"));
            EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, 3, 100, 0, 4)"),
                        {idMovCuenta, d.idDocPago});
            // The subquery finds the two receivables of this cheque through AbonosC.Estado, and
            // each falls from 50 to 0.
            EjecutarSql(QStringLiteral("UPDATE CuentasC SET Saldo = ROUND(Saldo - 50, 4) WHERE IdCuenta IN (SELECT IdCuenta FROM AbonosC WHERE Estado = ?)"),
                        {d.idDocPago});
            EjecutarSql(QStringLiteral("UPDATE AbonosC SET TipoM = 1, Saldo = 0 WHERE Estado = ?"), {d.idDocPago});
        }
        t.confirmar();
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs an application object to load its SQL driver plugins; no screen is opened here, so
    // the core one is enough.
    QCoreApplication app(argc, argv);
    // The names end in "/" because registrarPorMotor appends the database name directly. The 5 is
    // the number of rounds, and the library adds it to the reported names as "/iterations:5".
    bench::registrarPorMotor({bench::CasoBench{"BM_AbonoCliente/", BM_AbonoCliente},
                              bench::CasoBench{"BM_AbonoPlano/", BM_AbonoPlano},
                              bench::CasoBench{"BM_CobroCheques/", BM_CobroCheques},
                              bench::CasoBench{"BM_CobroPlano/", BM_CobroPlano}}, 5);
    benchmark::Initialize(&argc, argv);
    // These names must match the reported ones, round count included; if they differ, the ratio
    // line is left out without a message. The target here is the default of 3.
    bench::InformeRazon informe("BM_AbonoCliente/%1/iterations:5", "BM_AbonoPlano/%1/iterations:5", "client payment / plain statements");
    informe.agregar("BM_CobroCheques/%1/iterations:5", "BM_CobroPlano/%1/iterations:5", "cheque collection / plain statements", 3);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
