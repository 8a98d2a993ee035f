// Opening the stock list (kind 28) on 100,000 products and narrowing it with the filter row, and
// the price consultation of one of them. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.
// Targets: the dialog shown and taking typing ≤ 100 ms, fully loaded ≤ 300 ms (≤ 600 ms with
// price columns), a kept list again ≤ 30 ms, each filter change and each key typed ≤ 30 ms, one
// price consultation ≤ 5 ms.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Esquema.h"
#include "search/Precios.h"
#include "search/frmLista.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kProductos = 100000;

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, "
                               "Descripcion, Costo, UBase, Estado) ") + bench::numeros(kProductos)
                + QStringLiteral("SELECT i, 1, 1, 1, 1, 'C' || i, CASE WHEN i % 100 = 0 THEN 'Producto de látex ' ELSE 'Producto ' END || i, "
                                 "'Artículo número ' || i, 10, 1, 1 FROM n"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) ") + bench::numeros(kProductos)
                + QStringLiteral("SELECT 1, i, 1, i % 7 FROM n"));
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                               "CMinima, Pred, Estado, TipoPago) ") + bench::numeros(kProductos)
                + QStringLiteral("SELECT i, 1, i, 0, 1, 'Detalle', 30, 2, 1, -1, 1, 0 FROM n"));
    t.confirmar();
    return true;
}

void cerrar(Base& b)
{
    bench::cerrarBase(b);
    Registro::usarArchivo(QString());
}

// What is timed from asking for the list: until it is fully loaded; the same kind asked for
// again, which shows the kept list without a query; or until the shown dialog has taken a
// keystroke in its search cell, what the cashier waits for while the rows are still read
// ("antes_de_las_filas" counts the runs in which the key landed before the rows had arrived).
enum class Hasta { Cargada, Guardada, Tecleada };

void abrirLista(benchmark::State& state, Motor motor, bool conPrecios, Hasta hasta)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    blListaPreciosH = conPrecios;
    frmLista f;
    if (hasta == Hasta::Guardada) {
        QString texto = QStringLiteral("~1");
        f.Buscar(28, texto);
        f.esperarCarga();
    }
    int antes = 0;
    for (auto _ : state) {
        if (hasta != Hasta::Guardada) f.byUltima = 0;
        QString texto = QStringLiteral("~1");
        f.Buscar(28, texto);
        if (hasta != Hasta::Tecleada) {
            benchmark::DoNotOptimize(f.filas());
            continue;
        }
        f.show();
        QCoreApplication::processEvents();
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
        QCoreApplication::sendEvent(f.celdaFiltro(f.columnaBusqueda()), &pulsa);
        QCoreApplication::processEvents();
        if (f.cargando()) ++antes;
        state.PauseTiming();
        if (f.celdaFiltro(f.columnaBusqueda())->text() != QLatin1String("p")) state.SkipWithError("the key was lost");
        benchmark::DoNotOptimize(f.filas()); // the rest of the rows
        f.hide();
        f.celdaFiltro(f.columnaBusqueda())->clear();
        state.ResumeTiming();
    }
    state.counters["filas"] = f.filas();
    if (hasta == Hasta::Tecleada) state.counters["antes_de_las_filas"] = antes;
    cerrar(b);
}

// The stock list of every product, fully loaded; none without the database.
std::unique_ptr<frmLista> listaCargada(benchmark::State& state, Motor motor, Base& b)
{
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return nullptr;
    }
    auto f = std::make_unique<frmLista>();
    QString texto = QStringLiteral("~1");
    f->Buscar(28, texto);
    f->esperarCarga();
    return f;
}

// Typing in the search cell. `disperso`: only the first keystroke of a text whose matches are
// scattered through the name order ("9" keeps 41,000 of 100,000 rows, in thousands of runs).
void filtrarLista(benchmark::State& state, Motor motor, bool disperso)
{
    Base b;
    const auto lista = listaCargada(state, motor, b);
    if (!lista) return;
    frmLista& f = *lista;
    QLineEdit* celda = f.celdaFiltro(f.columnaBusqueda());
    const QStringList escritos = {QStringLiteral("producto 4"), QStringLiteral("producto 45"), QStringLiteral("9"),
                                  QStringLiteral("producto 123"), QString()};
    int i = 0;
    for (auto _ : state) {
        if (disperso) {
            state.PauseTiming();
            celda->setText(QString());
            state.ResumeTiming();
            celda->setText(QStringLiteral("9"));
        } else {
            celda->setText(escritos.at(i++ % escritos.size()));
        }
        benchmark::DoNotOptimize(f.filas());
    }
    cerrar(b);
}

// A cashier typing "producto " into the search cell key by key as soon as the list is loaded,
// each key shown before the next, and then emptying the cell: every key keeps all 100,000 rows,
// and the first one comes before any idle moment. The slowest key, the first one and the
// emptying (each ≤ 30 ms) are reported beside the time of the whole.
void teclearLista(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    frmLista f;
    const QString escrito = QStringLiteral("producto ");
    const auto pulsar = [&f](Qt::Key k, const QString& t) {
        QLineEdit* celda = f.celdaFiltro(f.columnaBusqueda());
        QElapsedTimer reloj;
        reloj.start();
        QKeyEvent abajo(QEvent::KeyPress, k, Qt::NoModifier, t);
        QCoreApplication::sendEvent(celda, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, k, Qt::NoModifier, t);
        QCoreApplication::sendEvent(celda, &arriba);
        QCoreApplication::processEvents();
        return double(reloj.nsecsElapsed()) / 1e6;
    };
    double peor = 0, primera = 0, vaciar = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.byUltima = 0;
        QString texto = QStringLiteral("~1");
        f.Buscar(28, texto);
        f.esperarCarga();
        // Shown and painted once: the list has appeared; no idle moment has passed.
        f.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QLineEdit* celda = f.celdaFiltro(f.columnaBusqueda());
        state.ResumeTiming();
        for (int i = 0; i < escrito.size(); ++i) {
            const double ms = pulsar(Qt::Key(escrito.at(i).toUpper().unicode()), escrito.mid(i, 1));
            peor = std::max(peor, ms);
            if (i == 0) primera = std::max(primera, ms);
        }
        state.PauseTiming();
        if (celda->text() != escrito || f.filas() != kProductos) state.SkipWithError("the keys were lost");
        celda->selectAll();
        state.ResumeTiming();
        vaciar = std::max(vaciar, pulsar(Qt::Key_Backspace, {}));
        state.PauseTiming();
        if (!celda->text().isEmpty()) state.SkipWithError("the cell was not emptied");
        f.hide();
        state.ResumeTiming();
    }
    state.counters["peor_tecla_ms"] = peor;
    state.counters["primera_tecla_ms"] = primera;
    state.counters["vaciar_ms"] = vaciar;
    cerrar(b);
}

// The consultation the sale screen makes for every scanned line, on items spread over the catalogue.
void consultarPrecio(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const lista::PreferenciasLista pref = lista::PreferenciasLista::actuales();
    int producto = 1;
    for (auto _ : state) {
        producto = producto * 7919 % kProductos + 1;
        const auto filas = lista::ConsultarPrecios(1, producto, 0, pref);
        if (filas.size() != 1) state.SkipWithError("price not found");
        benchmark::DoNotOptimize(filas.data());
    }
    cerrar(b);
}

} // namespace

BENCHMARK_CAPTURE(consultarPrecio, SQLite, Motor::SQLite)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(consultarPrecio, PostgreSQL, Motor::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(abrirLista, SQLiteTecleada, Motor::SQLite, false, Hasta::Tecleada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQLTecleada, Motor::PostgreSQL, false, Hasta::Tecleada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, SQLiteConPreciosTecleada, Motor::SQLite, true, Hasta::Tecleada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQLConPreciosTecleada, Motor::PostgreSQL, true, Hasta::Tecleada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, SQLite, Motor::SQLite, false, Hasta::Cargada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQL, Motor::PostgreSQL, false, Hasta::Cargada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, SQLiteConPrecios, Motor::SQLite, true, Hasta::Cargada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQLConPrecios, Motor::PostgreSQL, true, Hasta::Cargada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, SQLiteGuardada, Motor::SQLite, false, Hasta::Guardada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQLGuardada, Motor::PostgreSQL, false, Hasta::Guardada)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(teclearLista, SQLite, Motor::SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(teclearLista, PostgreSQL, Motor::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(filtrarLista, SQLiteDisperso, Motor::SQLite, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(filtrarLista, PostgreSQLDisperso, Motor::PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(filtrarLista, SQLite, Motor::SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK_CAPTURE(filtrarLista, PostgreSQL, Motor::PostgreSQL, false)->Unit(benchmark::kMillisecond)->Iterations(25);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe;
    informe.limite("abrirLista/%1ConPrecios", 600, "list fully loaded with price columns, ms")
        .limite("abrirLista/%1", 300, "list fully loaded, ms")
        .limite("abrirLista/%1Tecleada", 100, "list shown and taking a key, ms")
        .limite("teclearLista/%1#primera_tecla_ms", 30, "first key right after the load, ms")
        .limite("teclearLista/%1#peor_tecla_ms", 30, "slowest key, ms")
        .limite("teclearLista/%1#vaciar_ms", 30, "emptying the cell, ms")
        .limite("consultarPrecio/%1", 5, "one price consultation, ms");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
