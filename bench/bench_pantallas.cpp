// Every screen of the menu opened as its item opens it, on a shop's data (100,000 products with a
// price and stock each, 10,000 clients): the time from the item chosen to the screen's first
// paint, three openings each (the first one loads what the screen needs the first time). A
// message a screen shows while opening is answered with its first button and printed. Target:
// every opening ≤ 300 ms (a screen may show first and fill its grids after). SQLite always;
// PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "accounts/PantallasCuentas.h"
#include "catalog/Catalogo.h"
#include "catalog/RegistroSeries.h"
#include "core/Avisos.h"
#include "config/PantallasConfig.h"
#include "purchasing/frmCompras.h"
#include "reports/PantallasReportes.h"
#include "reports/Reportes.h"
#include "route/PantallasRuta.h"
#include "sales/PantallasVentas.h"
#include "search/Busqueda.h"
#include "shell/PantallasMenu.h"
#include "shell/Sesion.h"
#include "stock/PantallasConciliacion.h"
#include "stock/PantallasIngresos.h"
#include "stock/PantallasTraspasos.h"
#include "sync/PantallasSincronizacion.h"
#include "ui/RenderizadorPlantilla.h"
#include "workshop/frmOrdenServicio.h"

#include <QDialog>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kProductos = 100000, kClientes = 10000;
constexpr double kMetaMs = 300;

// Fills the shop in one transaction and runs ANALYZE after the commit, so the query planner has
// statistics for the new rows when the screens search them. The session globals are set here too,
// before any screen opens.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    stUsuario = QStringLiteral("Administrador");
    inRolUsuario = 1;
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1), (2, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Varios', 1)"));
    // Adding 1000000000 gives each bar code the same length: product 5 gets 741000000005 and
    // product 100000 gets 741000100000.
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, CodBar, Producto, Descripcion, "
                                 "Costo, UBase, Estado, Valor1, IdProveedor) SELECT i, 1, 1, 1, 1, 'C' || i, '74' || (1000000000 + i), "
                                 "'Producto ' || i, 'Artículo ' || i, 10, 1, 1, '0', 1 FROM n"));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, "
                                 "Pred, Estado, TipoPago) SELECT i, 1, i, 0, 1, 'Detalle', 15, 1, 0, -1, 1, 0 FROM n"));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                 "SELECT 1, i, 1, 100, '', 0 FROM n"));
    EjecutarSql(bench::numeros(kClientes)
                + QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, Codigo, Direccion, Tel) "
                                 "SELECT i + 1, 1, 'Cliente ' || i, 'Apellido', 'N' || i, 1, 'K' || i, 'Calle ' || i, '555' FROM n"));
    t.confirmar();
    EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

/// The moment the first window is painted after `desde`.
class Pintado : public QObject {
public:
    QElapsedTimer reloj;
    // -1 means no paint yet. The first paint writes it and later ones are ignored until pantallas
    // sets it back.
    qint64 ms = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // isWidgetType makes the cast valid, since a filter on the application also sees events of
        // objects that are not widgets. The paint may belong to a child, so visibility is asked of
        // its window. A filter runs before the widget handles the event, so the time is when the
        // paint arrives, not when it ends.
        if (ms < 0 && e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window()->isVisible())
            ms = reloj.elapsed();
        return false;
    }
};

/// Waits (events running) until the screen has painted, at most ten seconds.
void esperarPintado(const Pintado& p)
{
    // On a timeout ms stays at -1, which pantallas reports as not painted. Events are run in
    // slices of up to 5 ms, so a paint already queued is seen soon.
    QElapsedTimer espera;
    espera.start();
    while (p.ms < 0 && espera.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// Messages answered with their first button and printed; a modal screen is shown until it has
/// painted, then closed.
class Respuestas : public ServicioDialogos {
public:
    // Points at a local of pantallas, which clears it before returning; while null, modal does not
    // wait for a paint.
    const Pintado* pintado = nullptr;
    QString pantalla;
    int mensaje(const QString& texto, int estilo, const QString&) override
    {
        std::fprintf(stderr, "  %s said: %s\n", qPrintable(pantalla), qPrintable(QString(texto).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        // The low three bits choose the set of buttons and the mask drops the flags above them: 36
        // & 7 gives 4.
        switch (estilo & 7) {
        case Estilo::AceptarCancelar: return Respuesta::Aceptar;
        case Estilo::SiNo:
        case Estilo::SiNoCancelar: return Respuesta::Si;
        // Answered with its second button, as Reintentar could repeat the failing step and ask the
        // same thing again without end.
        case Estilo::ReintentarCancelar: return Respuesta::Cancelar;
        default: return Respuesta::Aceptar;
        }
    }
    void progresoMostrar(const QString&) override {}
    void progresoValor(int) override {}
    void progresoCerrar() override {}
    // Uses show instead of exec, so no nested loop waits for a user. The paint has to be awaited
    // before reject hides the dialog, and the caller then goes on as if the user had cancelled.
    int modal(QDialog& d) override
    {
        d.show();
        if (pintado) esperarPintado(*pintado);
        d.reject();
        return QDialog::Rejected;
    }
};

Respuestas gRespuestas;

/// Screens the menu opens by commands of their own: the sales window and the two reprints.
constexpr PantallaMenu kOtrasPantallas[] = {
    {"", "frmVentas", Apertura::Frente},
    {"", "frmVentas:reimpresion", Apertura::Frente},
    {"", "frmReimpresion", Apertura::Frente},
};

// Times every screen on one engine. Each opening resets the clock, opens, waits for the paint,
// records the time and closes, so the next one starts with no window left over. If the base cannot
// be opened it returns without printing anything.
void pantallas(Motor motor)
{
    Base b;
    if (!abrir(motor, b)) return;
    const char* nombre = motor == Motor::SQLite ? "SQLite" : "PostgreSQL";
    Pintado pintado;
    qApp->installEventFilter(&pintado);
    gRespuestas.pintado = &pintado;
    int fallidas = 0;
    std::vector<PantallaMenu> todas(std::begin(kPantallasMenu), std::end(kPantallasMenu));
    todas.insert(todas.end(), std::begin(kOtrasPantallas), std::end(kOtrasPantallas));
    for (const PantallaMenu& p : todas) {
        gRespuestas.pantalla = QString::fromLatin1(p.pantalla);
        std::vector<qint64> tiempos;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            // Reset before the opening itself, as a modal screen paints and closes inside
            // AbrirPantalla.
            pintado.ms = -1;
            pintado.reloj.start();
            try {
                // false on the first try leaves tiempos empty, which is printed below as not
                // registered.
                if (!AbrirPantalla(gRespuestas.pantalla, p.modo)) break;
                esperarPintado(pintado);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "  %s failed: %s\n", p.pantalla, e.what());
            }
            // Recorded after an exception as well; if nothing was painted the -1 counts as a
            // failed screen.
            tiempos.push_back(pintado.ms);
            CerrarPantalla(gRespuestas.pantalla);
            // Windows left open besides the screen are closed too, because a repaint of one would
            // be taken for the next screen's first paint.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) w->close();
            QCoreApplication::processEvents();
        }
        if (tiempos.empty()) {
            std::printf("%s: %-26s not registered\n", nombre, p.pantalla);
            continue;
        }
        const bool sinPintar = std::any_of(tiempos.begin(), tiempos.end(), [](qint64 t) { return t < 0; });
        const qint64 peor = *std::max_element(tiempos.begin(), tiempos.end());
        // The slowest opening decides, so 120, 90 and 310 ms is a miss. An opening without a paint
        // needs its own test, since its -1 would pass as under the target.
        const bool falla = sinPintar || peor > kMetaMs;
        fallidas += falla ? 1 : 0;
        std::printf("%s: %-26s first paint %4lld / %4lld / %4lld ms (target <= %g)%s\n", nombre, p.pantalla, tiempos[0],
                    tiempos.size() > 1 ? tiempos[1] : -1LL, tiempos.size() > 2 ? tiempos[2] : -1LL, kMetaMs,
                    sinPintar ? "  NOT PAINTED" : falla ? "  MISSED" : "");
        std::fflush(stdout);
    }
    qApp->removeEventFilter(&pintado);
    gRespuestas.pintado = nullptr;
    OlvidarPantallas();
    std::printf("%s: %d screens over the target; load average: %s\n", nombre, fallidas, qPrintable(bench::cargaMaquina()));
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform's notes on every window shown say nothing of the screens.
    static const QtMessageHandler anterior = qInstallMessageHandler(nullptr);
    // anterior is static because Qt takes a plain function pointer, and a lambda converts to one
    // when it captures nothing.
    qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        if (!m.startsWith(QLatin1String("This plugin does not support"))) anterior(t, c, m);
    });
    // Has to be set before QApplication is built, which picks its platform plugin at that point.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstalarDialogos(&gRespuestas);
    RegistrarEntradasShell();
    lista::RegistrarBusquedas();
    RegistrarPantallasVentas();
    catalogo::RegistrarPantallasCatalogo();
    RegistrarSeriesLotes();
    compras::RegistrarPantallasCompras();
    RegistrarPantallasTraspasos();
    RegistrarPantallasCuentas();
    stock::RegistrarPantallasIngresos();
    conciliacion::RegistrarPantallasConciliacion();
    reportes::RegistrarPantallasReportes();
    reportes::RegistrarReportes();
    config::RegistrarPantallasConfig();
    sincro::RegistrarPantallasSincronizacion();
    ruta::RegistrarPantallasRuta();
    taller::RegistrarPantallasTaller();
    InstalarRenderizadorPlantilla();
    for (const Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        pantallas(motor);
    }
    InstalarDialogos(nullptr);
    // Screens over the target show in the output and do not change the exit code.
    return 0;
}
