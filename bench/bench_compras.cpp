// Posting a 50-line purchase (stock entry in 10 new lots, cost update, a cash and a cheque
// payment, credit for the rest) in a shop of 10,000 products with history, against writing the same rows with plain prepared statements in
// one transaction. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "purchasing/PosteoCompra.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

using namespace zelbo;
using namespace zelbo::compras;
using bench::Base;

namespace {

// Times the posting of one supplier purchase through GuardarCompra and, as a yardstick, the same
// kind of rows written by prepared SQL with keys counted in memory. Both benchmarks open and seed
// their database through abrir, whose fixed ids (supplier 2, document 10, register 1, account 1)
// reappear as literals further down, so a changed seed has to be carried through both. The counter
// vuelta numbers the rounds and goes into document numbers and lot names, which keeps one round's
// rows apart from the next. main registers the pair once per database and gives both names to the
// reporter that compares them.
constexpr int kLineas = 50;
// Has to divide the lines the same way in lineas and in BM_Plano: 50 lines over 10 lots puts five
// lines in each lot.
constexpr int kLotes = 10;

// Returns false when the database cannot be opened, which the benchmarks turn into a skipped run.
// The seeds go in before the shop's history, and that loading falls outside the timed loops.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Direccion, Tel, Contacto, Estado) "
                               "VALUES (2, 'D', 'Distribuidora', '----', '----', '----', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (10, 1, 'Factura', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) VALUES (1, 1, 'Caja', 0, 1, 0, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Descripcion, Balance, Estado, Moneda) "
                               "VALUES (1, 0, '1', 'Banco', '', 0, 1, 0)"));
    bench::historiaTienda(motor);
    return true;
}

// Builds the purchase grid as the text cells GuardarCompra receives. Cells not set here stay empty
// strings, since the vector is sized to col::Total first.
QVector<LineaGrid> lineas(int vuelta)
{
    QVector<LineaGrid> r;
    for (int p = 1; p <= kLineas; ++p) {
        LineaGrid l{QVector<QString>(col::Total)};
        l.celdas[col::Cantidad] = QStringLiteral("2");
        l.celdas[col::Descripcion] = QStringLiteral("Producto");
        l.celdas[col::Costo] = QStringLiteral("7.00");
        // Quantity 2 at 7.00; 50 such lines add up to the 700 that BM_Compra sets as the purchase
        // total.
        l.celdas[col::Importe] = QStringLiteral("14.00");
        l.celdas[col::IdProducto] = QString::number(bench::productoDisperso(p));
        l.celdas[col::Lote] = QStringLiteral("L%1-%2").arg(vuelta).arg(p % kLotes);
        l.celdas[col::FechaV] = QStringLiteral("31/12/2030");
        l.celdas[col::Unidades] = QStringLiteral("1");
        l.celdas[col::IdLote] = QStringLiteral("0");
        l.celdas[col::IdDerivado] = QStringLiteral("0");
        r.append(l);
    }
    return r;
}

// Preparing the payments and the lines happens with the clock paused, so the measured time is that
// of GuardarCompra. A base that does not open skips the run before the loop begins.
void BM_Compra(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++vuelta;
        PagosCompra pagos;
        // Cash of 100 and a cheque of 200 leave 400 of the 700 for the credit payment, which is
        // given a due date but no amount. BM_Plano writes that 400 as a literal, so changing an
        // amount here means changing it there too.
        pagos.AgregarPago(PagoEfectivo, {1, QDate::currentDate(), 0, QStringLiteral("100"), 1, QStringLiteral("Egreso")}, 1);
        pagos.AgregarPago(PagoCheque, {1, QDate::currentDate(), vuelta, QStringLiteral("200"), QStringLiteral("Distribuidora"), QStringLiteral("Pago")}, 1);
        pagos.AgregarPago(PagoCredito, {QDate::currentDate().addDays(30)}, 1);
        DatosCompra d;
        d.idProveedor = 2;
        d.proveedor = QStringLiteral("Distribuidora");
        d.documento = QStringLiteral("Factura");
        d.idDocRg = 10;
        d.nDoc = vuelta;
        d.fecha = d.fechaIngreso = QDate::currentDate();
        d.ingreso = true;
        d.idPVenta = 1;
        d.lineas = lineas(vuelta);
        d.total = Dinero(700);
        // The purchase holds a pointer to this round's local pagos, which therefore has to stay
        // alive until GuardarCompra returns.
        d.pagos = &pagos;
        state.ResumeTiming();
        GuardarCompra(d);
    }
    bench::cerrarBase(b);
}

/// The same rows with keys known in advance and no reads.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // The highest stored keys are read once, before the loop. From then on each insert takes its
    // key by incrementing a variable, so the timed part needs no SELECT; this holds as long as
    // nothing else writes to the database during the run.
    const auto mayor = bench::mayorClave;
    int vuelta = 0, idMov = mayor("Movimientos", "IdMov"), idMovPV = mayor("MovPVenta", "IdMovPV"),
        idDet = mayor("DetalleMovPVenta", "IdDetMovPV"), idLote = mayor("Lotes", "IdLote"),
        idCuenta = mayor("CuentasP", "IdCuenta"), idMovCuenta = mayor("MovCuentas", "IdMovCuenta"), idDoc = mayor("DocPago", "IdDocPago"),
        idMovCaja = mayor("MovCaja", "IdMovCaja"), idDetC = mayor("DetalleCompra", "IdDetalleC");
    // Runs one statement with its values bound by position, so the list must follow the order of
    // the question marks. A failed statement throws, so that a round with missing rows is not
    // timed as if it were complete.
    auto correr = [](const QString& sql, const QVariantList& v) {
        QSqlQuery& q = SentenciaPreparada(sql);
        for (const QVariant& x : v) q.addBindValue(x);
        if (!q.exec()) throw ErrorBaseDatos(q.lastError(), sql);
    };
    const QDate hoy = QDate::currentDate();
    for (auto _ : state) {
        ++vuelta;
        // Everything down to confirmar is one transaction, so a round pays for a single commit
        // however many rows it writes.
        Transaccion t;
        correr(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                              "VALUES (?, 0, 1, ?, '10:00', '1,4,12,9,5', 'Compra')"),
               {++idMov, hoy});
        // Cheque.
        correr(QStringLiteral("INSERT INTO CuentasP (IdCuenta, IdMov, IdProveedor, Fecha, Saldo, TipoM, FechaV, Monto) VALUES (?, ?, 2, ?, 200, 2, ?, 200)"),
               {++idCuenta, idMov, hoy, hoy});
        correr(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                              "VALUES (?, ?, 1, 3, 0, ?, 'Pago', 3, 1)"),
               {++idMovCuenta, idMov, hoy});
        correr(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, 0, ?, ?, 'Distribuidora', 1)"),
               {++idDoc, vuelta, hoy});
        // Joins the account movement to the cheque through the two keys just taken, so both
        // variables must still hold this round's values.
        correr(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, 3, 200, 0, 1)"),
               {idMovCuenta, idDoc});
        // Estado receives idDoc here, the key of the cheque's DocPago row, and not a plain state
        // flag.
        correr(QStringLiteral("INSERT INTO AbonosP (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (?, ?, 1, 0, ?, 200, 200, 4, ?)"),
               {idMov, idCuenta, hoy, idDoc});
        // Cash.
        correr(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance - 100, 4) WHERE IdCaja = 1"), {});
        correr(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) VALUES (?, ?, 1, 1, 0, ?, 'Egreso', 2, 1)"),
               {++idMovCaja, idMov, hoy});
        // Cash has no payment document, hence IdDocPago 0, where the cheque's line carries idDoc.
        correr(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, 0, 1, 100, 0, 1)"), {idMovCaja});
        // Credit, purchase, header.
        correr(QStringLiteral("INSERT INTO CuentasP (IdCuenta, IdMov, IdProveedor, Fecha, Saldo, TipoM, Monto, FechaV) VALUES (?, ?, 2, ?, 400, 2, 400, ?)"),
               {++idCuenta, idMov, hoy, hoy});
        // The purchase key and its document number are both vuelta, counted from 1, unlike the
        // keys that continue from a stored maximum.
        correr(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado, Valor1) "
                              "VALUES (?, ?, 2, 10, ?, ?, 700, 0, 1, '')"),
               {vuelta, idMov, vuelta, hoy});
        correr(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) VALUES (?, ?, 1, 10, ?, ?, 'Compra', 1, 1)"),
               {++idMovPV, idMov, vuelta, hoy});
        // When this loop ends, idLote is the last of ten consecutive keys; the line loop works
        // back from it.
        for (int k = 0; k < kLotes; ++k)
            correr(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (?, ?, ?)"),
                   {++idLote, QStringLiteral("L%1-%2").arg(vuelta).arg(k), QDate(2030, 12, 31)});
        for (int k = 1; k <= kLineas; ++k) {
            // Finds the lot whose name ends in k % 10, as lineas assigns it. If idLote is now 30,
            // the block is 21 to 30: k = 3 gives 30 - 10 + 1 + 3 = 24, the lot ending in -3, and k
            // = 10 gives 21, the one ending in -0.
            const int lote = idLote - kLotes + 1 + k % kLotes, p = bench::productoDisperso(k);
            correr(QStringLiteral("INSERT INTO DetalleCompra (IdDetalleC, IdCompra, IdProducto, IdDerivado, Cantidad, Monto, Descuento, Valor1) "
                                  "VALUES (?, ?, ?, 0, 2, 14, 0, '1')"),
                   {++idDetC, vuelta, p});
            // A plain insert is enough because the lot keys are new in this round, so no earlier
            // round left a stock row to add to.
            correr(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) VALUES (1, ?, ?, 2, '', 0)"),
                   {p, lote});
            correr(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) VALUES (?, ?, ?, 2, 2, 0)"),
                   {++idDet, idMovPV, p});
            // Uses the idDet taken by the insert above, so the lot split has to follow its
            // movement line.
            correr(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, ?, 2)"), {idDet, lote});
            // The fixed value stands in for a calculated cost: the row is written without reading
            // stock or the previous cost.
            correr(QStringLiteral("UPDATE Productos SET Costo = 6 WHERE IdProducto = ?"), {p});
        }
        // Moves the counter one past the number just used: after round 1 stores document 1, NDoc
        // is 2.
        correr(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = 10"), {vuelta + 1});
        t.confirmar();
    }
    bench::cerrarBase(b);
}

} // namespace

// PostgreSQL is left out when its variable is unset or empty, so neither of its benchmarks is
// registered. The part of each name before the slash must match what the reporter is given below.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        benchmark::RegisterBenchmark((std::string("BM_Compra/") + nombre).c_str(), BM_Compra, motor)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Compra", "BM_Plano", "purchase posting / plain writes");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
