// Annulling a committed 20-line sale (stock issued over two lots per product, paid in cash and
// with a cheque) in a shop of 10,000 products with history, against writing the same counter
// rows with plain prepared inserts and updates in one transaction; and annulling a purchase
// whose product 1,000 later purchases averaged since, against the plain updates of those
// purchases' cost steps. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoExistencias.h"
#include "purchasing/PosteoCompra.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <tuple>

using namespace zelbo;
using bench::Base;

namespace {

// Times two kinds of annulment, each beside plain writes of comparable rows. For sales, vender
// makes a fresh sale with the clock paused and returns its movement number, from which both
// AnularMovimiento and the hand-written BM_Plano start. For purchases, abrirConCompras posts 1,000
// purchases of one product when a run opens, and compraPrevia puts one more ahead of them in cost
// order before each pass. A pass uses up the movement it annuls, so the next one needs its own.
// BM_Plano derives its keys from the movement number, so its numbering must agree with vender's.
constexpr int kLineas = 20;

// Returns false when the database can't be opened. Point 1 and cash desk 1 have to exist before
// the sales, which name both by number.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    sgIdUsuario = 1;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    bench::historiaTienda(motor);
    EjecutarSql(QStringLiteral("INSERT INTO Cajas VALUES (1, 1, 'Caja 1', 0, 1, 0, 0)"));
    return true;
}

/// A committed sale to annul, outside the timed part: each product takes one unit from each lot.
int vender(benchmark::State& state)
{
    state.PauseTiming();
    // With 1 unit left in lot 2, a line of 2 units can't be met from that lot alone and has to be
    // split. The condition on Existencia leaves rows alone that already hold 1, as they do again
    // after BM_Plano has given the unit back.
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 1 WHERE IdLote = 2 AND Existencia <> 1"));
    existencias::PosteoExistencias p;
    const int idMov = p.AbrirMovimiento(QStringLiteral("2,4"), QStringLiteral("Venta"));
    const int mpv = p.AbrirEncabezado(idMov, 1, 2, 1, idMov, QDate::currentDate(), QStringLiteral("Venta"));
    for (int k = 1; k <= kLineas; ++k) {
        existencias::LineaEgreso l;
        l.idMovPV = mpv;
        l.idProducto = bench::productoDisperso(k);
        l.cantidad = 2;
        p.EgresarRepartido(l);
    }
    // The sale and its cash header reuse idMov as their own key, and the cheque takes idMov + 1. A
    // caller can therefore reach all these rows from the one number returned.
    EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                               "VALUES (?, ?, 1, 1, 1, ?, ?, 100, 0, 1)"),
                {idMov, idMov, QString::number(idMov), QDate::currentDate()});
    EjecutarSql(QStringLiteral("INSERT INTO DocPago VALUES (?, 0, ?, NULL, NULL, 1)"), {idMov + 1, idMov});
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja VALUES (?, ?, 1, 1, 1, ?, 'Venta', 1, 1)"), {idMov, idMov, QDate::currentDate()});
    // The two payments add up to the sale's 100: 80 in cash with document 0, then 20 by cheque
    // with document idMov + 1. Saldo runs along with them, 80 and then 100, and the desk's balance
    // goes up by the same 100 below.
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, 0, 1, 80, 80, 1)"),
                {idMov});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, 3, 20, 100, 1)"),
                {idMov, idMov + 1});
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = Balance + 100"));
    // Confirmed before the clock resumes, so that the cost of committing the sale stays out of the
    // measured time.
    p.Confirmar();
    state.ResumeTiming();
    return idMov;
}

void BM_Anulacion(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // Each pass sells first and annuls after; vender stops and restarts the clock itself, so only
    // the annulment is counted. A refusal is reported as an error, because its time would say
    // nothing about an annulment.
    for (auto _ : state) {
        const int idMov = vender(state);
        if (!anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación"), true)) state.SkipWithError("annulment refused");
    }
    bench::cerrarBase(b);
}

// Binds the values in list order to the question marks of the statement, so the order of `valores`
// has to follow the SQL text.
void ejecutar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    q.exec();
}

/// The same counter rows (log row, stock header with 40 lines, their splits and stock, cash
/// header with two lines, the states and the balance) with keys known in advance and no reads.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) {
        const int idMov = vender(state);
        // One number serves as key of the log row, the stock header and the cash header of the
        // annulment. The cheque has the same number in DocPago, which is a different table, so the
        // two don't clash.
        const int anul = idMov + 1;
        // Leaves a block of 100 detail keys to each movement. The offset k * 2 + lote below runs
        // from 4 (k = 1, lot 2) to 43 (k = 20, lot 3) without a repeat, so movement 500 uses 50004
        // to 50043. More than 48 lines would run into the next block.
        const int idDet = idMov * 100;
        const QDate hoy = QDate::currentDate();
        Transaccion t;
        ejecutar(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Descripcion) VALUES (?, 0, 1, ?, '10:00', 'Anulación')"),
                 {anul, hoy});
        ejecutar(QStringLiteral("UPDATE Ventas SET Estado = 0 WHERE IdMov = ? AND Estado <> 0"), {idMov});
        // Type 1 brings the goods back in, against type 2 on the sale's own header. The row is
        // written with state 0 from the start.
        ejecutar(QStringLiteral("INSERT INTO MovPVenta VALUES (?, ?, 1, 1, 1, ?, 'Anulación Venta', 1, 0)"), {anul, anul, hoy});
        for (int k = 1; k <= kLineas; ++k) {
            const int producto = bench::productoDisperso(k);
            // Lots 2 and 3 are the two that vender drew from, one unit each, so 20 products give
            // 40 detail rows.
            for (int lote = 2; lote <= 3; ++lote) {
                const int det = idDet + k * 2 + lote;
                ejecutar(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia + 1 WHERE IdPVenta = 1 AND IdProducto = ? "
                                        "AND IdLote = ? AND IdDerivadoDet = 0"),
                         {producto, lote});
                ejecutar(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                                        "VALUES (?, ?, ?, 1, 0, 0)"),
                         {det, anul, producto});
                ejecutar(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, ?, 1)"), {det, lote});
            }
        }
        ejecutar(QStringLiteral("UPDATE MovPVenta SET Estado = 0 WHERE IdMov = ? AND Estado <> 0"), {idMov});
        ejecutar(QStringLiteral("INSERT INTO MovCaja VALUES (?, ?, 1, 1, 0, ?, 'Anulación Venta', 2, 0)"), {anul, anul, hoy});
        // Takes back the same two payments vender made, 80 without a document and 20 for the
        // cheque. The balance is lowered once per payment, by 100 in all, and rounded to 4
        // decimals so that binary fractions don't pile up.
        for (const auto& [doc, pago, monto] : {std::tuple{0, 1, 80}, std::tuple{idMov + 1, 3, 20}}) {
            ejecutar(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance - ?, 4) WHERE IdCaja = 1"), {monto});
            ejecutar(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, ?, ?, 0, 0)"),
                     {anul, doc, pago, monto});
        }
        ejecutar(QStringLiteral("UPDATE DocPago SET Estado = 0 WHERE IdDocPago = ?"), {idMov + 1});
        ejecutar(QStringLiteral("UPDATE MovCaja SET Estado = 0 WHERE IdMov = ? AND Estado <> 0"), {idMov});
        t.confirmar();
    }
    bench::cerrarBase(b);
}

// Sets how many cost steps follow the annulled purchase, and with it the amount of work in a pass.
// The report title in main states the figure as text and must be changed along with it.
constexpr int kPosteriores = 1000;

/// A purchase on credit of 10 units of `producto` at `costo` into the warehouse.
int comprar(int producto, int costo)
{
    // Lives until the function returns, because `d` holds only a pointer to it and GuardarCompra
    // receives that pointer.
    compras::PagosCompra pagos;
    pagos.AgregarPago(compras::PagoCredito, {QDate::currentDate().addDays(30)}, 1);
    compras::DatosCompra d;
    d.idProveedor = 1;
    d.proveedor = QStringLiteral("Molino");
    d.documento = QStringLiteral("Factura");
    d.idDocRg = 30;
    d.fecha = d.fechaIngreso = QDate::currentDate();
    d.ingreso = true;
    d.idPVenta = 1;
    // Makes a line with compras::col::Total cells, of which only the listed ones are filled.
    // Importe must equal quantity times cost, as d.total does: at a cost of 7 both are 70.
    LineaGrid l{QVector<QString>(compras::col::Total)};
    for (const auto& [c, v] : {std::pair{compras::col::Cantidad, QStringLiteral("10")}, {compras::col::Descripcion, QStringLiteral("Producto")},
                               {compras::col::Costo, QString::number(costo)}, {compras::col::Importe, QString::number(10 * costo)},
                               {compras::col::IdProducto, QString::number(producto)}, {compras::col::Unidades, QStringLiteral("1")},
                               {compras::col::IdLote, QStringLiteral("1")}, {compras::col::IdDerivado, QStringLiteral("0")}})
        l.celdas[c] = v;
    d.lineas = {l};
    d.total = Dinero(10 * costo);
    d.pagos = &pagos;
    return compras::GuardarCompra(d).idMov;
}

/// The shop, with 1,000 purchases of one product posted in one go; returns the product.
int abrirConCompras(Motor motor, Base& b)
{
    // Product 0 stands for a database that didn't open; both callers test for it before they time
    // anything.
    if (!abrir(motor, b)) return 0;
    // Has to be set before the first purchase is posted, so that all 1,000 are saved with average
    // costing switched on.
    blCostoPromedio = true;
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Molino', 1) "
                               "ON CONFLICT DO NOTHING"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 1)"));
    const int producto = bench::productoDisperso(1);
    // An outer transaction holds all the purchases until the end. Their costs cycle from 5 to 13
    // (k = 0 gives 5, k = 8 gives 13, k = 9 gives 5 again), so that successive purchases differ in
    // price.
    Transaccion t;
    for (int k = 0; k < kPosteriores; ++k) comprar(producto, 5 + k % 9);
    t.confirmar();
    return producto;
}

/// A purchase to annul, outside the timed part, whose cost step is moved before the 1,000 others:
/// each of them is then a later write its annulment takes again.
int compraPrevia(benchmark::State& state, int producto)
{
    state.PauseTiming();
    const int idMov = comprar(producto, 7);
    // The new purchase is the latest, so its step would have nothing after it. Giving it the
    // lowest Orden less one puts it in front: if the steps run from 11 to 1011 with the new one
    // last, it moves to 10. Steps with Paso 0 or below, or with another IdPrecio, don't count
    // towards that minimum.
    EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Orden = (SELECT MIN(Orden) - 1 FROM CambiosCosto WHERE IdProducto = ? AND IdPrecio = 0 "
                               "AND Paso > 0) WHERE IdMov = ? AND Paso > 0"),
                {producto, idMov});
    // With the new step moved to the front, the product's cost must again be the result of the
    // step now last in order. This has to follow the update of Orden, or it would pick the new
    // purchase's own step.
    EjecutarSql(QStringLiteral("UPDATE Productos SET Costo = (SELECT Nuevo FROM CambiosCosto WHERE IdProducto = ? AND IdPrecio = 0 AND Paso > 0 "
                               "ORDER BY Orden DESC LIMIT 1) WHERE IdProducto = ?"),
                {producto, producto});
    state.ResumeTiming();
    return idMov;
}

void BM_AnulacionCompra(benchmark::State& state, Motor motor)
{
    Base b;
    const int producto = abrirConCompras(motor, b);
    if (producto == 0) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // The argument is evaluated before the call, and compraPrevia restarts the clock before it
    // returns, so the preparation isn't timed although both stand in one expression.
    for (auto _ : state)
        if (!anulacion::AnularMovimiento(compraPrevia(state, producto), QStringLiteral("Anulación"), true)) state.SkipWithError("annulment refused");
    state.counters["posteriores"] = kPosteriores;
    bench::cerrarBase(b);
}

/// The cost steps' rewrite alone: each later step's figures and stock updated by its key, the
/// product's cost, the annulled steps deleted, in one transaction.
void BM_PlanoCompra(benchmark::State& state, Motor motor)
{
    Base b;
    const int producto = abrirConCompras(motor, b);
    if (producto == 0) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) {
        const int idMov = compraPrevia(state, producto);
        // Stops the clock a second time, since compraPrevia has restarted it. Reading the keys is
        // preparation here: the plain side is meant to know them in advance.
        state.PauseTiming();
        QVector<std::pair<int, int>> claves;
        {
            // The inner block destroys the query before the transaction opens, so no read is left
            // open while the same table is updated. The purchase to be annulled is left out, as
            // its steps are deleted below.
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMov, Paso FROM CambiosCosto WHERE IdProducto = ? AND IdPrecio = 0 AND Paso > 0 "
                                                     "AND IdMov <> ? ORDER BY Orden"),
                                      {producto, idMov});
            while (q.next()) claves.append({q.value(0).toInt(), q.value(1).toInt()});
        }
        state.ResumeTiming();
        Transaccion t;
        // The figures 6 and 7 are fixed, because this side measures the writes and not the
        // averaging. The 10 taken from Existencia is the quantity that comprar bought with the
        // annulled purchase.
        for (const auto& [mov, paso] : claves)
            ejecutar(QStringLiteral("UPDATE CambiosCosto SET Anterior = ?, Nuevo = ?, Existencia = Existencia - 10 WHERE IdMov = ? AND Paso = ?"),
                     {6, 7, mov, paso});
        ejecutar(QStringLiteral("UPDATE Productos SET Costo = 7 WHERE IdProducto = ?"), {producto});
        // Also readies the next pass: with these steps gone, the product is back to the steps of
        // the 1,000 purchases before compraPrevia adds another.
        ejecutar(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ? AND Paso > 0"), {idMov});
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
        benchmark::RegisterBenchmark((std::string("BM_Anulacion/") + nombre).c_str(), BM_Anulacion, motor)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)->Unit(benchmark::kMillisecond);
        // With a fixed count the library calls the function once. Left to find a count itself, it
        // would call it again with growing numbers, and each call posts the 1,000 purchases anew.
        benchmark::RegisterBenchmark((std::string("BM_AnulacionCompra/") + nombre).c_str(), BM_AnulacionCompra, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark((std::string("BM_PlanoCompra/") + nombre).c_str(), BM_PlanoCompra, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    // Takes the library's own options, such as a filter, out of the command line, so it has to
    // come before the runs are started.
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Anulacion", "BM_Plano", "annulment / plain writes");
    informe.agregar("BM_AnulacionCompra", "BM_PlanoCompra", "purchase annulment after 1,000 later purchases / plain step updates", 3);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
