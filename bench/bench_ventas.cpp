// A scanned bar code on the sales screen: the code and its Enter reach the product box, which
// looks it up and makes a priced, stock-checked line with the totals recomputed. 100,000
// products with fixed, margin and discount prices and stock at 5 points of sale. SQLite always;
// PostgreSQL too when ZELBO_TEST_PG is set. Targets: median ≤ 1 ms on SQLite, ≤ 2 ms on
// PostgreSQL, and within 10× of one prepared indexed lookup by bar code ("veces").

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/CodigoVenta.h"
#include "sales/frmVentas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace zelbo;
using bench::Base;

namespace {

// Also the upper bound of the random codes, so each code drawn belongs to a product that abrir
// loaded.
constexpr int kProductos = 100000;
constexpr int kSalas = 5;
constexpr int kLineasPorVenta = 20;


// Fills the shop with INSERT ... SELECT statements over a generated number list, n, whose column i
// becomes the product key. This avoids sending 100,000 rows one by one, and a single transaction
// holds the whole load. Bar codes are built by the same rule as in codigoAlAzar, and the two must
// change together.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    for (int pv = 1; pv <= kSalas; ++pv)
        EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (?, ?, 2, 1)"),
                    {pv, QStringLiteral("Sala %1").arg(pv)});
    EjecutarSql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (2, 'Mayorista', 1, 2)"));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, CodBar, Producto, "
                               "Descripcion, Costo, UBase, Estado, Valor1, IdProveedor) ") + bench::numeros(kProductos)
                + QStringLiteral("SELECT i, 1, 1, 1, 1, 'C' || i, '74' || (1000000000 + i), 'Producto ' || i, "
                                 "'Artículo número ' || i, 10 + i % 13, 1, 1, '0', 1 FROM n"));
    // Writes 500,000 stock rows, 100,000 per point, each with 1000 to 1006 units. The .arg call
    // applies to the last literal only, and "% 7" is left intact because a place marker needs its
    // digit right after the percent sign.
    for (int pv = 1; pv <= kSalas; ++pv)
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) ") + bench::numeros(kProductos)
                    + QStringLiteral("SELECT %1, i, 1, 1000 + i % 7 FROM n").arg(pv));
    // Three kinds per product: a fixed predetermined price, a margin for type 2, a discount
    // off the fixed price from 6 units.
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                               "CMinima, Pred, Estado, TipoPago) ") + bench::numeros(kProductos)
                + QStringLiteral("SELECT 3 * i - 2, 1, i, 0, 1, 'Detalle', 12.5, 1, 0, -1, 1, 0 FROM n"));
    // The three price inserts share out the keys without a counter: product i takes 3i - 2, 3i - 1
    // and 3i, so product 2 has 4, 5 and 6.
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                               "CMinima, Pred, Estado, TipoPago) ") + bench::numeros(kProductos)
                + QStringLiteral("SELECT 3 * i - 1, 1, i, 0, 2, 'Margen', 30, 2, 0, 0, 1, 0 FROM n"));
    // Here Pred holds 3i - 2, the key of the same product's fixed price, which is the price the
    // discount is taken from. For product 2 that is price 4.
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                               "CMinima, Pred, Estado, TipoPago) ") + bench::numeros(kProductos)
                + QStringLiteral("SELECT 3 * i, 1, i, 0, 1, 'Oferta', 10, 3, 6, 3 * i - 2, 1, 0 FROM n"));
    t.confirmar();
    // Run after the commit, so the planner's statistics describe the loaded tables before any
    // lookup is timed.
    if (motor == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

const QString kBusqueda = QStringLiteral("SELECT IdProducto FROM Productos WHERE CodBar = ?");

// bounded() gives 0 to 99,999, so adding 1 covers keys 1 to 100,000. Key 1 yields 741000000001.
// The sum stays well inside the range of int.
QString codigoAlAzar()
{
    const int i = 1 + int(QRandomGenerator::global()->bounded(kProductos));
    return QStringLiteral("74%1").arg(1000000000 + i);
}

// Sorts the caller's vector in place and turns nanoseconds into milliseconds. With an even count
// it takes the upper of the two middle values: for 400 samples, index 200. An empty vector gives
// 0, which the ratio below has to allow for.
double mediana(std::vector<qint64>& ns)
{
    if (ns.empty()) return 0;
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1e6;
}

// Measures the bare lookups first, then the scans on the same database, and publishes both medians
// and their ratio as counters. With pantalla true the code goes through the form's text box; with
// false it goes straight to the sale classes.
void codigoDeBarras(benchmark::State& state, Motor motor, bool pantalla)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // One prepared indexed lookup, the yardstick.
    std::vector<qint64> crudas;
    // Each sample covers fetching the statement, binding, running and reading the row, but not
    // drawing the code. The first may include preparing the statement, and the median of 500 keeps
    // that from showing.
    for (int k = 0; k < 500; ++k) {
        const QString c = codigoAlAzar();
        QElapsedTimer r;
        r.start();
        QSqlQuery& q = SentenciaPreparada(kBusqueda);
        q.addBindValue(c);
        q.exec();
        benchmark::DoNotOptimize(q.next() ? q.value(0).toInt() : 0);
        // Releases the result, so the shared prepared statement is not left active when the next
        // pass binds it again.
        q.finish();
        crudas.push_back(r.nsecsElapsed());
    }
    {
        // The enclosing block makes the form and the sale objects go out of scope before
        // cerrarBase closes the database beneath them.
        frmVentas f;
        // The box in code mode, as a scanner station keeps it.
        f.findChild<QLabel*>(QStringLiteral("lblProd"))->setText(QStringLiteral("Código"));
        // Found by object name, like the label above, so both names must exist in the form:
        // findChild returns null for an unknown one and the pointer is used directly.
        auto* caja = f.findChild<QLineEdit*>(QStringLiteral("txtProducto"));
        ventas::Venta venta;
        ventas::PrecioVenta precio(venta);
        ventas::LineasVenta lineasVenta(venta, precio);
        venta.idPVenta = 1;
        std::vector<qint64> tiempos;
        int lineas = 0;
        for (auto _ : state) {
            // Starts a new sale every 20 lines, with the clock paused, so the cost of a line does
            // not grow with the length of the run. Both the form and the bare sale are reset,
            // whichever is in use.
            if (lineas == kLineasPorVenta) {
                state.PauseTiming();
                f.NuevaVenta();
                venta.NuevaVenta();
                lineas = 0;
                state.ResumeTiming();
            }
            const QString c = codigoAlAzar();
            QElapsedTimer r;
            r.start();
            if (pantalla) {
                caja->setText(c);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                // sendEvent handles the key before returning, so the lookup and the new line are
                // complete when the timer is read. It does not take ownership, which is why the
                // event can live on the stack.
                QCoreApplication::sendEvent(caja, &enter);
            } else {
                ventas::CodigoHallado h = ventas::BuscarCodigo(c, false, venta.idPVenta);
                // The record read by BuscarCodigo is handed over before Producto and dropped after
                // it, so it serves this one line and does not linger for the next code.
                lineasVenta.tomarLeido(std::move(h.leido));
                // Quantities cycle from 1 to 8, so some lines reach the 6 units from which the
                // discount price applies.
                lineasVenta.Producto(h.id, 1 + lineas % 8, 0, h.idTipo, false, Dinero(), QString());
                lineasVenta.olvidarLeido();
            }
            tiempos.push_back(r.nsecsElapsed());
            ++lineas;
            // A box that still shows the code means the scan was not taken. The break is needed
            // because SkipWithError does not leave a range-based loop by itself.
            if (pantalla && caja->text() == c) {
                state.SkipWithError("the scan made no line");
                break;
            }
        }
        const double m = mediana(tiempos);
        const double cruda = mediana(crudas);
        state.counters["mediana_ms"] = m;
        state.counters["cruda_ms"] = cruda;
        // A zero yardstick gives 0 instead of a division by zero. A 0.5 ms scan against a 0.05 ms
        // lookup gives 10, right at the limit set in main.
        state.counters["veces"] = cruda > 0 ? m / cruda : 0;
    }
    bench::cerrarBase(b);
    Registro::usarArchivo(QString());
}

} // namespace

// The fixed count makes the library call the function once instead of repeating it to find a
// suitable number, which would load the whole shop again each time. It amounts to 20 sales of 20
// lines.
BENCHMARK_CAPTURE(codigoDeBarras, SQLite, Motor::SQLite, true)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK_CAPTURE(codigoDeBarras, PostgreSQL, Motor::PostgreSQL, true)->Unit(benchmark::kMillisecond)->Iterations(400);
// The same without the screen's fields: what the sale's own code costs.
BENCHMARK_CAPTURE(codigoDeBarras, SQLiteSinPantalla, Motor::SQLite, false)->Unit(benchmark::kMillisecond)->Iterations(400);

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses the platform as it is built; the form then
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe;
    // The part after # is the name of a counter set in codigoDeBarras, so renaming a counter means
    // changing it here too.
    informe.limite("codigoDeBarras/%1#veces", 10, "scan / one prepared lookup, times")
        .limite("codigoDeBarras/%1#mediana_ms", 1, "scan median, ms", "SQLite")
        .limite("codigoDeBarras/%1#mediana_ms", 2, "scan median, ms", "PostgreSQL");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
