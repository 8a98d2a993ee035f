// A report of 100,000 rows in ten columns, run on the report screen and written out as a
// synchronisation file and as a spreadsheet, on SQLite and (with ZELBO_TEST_PG) PostgreSQL.
// Targets: the synchronisation file ≤ 2 s, the spreadsheet ≤ 4 s; rows per second reported.

#include "BaseBench.h"
#include "reports/ArchivoSincronizacion.h"
#include "reports/DefinicionReporte.h"
#include "reports/GridResultado.h"
#include "reports/frmReportes.h"
#include "ui/ExportarGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTableView>

using namespace zelbo;
using bench::Base;

namespace {

// Times two ways of writing out a report that is already on screen. llenar loads the sales and
// registers the report, pantalla opens the form and runs it, and the two benchmarks export from
// the form's grids with only the writing inside their timed loops. The forms are kept in the array
// f, which main empties before QApplication goes.
constexpr int kFilas = 100000;

// The quoted aliases name the result columns, and d.tipos in llenar refers to four of them by that
// name, so rename them in both places.
const QString kSql = QStringLiteral(
    "SELECT Ventas.IdVenta AS \"Venta\", Ventas.NDoc AS \"Número\", Ventas.Fecha AS \"Fecha\", "
    "Clientes.Nombres AS \"Cliente\", Ventas.Monto AS \"Monto\", Ventas.Descuento AS \"Descuento\", "
    "ROUND(Ventas.Monto - Ventas.Descuento, 4) AS \"Neto\", Ventas.IdCliente AS \"IdCliente\", "
    "Ventas.IdPVenta AS \"Sala\", CASE WHEN Ventas.Estado = 1 THEN 'Emitido' ELSE 'Anulado' END AS \"Estado\" "
    "FROM Ventas JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente WHERE Ventas.Fecha BETWEEN ? AND ? ORDER BY Ventas.IdVenta");

bool llenar(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    stUsuario = QStringLiteral("Administrador");
    bench::ventasDeMarzo(kFilas);
    reportes::Definicion d;
    d.titulo = "Ventas";
    d.sentencia = reportes::Fechado(kSql);
    d.tipos = {{QStringLiteral("Fecha"), reportes::TipoColumna::Fecha},
               {QStringLiteral("Monto"), reportes::TipoColumna::Dinero},
               {QStringLiteral("Descuento"), reportes::TipoColumna::Dinero},
               {QStringLiteral("Neto"), reportes::TipoColumna::Dinero}};
    reportes::RegistrarReporte(d);
    return true;
}

// The shown report, run once per database.
std::unique_ptr<reportes::frmReportes> f[2];

// Returns null when the engine's base is not available. The slot is 0 for SQLite and 1 for
// PostgreSQL; dropping f[1 - i] first leaves one form alive at most, so going back to the other
// engine runs its report again.
reportes::frmReportes* pantalla(Motor motor)
{
    const int i = motor == Motor::SQLite ? 0 : 1;
    if (!bench::basePorMotor(motor, llenar)) return nullptr;
    if (!f[i]) {
        f[1 - i].reset();
        f[i] = std::make_unique<reportes::frmReportes>();
        f[i]->show();
        f[i]->cmbTipoR->setCurrentText(QStringLiteral("Ventas"));
        f[i]->cmbReportes->setCurrentText(QStringLiteral("Ventas"));
        f[i]->dtpFecha1->setDate(QDate(2024, 3, 1));
        f[i]->dtpFecha2->setDate(QDate(2024, 3, 31));
        f[i]->btnAceptar_Click();
    }
    return f[i].get();
}

// What the screen's "Formato Zelbo" writes: the visible columns of the shown rows, line by line.
void sincronizacion(benchmark::State& state, Motor motor)
{
    // Hides the array f; the array still owns the form.
    reportes::frmReportes* f = pantalla(motor);
    if (!f) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state)
        reportes::EscribirReporteSincronizacion(*f->grdResultado, dir.filePath(QStringLiteral("ventas.pvk")), QStringLiteral("Ventas"),
                                                QStringLiteral("Ventas"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // A report cut short would export faster, so the time counts only with all rows shown.
    if (f->dgrRpt->model()->rowCount() != kFilas) state.SkipWithError("the report did not show");
    state.SetItemsProcessed(int64_t(state.iterations()) * kFilas);
}

void hojaDeCalculo(benchmark::State& state, Motor motor)
{
    reportes::frmReportes* f = pantalla(motor);
    if (!f) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        const QString error = ExportarGrid(*f->dgrRpt, dir.filePath(QStringLiteral("ventas.xlsx")), QStringLiteral("Ventas"));
        if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFilas);
}

} // namespace

// Both SQLite runs come before the PostgreSQL ones, so each pair shares one form; alternating
// engines would rerun the report every time.
BENCHMARK_CAPTURE(sincronizacion, SQLite, Motor::SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(hojaDeCalculo, SQLite, Motor::SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(sincronizacion, PostgreSQL, Motor::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(hojaDeCalculo, PostgreSQL, Motor::PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Qt chooses its platform while QApplication is constructed, so this must be set before;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::cerrarBasesPorMotor();
    // Static objects are destroyed after main returns, when app is gone, and widgets must not
    // outlive QApplication.
    for (auto& p : f) p.reset();
    benchmark::Shutdown();
    return 0;
}
