// A year of sales: 1,000,000 lines in 250,000 sales over twelve months, 20,000 products.
// "Rotación de Productos y Servicios" for one month through the report run (statement, model,
// kinds, formats and totals) against the bare aggregate query of that month read into memory,
// and "Ventas" and "Detalle de Venta" for the same month (the sales are invoices, so both list
// them). Target: the run ≤ 1 s on PostgreSQL and ≤ 3 × the bare query.

#include "BaseBench.h"
#include "core/CatalogoReportes.h"
#include "reports/CorridaReporte.h"
#include "reports/FormatoResultado.h"
#include "reports/Reportes.h"
#include "reports/TotalesReporte.h"
#include "search/ModeloLista.h"

#include <QSqlQuery>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kLineas = 1000000, kVentas = 250000, kProductos = 20000, kVueltas = 5;
const QDate kDel(2024, 6, 1), kAl(2024, 6, 30);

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
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) ") + bench::numeros(50) +
                QStringLiteral("SELECT i + 1, 1, 'Cliente ' || i, '', 1 FROM n"));
    // Sales are numbered as they are posted, a twelfth of them in each month (on the 15th), and
    // their lines follow them, as in a shop's database.
    for (int mes = 1; mes <= 12; ++mes) {
        const QString filtro = QStringLiteral(" FROM n WHERE (i - 1) * 12 / %1 = %2").arg(kVentas).arg(mes - 1);
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdUsuario, Fecha, Descripcion, Tablas) ") + bench::numeros(kVentas) +
                        QStringLiteral("SELECT i, 1, ?, 'Venta', '1'") + filtro,
                    {QDate(2024, mes, 15)});
        EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) ") +
                        bench::numeros(kVentas) +
                        QStringLiteral("SELECT i, i, 1, i % 50 + 2, 2, 'F' || i, ?, ROUND((i % 997) * 1.37 + 0.1, 4), 0, "
                                       "CASE WHEN i % 20 = 0 THEN 0 ELSE 1 END") + filtro,
                    {QDate(2024, mes, 15)});
    }
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo, IdPrecio) ") +
                bench::numeros(kLineas) +
                QStringLiteral("SELECT i, (i - 1) / 4 + 1, 1, i % %1 + 1, 0, i % 7 + 1, ROUND((i % 89) * 0.73 + 0.05, 4), 0, 1.5, 0 FROM n")
                    .arg(kProductos));
    t.confirmar();
}

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    reportes::RegistrarReportes();
    QElapsedTimer reloj;
    reloj.start();
    año();
    EjecutarSql(QStringLiteral("ANALYZE"));
    std::fprintf(stderr, "%s: a year of sales set up in %.1f s\n", motor == Motor::SQLite ? "SQLite" : "PostgreSQL",
                 reloj.elapsed() / 1000.0);
    return true;
}

// One report run as the screen does it: statement into the model, kinds, formats, totals.
void correr(const QString& titulo)
{
    lista::ModeloLista m;
    reportes::ContextoReporte c;
    c.categoria = QStringLiteral("Ventas");
    c.titulo = titulo;
    c.FechaDel = kDel;
    c.FechaAl = kAl;
    if (reportes::CorrerReporte(c, m, PreferenciasReportes::actuales()) != reportes::Abierto::Reporte) std::abort();
    reportes::TipificarResultado(m, c.tipos);
    reportes::FormatearColumnasResultado(m, c.tipos, c.costos, true, {}, reportes::PreferenciasGrid::actuales(),
                                         [&](int col) { return m.filas() ? m.valor(0, col) : QVariant(); });
    reportes::EntradaTotales e;
    e.modelo = &m;
    for (int f = 0; f < m.filas(); ++f) e.filas.push_back(f);
    e.titulo = titulo;
    e.plan = c.totales;
    e.filtroTotal = c.filtroTotal;
    benchmark::DoNotOptimize(reportes::CalcularTotales(e));
}

void caso(benchmark::State& state, Motor motor, const std::function<void()>& vuelta)
{
    Base* b = bench::basePorMotor(motor, abrir);
    if (!b) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) vuelta();
}

void Rotacion(benchmark::State& s, Motor m) { caso(s, m, [] { correr(QStringLiteral("Rotación de Productos y Servicios")); }); }
void Ventas(benchmark::State& s, Motor m) { caso(s, m, [] { correr(QStringLiteral("Ventas")); }); }
void DetalleVenta(benchmark::State& s, Motor m) { caso(s, m, [] { correr(QStringLiteral("Detalle de Venta")); }); }

// The same month's aggregate, straight into memory.
void RotacionPlana(benchmark::State& s, Motor m)
{
    caso(s, m, [] {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Codigo, Descrip, SUM(Cantidad), ROUND(SUM(Monto), 4) "
                                                 "FROM VWDetalleVentas WHERE (Estado = 1 OR Estado = 6) AND Fecha BETWEEN ? AND ? "
                                                 "GROUP BY IdTipo, IdProSer, IdDerivado, Descrip, Codigo ORDER BY 6 DESC, 4"),
                                  {kDel, kAl});
        std::vector<QVariant> v;
        while (q.next())
            for (int i = 0; i < 7; ++i) v.push_back(q.value(i));
        benchmark::DoNotOptimize(v);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::registrarPorMotor({{"RotacionPlana", RotacionPlana}, {"Rotacion", Rotacion}, {"Ventas", Ventas}, {"DetalleDeVenta", DetalleVenta}}, kVueltas);
    benchmark::Initialize(&argc, argv);
    const std::string vueltas = "/iterations:" + std::to_string(kVueltas);
    bench::InformeRazon informe(("Rotacion%1" + vueltas).c_str(), ("RotacionPlana%1" + vueltas).c_str(),
                                "Rotación de Productos y Servicios / bare aggregate");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
