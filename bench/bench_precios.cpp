// The price screen over 100,000 catalogue items (60,000 products, 20,000 presentations, 20,000
// services) with five prices each: opening it from the menu against reading the same query into
// memory, moving to another item against its three plain queries, and saving 100 selected items
// with five prices against the plain updates of the same 500 rows. SQLite always; PostgreSQL too
// when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "catalog/MantenimientoPrecios.h"
#include "catalog/frmPrecios.h"
#include "core/Conexion.h"
#include "core/Globales.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace zelbo;
using namespace zelbo::catalogo;
using bench::Base;

namespace {

// Times three price-screen operations, each beside its plain SQL counterpart, once per database
// engine. The six benchmarks first ask base for their engine's database, which abrir fills, and
// skip themselves when there is none; what they prepare stays ahead of the timed loop. Price keys
// are laid out in computed blocks, so the plain side can work out the keys it updates from the
// product number. Guardar and ActualizarPlano write to the same data the others read, and main
// closes the databases only after the last run.
constexpr int kProductos = 60000, kDerivados = 20000, kServicios = 20000;

// Returns false when the engine's database can't be opened, which the benchmarks turn into a skip.
// One transaction covers the whole filling, so the setup doesn't pay for a commit per statement.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Proveedor', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 1, 1)"));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, "
                                 "UBase, Estado, CodBar, Valor1, IdProveedor) "
                                 "SELECT i, 1, 1, 1, 1, 'P' || i, 'Producto ' || i, '', 10, 6, 1, 'B' || i, '0', 1 FROM n"));
    // Presentation i belongs to product i, so the first 20,000 products have one presentation each
    // and the others none.
    EjecutarSql(bench::numeros(kDerivados)
                + QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1) "
                                 "SELECT i, i, 'D' || i, 'Presentación ' || i, 3, 1, 'DB' || i, '0' FROM n"));
    EjecutarSql(bench::numeros(kServicios)
                + QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                                 "SELECT i, 2, 'S' || i, 'Servicio ' || i, '', 20, 1 FROM n"));
    // Five prices per item: products 1..60000, presentations, services, keys in blocks.
    const QString precios = QStringLiteral(
        "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado, TipoPago) "
        "SELECT %1 + (i - 1) * 5 + k, %2, %3, %4, 1, 'Precio' || k, 10 + k, 1, 0, CASE WHEN k = 1 THEN -1 ELSE 0 END, 1, 0 "
        "FROM n CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) c");
    // The arguments are the key offset, IdTipo, IdProSer and IdDerivado. Product i gets keys (i -
    // 1) * 5 + 1 to i * 5: product 1001 has 5001 to 5005. ActualizarPlano relies on this layout.
    EjecutarSql(bench::numeros(kProductos) + precios.arg(0).arg(1).arg(QStringLiteral("i")).arg(0));
    // The offsets keep the blocks apart: presentations start at key 300,001 and services at
    // 400,001. A presentation's prices carry its product in IdProSer as well, so only IdDerivado
    // tells them from the product's own.
    EjecutarSql(bench::numeros(kDerivados) + precios.arg(kProductos * 5).arg(1).arg(QStringLiteral("i")).arg(QStringLiteral("i")));
    EjecutarSql(bench::numeros(kServicios) + precios.arg((kProductos + kDerivados) * 5).arg(2).arg(QStringLiteral("i")).arg(0));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) SELECT 1, i, 1, 30, '' FROM n"));
    t.confirmar();
    // Gives PostgreSQL's planner statistics for the freshly loaded tables; without them its plans,
    // and so the timings, could change whenever autovacuum got to them.
    if (motor == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

Base* base(Motor motor) { return bench::basePorMotor(motor, abrir); }

void Abrir(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    frmPrecios f;
    // The form is never shown here, so the flag is set by hand before loading. Building the form
    // stays out of the timing.
    f.Cargado = true;
    for (auto _ : s) f.CargarProductos();
    s.counters["items"] = double(f.items().size());
}

void LeerConsulta(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    for (auto _ : s) {
        QSqlQuery q = EjecutarSql(ConsultaItemsMenu());
        std::vector<QVariantList> filas;
        const int columnas = q.record().count();
        while (q.next()) {
            // Each value is copied out of the query, so the time covers fetching and converting
            // whole rows, not just stepping through them.
            QVariantList f;
            f.reserve(columnas);
            for (int c = 0; c < columnas; ++c) f << q.value(c);
            filas.push_back(std::move(f));
        }
        benchmark::DoNotOptimize(filas);
    }
}

void Mover(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    frmPrecios f;
    f.Cargado = true;
    f.CargarProductos();
    int fila = 0;
    // The long stride lands on distant rows instead of neighbours. With 100,000 items it shares no
    // factor with the count, so no row repeats until all were visited: 7919, 15838 and so on to
    // 95028, then 2947.
    for (auto _ : s) f.irAFila(fila = (fila + 7919) % int(f.items().size()));
}

void TresConsultas(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    int i = 0;
    for (auto _ : s) {
        // The same stride over products only; adding 1 turns 0..59999 into the keys 1..60000. The
        // first round asks for product 7920.
        const int id = 1 + (i = (i + 7919) % kProductos);
        for (const char* sql : {"SELECT * FROM Precios p LEFT JOIN Precios b ON p.Pred = b.IdPrecio WHERE p.IdTipo = 1 AND p.IdProSer = ? "
                                "AND p.IdDerivado = 0 ORDER BY p.IdPrecio",
                                "SELECT * FROM VWDetalleCompra WHERE IdProducto = ? AND IdDerivado = 0 ORDER BY Fecha DESC LIMIT 5",
                                "SELECT PVenta, SUM(Existencia), UBase FROM VWProdDerExisPrecio WHERE IdProducto = ? AND IdDerivado = 0 "
                                "AND (TipoPV = 1 OR TipoPV = 2) GROUP BY IdPVenta, PVenta, UBase"}) {
            QSqlQuery q = EjecutarSql(QString::fromLatin1(sql), {id});
            while (q.next()) benchmark::DoNotOptimize(q.value(0));
        }
    }
}

void Guardar(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    std::vector<ItemPrecio> items;
    for (int i = 1; i <= 100; ++i) {
        ItemPrecio it;
        it.IdProducto = 1000 + i;
        it.Producto = QStringLiteral("Producto %1").arg(1000 + i);
        it.Costo = Dinero::desdeTexto(QStringLiteral("10"));
        items.push_back(it);
    }
    BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Derivado);
    // The buffer is loaded from the first item alone; the hundred items reach GuardarPrecios
    // through g.seleccion.
    CargarPreciosItem(b, items.front());
    int vuelta = 0;
    for (auto _ : s) {
        // Prices move between 20 and 26. Five rows advance vuelta by 5 a round, never a multiple
        // of 7, so a row's price differs from the round before: the first goes 21, 26, 24. Each
        // save thus has real changes to write.
        for (FilaPrecio& f : b.filas) f.Precio = Dinero::desdeTexto(QString::number(20 + (++vuelta % 7)));
        GuardadoPrecios g;
        g.seleccion = items;
        GuardarPrecios(b, g);
    }
}

void ActualizarPlano(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    int vuelta = 0;
    for (auto _ : s) {
        Transaccion t;
        // Keys follow from abrir's layout: i = 1, k = 1 gives 5001 and i = 100, k = 5 gives 5500.
        // The 500 updates advance vuelta by 3 modulo 7, so here too each round changes the prices.
        for (int i = 1; i <= 100; ++i)
            for (int k = 1; k <= 5; ++k)
                EjecutarComando(QStringLiteral("UPDATE Precios SET Precio = ? WHERE IdPrecio = ?"),
                                {20 + (++vuelta % 7), (1000 + i - 1) * 5 + k});
        t.confirmar();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which picks the platform plugin then; it lets the
    // form exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
        const std::string n = m == Motor::SQLite ? "/SQLite" : "/PostgreSQL";
        benchmark::RegisterBenchmark(("Abrir" + n).c_str(), Abrir, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LeerConsulta" + n).c_str(), LeerConsulta, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Mover" + n).c_str(), Mover, m)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("TresConsultas" + n).c_str(), TresConsultas, m)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Guardar" + n).c_str(), Guardar, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ActualizarPlano" + n).c_str(), ActualizarPlano, m)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::cerrarBasesPorMotor();
    benchmark::Shutdown();
    // The targets are only printed for whoever reads the timings; nothing here compares them, and
    // the exit code is 0 either way.
    std::printf("Targets: Abrir <= 2x LeerConsulta, Mover <= 3x TresConsultas, Guardar <= 3x ActualizarPlano (per database).\n");
    return 0;
}
