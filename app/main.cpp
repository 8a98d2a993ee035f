/*
 * Starts the desktop program and decides its exit code. Control runs in a fixed order: the
 * application object comes first, then translations, formats and dialogs, then the command line,
 * whose overrides for settings file and database are applied before the modules register their
 * screens. Only then does the start-up run, and its result either ends the program with a matching
 * code or leads into the event loop. A benchmark mode, switched on by an environment variable,
 * ends the program at the first painted window instead.
 */
#include "accounts/PantallasCuentas.h"
#include "catalog/Catalogo.h"
#include "catalog/RegistroSeries.h"
#include "config/PantallasConfig.h"
#include "core/Registro.h"
#include "purchasing/frmCompras.h"
#include "reports/PantallasReportes.h"
#include "reports/Reportes.h"
#include "route/PantallasRuta.h"
#include "sales/PantallasVentas.h"
#include "search/Busqueda.h"
#include "shell/Arranque.h"
#include "shell/Sesion.h"
#include "stock/PantallasIngresos.h"
#include "stock/PantallasConciliacion.h"
#include "stock/PantallasTraspasos.h"
#include "sync/PantallasSincronizacion.h"
#include "ui/Aplicacion.h"
#include "ui/Dialogos.h"
#include "ui/RenderizadorPlantilla.h"
#include "ui/TraduccionesQt.h"
#include "workshop/frmOrdenServicio.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// For the start-up benchmark: the moment the first window is painted goes to standard output
// (the machine's monotonic clock, in nanoseconds) and the program ends there.
class AlPrimerPintado : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application object, so it sees the events of all objects in the main
    // thread; isWidgetType() must be tested before the cast to QWidget. The clock is read as the
    // paint event arrives, before the widget handles it.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            // Seconds and nanoseconds become one number: 12 s and 345 ns print as 12000000345. The
            // cast to long long comes before the product so that it cannot overflow a narrower
            // type.
            std::printf("pintado %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
            std::fflush(stdout);
            // Without this, later paints before the exit would print further lines.
            qApp->removeEventFilter(this);
            // Deferred to the event loop, so that the paint under way finishes before the program
            // is told to quit.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        // False lets the event go on to its widget, which still paints.
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // The help needs no screen; without one the toolkit would stop before the options are read.
    const bool ayudaPedida = std::any_of(argv + 1, argv + argc, [](const char* a) {
        return std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0;
    });
    // Must come before the application object, whose constructor picks the platform. A platform
    // already set by the user is kept.
    if (ayudaPedida && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    zelbo::Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelbo"));
    QApplication::setOrganizationName(QStringLiteral("Palvek"));
    zelbo::InstalarTraduccionesQt();
    zelbo::InstalarFormatosQt();
    zelbo::InstalarDialogosReales();
    // Any non-empty value switches this on. The application owns the filter and deletes it.
    if (!qEnvironmentVariableIsEmpty("ZELBO_SALIR_AL_PINTAR")) app.installEventFilter(new AlPrimerPintado(&app));

    QCommandLineParser opciones;
    opciones.setApplicationDescription(QStringLiteral("Zelbo: gestión comercial"));
    // Our own help option: the toolkit's one would also list the toolkit's switches.
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda."));
    const QCommandLineOption ajustes(QStringLiteral("settings"),
                                     QStringLiteral("Lee y guarda los ajustes de la estación en el archivo INI <archivo>."),
                                     QStringLiteral("archivo"));
    const QCommandLineOption base(QStringLiteral("database"),
                                  QStringLiteral("Usa la base de datos <nombre> (o el archivo SQLite <nombre>) en lugar de la de los ajustes."),
                                  QStringLiteral("nombre"));
    opciones.addOption(ayuda);
    opciones.addOption(ajustes);
    opciones.addOption(base);
    // An unknown option or a missing value ends the program inside this call. Our own help option
    // is just a flag to it, hence the test that follows; showHelp() does not return.
    opciones.process(app);
    if (opciones.isSet(ayuda)) opciones.showHelp(0);

    if (opciones.isSet(ajustes)) zelbo::Registro::usarArchivo(opciones.value(ajustes));
    if (opciones.isSet(base)) zelbo::FijarBaseDatosArranque(opciones.value(base));

    zelbo::RegistrarEntradasShell();
    zelbo::lista::RegistrarBusquedas();
    zelbo::RegistrarPantallasVentas();
    zelbo::catalogo::RegistrarPantallasCatalogo();
    zelbo::RegistrarSeriesLotes();
    zelbo::compras::RegistrarPantallasCompras();
    zelbo::RegistrarPantallasTraspasos();
    zelbo::RegistrarPantallasCuentas();
    zelbo::stock::RegistrarPantallasIngresos();
    zelbo::conciliacion::RegistrarPantallasConciliacion();
    zelbo::reportes::RegistrarPantallasReportes();
    zelbo::reportes::RegistrarReportes();
    zelbo::config::RegistrarPantallasConfig();
    zelbo::sincro::RegistrarPantallasSincronizacion();
    zelbo::ruta::RegistrarPantallasRuta();
    zelbo::taller::RegistrarPantallasTaller();
    zelbo::InstalarRenderizadorPlantilla();

    const zelbo::ResultadoArranque r = zelbo::Main();
    // Any result but Listo ends here, without entering the event loop.
    if (r != zelbo::ResultadoArranque::Listo) return zelbo::CodigoSalida(r);
    // Without a window there is nothing to wait for.
    const auto ventanas = QApplication::topLevelWidgets();
    // By default exec() returns when the last visible window closes; with none shown, that moment
    // would never come. Hidden windows therefore do not count.
    if (std::none_of(ventanas.begin(), ventanas.end(), [](const QWidget* w) { return w->isVisible(); })) return 0;
    return app.exec();
}
