// A supplier payment of two cheques, cash, a credit note and a discount over 500 marked
// payables, and the settlement of 500 cheques each paying two payables, committed, against the
// plain inserts and updates of the same rows in one transaction.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/PosteoPagoProveedor.h"

#include <QCoreApplication>
#include <QDate>

using namespace zelbo;
using bench::Base;

namespace {

// Payables settled by each payment. At 100 apiece they come to 50,000, which the literal amounts
// below have to match: a discount of 5,000 plus 20,000 in cheques, 20,000 in cash and a note of
// 5,000.
constexpr int kCuentas = 500;
constexpr int kCheques = 500;

// Seeds one supplier, one account and one till, each with id 1, which the rows and payments below
// use as literals. The 1,000,000 balances cover the five iterations: cash takes 5 × 20,000 and the
// settlements 5 × 50,000.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Proveedor', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cuentas VALUES (1, 0, '100-1', 'Cuenta', '----', 1000000, 1, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) VALUES (1, 1, 'Caja', 1000000, 1, 0, 0)"));
    return true;
}

/// Runs `vuelta(n)` once per iteration on a fresh database of `motor`.
template <class F> void correr(benchmark::State& state, Motor motor, F vuelta) { bench::correrVueltas(state, motor, abrir, vuelta); }

/// 500 fresh payables of 100 each and a credit note of 5,000, outside the timed part.
QVector<pagos::CuentaPagar> preparar(benchmark::State& state, int vuelta, int& nota)
{
    state.PauseTiming();
    // Each iteration has a block of ids of its own: vuelta 0 takes 1 to 500, vuelta 1 takes 501 to
    // 1000. The insert binds base - 1 because the numbers it adds start at 1.
    const int base = 1 + vuelta * kCuentas;
    Transaccion t;
    EjecutarSql(bench::numeros(kCuentas) + QStringLiteral("INSERT INTO CuentasP (IdCuenta, IdMov, IdProveedor, Fecha, Saldo, TipoM, Monto) "
                                                          "SELECT ? + i, 0, 1, ?, 100, 2, 100 FROM n"),
                {base - 1, QDate(2026, 1, 1)});
    nota = 1 + vuelta;
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES (?, 0, 1, ?, 5000, 0, 1, 1)"),
                {nota, nota});
    // Committed before the clock resumes, so writing the setup rows is not charged to the payment.
    t.confirmar();
    QVector<pagos::CuentaPagar> r;
    for (int i = 0; i < kCuentas; ++i) r.append({base + i, QStringLiteral("Compra"), i, Dinero(100), Dinero(), 1, true});
    state.ResumeTiming();
    return r;
}

void BM_PagoProveedor(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        int nota = 0;
        pagos::PagoProveedor p;
        // preparar also fills nota, so it has to run before the credit note is added to p.notas.
        p.cuentas = preparar(state, vuelta, nota);
        p.proveedor = QStringLiteral("Proveedor");
        p.fecha = QDate(2026, 3, 1);
        for (int i = 1; i <= 2; ++i) {
            // The cheque numbers differ between iterations: vuelta 3 gives 3001 and 3002. The
            // first field is repeated in p.lista, where 1 and 2 are the cheques, 3 the cash and 4
            // the note.
            p.cheques << pagos::Cheque{i, 1, p.fecha, 1000L * vuelta + i, QStringLiteral("Proveedor"), QStringLiteral("Abono"), Dinero(10000), 0, 0};
            p.lista << pagos::ItemPago{QStringLiteral("Cheque"), i};
        }
        p.efectivo << pagos::Efectivo{3, 1, p.fecha, 0, 1, Dinero(20000), QStringLiteral("Pago")};
        p.notas << pagos::NotaCredito{4, nota, nota, Dinero(5000)};
        p.lista << pagos::ItemPago{QStringLiteral("Efectivo"), 3} << pagos::ItemPago{QStringLiteral("Nota"), 4};
        p.conCheques = p.conEfectivo = true;
        p.descuento = Dinero(5000);
        // Two cheques of 10,000, cash of 20,000 and the note of 5,000 make 45,000; with the
        // discount of 5,000 the 500 payables are covered exactly.
        p.abono = Dinero(45000);
        try {
            pagos::PostearPagoProveedor(p);
        } catch (const ErrorBaseDatos& e) {
            state.SkipWithError(e.what());
        }
    });
}

/// The same rows, one statement each, the keys known in advance.
void BM_PagoPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        int nota = 0;
        const QVector<pagos::CuentaPagar> cuentas = preparar(state, vuelta, nota);
        const int idMov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt();
        const int idMovCuenta = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCuenta), 0) + 1 FROM MovCuentas")).toInt();
        // Starts at 2 on an empty table, unlike the other keys. AbonosP.Estado holds either the
        // plain state 1 or the id of the paying cheque, so a document with id 1 could not be told
        // from the state.
        const int idDoc = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDocPago), 1) + 1 FROM DocPago")).toInt();
        const int idMovCaja = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCaja), 0) + 1 FROM MovCaja")).toInt();
        const int idMovNC = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovNC), 0) + 1 FROM MovNtCredito")).toInt();
        const QDate f(2026, 3, 1);
        Transaccion t;
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) VALUES (?, 0, 1, ?, '10:00', '6,12,9', 'Abono')"),
                    {idMov, f});
        // Two cheques, each a movement, a document and a detail. The account balance is left alone
        // here, as a cheque in collection lowers it at settlement.
        for (int i = 0; i < 2; ++i) {
            EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (?, ?, 1, 3, 0, ?, 'Abono', 3, 1)"), {idMovCuenta + i, idMov, f});
            EjecutarSql(QStringLiteral("INSERT INTO DocPago VALUES (?, 0, ?, ?, 'Proveedor', 1)"), {idDoc + i, idDoc + i, f});
            EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, 3, 10000, 1000000, 1)"),
                        {idMovCuenta + i, idDoc + i});
        }
        EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance - 20000, 4) WHERE IdCaja = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO MovCaja VALUES (?, ?, 1, 1, 0, ?, 'Pago', 2, 1)"), {idMovCaja, idMov, f});
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, 0, 1, 20000, 1000000, 1)"),
                    {idMovCaja});
        EjecutarSql(QStringLiteral("INSERT INTO MovNtCredito VALUES (?, ?, ?, 5000)"), {idMovNC, idMov, nota});
        EjecutarSql(QStringLiteral("UPDATE NotasCredito SET Liquidado = 5000, Estado = 2 WHERE IdDoc = ?"), {nota});
        // 50 discounted, 200 by the cheques (in collection), 250 by cash and the note.
        for (int i = 0; i < kCuentas; ++i) {
            const int id = cuentas[i].idCuenta;
            // Splits the payables by position: 0 to 49 are type 3 (discount, 5,000), 50 to 249
            // type 4 (cheques, 20,000), and 250 to 499 type 1 (cash and note, 25,000).
            const int tipoM = i < 50 ? 3 : i < 250 ? 4 : 1;
            // A cheque covers 100 payables, so integer division picks it: i = 180 gives (180 - 50)
            // / 100 = 1, the second cheque.
            const int estado = tipoM == 4 ? idDoc + (i - 50) / 100 : 1;
            EjecutarSql(QStringLiteral("INSERT INTO AbonosP(IdMov,IdCuenta,IdDocRg,NDoc,Fecha,Abono,Saldo,TipoM,Estado) VALUES(?,?,1,0,?,100,0,?,?)"),
                        {idMov, id, f, tipoM, estado});
            // Payables under a cheque in collection keep their balance of 100; the other 300 fall
            // to zero now.
            if (tipoM != 4) EjecutarSql(QStringLiteral("UPDATE CuentasP SET Saldo = ROUND(Saldo - 100, 4) WHERE IdCuenta = ?"), {id});
        }
        EjecutarSql(QStringLiteral("UPDATE Movimientos SET Descripcion = 'Pago' WHERE IdMov = ?"), {idMov});
        t.confirmar();
    });
}

/// 500 cheques in collection at account 1, each paying two payables of 50, outside the timed part.
QList<pagos::DocumentoProveedor> emitir(benchmark::State& state, int vuelta, int& primero)
{
    state.PauseTiming();
    // Cheque ids come in blocks of 500: vuelta 0 has 10 to 509, vuelta 1 has 510 to 1009. Starting
    // at 10 keeps them clear of the plain state 1 that shares the AbonosP.Estado column.
    primero = 10 + vuelta * kCheques;
    // Each iteration uses 1,000 payables, so vuelta 0 inserts ids 100001 to 101000 and vuelta 1
    // goes on from 101001.
    const int cuentas = 100000 + vuelta * 2 * kCheques;
    Transaccion t;
    EjecutarSql(bench::numeros(kCheques) + QStringLiteral("INSERT INTO DocPago SELECT ? + i, 0, i, ?, NULL, 1 FROM n"), {primero - 1, QDate(2026, 3, 1)});
    const int mov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCuenta), 0) + 1 FROM MovCuentas")).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (?, 1, 1, 3, 0, ?, 'Abono', 3, 1)"), {mov, QDate(2026, 3, 1)});
    EjecutarSql(bench::numeros(kCheques) + QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                                          "SELECT ?, ? + i, 3, 100, 0, 1 FROM n"),
                {mov, primero - 1});
    EjecutarSql(bench::numeros(2 * kCheques) + QStringLiteral("INSERT INTO CuentasP (IdCuenta, IdMov, IdProveedor, Saldo, TipoM, Monto) "
                                                              "SELECT ? + i, 1, 1, 50, 2, 50 FROM n"),
                {cuentas});
    // (i + 1) / 2 is an integer division that pairs the payables: i = 1 and 2 give 1, i = 3 and 4
    // give 2. With primero = 10, payables 100001 and 100002 point at cheque 10, and their two 50s
    // make its 100.
    EjecutarSql(bench::numeros(2 * kCheques) + QStringLiteral("INSERT INTO AbonosP (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) "
                                                              "SELECT 1, ? + i, 50, 0, 4, ? + (i + 1) / 2 FROM n"),
                {cuentas, primero - 1});
    t.confirmar();
    QList<pagos::DocumentoProveedor> r;
    for (int i = 0; i < kCheques; ++i) r.append({1, primero + i, 3, Dinero(100)});
    state.ResumeTiming();
    return r;
}

void BM_CobroCheques(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        int primero = 0;
        const auto docs = emitir(state, vuelta, primero);
        try {
            pagos::CobrarDocumentosProveedor(docs, QDate(2026, 3, 9), QStringLiteral("Proveedor"));
        } catch (const ErrorBaseDatos& e) {
            state.SkipWithError(e.what());
        }
    });
}

/// The same rows with the keys known in advance, each as one statement.
void BM_CobroPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [&](int vuelta) {
        int primero = 0;
        emitir(state, vuelta, primero);
        const QVariantList rango{primero, primero + kCheques - 1};
        const int idMov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt();
        const int idMovCuenta = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCuenta), 0) + 1 FROM MovCuentas")).toInt();
        Transaccion t;
        EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 4 WHERE IdDocPago BETWEEN ? AND ?"), rango);
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = ROUND(Balance - ?, 4) WHERE IdCuenta = 1"), {100 * kCheques});
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "VALUES (?, 0, 1, ?, '10:00', '10', 'Cancelación')"),
                    {idMov, QDate::currentDate()});
        EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (?, ?, 1, 3, 0, ?, 'Cancelación', 2, 1)"), {idMovCuenta, idMov, QDate(2026, 3, 9)});
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                   "SELECT ?, IdDocPago, 3, 100, 0, 4 FROM DocPago WHERE IdDocPago BETWEEN ? AND ?"),
                    QVariantList{idMovCuenta} + rango);
        // rango + rango joins the two lists into the four values the statement expects. The WHERE
        // limits the update to payables with a payment in range; for the others the SUM would be
        // NULL and wipe out their balance. Here each payable goes from 50 to 50 - 50 = 0.
        EjecutarSql(QStringLiteral("UPDATE CuentasP SET Saldo = ROUND(Saldo - (SELECT SUM(a.Abono) FROM AbonosP a WHERE a.IdCuenta = CuentasP.IdCuenta "
                                   "AND a.Estado BETWEEN ? AND ?), 4) WHERE IdCuenta IN (SELECT IdCuenta FROM AbonosP WHERE Estado BETWEEN ? AND ?)"),
                    rango + rango);
        // Has to follow the update of CuentasP, because it copies the new balance into each
        // payment: run earlier it would store 50 instead of 0. Estado keeps the cheque id, so the
        // same range still finds the rows.
        EjecutarSql(QStringLiteral("UPDATE AbonosP SET TipoM = 1, Saldo = (SELECT c.Saldo FROM CuentasP c WHERE c.IdCuenta = AbonosP.IdCuenta) "
                                   "WHERE Estado BETWEEN ? AND ?"),
                    rango);
        t.confirmar();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The 5 fixes the iterations per benchmark, and Google Benchmark then adds /iterations:5 to
    // the name. The names given to informe below spell that suffix out, so both have to change
    // together; %1 stands where the engine's name goes.
    bench::registrarPorMotor({bench::CasoBench{"BM_PagoProveedor/", BM_PagoProveedor},
                              bench::CasoBench{"BM_PagoPlano/", BM_PagoPlano},
                              bench::CasoBench{"BM_CobroCheques/", BM_CobroCheques},
                              bench::CasoBench{"BM_CobroPlano/", BM_CobroPlano}}, 5);
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_PagoProveedor/%1/iterations:5", "BM_PagoPlano/%1/iterations:5", "supplier payment / plain statements");
    informe.agregar("BM_CobroCheques/%1/iterations:5", "BM_CobroPlano/%1/iterations:5", "cheque settlement / plain statements", 3);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
