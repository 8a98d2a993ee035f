// A year of sales: 1,000,000 lines in 250,000 sales over twelve months, 20,000 products, one
// sale in ten on credit and paid off the next month. For one month, through the report run
// (statement, model, kinds, formats and totals): "Rotación de Productos y Servicios", "Detalle
// de Venta" and "Utilidad" by payment date, each against the direct query over the base tables
// read into memory; and "Ventas". Target: each run ≤ 1 s and ≤ 2 × its direct query.

#include "BaseBench.h"
#include "core/CatalogoReportes.h"
#include "reports/CorridaReporte.h"
#include "reports/FormatoResultado.h"
#include "reports/Reportes.h"
#include "reports/TotalesReporte.h"
#include "search/ModeloLista.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace zelbo;
using bench::Base;

namespace {

// Measures whole report runs over a generated year of sales and sets three of them against
// hand-written SQL for the same month. main registers each plain query and report per engine; caso
// obtains the database, filled by abrir through año, and times nothing but the call it is given.
// Reports go through correr, plain queries through leerPlano, and both end with their rows in
// memory. InformeRazon receives the pairs and time limits by benchmark name, so those names must
// agree with the registered ones.
constexpr int kLineas = 1000000, kVentas = 250000, kProductos = 20000, kVueltas = 5;
// June covers the sales dated the 15th and the payments of May's credit sales, so Utilidad has
// both kinds to show.
const QDate kDel(2024, 6, 1), kAl(2024, 6, 30);

// Fills the active connection in one transaction. Keys are computed rather than looked up, so the
// statements depend on each other's formulas: movement i is sale i, and accounts, lines and
// payments find their sale by arithmetic.
void año()
{
    Transaccion t;
    for (const char* s : {"INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Bebidas', 1)",
                          "INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sol', 1)",
                          "INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)",
                          "INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1)"})
        EjecutarSql(QString::fromUtf8(s));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, IdProveedor) ") +
                bench::numeros(kProductos) + QStringLiteral("SELECT i, 1, 1, 1, 1, 'P' || i, 'Producto ' || i, 1.5, 1, 1, 1 FROM n"));
    // Clients take keys 2 to 51, the range that i % 50 + 2 yields in the sales below.
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) ") + bench::numeros(50) +
                QStringLiteral("SELECT i + 1, 1, 'Cliente ' || i, '', 1 FROM n"));
    // Sales are numbered as they are posted, a twelfth of them in each month (on the 15th), and
    // their lines follow them, as in a shop's database.
    for (int mes = 1; mes <= 12; ++mes) {
        // Integer division splits the sales into twelve consecutive runs: for June, (i - 1) * 12 /
        // 250000 = 5 holds for sales 104,168 to 125,000, which makes 20,833.
        const QString filtro = QStringLiteral(" FROM n WHERE (i - 1) * 12 / %1 = %2").arg(kVentas).arg(mes - 1);
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdUsuario, Fecha, Descripcion, Tablas) ") + bench::numeros(kVentas) +
                        QStringLiteral("SELECT i, 1, ?, 'Venta', '1'") + filtro,
                    {QDate(2024, mes, 15)});
        // Every twentieth sale gets state 0, which the state filters of the plain queries leave
        // out.
        EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) ") +
                        bench::numeros(kVentas) +
                        QStringLiteral("SELECT i, i, 1, i % 50 + 2, 2, 'F' || i, ?, ROUND((i % 997) * 1.37 + 0.1, 4), 0, "
                                       "CASE WHEN i % 20 = 0 THEN 0 ELSE 1 END") + filtro,
                    {QDate(2024, mes, 15)});
    }
    // Four consecutive lines go to each sale, 1 to 4 to sale 1 and the last to sale 250,000, so
    // kLineas has to stay four times kVentas. Line amounts have their own formula and don't add up
    // to the sale's Monto.
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo, IdPrecio) ") +
                bench::numeros(kLineas) +
                QStringLiteral("SELECT i, (i - 1) / 4 + 1, 1, i % %1 + 1, 0, i % 7 + 1, ROUND((i % 89) * 0.73 + 0.05, 4), 0, 1.5, 0 FROM n")
                    .arg(kProductos));
    // Every tenth sale on credit, paid off on the 5th of the next month.
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) ") +
                bench::numeros(kVentas / 10) +
                QStringLiteral("SELECT i, i * 10, (i * 10) % 50 + 2, Ventas.Fecha, 0, 1, Ventas.Fecha, Ventas.Monto, 'Venta' "
                               "FROM n JOIN Ventas ON Ventas.IdVenta = i * 10"));
    // Each payment covers the full amount, with movement keys that continue after the sales'.
    // Twenty-one days from 15 May is 5 June, which brings May's credit sales into the measured
    // month.
    EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) ") +
                bench::numeros(kVentas / 10) +
                QStringLiteral("SELECT %1 + i, i, 1, i, %2, CuentasC.Monto, 0, 1, 1 FROM n JOIN CuentasC ON CuentasC.IdCuenta = i")
                    .arg(kVentas)
                    .arg(Dialecto::sumarDias(QStringLiteral("CuentasC.Fecha"), QStringLiteral("21"))));
    t.confirmar();
}

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    // The reports have to be registered before any run, as correr names its report only by
    // category and title.
    reportes::RegistrarReportes();
    QElapsedTimer reloj;
    reloj.start();
    año();
    // Runs after the commit and on both engines, so their planners choose plans from statistics on
    // the full tables.
    EjecutarSql(QStringLiteral("ANALYZE"));
    // Goes to stderr to keep the setup time out of the benchmark's own output on stdout.
    std::fprintf(stderr, "%s: a year of sales set up in %.1f s\n", motor == Motor::SQLite ? "SQLite" : "PostgreSQL",
                 reloj.elapsed() / 1000.0);
    return true;
}

// One report run as the screen does it: statement into the model, kinds, formats, totals.
void correr(const QString& titulo)
{
    // A new model for each run, so filling it from empty and freeing it both count in the time.
    lista::ModeloLista m;
    reportes::ContextoReporte c;
    c.categoria = QStringLiteral("Ventas");
    c.titulo = titulo;
    c.FechaDel = kDel;
    c.FechaAl = kAl;
    c.fechaAbono = titulo == QLatin1String("Utilidad"); // by payment date, as the screen's box offers it
    // This must come first: the kinds, costs, totals plan and total filter read from c below
    // aren't set here. Any other outcome ends the program, since a report that didn't open would
    // pass for a very fast one.
    if (reportes::CorrerReporte(c, m, PreferenciasReportes::actuales()) != reportes::Abierto::Reporte) std::abort();
    reportes::TipificarResultado(m, c.tipos);
    // The lambda offers the first row's value as a sample of each column, or an empty QVariant
    // when the month has no rows, so row 0 is never read from an empty model.
    reportes::FormatearColumnasResultado(m, c.tipos, c.costos, true, {}, reportes::PreferenciasGrid::actuales(),
                                         [&](int col) { return m.filas() ? m.valor(0, col) : QVariant(); });
    reportes::EntradaTotales e;
    e.modelo = &m;
    // Totals work on a list of row numbers; listing them all is the case of a report without a
    // filter.
    for (int f = 0; f < m.filas(); ++f) e.filas.push_back(f);
    e.titulo = titulo;
    e.plan = c.totales;
    e.filtroTotal = c.filtroTotal;
    benchmark::DoNotOptimize(reportes::CalcularTotales(e));
}

// Filling the database happens inside basePorMotor, before the loop, and is not timed. A null base
// skips the benchmark without running vuelta.
void caso(benchmark::State& state, Motor motor, const std::function<void()>& vuelta)
{
    Base* b = bench::basePorMotor(motor, abrir);
    if (!b) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) vuelta();
}

// The titles must match registered reports, accents included. Ventas has no plain counterpart and
// is held only to a time limit.
void Rotacion(benchmark::State& s, Motor m) { caso(s, m, [] { correr(QStringLiteral("Rotación de Productos y Servicios")); }); }
void Ventas(benchmark::State& s, Motor m) { caso(s, m, [] { correr(QStringLiteral("Ventas")); }); }
void DetalleVenta(benchmark::State& s, Motor m) { caso(s, m, [] { correr(QStringLiteral("Detalle de Venta")); }); }
void Utilidad(benchmark::State& s, Motor m) { caso(s, m, [] { correr(QStringLiteral("Utilidad")); }); }

// Every row of a prepared statement straight into memory.
void leerPlano(const QString& sql, const QVariantList& valores)
{
    // The query is a reference that outlives this call, so finish() below is needed to release its
    // cursor before the statement runs again.
    QSqlQuery& q = bench::plano(sql, valores);
    const int columnas = q.record().count();
    std::vector<QVariant> v;
    while (q.next())
        for (int i = 0; i < columnas; ++i) v.push_back(q.value(i));
    q.finish();
    benchmark::DoNotOptimize(v);
}

// The month's aggregate over the base tables.
void RotacionPlana(benchmark::State& s, Motor m)
{
    // Joining Productos on IdProSer alone works because año writes only lines of type 1. Of June's
    // 20,833 sales 1,042 have state 0, which leaves 79,164 lines to add up. The order is by units
    // sold, then code.
    caso(s, m, [] {
        leerPlano(QStringLiteral("SELECT d.IdTipo, d.IdProSer, d.IdDerivado, p.Codigo, p.Producto, SUM(d.Cantidad), ROUND(SUM(d.Monto), 4) "
                                 "FROM Ventas v JOIN DetalleVenta d ON d.IdVenta = v.IdVenta JOIN Productos p ON p.IdProducto = d.IdProSer "
                                 "WHERE v.Fecha BETWEEN ? AND ? AND v.Estado IN (1, 6) "
                                 "GROUP BY d.IdTipo, d.IdProSer, d.IdDerivado, p.Producto, p.Codigo ORDER BY 6 DESC, 4"),
                  {kDel, kAl});
    });
}

// The lines of the month's issued invoices with the names the report shows, in its order.
void DetallePlano(benchmark::State& s, Motor m)
{
    // NULLIF gives an empty unit price for a zero quantity, where PostgreSQL would stop with an
    // error. IdDetalleV settles the order among lines of one sale, which tie on everything before
    // it.
    caso(s, m, [] {
        leerPlano(QStringLiteral("SELECT v.Fecha, r.Documento, v.NDoc, c.Nombres || ' ' || c.Apellidos, d.Cantidad, p.Codigo, p.Producto, "
                                 "ROUND(d.Monto * 1.0 / NULLIF(d.Cantidad, 0), 4), d.Monto, d.Descuento, d.Valor1, pv.PVenta "
                                 "FROM Ventas v JOIN DetalleVenta d ON d.IdVenta = v.IdVenta JOIN Productos p ON p.IdProducto = d.IdProSer "
                                 "JOIN DocumentosRg r ON r.IdDocRg = v.IdDocRg JOIN Clientes c ON c.IdCliente = v.IdCliente "
                                 "JOIN PVentas pv ON pv.IdPVenta = v.IdPVenta "
                                 "WHERE v.Fecha BETWEEN ? AND ? AND v.Estado = 1 AND r.Documento LIKE 'Fac%' "
                                 "ORDER BY v.Fecha, r.Documento, v.NDoc, 4, d.IdDetalleV"),
                  {kDel, kAl});
    });
}

// Profit by payment date: the month's cash sales and the credit sales paid off in the month,
// each line with its cost and names.
void UtilidadPlana(benchmark::State& s, Motor m)
{
    caso(s, m, [] {
        // Both halves of the union share this list, so their columns match. Three columns go
        // before it, which puts IdVenta at 16 and IdDetalleV at 17, the positions ORDER BY uses;
        // adding or removing a column means renumbering them.
        const QString lineas = QStringLiteral(
            "r.Documento, v.NDoc, p.Codigo, p.Producto, d.Cantidad, ROUND(d.Costo * d.Cantidad, 4), d.Monto, "
            "ROUND(d.Monto - d.Costo * d.Cantidad, 4), c.Codigo, c.Nombres || ' ' || c.Apellidos, t.Cliente, pv.PVenta, v.IdVenta, d.IdDetalleV "
            "FROM Ventas v JOIN DetalleVenta d ON d.IdVenta = v.IdVenta JOIN Productos p ON p.IdProducto = d.IdProSer "
            "JOIN DocumentosRg r ON r.IdDocRg = v.IdDocRg JOIN Clientes c ON c.IdCliente = v.IdCliente "
            "JOIN TipoClientes t ON t.IdTipoC = c.IdTipoC JOIN PVentas pv ON pv.IdPVenta = v.IdPVenta ");
        // The halves can't overlap: the first takes sales without an account, the second needs one
        // with no balance whose last payment falls in the range. A sale of 15 May paid on 5 June
        // appears as CREDITO, while June's credit sales, paid in July, stay out. The dates are
        // bound twice, for sale and for payment.
        leerPlano(QStringLiteral("SELECT v.Fecha, NULL, 'CONTADO', ") + lineas +
                      QStringLiteral("WHERE v.Fecha BETWEEN ? AND ? AND v.Estado IN (1, 6) "
                                     "AND NOT EXISTS (SELECT 1 FROM CuentasC k WHERE k.IdMov = v.IdMov) "
                                     "UNION ALL SELECT v.Fecha, a.FechaAbono, CASE WHEN v.Fecha = a.FechaAbono THEN 'CONTADO' ELSE 'CREDITO' END, ") +
                      lineas +
                      QStringLiteral("JOIN CuentasC k ON k.IdMov = v.IdMov JOIN (SELECT IdCuenta, MAX(Fecha) AS FechaAbono FROM AbonosC "
                                     "GROUP BY IdCuenta HAVING MAX(Fecha) BETWEEN ? AND ?) a ON a.IdCuenta = k.IdCuenta "
                                     "WHERE k.Saldo = 0 AND v.Estado IN (1, 6) ORDER BY 1, 16, 17"),
                  {kDel, kAl, kDel, kAl});
    });
}

} // namespace

int main(int argc, char** argv)
{
    // No widget is created here, so the core application is enough.
    QCoreApplication app(argc, argv);
    bench::registrarPorMotor({{"RotacionPlana/", RotacionPlana},
                              {"Rotacion/", Rotacion},
                              {"DetallePlano/", DetallePlano},
                              {"DetalleDeVenta/", DetalleVenta},
                              {"UtilidadPlana/", UtilidadPlana},
                              {"Utilidad/", Utilidad},
                              {"Ventas/", Ventas}},
                             kVueltas);
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("Rotacion", "RotacionPlana", "Rotación de Productos y Servicios / direct aggregate", 2);
    informe.agregar("DetalleDeVenta", "DetallePlano", "Detalle de Venta / direct query", 2);
    informe.agregar("Utilidad", "UtilidadPlana", "Utilidad by payment date / direct query", 2);
    // The limit is one second, in milliseconds, for each report run; the plain queries have none.
    for (const char* r : {"Rotacion", "DetalleDeVenta", "Utilidad", "Ventas"}) informe.limite(r, 1000, r);
    benchmark::RunSpecifiedBenchmarks(&informe);
    // Closes the databases while the application object still exists, which Qt's SQL drivers need.
    bench::cerrarBasesPorMotor();
    benchmark::Shutdown();
    return 0;
}
