// A physical count of 10,000 items at one point: the full-stock load against reading the same
// rows, and posting the count (half the lines short, half over) against the plain inserts and
// updates of the same rows in one transaction. SQLite always; PostgreSQL too when ZELBO_TEST_PG
// is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "stock/Conciliacion.h"
#include "stock/LineasConciliacion.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <tuple>


using namespace zelbo;
using namespace zelbo::conciliacion;
using bench::Base;

namespace {

// Times two pairs of runs over a prepared shop in which each of 10,000 products has 100 units in
// lot 1 of point 1. One pair sets the screen's stock load into a grid beside a bare read of the
// same rows; the other sets GuardarAjuste beside hand-written statements that post the same number
// of differences. Each run opens its own database through abrir and closes it at the end. The
// posting runs change the stock, so they call reponer before each pass to start from 100 again.
// main registers the runs for each engine and the report pairs them by name.
constexpr int kProductos = 10000;

// Returns false when the database can't be opened, and the callers then skip their run. Point 1
// and document 30 are the ones the counts are posted under, so these numbers must stay in step
// with conteo and BM_PlanoAjuste.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (30, 1, 'Ajuste', 3, 1)"));
    // One transaction covers both bulk inserts. Each statement carries its own bench::numeros
    // prefix, because the row source n it selects from exists only within that statement.
    Transaccion t;
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado) "
                                 "SELECT i, 1, 1, ")
                + Dialecto::aTexto(QStringLiteral("i")) + QStringLiteral(", 'Producto ' || ") + Dialecto::aTexto(QStringLiteral("i"))
                + QStringLiteral(", 2, 1, 1 FROM n"));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) "
                                 "SELECT 1, i, 1, 100, '' FROM n"));
    t.confirmar();
    return true;
}

// Puts the stock back to 100 off the clock. Without it a second pass would start from 90 or 110,
// and the fixed balances in BM_PlanoAjuste would no longer match the stock.
void reponer(benchmark::State& state)
{
    state.PauseTiming();
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 100"));
    state.ResumeTiming();
}

void BM_Carga(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // The screen builds its grid once; a new count clears it and loads again.
    GridLineas grid(EsquemaConciliacion(false), cDescripcion);
    LineasConciliacion l(&grid);
    l.clase = Clase::Ajuste;
    l.idPVenta = 1;
    for (auto _ : state) {
        grid.modelo()->limpiar(1);
        l.CargarInventario(0);
        benchmark::DoNotOptimize(grid.modelo()->rowCount());
    }
    bench::cerrarBase(b);
}

/// The load's own query, every value read; a function of its own so that a profiler counts it
/// apart from the set-up.
[[gnu::noinline]] qsizetype leerExistencias()
{
    // The columns are read by position, so the loop limit of 11 has to follow the select list.
    // ORDER BY 3, 2 also counts positions: Producto first, then IdProducto to settle equal names.
    QSqlQuery q = EjecutarSql(QStringLiteral(
        "SELECT 1 AS IdLote, Productos.IdProducto, Producto, Descripcion, Costo, UBase, SUM(Existencia) AS Existencia, "
        "'' AS Ubicacion, '' AS Lote, NULL AS FechaV, Codigo FROM ExistenciaPVenta JOIN Lotes ON Lotes.IdLote = "
        "ExistenciaPVenta.IdLote JOIN Productos ON Productos.IdProducto = ExistenciaPVenta.IdProducto WHERE Productos.Estado = 1 "
        "AND ExistenciaPVenta.IdDerivadoDet = 0 AND ExistenciaPVenta.IdPVenta = 1 GROUP BY Productos.IdProducto, Producto, "
        "Descripcion, Costo, UBase, Codigo ORDER BY 3, 2"));
    QVector<QStringList> filas;
    while (q.next()) {
        QStringList f;
        f.reserve(11);
        // Each value becomes a string, as the grid's cells are, so that the conversion is counted
        // on this side too.
        for (int c = 0; c < 11; ++c) f << q.value(c).toString();
        filas.append(f);
    }
    return filas.size();
}

void BM_Lectura(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(leerExistencias());
    bench::cerrarBase(b);
}

// Loads the stock as the screen does, then overwrites the counted quantity of each line. Rows 0,
// 2, 4 and so on get 90 and the others 110, so against 100 in stock 5,000 lines are 10 short and
// 5,000 are 10 over.
Movimiento conteo()
{
    GridLineas grid(EsquemaConciliacion(false), cDescripcion);
    LineasConciliacion l(&grid);
    l.clase = Clase::Ajuste;
    l.idPVenta = 1;
    l.CargarInventario(0);
    Movimiento m;
    m.clase = Clase::Ajuste;
    m.idPVenta = 1;
    m.pVenta = QStringLiteral("Bodega");
    m.idDocRg = 30;
    m.motivo = QStringLiteral("Ajuste de Inventario");
    m.lineas = grid.modelo()->lineas();
    for (int i = 0; i < m.lineas.size(); ++i) m.lineas[i].celdas[cCantidad] = i % 2 ? QStringLiteral("110") : QStringLiteral("90");
    return m;
}

void BM_Ajuste(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // Built once before the loop, so its load is not timed. The same count can be posted on each
    // pass because reponer brings the stock back to the figures it was loaded with.
    const Movimiento m = conteo();
    for (auto _ : state) {
        reponer(state);
        benchmark::DoNotOptimize(GuardarAjuste(m).idMov);
    }
    bench::cerrarBase(b);
}

/// The same rows with keys known in advance: per line its stock update, detail row and lot row.
void BM_PlanoAjuste(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // The keys go on counting across passes, because the rows of earlier passes stay committed and
    // a restart would repeat their keys. The first pass takes movement 1 with headers 1 and 2, the
    // second movement 2 with headers 3 and 4.
    int idMov = 0, idMovPV = 0, idDet = 0;
    for (auto _ : state) {
        reponer(state);
        Transaccion t;
        QSqlQuery& mov = SentenciaPreparada(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, "
                                                           "Descripcion) VALUES (?, 0, 1, ?, '10:00', '', 'Ajuste')"));
        mov.addBindValue(++idMov);
        mov.addBindValue(QDate::currentDate());
        mov.exec();
        // One count needs two stock headers: the short lines go out under type 2 and the surplus
        // comes in under type 1.
        const int salida = ++idMovPV, entrada = ++idMovPV;
        for (int cab : {salida, entrada}) {
            QSqlQuery& c = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVenta VALUES (?, ?, 1, 30, 1, ?, 'Ajuste', ?, 1)"));
            c.addBindValue(cab);
            c.addBindValue(idMov);
            c.addBindValue(QDate::currentDate());
            c.addBindValue(cab == salida ? 2 : 1);
            c.exec();
        }
        for (int p = 1; p <= kProductos; ++p) {
            // Product 1 gets -10 and a balance of 90 under salida; product 2 gets +10 and a
            // balance of 110 under entrada. The detail quantity is 10 both times, so the direction
            // lies in the header alone.
            const int signo = p % 2 ? -1 : 1;
            QSqlQuery& upd = SentenciaPreparada(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia + ? "
                                                               "WHERE IdPVenta = 1 AND IdProducto = ? AND IdLote = 1 AND IdDerivadoDet = 0"));
            upd.addBindValue(10 * signo);
            upd.addBindValue(p);
            upd.exec();
            QSqlQuery& lin = SentenciaPreparada(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, "
                                                               "Cantidad, Saldo, IdDerivadoDet) VALUES (?, ?, ?, 10, ?, 0)"));
            lin.addBindValue(++idDet);
            lin.addBindValue(signo < 0 ? salida : entrada);
            lin.addBindValue(p);
            lin.addBindValue(100 + 10 * signo);
            lin.exec();
            QSqlQuery& spl = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, 1, 10)"));
            // Binds idDet without advancing it, so that the lot row points to the detail row just
            // written.
            spl.addBindValue(idDet);
            spl.exec();
        }
        t.confirmar();
    }
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, since Qt picks its platform plugin there. With
    // offscreen the grid can exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        using Funcion = void (*)(benchmark::State&, Motor);
        // The loads are short: more runs of them, so that one disturbed run moves the ratio less.
        const std::tuple<const char*, Funcion, int> marcas[] = {
            {"BM_Carga/", BM_Carga, 10}, {"BM_Lectura/", BM_Lectura, 10}, {"BM_Ajuste/", BM_Ajuste, 3}, {"BM_PlanoAjuste/", BM_PlanoAjuste, 3}};
        // A fixed iteration count becomes part of the run's name, as in
        // BM_Ajuste/SQLite/iterations:3. The patterns given to the report below spell that out, so
        // a count changed here must be changed there too.
        for (const auto& [n, f, vueltas] : marcas)
            benchmark::RegisterBenchmark((std::string(n) + nombre).c_str(), f, motor)->Unit(benchmark::kMillisecond)->Iterations(vueltas);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Ajuste/%1/iterations:3", "BM_PlanoAjuste/%1/iterations:3", "count posting / plain writes");
    informe.agregar("BM_Carga/%1/iterations:10", "BM_Lectura/%1/iterations:10", "full-stock load / read", 2);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
