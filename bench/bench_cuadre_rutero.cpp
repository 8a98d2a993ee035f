// A route seller's goods settlement of a day with 500 lines (450 products, every third one of
// twelve base units, each held in two lots; 50 combos of two components): loading the lines
// with their prices, and posting returns, changes and the route sale, committed, against the
// plain inserts and updates of the same rows in one transaction. 10,000 products with prices.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "route/CuadreVendedor.h"
#include "route/PosteoCuadre.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kProductos = 10000;
// Simple products come from ids 1..9000, which leaves 9001..9050 and 9101..9150 to the combo
// components and 9951 upward to the combos, so no product is consigned in two roles.
constexpr int kSimples = 450;
constexpr int kCombos = 50; // products 9951..10000
const QDate kInicio(2025, 1, 1);

// Returns false before writing anything when abrirBase does, and the callers turn that into a
// skipped run. Otherwise it loads the master data all three benchmarks share; the documents of a
// day come later, from consignar.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    // IdProducto equals the counter i, and the id arithmetic further down relies on that. Product
    // 12 gets UBase 12 and product 13 gets 1.
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, "
                                 "Estado, CodBar, IdProveedor) SELECT i, 1, 1, 1, 1, 'C' || i, 'Producto ' || i, 10, "
                                 "CASE WHEN i % 3 = 0 THEN 12 ELSE 1 END, 1, '74' || i, 1 FROM n"));
    // Fixed prices and margins over cost, for the client type and tiers as a shop keeps them.
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                                 "CMinima, Pred, Estado) SELECT i, 1, i, 0, 1, 'Normal', CASE WHEN i % 2 = 0 THEN 25 ELSE 15 END, "
                                 "CASE WHEN i % 2 = 0 THEN 2 ELSE 1 END, 0, -1, 1 FROM n"));
    // IdPrecio goes on from 10001 because the 'Normal' rows took 1..10000. With CMinima 0 there
    // and 50 here, the products loaded above have two tiers to choose from.
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                                 "CMinima, Pred, Estado) SELECT ? + i, 1, i, 0, 1, 'Mayoreo', 13, 1, 50, -1, 1 FROM n"),
                {kProductos});
    // Combo 9950 + i takes two of 9000 + i and one of 9100 + i: 9951 is 2 x 9001 plus 1 x 9101.
    // BM_Plano repeats this with fixed offsets, so the two must change together.
    EjecutarSql(bench::numeros(kCombos)
                + QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                                 "SELECT 9950 + i, 0, 9000 + i, 1, 0, 2, 0, 1 FROM n UNION ALL "
                                 "SELECT 9950 + i, 0, 9100 + i, 1, 0, 1, 0, 2 FROM n"));
    // Point 9 is the truck that consignar loads; returns end in point 1 and changes in point 2.
    // The truck's TipoPv and the seller's client both hold the seller's id negated, -5.
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1), (2, 'Bodega', 1, 1), "
                               "(9, 'Camión', -5, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) "
                               "VALUES (5, 'Rudy', 'Ruta', 0, 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) VALUES (-5, 1, 'Rudy', 'Ruta', 1)"));
    // Lot 3 has the earlier FechaV although its id is higher, so ordering by id and ordering by
    // date give different lots.
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'L2', '2027-03-01'), (3, 'L3', '2027-01-01')"));
    t.confirmar();
    return true;
}

/// The day's consignment into the truck (two lots a line, the combos' components in lot 2)
/// and the seller's invoice of 3 units of every product, outside the timed part.
QDate consignar(int vuelta)
{
    // Rounds lie two days apart: round 0 is 1 January 2025 and round 1 is 3 January. A load asked
    // for from dia to dia then spans the documents of one round.
    const QDate dia = kInicio.addDays(2 * vuelta);
    Transaccion t;
    const int mov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovPV), 0) + 1 FROM MovPVenta")).toInt();
    // The highest id is kept without adding one, because the detail rows add p.j, which starts at
    // 1. The header id above is used as it stands and so adds the one itself.
    const int det = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDetMovPV), 0) FROM DetalleMovPVenta")).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (?, 0, 9, 1, 0, ?, 'Consignación', 1, 1)"),
                {mov, dia});
    const QString elegidos = bench::numeros(kSimples + kCombos)
                             + QStringLiteral(", p(j, id) AS (SELECT i, CASE WHEN i <= %1 THEN 1 + (? + i - 1) % 9000 ELSE 9950 + i - %1 END "
                                              "FROM n) ")
                                   .arg(kSimples);
    // Ten units a line, stored in base units: 120 where UBase is 12, otherwise 10. The two lots
    // below must add up to the same figure.
    EjecutarSql(elegidos
                    + QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                                     "SELECT ? + p.j, ?, p.id, 10 * Productos.UBase, 0, 0 FROM p JOIN Productos ON Productos.IdProducto = p.id"),
                {vuelta * kSimples, det, mov});
    // Lot 2 gets 6 of the ten units and lot 3 gets 4, so 72 and 48 with UBase 12. The conflict
    // clause adds to a row left by an earlier round, as happens with the combos from round 1 on.
    // The condition p.j > 0 holds for all lines; it is there because SQLite wants a WHERE between
    // such a SELECT and ON CONFLICT, so that ON is not taken for a join condition.
    for (const auto& [lote, parte] : {std::pair{2, 6}, std::pair{3, 4}})
        EjecutarSql(elegidos
                        + QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                         "SELECT 9, p.id, ?, ? * Productos.UBase, '', 0 FROM p JOIN Productos ON Productos.IdProducto = p.id "
                                         "WHERE p.j > 0 ON CONFLICT (IdPVenta, IdProducto, IdLote, IdDerivadoDet) DO UPDATE SET "
                                         "Existencia = ExistenciaPVenta.Existencia + excluded.Existencia"),
                    {vuelta * kSimples, lote, parte});
    // Adds 100 of the components a round, against the 4 and 2 that BM_Plano takes for two sold
    // combos.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "SELECT 9, IdProSer, 2, 100, '', 0 FROM DetalleCombo WHERE IdTipo = 1 ON CONFLICT (IdPVenta, IdProducto, IdLote, IdDerivadoDet) "
                               "DO UPDATE SET Existencia = ExistenciaPVenta.Existencia + excluded.Existencia"));
    const int venta = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdVenta), 0) + 1 FROM Ventas")).toInt();
    const int linea = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDetalleV), 0) FROM DetalleVenta")).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                               "VALUES (?, 0, 9, 1, 1, '0', ?, 0, 0, 1)"),
                {venta, dia});
    // This link makes the invoice seller 5's; the Ventas row itself names client 1 and the truck.
    EjecutarSql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (?, 5)"), {venta});
    // Combos are left out by the condition on p.j, so none of their consignment is invoiced yet.
    // The amount is a flat 45 for 3 units, whatever price the product has.
    EjecutarSql(elegidos
                    + QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, "
                                     "Costo) SELECT ? + p.j, ?, 1, p.id, 0, 3, 45, 0, 10 FROM p WHERE p.j <= %1")
                        .arg(kSimples),
                {vuelta * kSimples, linea, venta});
    t.confirmar();
    return dia;
}

/// The user's edits: a third sell 3 more, a third hand 1 back as a change and sell 1 more, the
/// rest as proposed; every combo sells 2.
ruta::CuadrePorGuardar cuadre(const QDate& dia, std::vector<ruta::LineaCuadre> lineas)
{
    // j counts the lines in load order from 0, and combos are picked out by id first, so the
    // thirds apply to simple lines. A proposed return of 7 becomes 4 at j = 0, becomes 5 with one
    // change at j = 1, and stays 7 at j = 2.
    for (std::size_t j = 0; j < lineas.size(); ++j) {
        ruta::LineaCuadre& l = lineas[j];
        // Sets the return from the consigned quantity and not from the proposal: 10 consigned
        // gives 8 back and 2 sold.
        if (l.idProducto > 9950) l.devolucion = l.consignado - 2;
        else if (j % 3 == 0) l.devolucion -= 3;
        else if (j % 3 == 1) {
            // Two fewer units are returned, but one of them comes back as a change, so the sale
            // grows by one.
            l.devolucion -= 2;
            l.diferencia = 1;
        }
        // Runs after both quantities are set, so that the figures read later, by CalcularTotales
        // and BM_Plano, belong to the edited line.
        ruta::RecalcularLinea(l, ruta::ColCuadre::Devolucion);
    }
    ruta::CuadrePorGuardar c;
    c.idVendedor = 5;
    c.vendedor = QStringLiteral("Rudy Ruta");
    c.desde = c.hasta = dia;
    c.textoHasta = dia.toString(QStringLiteral("dd/MM/yy"));
    c.idDocRg = 2;
    c.documento = QStringLiteral("Factura");
    // The same points BM_Plano gives its devolucion and cambio headers; both sides have to post to
    // the same places to be comparable.
    c.idDestino = 1;
    c.idDestino2 = 2;
    c.lineas = std::move(lineas);
    // Totals come from c.lineas because the parameter was moved from just above.
    const ruta::TotalesCuadre t = ruta::CalcularTotales(c.lineas);
    c.diferencia = t.diferencia;
    c.vendido = t.vendido;
    return c;
}

// Times the load alone. One consignment serves all the iterations, and the size check marks the
// run as failed unless all 500 lines come back.
void BM_Carga(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const QDate dia = consignar(0); // before the loop: not timed
    for (auto _ : state) {
        const auto lineas = ruta::CargarCuadreNuevo(5, dia, dia);
        if (lineas.size() != kSimples + kCombos) state.SkipWithError("lines missing");
    }
    bench::cerrarBase(b);
}

// Times GuardarCuadre alone. A round gets a day and a consignment of its own, because settling
// uses up the goods of the previous one.
void BM_Cuadre(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        // Consigning, loading and editing stay off the clock.
        state.PauseTiming();
        const QDate dia = consignar(vuelta++);
        const ruta::CuadrePorGuardar c = cuadre(dia, ruta::CargarCuadreNuevo(5, dia, dia));
        state.ResumeTiming();
        try {
            ruta::GuardarCuadre(c);
        } catch (const ErrorBaseDatos& e) {
            state.SkipWithError(e.what());
        }
    }
    bench::cerrarBase(b);
}

/// The same rows with their keys known: per stock line its row, its lot row and its stock
/// update (or insert); the sale, its seller and lines; the headers, the log, the settlement
/// and the counter; one prepared statement a row.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QDate dia = consignar(vuelta++);
        const ruta::CuadrePorGuardar c = cuadre(dia, ruta::CargarCuadreNuevo(5, dia, dia));
        // Keys are looked up off the clock. idMov, idVenta and idCuadre are the next free id and
        // serve once; idMovPV, idDet and idDetV are the last used one and are incremented before
        // each use.
        int idMov = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt();
        int idMovPV = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovPV), 0) FROM MovPVenta")).toInt();
        int idDet = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDetMovPV), 0) FROM DetalleMovPVenta")).toInt();
        const int idVenta = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdVenta), 0) + 1 FROM Ventas")).toInt();
        int idDetV = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDetalleV), 0) FROM DetalleVenta")).toInt();
        const int idCuadre = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdCuadre), 0) + 1 FROM CuadreVendedores")).toInt();
        state.ResumeTiming();

        // Opened after the clock resumes and confirmed before the round ends, so the cost of the
        // commit is part of the measure.
        Transaccion t;
        bench::plano(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "VALUES (?, 0, 1, ?, '10:00', '', 'Venta y Cuadre')"),
                    {idMov, QDate::currentDate()});
        // Four headers in a fixed order: if the last id was 1, they become 2, 3, 4 and 5. TipoM is
        // 2 for what leaves the truck and 1 for what enters points 1 and 2.
        const int salida = ++idMovPV, devolucion = ++idMovPV, cambio = ++idMovPV, venta = ++idMovPV;
        for (const auto& [h, punto, tipo] : {std::tuple{salida, 9, 2}, std::tuple{devolucion, 1, 1}, std::tuple{cambio, 2, 1},
                                             std::tuple{venta, 9, 2}})
            bench::plano(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                       "VALUES (?, ?, ?, 2, 1, ?, 'Cuadre', ?, 1)"),
                        {h, idMov, punto, dia, tipo});
        // Writes the three rows of one stock movement. The quantity comes in positive and in base
        // units; the header it belongs to decides the sign of the stock change.
        auto mover = [&](int h, int punto, int prod, double cantidad, int lote) {
            bench::plano(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                                       "VALUES (?, ?, ?, ?, 0, 0)"),
                        {++idDet, h, prod, cantidad});
            // Reuses the idDet incremented just above, which ties the lot row to its detail row.
            bench::plano(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, ?, ?)"), {idDet, lote, cantidad});
            // The upsert covers destinations that hold no row yet for the product and lot, and
            // adds to those that do.
            bench::plano(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                       "VALUES (?, ?, ?, ?, '', 0) ON CONFLICT (IdPVenta, IdProducto, IdLote, IdDerivadoDet) DO UPDATE "
                                       "SET Existencia = ExistenciaPVenta.Existencia + excluded.Existencia"),
                        {punto, prod, lote, (h == salida || h == venta) ? -cantidad : cantidad});
        };
        bench::plano(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                   "VALUES (?, ?, 9, -5, 2, '1', ?, ?, 0, 1)"),
                    {idVenta, idMov, dia, c.vendido.aVariant()});
        bench::plano(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (?, 5)"), {idVenta});
        for (const ruta::LineaCuadre& l : c.lineas) {
            // Returns and changes leave the truck together and enter their points apart. With 5
            // returned, 1 changed and uBase 12, 72 leave point 9, then 60 enter point 1 and 12
            // enter point 2.
            const double fuera = (l.devolucion + l.diferencia) * l.uBase;
            if (fuera > 0) mover(salida, 9, l.idProducto, fuera, 3);
            if (l.devolucion > 0) mover(devolucion, 1, l.idProducto, l.devolucion * l.uBase, 1);
            if (l.diferencia > 0) mover(cambio, 2, l.idProducto, l.diferencia * l.uBase, 1);
            // What was sold beyond vendidoO goes on the route sale. A line where both are equal
            // adds neither a sale line nor a stock movement.
            const double vendido = l.vendido - l.vendidoO;
            if (vendido <= 0) continue;
            // The sale line keeps the quantity in the line's own unit, while the stock movement
            // below multiplies by uBase: 3 sold with uBase 12 are 3 here and 36 there.
            bench::plano(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, "
                                       "Descuento, Costo) VALUES (?, ?, 1, ?, 0, ?, ?, 0, ?)"),
                        {++idDetV, idVenta, l.idProducto, vendido, l.monto.aVariant(), l.costo.aVariant()});
            // A combo sells its components from lot 2, where consignar put them. Two of combo 9951
            // take 4 of 9001 and 2 of 9101.
            if (l.idProducto > 9950) {
                mover(venta, 9, l.idProducto - 950, vendido * 2, 2);
                mover(venta, 9, l.idProducto - 850, vendido, 2);
            } else {
                mover(venta, 9, l.idProducto, vendido * l.uBase, 3);
            }
        }
        bench::plano(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Hora, IdDoc, NDoc, IdMov, Diferencia, Estado) "
                                   "VALUES (?, 5, ?, '10:00', 1, '0', ?, ?, 1)"),
                    {idCuadre, dia, idMov, c.diferencia.aVariant()});
        bench::plano(QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc + 1 WHERE IdDocRg = 2"));
        t.confirmar();
    }
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL drivers need the application object, so it has to exist before a benchmark opens a
    // database.
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        // The fixed count adds "/iterations:5" to the benchmark's name, and the report below
        // matches on that text; change both together.
        benchmark::RegisterBenchmark((std::string("BM_Carga/") + nombre).c_str(), BM_Carga, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((std::string("BM_Cuadre/") + nombre).c_str(), BM_Cuadre, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    // The %1 stands for the engine name used at registration. BM_Carga has no plain counterpart
    // here and stays out of the ratio.
    bench::InformeRazon informe("BM_Cuadre/%1/iterations:5", "BM_Plano/%1/iterations:5", "settlement / plain statements");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
