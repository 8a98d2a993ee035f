// Opening the stock list (kind 28) on 100,000 products and narrowing it with the filter row, and
// the price consultation of one of them. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.
// Targets: open ≤ 300 ms (≤ 600 ms with price columns), a kept list again ≤ 30 ms, each filter
// change ≤ 30 ms, one price consultation ≤ 5 ms.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Esquema.h"
#include "search/Precios.h"
#include "search/frmLista.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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
                + QStringLiteral("SELECT i, 1, 1, 1, 1, 'C' || i, 'Producto ' || i, 'Artículo número ' || i, 10, 1, 1 FROM n"));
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

// `guardada`: the same kind asked for again, which shows the kept list without a query.
void abrirLista(benchmark::State& state, Motor motor, bool conPrecios, bool guardada = false)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    blListaPreciosH = conPrecios;
    frmLista f;
    if (guardada) {
        QString texto = QStringLiteral("~1");
        f.Buscar(28, texto);
    }
    for (auto _ : state) {
        if (!guardada) f.byUltima = 0;
        QString texto = QStringLiteral("~1");
        f.Buscar(28, texto);
        benchmark::DoNotOptimize(f.filas());
    }
    state.counters["filas"] = f.filas();
    cerrar(b);
}

// Typing in the search cell. `disperso`: only the first keystroke of a text whose matches are
// scattered through the name order ("9" keeps 41,000 of 100,000 rows, in thousands of runs).
void filtrarLista(benchmark::State& state, Motor motor, bool disperso)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    frmLista f;
    QString texto = QStringLiteral("~1");
    f.Buscar(28, texto);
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
BENCHMARK_CAPTURE(abrirLista, SQLite, Motor::SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQL, Motor::PostgreSQL, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, SQLiteConPrecios, Motor::SQLite, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQLConPrecios, Motor::PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, SQLiteGuardada, Motor::SQLite, false, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(abrirLista, PostgreSQLGuardada, Motor::PostgreSQL, false, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(filtrarLista, SQLiteDisperso, Motor::SQLite, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(filtrarLista, PostgreSQLDisperso, Motor::PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(filtrarLista, SQLite, Motor::SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK_CAPTURE(filtrarLista, PostgreSQL, Motor::PostgreSQL, false)->Unit(benchmark::kMillisecond)->Iterations(25);

int main(int argc, char** argv)
{
    return bench::correrConPantallas(argc, argv);
}
