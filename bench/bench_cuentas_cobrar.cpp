// One client with 100,000 documents (60,000 sale receivables, 40,000 payments, some in
// collection and some annulled): the receivables screen's load, its statement and its ageing,
// each against one plain query reading the same rows.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "accounts/CuentasCobrar.h"
#include "core/Conexion.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kVentas = 60000;
constexpr int kAbonos = 40000;
// A client of its own (the rows below name it as 2): the initial data already holds client 1.
constexpr int kCliente = 2;

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, Codigo) VALUES (2, 1, 'Cliente', 'Grande', 'G1', 1, 'G1')"));
    // Sales spread over the last 400 days; a third without a due date.
    const QString fecha = Dialecto::sumarDias(QStringLiteral("?"), QStringLiteral("-(i % 400)"));
    EjecutarSql(bench::numeros(kVentas) + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                                         "SELECT i, 0, 1, %1, '10:00', '2', 'Venta' FROM n").arg(fecha),
                {QDate::currentDate()});
    EjecutarSql(bench::numeros(kVentas) + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                                         "SELECT i, i, 1, 2, 1, CAST(i AS VARCHAR(20)), %1, 100, 0, 1 FROM n").arg(fecha),
                {QDate::currentDate()});
    EjecutarSql(bench::numeros(kVentas) + QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                                         "SELECT i, i, 2, %1, 60, 1, CASE WHEN i % 3 = 0 THEN ? ELSE %2 END, 100, 'Venta' FROM n")
                                                      .arg(fecha, Dialecto::sumarDias(QStringLiteral("?"), QStringLiteral("30 - (i % 400)"))),
                {QDate::currentDate(), QDate(1900, 1, 1), QDate::currentDate()});
    // Payments on the first 40,000 accounts: one in ten in collection, one in twenty annulled.
    EjecutarSql(bench::numeros(kAbonos) + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                                         "SELECT 100000 + i, 0, 1, ?, '11:00', '8', 'Abono' FROM n"),
                {QDate::currentDate()});
    EjecutarSql(bench::numeros(kAbonos) + QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                                                         "SELECT 100000 + i, i, 1, i, ?, 40, 60, CASE WHEN i % 10 = 0 THEN 3 WHEN i % 20 = 5 THEN 0 ELSE 1 END, "
                                                         "CASE WHEN i % 10 = 0 THEN 2 ELSE 1 END FROM n"),
                {QDate::currentDate()});
    t.confirmar();
    EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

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

/// Reads every column of every row, as a screen filling its grid would.
int leer(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = EjecutarSql(sql, valores);
    const int columnas = q.record().count();
    int n = 0;
    while (q.next())
        for (int i = 0; i < columnas; ++i) n += q.value(i).isValid();
    return n;
}

void BM_CargarCuentas(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] {
        benchmark::DoNotOptimize(cobros::LeerCuentas(kCliente));
        benchmark::DoNotOptimize(cobros::LeerSaldosFavor(kCliente));
    });
}

void BM_CuentasPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] {
        // The list shows each sale's document and number, so its rows are read with them.
        benchmark::DoNotOptimize(leer(QStringLiteral("SELECT c.IdCuenta, v.Fecha, d.Documento, v.NDoc, c.Monto, c.Saldo, c.FechaV, c.Descrip, a.Abono "
                                                     "FROM CuentasC c JOIN Ventas v ON v.IdMov = c.IdMov JOIN DocumentosRg d ON d.IdDocRg = v.IdDocRg "
                                                     "LEFT JOIN AbonosC a ON a.IdCuenta = c.IdCuenta WHERE c.IdCliente = ?"),
                                      {kCliente}));
    });
}

void BM_Historial(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] { benchmark::DoNotOptimize(cobros::LeerHistorial(kCliente)); });
}

void BM_Antiguedad(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] { benchmark::DoNotOptimize(cobros::LeerAntiguedad(kCliente)); });
}

/// The statement's and the ageing's rows: the charges with their sales, and the payments.
void BM_HistorialPlano(benchmark::State& state, Motor motor)
{
    correr(state, motor, [] {
        benchmark::DoNotOptimize(leer(QStringLiteral("SELECT c.IdMov, c.Fecha, v.NDoc, c.Monto, c.Saldo FROM CuentasC c JOIN Ventas v ON v.IdMov = c.IdMov "
                                                     "WHERE c.IdCliente = ? UNION ALL SELECT a.IdMov, a.Fecha, CAST(a.NDoc AS VARCHAR(20)), a.Abono, a.Saldo "
                                                     "FROM AbonosC a JOIN CuentasC c ON c.IdCuenta = a.IdCuenta WHERE c.IdCliente = ?"),
                                      {kCliente, kCliente}));
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::registrarPorMotor({bench::CasoBench{"BM_CargarCuentas/", BM_CargarCuentas},
                              bench::CasoBench{"BM_CuentasPlano/", BM_CuentasPlano},
                              bench::CasoBench{"BM_Historial/", BM_Historial},
                              bench::CasoBench{"BM_Antiguedad/", BM_Antiguedad},
                              bench::CasoBench{"BM_HistorialPlano/", BM_HistorialPlano}}, 3);
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_CargarCuentas/%1/iterations:3", "BM_CuentasPlano/%1/iterations:3", "receivables load / plain query", 2);
    informe.agregar("BM_Historial/%1/iterations:3", "BM_HistorialPlano/%1/iterations:3", "statement / plain query", 2);
    informe.agregar("BM_Antiguedad/%1/iterations:3", "BM_HistorialPlano/%1/iterations:3", "ageing / plain query", 2);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
