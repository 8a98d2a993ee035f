// Saving a 50-line purchase order against the plain inserts of the same rows, and reading a
// stored 50-line purchase with four payments (cheque, cash, credit note, credit) against the
// plain queries it needs. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "purchasing/CargaCompra.h"
#include "purchasing/OrdenCompra.h"
#include "purchasing/PosteoCompra.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

using namespace zelbo;
using namespace zelbo::compras;
using bench::Base;

namespace {

// Lines in the order and in the purchase, and products seeded by abrir, whose ids 1 to 50 the
// lines use. The literal total of 700 in both documents is 50 lines of 14.00, so it has to change
// together with this constant.
constexpr int kLineas = 50;

// Opens the base and inserts the rows the order and the purchase refer to: supplier 2, document
// 10, till 1, account 1, credit note 1 and the fifty products. When abrirBase fails it returns
// false before inserting anything, and the benchmarks report that as PostgreSQL not being
// configured.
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
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES (1, 0, 2, 9, 1000000, 0, 1, 1)"));
    EjecutarSql(bench::numeros(kLineas)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                 "SELECT i, 1, 'P' || i, 'Producto', 5, 1, 1 FROM n"));
    return true;
}

// Binds the values by position, so v must hold them in the order of the question marks, and then
// steps through the whole result so that a SELECT pays for fetching its rows. An INSERT has no
// rows and the loop ends at once. A failing statement throws ErrorBaseDatos with its SQL.
void correr(const QString& sql, const QVariantList& v)
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& x : v) q.addBindValue(x);
    if (!q.exec()) throw ErrorBaseDatos(q.lastError(), sql);
    while (q.next()) {
    }
}

// --- Saving an order -------------------------------------------------------------------------

void BM_Orden(benchmark::State& state, Motor motor)
{
    // Everything down to the loop is setup: the clock of Google Benchmark starts when the
    // range-for over state begins.
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    DatosOrden d;
    d.idProveedor = 2;
    d.proveedor = QStringLiteral("Distribuidora");
    d.fecha = d.fechaEntrega = QDate::currentDate();
    d.total = Dinero(700);
    for (int p = 1; p <= kLineas; ++p) {
        // colOrden::Total is used as the number of columns, giving a row of empty cells. The
        // figures go in as text, and 2 × 7.00 gives the 14.00 of Monto.
        LineaGrid l{QVector<QString>(colOrden::Total)};
        l.celdas[colOrden::Cantidad] = QStringLiteral("2");
        l.celdas[colOrden::Descripcion] = QStringLiteral("Producto");
        l.celdas[colOrden::Costo] = QStringLiteral("7.00");
        l.celdas[colOrden::Monto] = QStringLiteral("14.00");
        l.celdas[colOrden::IdProducto] = QString::number(p);
        l.celdas[colOrden::IdDerivado] = QStringLiteral("0");
        d.lineas.append(l);
    }
    qint64 n = 0;
    for (auto _ : state) {
        // Every save gets the next number, 1, 2, 3 and so on, so no two orders of a run share an
        // NDoc.
        d.nDoc = ++n;
        GuardarOrden(d);
    }
    bench::cerrarBase(b);
}

/// The same rows with keys known in advance and no reads.
void BM_PlanoOrden(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const QDate hoy = QDate::currentDate();
    // vuelta serves as IdMov, IdOrden and NDoc alike, while idDet runs on across iterations: the
    // second order's details take 51 to 100. Both start from zero on each call, so the tables must
    // be empty when it begins.
    int vuelta = 0, idDet = 0;
    for (auto _ : state) {
        ++vuelta;
        // The transaction opens and commits inside the loop, so the baseline pays for one commit
        // per order, covering one movement, one order and fifty details.
        Transaccion t;
        correr(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                              "VALUES (?, 0, 1, ?, '10:00', '29', 'Orden')"),
               {vuelta, hoy});
        correr(QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, IdMov, IdProveedor, NDoc, Fecha, FechaEntrega, Monto, Descuento, Estado, IdPago) "
                              "VALUES (?, ?, 2, ?, ?, ?, 700, 0, 1, 1)"),
               {vuelta, vuelta, vuelta, hoy, hoy});
        for (int p = 1; p <= kLineas; ++p)
            correr(QStringLiteral("INSERT INTO DetalleOrdenCompra (IdDetOrden, IdOrden, IdProducto, IdDerivado, Cantidad, Precio, IdCliente, Estado) "
                                  "VALUES (?, ?, ?, 0, 2, 7, NULL, NULL)"),
                   {++idDet, vuelta, p});
        t.confirmar();
    }
    bench::cerrarBase(b);
}

// --- Reading a stored purchase -----------------------------------------------------------------

int guardarCompra()
{
    // The payments with an amount add up to 100 + 200 + 50 = 350 of the 700; the credit entry
    // carries a date thirty days ahead and no amount. The account and the credit note are those
    // seeded by abrir.
    PagosCompra pagos;
    pagos.AgregarPago(PagoEfectivo, {1, QDate::currentDate(), 0, QStringLiteral("100"), 1, QStringLiteral("Egreso")}, 1);
    pagos.AgregarPago(PagoCheque, {1, QDate::currentDate(), 7, QStringLiteral("200"), QStringLiteral("Distribuidora"), QStringLiteral("Pago")}, 1);
    pagos.AgregarPago(PagoNotaCredito, {1, 9, QStringLiteral("50")}, 1);
    pagos.AgregarPago(PagoCredito, {QDate::currentDate().addDays(30)}, 1);
    DatosCompra d;
    d.idProveedor = 2;
    d.proveedor = QStringLiteral("Distribuidora");
    d.documento = QStringLiteral("Factura");
    d.idDocRg = 10;
    d.nDoc = 1;
    d.fecha = d.fechaIngreso = QDate::currentDate();
    d.ingreso = true;
    d.idPVenta = 1;
    for (int p = 1; p <= kLineas; ++p) {
        LineaGrid l{QVector<QString>(col::Total)};
        l.celdas[col::Cantidad] = QStringLiteral("2");
        l.celdas[col::Descripcion] = QStringLiteral("Producto");
        l.celdas[col::Costo] = QStringLiteral("7.00");
        l.celdas[col::Importe] = QStringLiteral("14.00");
        l.celdas[col::IdProducto] = QString::number(p);
        l.celdas[col::Unidades] = QStringLiteral("1");
        l.celdas[col::IdLote] = QStringLiteral("1");
        l.celdas[col::IdDerivado] = QStringLiteral("0");
        d.lineas.append(l);
    }
    d.total = Dinero(700);
    // DatosCompra holds a pointer to the payments, so pagos has to outlive the GuardarCompra call;
    // both are locals of this function.
    d.pagos = &pagos;
    return GuardarCompra(d).idCompra;
}

void BM_CargaCompra(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const int id = guardarCompra();
    for (auto _ : state) {
        CompraGuardada c;
        // A load that lost rows would look fast, so each read must show fifty lines and one each
        // of cheque, cash and credit note, plus the credit, or the benchmark is marked as failed.
        if (!LeerCompraGuardada(id, c) || c.lineas.size() != kLineas || c.cheques.size() != 1 || c.efectivo.size() != 1
            || c.notasCredito.size() != 1 || !c.credito) {
            state.SkipWithError("the purchase did not read back whole");
            break;
        }
    }
    bench::cerrarBase(b);
}

/// The rows the load shows, read straight from their tables.
void BM_PlanoCarga(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const int id = guardarCompra();
    // The movement id is looked up once outside the timed loop; the five queries after the first
    // one filter by it.
    const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Compras WHERE IdCompra = ?"), {id}).toInt();
    for (auto _ : state) {
        correr(QStringLiteral("SELECT d.IdProducto, d.IdDerivado, d.Cantidad, d.Monto, p.UBase, p.IdTipo, c.IdProveedor, v.Proveedor, c.NDoc, "
                              "c.Fecha, c.Descuento, c.IdMov, c.IdDocRg, c.Valor1, c.TC FROM DetalleCompra d "
                              "JOIN Compras c ON c.IdCompra = d.IdCompra JOIN Productos p ON p.IdProducto = d.IdProducto "
                              "JOIN Proveedores v ON v.IdProveedor = c.IdProveedor WHERE d.IdCompra = ? ORDER BY d.IdDetalleC"),
               {id});
        correr(QStringLiteral("SELECT FechaV FROM CuentasP WHERE IdMov = ?"), {idMov});
        correr(QStringLiteral("SELECT Fecha, IdPVenta FROM MovPVenta WHERE IdMov = ?"), {idMov});
        correr(QStringLiteral("SELECT m.IdCuenta, m.Fecha, d.IdDocPago, d.Monto, m.Descripcion FROM MovCuentas m "
                              "JOIN DetalleMovCuenta d ON d.IdMovCuenta = m.IdMovCuenta WHERE m.IdMov = ?"),
               {idMov});
        correr(QStringLiteral("SELECT m.IdCaja, m.Fecha, m.NDoc, d.Monto, m.IdDocRg, m.Motivo FROM MovCaja m "
                              "JOIN DetalleMovCaja d ON d.IdMovCaja = m.IdMovCaja WHERE m.IdMov = ?"),
               {idMov});
        correr(QStringLiteral("SELECT IdNtCredito, Monto FROM MovNtCredito WHERE IdMov = ?"), {idMov});
    }
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt finds its SQL driver plugins through the application object, so it is created before a
    // base is opened.
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        // Registers names such as BM_Orden/SQLite; the function pointers share one signature,
        // which lets the four pairs sit in one list.
        for (const auto& [prueba, f] : {std::pair{"BM_Orden/", &BM_Orden}, std::pair{"BM_PlanoOrden/", &BM_PlanoOrden},
                                        std::pair{"BM_CargaCompra/", &BM_CargaCompra}, std::pair{"BM_PlanoCarga/", &BM_PlanoCarga}})
            benchmark::RegisterBenchmark((std::string(prueba) + nombre).c_str(), f, motor)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Orden", "BM_PlanoOrden", "order save / plain inserts");
    informe.agregar("BM_CargaCompra", "BM_PlanoCarga", "purchase load / plain queries", 3);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
