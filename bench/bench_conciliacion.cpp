// One reconciliation collecting 1,000 received documents that paid 2,000 client payments,
// committed, against the plain set-based statements of the same rows in one transaction.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/PosteoConciliacion.h"

#include <QCoreApplication>
#include <QDate>

using namespace zelbo;
using bench::Base;

namespace {

// Times PostearConciliacion on a batch of deposited documents and, beside it, a handful of
// set-based statements that write the matching rows. In both benchmarks each round first calls
// depositar, which stops the clock, stores a new batch and returns its first document id. The
// batch is then collected either through a Conciliacion object or by statements over that range of
// ids. The literals 3 (payment kind), 10 (amount) and 5 (half of it) tie the deposit to what both
// sides collect, so they have to change together.
constexpr int kDocumentos = 1000;

// Seeds the bank and its account 1 with a zero balance. The account row is inserted without column
// names, so its values depend on the table's column order.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (2, 'Banco', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cuentas VALUES (1, 2, '100-1', 'Cuenta', '----', 0, 1, 0)"));
    return true;
}

// What a round needs to know about its batch: the documents run from primerDocumento through the
// next kDocumentos - 1 ids. BM_Conciliacion uses just that first id.
struct Lote {
    int primerDocumento;
    int siguienteMov;        ///< free keys for the plain statements
    int siguienteMovCuenta;
};

/// Deposits a fresh batch of documents in clearing, two client payments on each, outside the
/// timed part.
Lote depositar(benchmark::State& state, int vuelta)
{
    state.PauseTiming();
    // Gives each round its own block of ids: round 0 takes documents 10 to 1009 and accounts 1 to
    // 2000, round 1 documents 1010 to 2009 and accounts 2001 to 4000.
    const int base = 10 + vuelta * kDocumentos;
    const int cuentas = vuelta * 2 * kDocumentos;
    Transaccion t;
    // The row number i starts at 1, so base - 1 is bound to make the first document fall exactly
    // on base.
    EjecutarSql(bench::numeros(kDocumentos) + QStringLiteral("INSERT INTO DocPago SELECT ? + i, 2, i, ?, NULL, 1 FROM n"),
                {base - 1, QDate(2024, 3, 1)});
    const int deposito = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCuenta), 0) + 1 FROM MovCuentas")).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (?, 1, 1, 4, 1, ?, 'Depósito', 1, 1)"), {deposito, QDate(2024, 3, 1)});
    // Each document enters the deposit for 10, the sum of the two client payments of 5 written
    // below.
    EjecutarSql(bench::numeros(kDocumentos)
                    + QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                     "SELECT ?, ? + i, 3, 10, 0, 1 FROM n"),
                {deposito, base - 1});
    EjecutarSql(bench::numeros(2 * kDocumentos) + QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Saldo) SELECT ? + i, 1, 1, 100 FROM n"),
                {cuentas});
    // Estado holds the id of the document that paid, and the integer division gives each document
    // two payments. With base 10, i = 1 and 2 give 9 + 1 = 10, i = 3 and 4 give 11, and i = 2000
    // gives 1009.
    EjecutarSql(bench::numeros(2 * kDocumentos)
                    + QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) "
                                     "SELECT 1, ? + i, 5, 100, 3, ? + (i + 1) / 2 FROM n"),
                {cuentas, base - 1});
    t.confirmar();
    // Read after the commit and before the clock resumes, so looking up free keys does not count
    // against the plain statements.
    const Lote r{base, ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt(), deposito + 1};
    state.ResumeTiming();
    return r;
}

// Each round collects a batch that has not been reconciled before. Filling the Conciliacion
// object, including its list of 1,000 documents, falls inside the timed part, because depositar
// has already restarted the clock.
void BM_Conciliacion(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        const int base = depositar(state, vuelta++).primerDocumento;
        Conciliacion c;
        c.idCuenta = 1;
        c.clase = ClaseDocumento::Recibidos;
        c.estado = 1;
        c.accion = 1;
        c.fecha = QDate(2024, 3, 5);
        c.descripcion = QStringLiteral("Compensación");
        // Payment kind 3 and amount 10 repeat what depositar stored for these documents.
        for (int i = 0; i < kDocumentos; ++i) c.documentos << DocumentoConciliar{base + i, 3, Dinero(10)};
        try {
            // A database error marks the benchmark as failed with its message, so it is not
            // reported as a valid time.
            PostearConciliacion(c);
        } catch (const ErrorBaseDatos& e) {
            state.SkipWithError(e.what());
        }
    }
    bench::cerrarBase(b);
}

/// The same rows with the keys known in advance: states, one header, the lines, the balance,
/// the receivables and the payments, each as one statement.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        const Lote lote = depositar(state, vuelta++);
        const int base = lote.primerDocumento;
        // BETWEEN includes both ends, hence the - 1: for base 10 the range is 10 to 1009, exactly
        // 1,000 documents.
        const QVariantList rango{base, base + kDocumentos - 1};
        const int idMov = lote.siguienteMov;
        const int idMovCuenta = lote.siguienteMovCuenta;
        Transaccion t;
        EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 4 WHERE IdDocPago BETWEEN ? AND ?"), rango);
        // The whole batch reaches the balance in one update: 1,000 documents of 10 add 10,000.
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = ROUND(Balance + ?, 4) WHERE IdCuenta = 1"), {10 * kDocumentos});
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "VALUES (?, 0, 1, ?, '10:00', '10', 'Conciliación')"),
                    {idMov, QDate::currentDate()});
        EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (?, ?, 1, 5, 0, ?, 'Compensación', 1, 1)"), {idMovCuenta, idMov, QDate(2024, 3, 5)});
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                   "SELECT ?, IdDocPago, 3, 10, 0, 4 FROM DocPago WHERE IdDocPago BETWEEN ? AND ?"),
                    {idMovCuenta, base, base + kDocumentos - 1});
        // Finds the payments through the document id in Estado and takes them off each account,
        // 100 - 5 = 95. The range is bound twice, once for the sum and once for the choice of
        // accounts; without the second, accounts with no payment in the batch would get a null
        // balance.
        EjecutarSql(QStringLiteral("UPDATE CuentasC SET Saldo = ROUND(Saldo - (SELECT SUM(a.Abono) FROM AbonosC a WHERE a.IdCuenta = CuentasC.IdCuenta "
                                   "AND a.Estado BETWEEN ? AND ?), 4) WHERE IdCuenta IN (SELECT IdCuenta FROM AbonosC WHERE Estado BETWEEN ? AND ?)"),
                    rango + rango);
        // Has to come after the update of CuentasC, since it copies the reduced balance, 95, into
        // the payment. Estado keeps the document id.
        EjecutarSql(QStringLiteral("UPDATE AbonosC SET TipoM = 1, Saldo = (SELECT c.Saldo FROM CuentasC c WHERE c.IdCuenta = AbonosC.IdCuenta) "
                                   "WHERE Estado BETWEEN ? AND ?"),
                    rango);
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
        // A fixed count gives both sides the same five rounds, and so the same table growth. It
        // also makes the library append /iterations:5 to the name, which is why the reporter's
        // patterns below carry that ending; changing the count means changing them too.
        benchmark::RegisterBenchmark((std::string("BM_Conciliacion/") + nombre).c_str(), BM_Conciliacion, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Conciliacion/%1/iterations:5", "BM_Plano/%1/iterations:5", "reconciliation / plain statements");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
