// The dispatch board's refresh: 1,000 waiting sales among 250,000 of the last 250 days, listed
// over that whole period, against one prepared query of the same rows (target ≤ 2×).
// Then 1,000 waiting sales dispatched by 2, 4 and 8 dispatcher processes at once, each posting
// one sale per dispatch under the number its document proposes; afterwards every sale must be
// dispatched exactly once and no number of the type used twice. SQLite (one file) always;
// PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "route/CargaDespacho.h"
#include "route/Despacho.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>
#include <cstring>

using namespace zelbo;
using bench::Base;

namespace {

// Measures the dispatch list against a hand-written query, then checks dispatching under
// contention. Both timed benchmarks use the data abrirTablero loads and report an error unless
// kVentas rows come back. concurrencia then seeds a base with sembrar and has this program started
// again with --despacho; main routes those processes to hijo, which lists, numbers and saves until
// nothing waits. The dispatchers coordinate only through the database, so the parent judges the
// outcome by counting rows there.
constexpr int kVentas = 1000;
constexpr int kHistoria = 250000, kDias = 250;

/// 250,000 sales, a thousand a day up to today, every 250th still waiting for dispatch, the rest
/// dispatched; 500 clients and a seller on each sale.
bool abrirTablero(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    const QString n = bench::numeros(kHistoria);
    // The ? is bound to today, and whole-number division moves each block of 1,000 rows a day
    // further back: i = 1000 gives 0 days, i = 1001 gives 1 and i = 250000 gives 249. That oldest
    // day is the one the benchmarks reach with addDays(1 - kDias).
    const QString fecha = Dialecto::sumarDias(QStringLiteral("?"), QStringLiteral("-((i - 1) / %1)").arg(kHistoria / kDias));
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) VALUES (1, 'Ana', 'Ruta', 0, 0, 1)"));
    // Clients get the numbers 2 to 501, the range i % 500 + 2 gives the sales below, so the inner
    // join to Clientes loses none.
    EjecutarSql(bench::numeros(500) + QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado, Direccion, Tel) "
                                                     "SELECT i + 1, 1, 'Cliente ' || i, 'Apellido', 1, 'Calle ' || i, '555' FROM n"));
    EjecutarSql(n + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "SELECT i, 0, 1, %1, '10:00', '1', 'Venta' FROM n").arg(fecha),
                {QDate::currentDate()});
    // Keep the space in i % 500: QString::arg reads a percent sign directly followed by a digit as
    // a place marker.
    EjecutarSql(n + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                   "SELECT i, i, 1, i % 500 + 2, 1, CAST(i AS VARCHAR(20)), %1, 25, 0, 1 FROM n").arg(fecha),
                {QDate::currentDate()});
    EjecutarSql(n + QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) SELECT i, 1 FROM n"));
    // kHistoria / kVentas is 250, so i = 250, 500 and so on get Estado 3 and wait: four a day,
    // 1,000 in all.
    EjecutarSql(n + QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "SELECT i, i, 1, 1, i, %1, 'Venta', 2, CASE WHEN i % %2 = 0 THEN 3 ELSE 1 END FROM n")
                        .arg(fecha)
                        .arg(kHistoria / kVentas),
                {QDate::currentDate()});
    t.confirmar();
    // Gathers planner statistics on the rows just loaded, so both benchmarks are planned for the
    // full tables.
    EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

void BM_Tablero(benchmark::State& state, Motor motor)
{
    if (!bench::basePorMotor(motor, abrirTablero)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const QDate hoy = QDate::currentDate();
    for (auto _ : state)
        if (ruta::ListarVentasPendientes(hoy.addDays(1 - kDias), hoy).size() != kVentas) state.SkipWithError("waiting sales missing");
}

/// The waiting movements of the period with their sale, client, document and first seller.
void BM_TableroPlano(benchmark::State& state, Motor motor)
{
    if (!bench::basePorMotor(motor, abrirTablero)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const QDate hoy = QDate::currentDate();
    for (auto _ : state) {
        // The LEFT JOINs keep sales without a document type or seller, and one seller per seeded
        // sale means one row each. NDoc is text, so sorting by length first puts 9 before 10.
        QSqlQuery& q = bench::plano(
            QStringLiteral("SELECT v.IdVenta, v.IdMov, v.IdCliente, COALESCE(c.Nombres, '') || ' ' || COALESCE(c.Apellidos, ''), v.Monto, "
                           "v.Descuento, v.Valor1, COALESCE(d.Nombres, '') || ' ' || COALESCE(d.Apellidos, ''), c.Direccion, c.Tel, g.Documento, "
                           "v.NDoc, m.NDoc FROM MovPVenta m JOIN Ventas v ON v.IdMov = m.IdMov JOIN Clientes c ON c.IdCliente = v.IdCliente "
                           "LEFT JOIN DocumentosRg g ON g.IdDocRg = v.IdDocRg LEFT JOIN VentasVendedor vv ON vv.IdVenta = v.IdVenta "
                           "LEFT JOIN Vendedores d ON d.IdVendedor = vv.IdVendedor WHERE m.Estado = ? AND v.Fecha BETWEEN ? AND ? "
                           "ORDER BY v.Fecha, LENGTH(COALESCE(v.NDoc, '')), v.NDoc, v.IdVenta"),
            {3, hoy.addDays(1 - kDias), hoy});
        int filas = 0;
        while (q.next()) {
            // Converts all 13 selected columns, so the plain side also pays for reading its
            // values.
            for (int i = 0; i < 13; ++i) benchmark::DoNotOptimize(q.value(i).toString());
            ++filas;
        }
        if (filas != kVentas) state.SkipWithError("waiting sales missing");
    }
}

// Makes kVentas sales of today, all waiting and under document type 1. Type 5 is left to the
// dispatchers, so the counts on IdDocRg = 5 in concurrencia leave out the seeded rows.
void sembrar()
{
    const QDate hoy = QDate::currentDate();
    const QString n = bench::numeros(kVentas);
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 1, 'Envío', 4, 0)"));
    EjecutarSql(n + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "SELECT i, 0, 1, ?, '10:00', '1', 'Venta' FROM n"),
                {hoy});
    EjecutarSql(n + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, "
                                   "Estado) SELECT i, i, 1, 1, 1, CAST(i AS VARCHAR(20)), ?, 25, 0, 1 FROM n"),
                {hoy});
    EjecutarSql(n + QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "SELECT i, i, 1, 1, i, ?, 'Venta', 2, 3 FROM n"),
                {hoy});
    t.confirmar();
}

/// A dispatcher: takes the waiting sales from its own share of the list on, one dispatch each,
/// until none waits; a sale or a number another dispatcher took is passed over.
int hijo(const QStringList& a)
{
    DatosConexion datos;
    // Arguments in order: engine, SQLite file or PostgreSQL schema, this dispatcher's number, and
    // how many there are.
    if (a.value(0) == QLatin1String("sqlite")) {
        datos.motor = Motor::SQLite;
        datos.archivo = a.value(1);
    } else {
        datos = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(qgetenv("ZELBO_TEST_PG")));
        datos.esquema = a.value(1);
    }
    const int propio = a.value(2).toInt(), todos = a.value(3).toInt();
    AbrirConexion(datos);
    // Globals set in the parent do not reach a new process, so the user is set again here.
    sgIdUsuario = 1;
    const QDate hoy = QDate::currentDate();
    for (;;) {
        const QVector<ruta::VentaPendiente> lista = ruta::ListarVentasPendientes(hoy, hoy);
        if (lista.isEmpty()) break;
        // Spreads the starting points to reduce clashes: with 1,000 waiting and 4 dispatchers,
        // number 1 starts at 250. The modulo below wraps round, so k = 750 takes it to index 0 and
        // a pass covers the whole list.
        const qsizetype inicio = lista.size() * propio / todos;
        for (qsizetype k = 0; k < lista.size(); ++k) {
            ruta::SolicitudDespacho s;
            s.ventas = {lista[(inicio + k) % lista.size()].idVenta};
            s.idDocRg = 5;
            s.documento = QStringLiteral("Envío");
            s.cliente = QStringLiteral("Consumidor final");
            s.fecha = hoy;
            try {
                // Proposing and saving are separate steps, so another dispatcher can take the
                // number in between. A sale refused for that reason still waits and turns up in
                // the next list.
                s.nDoc = ruta::NumeroPropuesto(5);
                ruta::GuardarDespacho(s);
            } catch (const ErrorBaseDatos& e) {
                // Losing a sale or a number to another dispatcher is expected and stays silent;
                // other database errors are printed.
                if (e.descripcion != ruta::kVentaDespachada && !e.descripcion.startsWith(ruta::kNumeroDespachoUsado))
                    std::fprintf(stderr, "dispatcher %d: %s\n", propio, qPrintable(e.descripcion));
            }
        }
    }
    CerrarConexion();
    return 0;
}

// Each round makes, seeds and closes its own base, so the counts of one do not reach the next. If
// the base cannot be opened, nothing is printed.
void concurrencia(const char* programa, Motor motor, int procesos)
{
    Base b;
    if (!bench::abrirBase(motor, b)) return;
    bench::sesionBase(b);
    sembrar();
    const auto [bien, segundos] = bench::correrProcesos(programa, motor, b, QStringLiteral("--despacho"), procesos, true);
    const int despachadas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta WHERE Estado = 1 AND IdDocRg = 5")).toInt();
    const int esperando = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta WHERE Estado = 3")).toInt();
    const int distintos = ValorSql(QStringLiteral("SELECT COUNT(DISTINCT NDoc) FROM MovPVenta WHERE IdDocRg = 5")).toInt();
    const int registros = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2'")).toInt();
    const int llaves = ValorSql(QStringLiteral("SELECT COUNT(DISTINCT IdLLave) FROM Movimientos WHERE Tablas = '2'")).toInt();
    // As many distinct numbers as dispatched sales means no number served twice. Log rows and
    // distinct IdLLave must both be 1,000: a sale logged twice would give 1,001 rows over 1,000
    // keys.
    const bool ok = bien && despachadas == kVentas && esperando == 0 && distintos == kVentas && registros == kVentas && llaves == kVentas;
    std::printf("%s: %d dispatchers, %d sales dispatched in %.2f s = %.1f dispatches/s; dispatched %d, waiting %d, distinct numbers %d, "
                "log rows %d (sales %d): %s\n",
                motor == Motor::SQLite ? "SQLite" : "PostgreSQL", procesos, kVentas, segundos, kVentas / segundos, despachadas, esperando,
                distintos, registros, llaves, ok ? "OK" : "FAILED");
    std::fflush(stdout);
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Must come before the benchmark setup, or a dispatcher would run the benchmarks and start
    // dispatchers of its own.
    if (argc > 1 && std::strcmp(argv[1], "--despacho") == 0) return hijo(app.arguments().mid(2));
    benchmark::Initialize(&argc, argv);
    bench::registrarPorMotor({bench::CasoBench{"BM_Tablero/", BM_Tablero}, bench::CasoBench{"BM_TableroPlano/", BM_TableroPlano}}, 5);
    bench::InformeRazon informe("BM_Tablero", "BM_TableroPlano", "dispatch board refresh / plain query", 2);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    bench::cerrarBasesPorMotor();
    for (const Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        for (const int procesos : {2, 4, 8}) concurrencia(argv[0], motor, procesos);
    }
    return 0;
}
