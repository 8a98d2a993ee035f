// A report of 100,000 sales in eight columns: read into the result model alone ("lectura"), and
// run from the report screen with its formats, widths and totals ("pantalla"); then keystrokes
// in its filter row, each with the totals worked out again. SQLite always; PostgreSQL too when
// ZELBO_TEST_PG is set. Targets: the screen ≤ 1.5 × the plain reading, each keystroke ≤ 50 ms.

#include "BaseBench.h"
#include "reports/DefinicionReporte.h"
#include "reports/GridResultado.h"
#include "reports/frmReportes.h"
#include "search/ModeloLista.h"
#include "ui/Pantalla.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kVentas = 100000;

const QString kSql = QStringLiteral(
    "SELECT Ventas.IdVenta AS \"IdVenta\", Ventas.NDoc AS \"Número\", Ventas.Fecha AS \"Fecha\", "
    "Clientes.Nombres AS \"Cliente\", Ventas.Monto AS \"Monto\", Ventas.Descuento AS \"Descuento\", "
    "ROUND(Ventas.Monto - Ventas.Descuento, 4) AS \"Neto\", CASE WHEN Ventas.Estado = 1 THEN 'Emitido' ELSE 'Anulado' END AS \"Estado\" "
    "FROM Ventas JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente WHERE Ventas.Fecha BETWEEN ? AND ? ORDER BY Ventas.IdVenta");

bool abrir(benchmark::State& state, Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return false;
    }
    bench::sesionBase(b);
    stUsuario = QStringLiteral("Administrador");
    bench::ventasDeMarzo(kVentas);
    reportes::Definicion d;
    d.titulo = "Ventas";
    d.sentencia = reportes::Fechado(kSql);
    d.totales = reportes::PlanTotales::dosSumas(4, QStringLiteral("Total"), 6, QStringLiteral("Neto"));
    d.tipos = {{QStringLiteral("Fecha"), reportes::TipoColumna::Fecha},
               {QStringLiteral("Monto"), reportes::TipoColumna::Dinero},
               {QStringLiteral("Descuento"), reportes::TipoColumna::Dinero},
               {QStringLiteral("Neto"), reportes::TipoColumna::Dinero}};
    reportes::RegistrarReporte(d);
    return true;
}

void cerrar(Base& b)
{
    reportes::OlvidarReportes();
    bench::cerrarBase(b);
    Registro::usarArchivo(QString());
}

// A key as the user presses it: down, then up.
void pulsar(QWidget* w, Qt::Key k, const QString& texto = {})
{
    QKeyEvent abajo(QEvent::KeyPress, k, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &abajo);
    QKeyEvent arriba(QEvent::KeyRelease, k, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &arriba);
}

void prepararPantalla(reportes::frmReportes& f)
{
    f.show();
    f.cmbTipoR->setCurrentText(QStringLiteral("Ventas"));
    f.cmbReportes->setCurrentText(QStringLiteral("Ventas"));
    f.dtpFecha1->setDate(QDate(2024, 3, 1));
    f.dtpFecha2->setDate(QDate(2024, 3, 31));
}

// The rows of the report read into the model by a prepared statement, nothing else: what the
// screen is measured against.
void lectura(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(state, motor, b)) return;
    lista::ModeloLista m;
    for (auto _ : state) {
        m.cargar(bench::plano(kSql, {QDate(2024, 3, 1), QDate(2024, 3, 31)}));
        benchmark::DoNotOptimize(m.filas());
    }
    state.counters["filas"] = m.filas();
    cerrar(b);
}

// F10 on the report screen: the same rows shown with their formats, widths and totals.
void pantalla(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(state, motor, b)) return;
    reportes::frmReportes f;
    prepararPantalla(f);
    for (auto _ : state) {
        pulsar(&f, Qt::Key_F10);
        benchmark::DoNotOptimize(f.dgrRpt->model()->rowCount());
    }
    if (f.lblTot[0]->text().isEmpty() || f.dgrRpt->model()->rowCount() != kVentas) state.SkipWithError("the report did not show");
    state.counters["filas"] = f.dgrRpt->model()->rowCount();
    cerrar(b);
}

// Keystrokes in the filter row of the shown report, the totals worked out after each: a
// document-number prefix typed and erased, and an amount compared.
void tecla(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(state, motor, b)) return;
    reportes::frmReportes f;
    prepararPantalla(f);
    pulsar(&f, Qt::Key_F10);
    QLineEdit* numero = f.grdResultado->filaFiltro()->celda(1);
    QLineEdit* monto = f.grdResultado->filaFiltro()->celda(4);
    const Qt::Key borrar = Qt::Key_Backspace;
    const std::vector<std::tuple<QLineEdit*, Qt::Key, QString>> teclas = {
        {numero, Qt::Key_F, "F"}, {numero, Qt::Key_1, "1"}, {numero, Qt::Key_2, "2"}, {numero, borrar, {}}, {numero, borrar, {}},
        {numero, borrar, {}}, {monto, Qt::Key_Greater, ">"}, {monto, Qt::Key_5, "5"}, {monto, Qt::Key_0, "0"}, {monto, Qt::Key_0, "0"},
        {monto, borrar, {}}, {monto, borrar, {}}, {monto, borrar, {}}, {monto, borrar, {}}};
    size_t i = 0;
    for (auto _ : state) {
        const auto& [celda, k, texto] = teclas[i++ % teclas.size()];
        pulsar(celda, k, texto);
        benchmark::DoNotOptimize(f.lblTot[0]->text());
    }
    cerrar(b);
}

} // namespace

BENCHMARK_CAPTURE(lectura, SQLite, Motor::SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(pantalla, SQLite, Motor::SQLite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(tecla, SQLite, Motor::SQLite)->Unit(benchmark::kMillisecond)->Iterations(28);
BENCHMARK_CAPTURE(lectura, PostgreSQL, Motor::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(pantalla, PostgreSQL, Motor::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(tecla, PostgreSQL, Motor::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(28);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("pantalla/%1/iterations:5", "lectura/%1/iterations:5", "report screen over plain reading", 1.5);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
