// Cost of the data helpers against the plain statements they wrap, on SQLite and, when
// ZELBO_TEST_PG names a server, on PostgreSQL. Target: the helper within 2x the plain statement.

#include "core/Conexion.h"
#include "core/mdlPrincipal.h"

#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zelbo;

namespace {

// Times inserting a row and reading one field by key, each through mdlPrincipal and as a prepared
// QSqlQuery, on both engines. Each benchmark has abrir connect and rebuild an empty Movimientos,
// the read benchmarks fill it with poblar, and the connection is closed after the loop. main
// points carpeta at its temporary directory before the benchmarks run, and esquemaPg keeps the
// schema name from the first PostgreSQL opening until main drops it.
QTemporaryDir* carpeta = nullptr;
QString esquemaPg;

// Returns false only for PostgreSQL with an empty ZELBO_TEST_PG; callers then skip. The library
// may call a benchmark function several times while it settles the iteration count, so the table
// is made anew on each call and key 1 is free again.
bool abrir(Motor motor)
{
    if (motor == Motor::SQLite) {
        DatosConexion d;
        d.archivo = carpeta->filePath(QStringLiteral("bench.sqlite"));
        AbrirConexion(d);
    } else {
        const QByteArray cadena = qgetenv("ZELBO_TEST_PG");
        if (cadena.isEmpty()) return false;
        DatosConexion d = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(cadena));
        // True only on the first PostgreSQL opening: the schema must be created over a connection
        // that does not name it yet, hence the second AbrirConexion below. The number is padded to
        // eight hex digits, so 255 gives b_000000ff.
        if (esquemaPg.isEmpty()) {
            esquemaPg = QStringLiteral("b_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            AbrirConexion(d);
            EjecutarSql(QStringLiteral("CREATE SCHEMA ") + esquemaPg);
        }
        d.esquema = esquemaPg;
        AbrirConexion(d);
    }
    EjecutarSql(QStringLiteral("DROP TABLE IF EXISTS Movimientos"));
    EjecutarSql(QStringLiteral("CREATE TABLE Movimientos (IdMov INTEGER PRIMARY KEY, IdLLave INTEGER, IdUsuario INTEGER, "
                               "Fecha DATE, Hora VARCHAR(10), Tablas VARCHAR(20), Descripcion VARCHAR(250))"));
    return true;
}

// The six values after IdMov, in the column order of the INSERT texts; with the key bound first
// they make the seven placeholders.
QVariantList fila() { return {0, 1, QDate(2024, 5, 1), QStringLiteral("10:00"), QStringLiteral("1"), QStringLiteral("Venta")}; }

void BM_InsertarRegistro(benchmark::State& estado)
{
    if (!abrir(Motor(estado.range(0)))) { estado.SkipWithError("ZELBO_TEST_PG not set"); return; }
    for (auto _ : estado) {
        const int id = mdlPrincipal::InsertarRegistro(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"),
                                                      QStringLiteral("IdMov"), 0, fila());
        benchmark::DoNotOptimize(id);
    }
    CerrarConexion();
}

void BM_InsertSimple(benchmark::State& estado)
{
    if (!abrir(Motor(estado.range(0)))) { estado.SkipWithError("ZELBO_TEST_PG not set"); return; }
    QSqlQuery q(cnConexion());
    q.prepare(QStringLiteral("INSERT INTO Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion) VALUES (?,?,?,?,?,?,?)"));
    int id = 0;
    for (auto _ : estado) {
        q.addBindValue(++id);
        for (const QVariant& v : fila()) q.addBindValue(v);
        if (!q.exec()) { estado.SkipWithError("insert failed"); break; }
    }
    CerrarConexion();
}

void poblar(int filas)
{
    // One transaction spares a commit per row; callers fill the table before their timed loop.
    Transaccion t;
    QSqlQuery q(cnConexion());
    q.prepare(QStringLiteral("INSERT INTO Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion) VALUES (?,?,?,?,?,?,?)"));
    for (int i = 1; i <= filas; ++i) {
        q.addBindValue(i);
        for (const QVariant& v : fila()) q.addBindValue(v);
        q.exec();
    }
    t.confirmar();
}

void BM_ObtenerDato(benchmark::State& estado)
{
    if (!abrir(Motor(estado.range(0)))) { estado.SkipWithError("ZELBO_TEST_PG not set"); return; }
    poblar(1000);
    int i = 0;
    for (auto _ : estado) {
        // Keys go round 1 to 1000, the rows poblar wrote: i = 999 asks for 1000, i = 1000 for 1
        // again.
        const QString s = mdlPrincipal::ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("Descripcion"),
                                                    QStringLiteral("IdMov = ?"), {(i++ % 1000) + 1});
        benchmark::DoNotOptimize(s);
    }
    CerrarConexion();
}

void BM_SelectSimple(benchmark::State& estado)
{
    if (!abrir(Motor(estado.range(0)))) { estado.SkipWithError("ZELBO_TEST_PG not set"); return; }
    poblar(1000);
    QSqlQuery q(cnConexion());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"));
    int i = 0;
    for (auto _ : estado) {
        q.addBindValue((i++ % 1000) + 1);
        q.exec();
        QString s;
        if (q.next()) s = q.value(0).toString();
        benchmark::DoNotOptimize(s);
    }
    CerrarConexion();
}

void motores(benchmark::internal::Benchmark* b)
{
    // The argument is the enum's integer, which the benchmarks turn back with
    // Motor(estado.range(0)).
    b->ArgName("pg")->Arg(int(Motor::SQLite))->Arg(int(Motor::PostgreSQL));
}

} // namespace

// A fixed count makes both insert benchmarks grow their table to the same 2,000 rows, so their
// times compare.
BENCHMARK(BM_InsertarRegistro)->Apply(motores)->Iterations(2000);
BENCHMARK(BM_InsertSimple)->Apply(motores)->Iterations(2000);
BENCHMARK(BM_ObtenerDato)->Apply(motores);
BENCHMARK(BM_SelectSimple)->Apply(motores);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    carpeta = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Empty if PostgreSQL was never opened. CASCADE is needed because the schema still holds
    // Movimientos.
    if (!esquemaPg.isEmpty()) {
        DatosConexion d = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(qgetenv("ZELBO_TEST_PG")));
        AbrirConexion(d);
        EjecutarSql(QStringLiteral("DROP SCHEMA ") + esquemaPg + QStringLiteral(" CASCADE"));
        CerrarConexion();
    }
    return 0;
}
