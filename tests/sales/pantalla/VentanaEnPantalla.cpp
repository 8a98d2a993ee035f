// The sales window on a real screen: an X server of 1366×768 with a window manager, the program
// on the xcb platform (tests/support/en-pantalla.sh starts both). The offscreen platform has
// neither the size nor the manager's placing and frames, and a window that fits there may not
// fit here.

#include "../CajaAutorizadaPrueba.h"

#include "sales/PantallasVentas.h"
#include "sales/frmClientesFast.h"
#include "sales/frmVentas.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "support/DialogosGuion.h"
#include "support/MensajesEnVentana.h"
#include "ui/EntradaPendiente.h"
#include "ui/frmMsg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>
#include <csignal>
#include <iostream>
#include <map>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace zelbo;

namespace {

class VentanaEnPantalla : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_FAIL() << "needs an X server: run through tests/support/en-pantalla.sh";
        PruebaPrograma::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        lista::RegistrarBusquedas();
        RegistrarPantallasVentas();
        // A register that issues authorised invoices on document 2.
        GuardarRegistro(QStringLiteral("Caja"), QStringLiteral("1"), 1);
        GuardarRegistro(QStringLiteral("DocVenta"), QStringLiteral("2"), 1);
    }
    void TearDown() override
    {
        prueba::DescargarVentanas();
        inCaja = 0;
        lnDocVenta = 0;
        PruebaPrograma::TearDown();
    }
};

// A modal screen shown for real while the script answers it: the manager places it and hands
// the keyboard over, and takes it back to the window below when it closes.
int mostrado(QDialog& d, const std::function<int(QDialog&)>& responder)
{
    d.setModal(true);
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, 10000)) << d.objectName().toStdString();
    const int r = responder(d);
    d.hide();
    return r;
}

// The controls a user works with that cannot be reached: off the screen, outside the part of
// the window that shows, or under something else, even after the window's page is scrolled to
// them.
QStringList inalcanzables(QWidget* ventana)
{
    const QRect pantalla = ventana->screen()->availableGeometry();
    auto* area = ventana->findChild<QScrollArea*>(QStringLiteral("zelboDesplazable"));
    QStringList fuera;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
                             || qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QPlainTextEdit*>(c)
                             || (qobject_cast<QAbstractItemView*>(c) && c->objectName().startsWith(QLatin1String("msh")));
        if (!control || !c->isVisibleTo(ventana) || c->objectName().isEmpty() || c->window() != ventana) continue;
        if (area && area->widget()->isAncestorOf(c)) {
            // To the control's middle (a text box would be scrolled only to its cursor).
            const QPoint medio = c->mapTo(area->widget(), c->rect().center());
            area->ensureVisible(medio.x(), medio.y(), 10, 10);
            QCoreApplication::processEvents();
        }
        const QPoint centro = c->mapToGlobal(c->rect().center());
        QWidget* arriba = QApplication::widgetAt(centro);
        if (!pantalla.contains(centro) || !arriba || (arriba != c && !c->isAncestorOf(arriba)))
            fuera << c->objectName();
    }
    return fuera;
}

// Where the X server has a window's top-left corner: not where Qt believes it is, which is
// what is in question.
QPoint dondeEsta(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t* r =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(w->window()->winId()), raiz, 0, 0), nullptr);
    if (!r) return QPoint(-10000, -10000);
    const QPoint p(r->dst_x, r->dst_y);
    free(r);
    return p + w->mapTo(w->window(), QPoint(0, 0));
}

// The window's frame as the window manager draws it around the window on the X server (its
// _NET_FRAME_EXTENTS), on the screen's true coordinates.
QRect marcoEnElServidor(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const char nombre[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(nombre)), nombre), nullptr);
    QMargins bordes;
    if (a && a->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, xcb_window_t(w->winId()), a->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (p && xcb_get_property_value_length(p) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
            bordes = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        free(p);
    }
    free(a);
    return QRect(dondeEsta(w), w->size()).marginsAdded(bordes);
}

// A pop-up opens at its box when it starts at the box's left edge and touches the box above or
// below (a combo box's list may also cover the box), all on the screen's true coordinates.
bool abreEnSuCaja(QWidget* caja, QWidget* emergente, std::string& donde)
{
    const QRect c(dondeEsta(caja), caja->size());
    const QRect e(dondeEsta(emergente), emergente->size());
    donde = QStringLiteral("box %1,%2 %3x%4, pop-up %5,%6 %7x%8")
                .arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height()).arg(e.x()).arg(e.y()).arg(e.width()).arg(e.height())
                .toStdString();
    return std::abs(e.x() - c.x()) <= 4 && e.top() <= c.bottom() + 4 && e.bottom() >= c.top() - 4;
}

// A barcode scanner on the X server: its keys go through the server as a keyboard's do, on a
// connection of their own, and the server itself holds each back for the scanner's pace, so the
// program gets them as it gets a device's, however busy it is.
class EscanerX {
public:
    EscanerX() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        raiz_ = xcb_setup_roots_iterator(setup).data->root;
        minimo_ = setup->min_keycode;
        const int cuantos = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, minimo_, uint8_t(cuantos)), nullptr);
        if (!r) return;
        const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(r);
        for (int i = 0; i < cuantos; ++i) teclas_.emplace(simbolos[i * r->keysyms_per_keycode], xcb_keycode_t(minimo_ + i));
        free(r);
    }
    ~EscanerX() { xcb_disconnect(c_); }
    EscanerX(const EscanerX&) = delete;
    EscanerX& operator=(const EscanerX&) = delete;

    bool listo() const { return !xcb_connection_has_error(c_) && teclas_.count(0xff0d); }

    /// The digits of `codigo`, `pausaMs` apart, then Enter. Returns at once: the keys reach the
    /// program while it runs, one by one.
    void escanear(const QString& codigo, uint32_t pausaMs = 5) { teclear(codigo + QLatin1Char('\n'), pausaMs); }

    /// `texto` typed `pausaMs` a key, the first `despuesMs` after what was typed before; '\n' an
    /// Enter. Returns at once.
    void teclear(const QString& texto, uint32_t pausaMs, uint32_t despuesMs = 0)
    {
        uint32_t demora = despuesMs;
        for (QChar ch : texto) {
            const xcb_keycode_t k = teclas_.at(ch == QLatin1Char('\n') ? 0xff0d : xcb_keysym_t(ch.unicode()));
            xcb_test_fake_input(c_, XCB_KEY_PRESS, k, demora, raiz_, 0, 0, 0);
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, k, 0, raiz_, 0, 0, 0);
            demora = pausaMs;
        }
        xcb_flush(c_);
    }

    /// Whether the server sends the keyboard's keys to `w` now, whatever the program knows of it.
    bool tieneElTeclado(QWidget* w)
    {
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const bool suyo = r && r->focus == xcb_window_t(w->window()->winId());
        free(r);
        return suyo;
    }

    /// Gives `w` the keyboard as a window manager does, with nobody to fall back to when it hides.
    void darElTeclado(QWidget* w)
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_NONE, xcb_window_t(w->window()->winId()), XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

    /// Whether no program holds the keyboard for itself: another may take it.
    bool tecladoLibre()
    {
        xcb_grab_keyboard_reply_t* r = xcb_grab_keyboard_reply(
            c_, xcb_grab_keyboard(c_, 0, raiz_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        const bool libre = r && r->status == XCB_GRAB_STATUS_SUCCESS;
        free(r);
        if (libre) xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        return libre;
    }

    /// Asks the window manager for `w` as a task bar does when the user picks it there.
    void cambiarA(QWidget* w)
    {
        auto atomo = [this](const char* nombre) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(nombre)), nombre), nullptr);
            const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(r);
            return a;
        };
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = xcb_window_t(w->window()->winId());
        m.type = atomo("_NET_ACTIVE_WINDOW");
        m.data.data32[0] = 2; // from a pager or task bar: the user's own choice
        m.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, raiz_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t raiz_ = 0;
    xcb_keycode_t minimo_ = 0;
    std::map<xcb_keysym_t, xcb_keycode_t> teclas_;
};

// Another program on the same desktop: a window of its own on a connection of its own, that
// counts the keys the X server gives it. The user switches to it as from a task bar.
class OtroPrograma {
public:
    OtroPrograma() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        raiz_ = pantalla->root;
        ventana_ = xcb_generate_id(c_);
        const uint32_t valores[] = {pantalla->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, ventana_, raiz_, 600, 100, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          pantalla->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, valores);
        xcb_map_window(c_, ventana_);
        xcb_flush(c_);
    }
    ~OtroPrograma() { xcb_disconnect(c_); }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    /// Shown by the window manager: it can be switched to.
    bool mostrado(int ms)
    {
        return esperar(ms, [this] { return expuesto_; });
    }
    /// Asks the window manager for it as the user does, and waits until the server gives it the keyboard.
    bool cambiarAEl(int ms)
    {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = ventana_;
        m.type = atomo("_NET_ACTIVE_WINDOW");
        m.data.data32[0] = 2;
        m.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, raiz_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
        return esperar(ms, [this] {
            xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
            const bool suyo = r && r->focus == ventana_;
            free(r);
            return suyo;
        });
    }
    /// Waits until it has had `cuantas` keys, at most `ms`; the keys it had.
    int teclas(int cuantas, int ms)
    {
        esperar(ms, [&] { return teclas_ >= cuantas; });
        return teclas_;
    }

private:
    xcb_atom_t atomo(const char* nombre)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    // Reads its own events only: the program under test is not served meanwhile, as while its
    // caller works.
    bool esperar(int ms, const std::function<bool()>& hecho)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const int tipo = e->response_type & 0x7f;
                if (tipo == XCB_KEY_PRESS) ++teclas_;
                if (tipo == XCB_EXPOSE) expuesto_ = true;
                free(e);
            }
            if (hecho()) return true;
            if (t.elapsed() > ms) return false;
            QThread::msleep(10);
        }
    }

    xcb_connection_t* c_;
    xcb_window_t raiz_ = 0;
    xcb_window_t ventana_ = 0;
    bool expuesto_ = false;
    int teclas_ = 0;
};

// With ZELBO_REGISTRO_TECLAS set, every key the program handles is written to stderr: when the
// X server stamped it, when the program got to it (both in ms), the widget and window it reached,
// the windows as they show, hide and activate, and where the X server sends the keyboard's keys
// (read on a connection of its own, as it changes). A scan lost under load is traced from it.
class RegistroTeclas : public QObject {
public:
    RegistroTeclas()
    {
        if (qEnvironmentVariableIsEmpty("ZELBO_REGISTRO_TECLAS")) return;
        reloj_.start();
        qApp->installEventFilter(this);
        foco_ = std::thread([this] {
            xcb_connection_t* c = xcb_connect(nullptr, nullptr);
            // Keys the server sends to the window manager's own window or the root: nobody's.
            const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            const uint32_t mascara[] = {XCB_EVENT_MASK_KEY_PRESS};
            xcb_change_window_attributes(c, raiz, XCB_CW_EVENT_MASK, mascara);
            static const char nombreGestor[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* a =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(nombreGestor)), nombreGestor), nullptr);
            if (a) {
                if (xcb_get_property_reply_t* r =
                        xcb_get_property_reply(c, xcb_get_property(c, 0, raiz, a->atom, XCB_ATOM_WINDOW, 0, 1), nullptr)) {
                    if (xcb_get_property_value_length(r) >= 4)
                        xcb_change_window_attributes(c, *static_cast<xcb_window_t*>(xcb_get_property_value(r)), XCB_CW_EVENT_MASK,
                                                     mascara);
                    free(r);
                }
                free(a);
            }
            xcb_flush(c);
            xcb_window_t antes = XCB_NONE;
            while (!fin_) {
                while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                    if ((e->response_type & 0x7f) == XCB_KEY_PRESS) {
                        const auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
                        std::cerr << "tecla de nadie " << k->time << " a " << k->event << " en " << reloj_.elapsed() << "\n";
                    }
                    free(e);
                }
                xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
                const xcb_window_t ahora = r ? r->focus : xcb_window_t(XCB_NONE);
                free(r);
                if (ahora != antes) std::cerr << "foco X " << ahora << " en " << reloj_.elapsed() << "\n";
                antes = ahora;
                QThread::usleep(500);
            }
            xcb_disconnect(c);
        });
    }
    ~RegistroTeclas() override
    {
        qApp->removeEventFilter(this);
        fin_ = true;
        if (foco_.joinable()) foco_.join();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        const auto t = e->type();
        if (t == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Once for each key, not again on its way up the widgets that leave it.
            const auto esta = std::make_tuple(static_cast<void*>(e), k->timestamp(), k->key());
            if (esta == ultima_) return false;
            ultima_ = esta;
            std::cerr << "tecla " << k->timestamp() << " en " << reloj_.elapsed() << " '"
                      << (k->key() == Qt::Key_Return ? std::string("RET") : k->text().toStdString()) << "' -> "
                      << w->metaObject()->className() << "/" << w->objectName().toStdString() << " de " << nombre(w->window())
                      << (w->window()->isActiveWindow() ? " activa" : "") << "\n";
        } else if ((t == QEvent::Show || t == QEvent::Hide || t == QEvent::WindowActivate) && w->isWindow()) {
            std::cerr << (t == QEvent::Show ? "muestra " : t == QEvent::Hide ? "oculta " : "activa ") << nombre(w) << " en "
                      << reloj_.elapsed() << "\n";
        }
        return false;
    }

private:
    static std::string nombre(const QWidget* w)
    {
        return std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\" "
               + std::to_string(w->internalWinId());
    }

    QElapsedTimer reloj_;
    std::tuple<void*, quint64, int> ultima_{};
    std::atomic<bool> fin_{false};
    std::thread foco_;
};

// The machine as a build loads it, every core, memory and the disk at once, for as long as the
// object lives and a few minutes at most: a test that scans under it shows that a scan does not
// hang on when the program gets to its keys. The load runs in a process group of its own, ended
// whole however the test ends.
class MaquinaOcupada {
public:
    MaquinaOcupada()
    {
        const int nucleos = std::max(1, QThread::idealThreadCount());
        carga_.setWorkingDirectory(carpeta_.path());
        carga_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        carga_.setStandardOutputFile(QProcess::nullDevice());
        carga_.setChildProcessModifier([] { setsid(); });
        carga_.start(QStringLiteral("stress-ng"),
                     {QStringLiteral("--cpu"), QString::number(nucleos), QStringLiteral("--vm"), QString::number(std::max(1, nucleos / 2)),
                      QStringLiteral("--vm-bytes"), QStringLiteral("512M"), QStringLiteral("--hdd"),
                      QString::number(std::max(1, nucleos / 4)), QStringLiteral("--timeout"), QStringLiteral("300s"), QStringLiteral("--quiet")});
    }
    ~MaquinaOcupada()
    {
        if (carga_.processId() <= 0) return;
        ::kill(-pid_t(carga_.processId()), SIGTERM);
        if (!carga_.waitForFinished(10000)) ::kill(-pid_t(carga_.processId()), SIGKILL);
        carga_.waitForFinished(10000);
    }
    MaquinaOcupada(const MaquinaOcupada&) = delete;
    MaquinaOcupada& operator=(const MaquinaOcupada&) = delete;

    bool enMarcha() { return carga_.waitForStarted(10000) && carga_.state() == QProcess::Running; }

private:
    QTemporaryDir carpeta_;
    QProcess carga_;
};

} // namespace

// With authorised invoices the window switches to the terminal's layout once it is active, and
// grows: it is fitted again, all of it on the screen, every control within reach (the client's
// box, Cancelar, Imprimir, minimise and close at its edges), the page scrolled where it must.
TEST_P(VentanaEnPantalla, VentaConEquipoAutorizadoCabeEnLaPantalla)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    prueba::CajaConFacturaAutorizada();
    ASSERT_NE(Principal(), nullptr);
    ASSERT_TRUE(blEquipoAutorizado);

    // "Iniciar Venta" on the terminal's menu, then the final consumer in "Clientes".
    guion.alAbrir([](QDialog& d) { return mostrado(d, prueba::OpcionDelMenu(0)); });
    guion.alAbrir([&guion](QDialog& d) {
        return mostrado(d, [&guion](QDialog& d) {
            auto& c = dynamic_cast<frmClientesFast&>(d);
            guion.responder(Respuesta::Si);
            QTest::keyClick(c.txtNit, Qt::Key_Return);
            return int(QDialog::Accepted);
        });
    });
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
    frmVentas* f = prueba::VentanaDeVentas();
    ASSERT_NE(f, nullptr);
    // QTRY_ macros report to QTest, not to this runner: waits here fail through gtest.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->venta().lnIdClienteVenta == 1; }, 10000));
    ASSERT_TRUE(f->btnAceptar->isEnabled());

    const QRect pantalla = f->screen()->availableGeometry();
    ASSERT_EQ(pantalla.size(), QSize(1366, 768));
    // The layouts the activation changed take their sizes now; the X server applies the
    // window's new size when it answers.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(QTest::qWaitFor([f] { return f->width() >= f->minimumWidth() && f->height() >= f->minimumHeight(); }, 10000));
    QStringList fuera;
    // The frame as Qt reads it can lag behind the window manager's: the window itself must fit too.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return pantalla.contains(f->frameGeometry()) && pantalla.contains(f->geometry()) && (fuera = inalcanzables(f)).isEmpty();
    }, 10000))
        << f->frameGeometry().x() << "," << f->frameGeometry().y() << " " << f->width() << "x" << f->height() << " (minimum "
        << f->minimumWidth() << "x" << f->minimumHeight() << ", native " << f->windowHandle()->width() << "x"
        << f->windowHandle()->height() << (f->findChild<QScrollArea*>(QStringLiteral("zelboDesplazable")) ? ", scrolled" : "")
        << "): " << fuera.join(QLatin1Char(' ')).toStdString();
}

ZELBO_INSTANCIAR_BD(VentanaEnPantalla);


// Several sales windows open at once: the window manager maps each before the program has put
// it in its place, and its first report of the place came too late to be believed. Each
// window's lists open at their boxes, and the main window's menus at their icons.
TEST_P(VentanaEnPantalla, ListasDeVariasVentanasAbrenEnSuCaja)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor) VALUES ('MultiVentas', '1')"));
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (2, 'Terraza', 2, 1)"));
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
    prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    ASSERT_TRUE(blMultiVentas);

    QList<frmVentas*> ventanas;
    for (int i = 0; i < 3; ++i) {
        prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
        ventanas.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmVentas*>(w); v && v->isVisible()) ventanas << v;
        ASSERT_EQ(ventanas.size(), i + 1);
        for (frmVentas* v : ventanas) ASSERT_TRUE(QTest::qWaitForWindowExposed(v, 10000));
    }
    for (frmVentas* v : ventanas) {
        v->activateWindow();
        v->raise();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v, 10000));
        // What the manager still has to say about the window reaches the program first: it
        // stands, for the X server, where the program believes it stands.
        ASSERT_TRUE(QTest::qWaitFor([v] { return dondeEsta(v) == v->mapToGlobal(QPoint(0, 0)); }, 10000))
            << v->windowTitle().toStdString() << " at " << dondeEsta(v).x() << "," << dondeEsta(v).y() << " for the program's "
            << v->mapToGlobal(QPoint(0, 0)).x() << "," << v->mapToGlobal(QPoint(0, 0)).y();
        int listas = 0;
        for (QComboBox* c : v->findChildren<QComboBox*>()) {
            if (!c->isVisible() || !c->isEnabled()) continue;
            SCOPED_TRACE(v->windowTitle().toStdString() + " " + c->objectName().toStdString());
            ++listas;
            QTest::mouseClick(c, Qt::LeftButton);
            QWidget* emergente = c->view()->window();
            ASSERT_TRUE(QTest::qWaitFor([emergente] { return emergente->isVisible(); }, 5000));
            std::string donde;
            EXPECT_TRUE(QTest::qWaitFor([&] { return abreEnSuCaja(c, emergente, donde); }, 2000)) << donde;
            QTest::keyClick(emergente, Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([emergente] { return !emergente->isVisible(); }, 5000));
        }
        // The room list and the document list at least.
        EXPECT_GE(listas, 2) << v->windowTitle().toStdString();
    }

    // The main window's menu opens at its icon.
    QWidget* icono = Principal()->btnOperacion;
    Principal()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Principal(), 10000));
    QTest::mouseClick(icono, Qt::LeftButton);
    QMenu* menu = Mnu().Menu(QStringLiteral("mnuOperacion"));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
    const QPoint esperado = dondeEsta(icono) + QPoint(20, 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (dondeEsta(menu) - esperado).manhattanLength() <= 8; }, 2000))
        << dondeEsta(menu).x() << "," << dondeEsta(menu).y() << " for the icon's " << esperado.x() << "," << esperado.y();
    menu->hide();
}

// A scanner's code typed the moment a sales window appears, or comes back to the front, is a
// line of that window, on a machine busy with other work. The window manager hands the window
// the keyboard a moment after it shows: the first digits went to the window behind, or to the
// new window before it had put the cursor in a box, and the rest of the code was searched as a
// name. Under the load the program gets to the keys late, and the X server stamps some of them
// late: a list that opened mid-code gives the code back, and the code is still its product.
class EscaneoEnPantalla : public VentanaEnPantalla {
protected:
    void SetUp() override
    {
        VentanaEnPantalla::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(escaner_.listo());
        ASSERT_TRUE(carga_.enMarcha()) << "stress-ng is needed (scripts/setup.sh installs it)";
        guion_.siempre(QStringLiteral("frmLista"), [this](QDialog& d) {
            if (alAbrirLista_) return alAbrirLista_(static_cast<frmLista&>(d));
            ++listas_;
            // A list that keeps the code is a fault: it is cancelled, so the test goes on to say so.
            QTimer olvidada;
            olvidada.setSingleShot(true);
            QObject::connect(&olvidada, &QTimer::timeout, &d, [&d] {
                ADD_FAILURE() << "the list opened mid-code kept it";
                static_cast<frmLista&>(d).Cancelar();
            });
            olvidada.start(10000);
            return d.exec();
        });
    }
    void TearDown() override
    {
        if (listas_ > 0) std::cerr << "lists opened mid-code and given back: " << listas_ << "\n";
        VentanaEnPantalla::TearDown();
    }

    /// A new shop with milk in stock, its code a bar code; `variasVentanas` lets each "Venta"
    /// open a window of its own.
    void Abrir(bool variasVentanas)
    {
        ASSERT_EQ(Main(), ResultadoArranque::Listo);
        prueba::PrimeraEntrada(guion_, QStringLiteral("Maestra1"));
        ASSERT_NE(Principal(), nullptr);
        QStringList filas{
            QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"),
            QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"),
            QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"),
            QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"),
            QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, "
                           "Costo, UBase, Estado, Valor1, IdProveedor) "
                           "VALUES (2, 1, 1, 1, 1, '7501234567890', 'Leche', 'Leche entera', 1.25, 1, 1, '0', 1)"),
            QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                           "CMinima, Pred, Estado, TipoPago) VALUES (2, 1, 2, 0, 1, 'Normal', 1.5, 1, 0, -1, 1, 0)"),
            QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 2, 1, 1000)"),
        };
        if (variasVentanas) filas << QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor) VALUES ('MultiVentas', '1')");
        for (const QString& f : filas) EjecutarSql(f);
        prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
        prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
        ASSERT_NE(Principal(), nullptr);
        ASSERT_EQ(blMultiVentas, variasVentanas);
        // The user picks "Venta" from the main window once it has the keyboard, as his click on
        // it would give it: a click by the test goes round the X server, and the keys of a scan
        // made while no window had the keyboard would go nowhere.
        escaner_.cambiarA(Principal());
        ASSERT_TRUE(QTest::qWaitFor([&] { return escaner_.tieneElTeclado(Principal()) && Principal()->isActiveWindow(); }, 10000));
        guion_.modales.clear();
        guion_.mensajes.clear();
    }

    /// "Venta" from the main window's menu, the code scanned the moment the sales window it
    /// opens shows, or the one it brings back comes to the front: before the program has even
    /// asked the window manager for it. The window, with `cuantas` of the milk after the scan.
    frmVentas* VentaEscaneada(int cuantas)
    {
        struct AlAparecer : QObject {
            EscanerX& escaner;
            bool listo = false;
            explicit AlAparecer(EscanerX& e) : escaner(e) {}
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (!listo && (e->type() == QEvent::Show || e->type() == QEvent::ZOrderChange) && qobject_cast<frmVentas*>(o)) {
                    listo = true;
                    escaner.escanear(kCodigo);
                }
                return false;
            }
        } alAparecer(escaner_);
        qApp->installEventFilter(&alAparecer);
        prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
        qApp->removeEventFilter(&alAparecer);
        EXPECT_TRUE(alAparecer.listo);
        frmVentas* v = vistas_.value(0);
        const char* cuando = "brought back";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* nueva = qobject_cast<frmVentas*>(w); nueva && nueva->isVisible() && !vistas_.contains(nueva)) {
                vistas_ << nueva;
                v = nueva;
                cuando = "opened";
            }
        if (v) Escaneado(v, cuantas, cuando);
        return v;
    }

    /// The user switches to `v` on the desktop (as from a task bar) and scans once the window
    /// manager has given it the keyboard.
    void VolverYEscanear(frmVentas* v, int cuantas)
    {
        // From the main window, as a user leaves a sale to look something up.
        for (QWidget* w : {static_cast<QWidget*>(Principal()), static_cast<QWidget*>(v)}) {
            escaner_.cambiarA(w);
            ASSERT_TRUE(QTest::qWaitFor([&] { return escaner_.tieneElTeclado(w); }, 10000));
        }
        escaner_.escanear(kCodigo);
        Escaneado(v, cuantas, "switched back");
    }

    /// The scan made `cuantas` of the milk in `v`, and nothing else took a key: the box is
    /// empty again, the client's untouched, and no list or message opened.
    void Escaneado(frmVentas* v, int cuantas, const char* cuando)
    {
        SCOPED_TRACE(std::string(cuando) + " " + v->windowTitle().toStdString());
        auto* producto = v->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
        auto* nit = v->findChild<QLineEdit*>(QStringLiteral("txtNit"));
        ASSERT_TRUE(producto && nit);
        auto leche = [v] {
            int n = 0;
            for (const auto& l : v->venta().lineas)
                if (l.valor(ventas::Col::IdProSer) == 2) n += int(l.valor(ventas::Col::Cant));
            return n;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return leche() == cuantas && producto->text().isEmpty(); }, 5000))
            << "box \"" << producto->text().toStdString() << "\", " << leche() << " of the milk";
        EXPECT_EQ(nit->text().toStdString(), "");
        QStringList abiertos = guion_.modales;
        for (const auto& m : guion_.mensajes) abiertos << m.texto;
        EXPECT_EQ(abiertos.join(QLatin1Char('|')).toStdString(), "");
        guion_.modales.clear();
        guion_.mensajes.clear();
    }

    static inline const QString kCodigo = QStringLiteral("7501234567890");
    RegistroTeclas registro_;
    /// A list the test itself drives; otherwise every list is one opened mid-code.
    std::function<int(frmLista&)> alAbrirLista_;
    MaquinaOcupada carga_;
    int listas_ = 0;
    EscanerX escaner_;
    prueba::DialogosGuion guion_;
    QList<frmVentas*> vistas_;
};

// Each new window scanned into the moment "Venta" opens it; then each one again once the user
// has switched back to it on the desktop.
TEST_P(EscaneoEnPantalla, EnCadaVentanaNuevaYAlVolverAElla)
{
    Abrir(true);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 6; ++i) ASSERT_NE(VentaEscaneada(1), nullptr);
    ASSERT_EQ(vistas_.size(), 6);
    for (frmVentas* v : vistas_) VolverYEscanear(v, 2);
}

// The one sales window, brought back by "Venta" while the main window has the keyboard.
TEST_P(EscaneoEnPantalla, AlTraerLaVentanaDesdeElMenu)
{
    Abrir(false);
    if (HasFatalFailure()) return;
    frmVentas* v = VentaEscaneada(1);
    ASSERT_NE(v, nullptr);
    for (int vez = 2; vez <= 6; ++vez) {
        // The user picks "Venta" once the main window is his: the server sends it the keys and
        // the program has heard so. A menu item clicked by the test comes before the program
        // hears of the switch, which no click through the server can.
        escaner_.cambiarA(Principal());
        ASSERT_TRUE(QTest::qWaitFor([&] { return escaner_.tieneElTeclado(Principal()) && Principal()->isActiveWindow(); }, 10000));
        ASSERT_EQ(VentaEscaneada(vez), v);
    }
}

// A product picked from its list with Return, and the sale goes on with its work before the
// program gets back to its loop: meanwhile the user switches to another program and types there.
// That program gets its keys, and another may take the keyboard: the list's close held the
// desktop's keyboard until the program's next pass, and the keys landed in the sale's box.
TEST_P(EscaneoEnPantalla, TrasCerrarseLaListaOtroProgramaTieneSusTeclas)
{
    OtroPrograma otro;
    ASSERT_TRUE(otro.mostrado(10000));
    Abrir(false);
    if (HasFatalFailure()) return;
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
    frmVentas* v = prueba::VentanaDeVentas();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return escaner_.tieneElTeclado(v) && v->isActiveWindow(); }, 10000));

    int suyas = -1;
    bool libre = false;
    alAbrirLista_ = [&](frmLista& l) {
        QTimer elegir;
        QObject::connect(&elegir, &QTimer::timeout, &l, [&] {
            if (!l.isVisible() || !escaner_.tieneElTeclado(&l)) return;
            elegir.stop();
            escaner_.escanear(QString()); // Return alone
        });
        elegir.start(20);
        QTimer sinTeclado;
        sinTeclado.setSingleShot(true);
        QObject::connect(&sinTeclado, &QTimer::timeout, &l, [&] {
            ADD_FAILURE() << "the list never had the keyboard";
            l.Cancelar();
        });
        sinTeclado.start(10000);
        const int r = l.exec();
        // The sale's own work after the list returned, the program's loop not served: the user
        // is in the other program by now.
        EXPECT_TRUE(otro.cambiarAEl(5000));
        escaner_.escanear(QStringLiteral("xyz"), 150);
        suyas = otro.teclas(4, 5000); // x, y, z and Return
        libre = escaner_.tecladoLibre();
        return r;
    };
    escaner_.escanear(QStringLiteral("leche"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return suyas >= 0; }, 20000)) << "the list never opened";
    alAbrirLista_ = nullptr;
    EXPECT_EQ(suyas, 4);
    EXPECT_TRUE(libre);
    // Nothing of it reached the sale, which waits at the quantity for the user's return.
    auto* cantidad = v->findChild<QLineEdit*>(QStringLiteral("txtCantidadP"));
    ASSERT_NE(cantidad, nullptr);
    QTest::qWait(200);
    EXPECT_EQ(cantidad->text().toStdString(), "1");
    escaner_.cambiarA(v);
    ASSERT_TRUE(QTest::qWaitFor([&] { return escaner_.tieneElTeclado(v) && v->isActiveWindow(); }, 10000));
    escaner_.escanear(QString());
    Escaneado(v, 1, "picked from the list");
}

ZELBO_INSTANCIAR_BD(EscaneoEnPantalla);


// A list closed just as the window manager hands it the keyboard, after the program looked where
// the keyboard was: the hide leaves the keyboard to nobody, and the keys typed until the manager
// picks another window were lost. They reach the window the list was for, and the program lets
// the keyboard go.
TEST(TecladoEnPantalla, LaListaQueRecibeElTecladoAlCerrarseNoPierdeTeclas)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    EscanerX escaner;
    ASSERT_TRUE(escaner.listo());
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    (new QVBoxLayout(&ventana))->addWidget(caja);
    QDialog lista(&ventana);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana, 10000));
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista, 10000));
    // Whatever the manager did with the list as it showed, the keyboard is the window's again.
    escaner.cambiarA(&ventana);
    ASSERT_TRUE(QTest::qWaitFor([&] { return escaner.tieneElTeclado(&ventana) && ventana.isActiveWindow(); }, 10000));
    caja->setFocus();

    PasarTecladoAntesDeCerrar(&lista, &ventana, [&] {
        escaner.darElTeclado(&lista);
        lista.hide();
    });
    // The server has hidden it before the keys are typed: the keyboard it had is nobody's. (Keys
    // typed before still reach the closed list, which gives them to its window.)
    xcb_connection_t* programa = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    free(xcb_get_input_focus_reply(programa, xcb_get_input_focus(programa), nullptr));
    escaner.escanear(QStringLiteral("42"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return caja->text() == QLatin1String("42"); }, 5000)) << "box \"" << caja->text().toStdString() << "\"";
    EXPECT_TRUE(QTest::qWaitFor([&] { return escaner.tecladoLibre(); }, 5000));
}


// A sale line refused for want of stock in a shop that never bought anything, sales without stock
// not allowed. The Enter of the code is the quantity step's, and a second Enter came 40 ms after
// it (a double tap, a scanner's second line end): the refusal appeared and that Enter closed it
// at once, so the line was refused without a word. The box stays until the user, who has read
// it, answers.
class RechazoEnPantalla : public VentanaEnPantalla {
protected:
    void SetUp() override
    {
        VentanaEnPantalla::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(escaner_.listo());
    }
    void TearDown() override
    {
        InstalarDialogos(&guion_);
        VentanaEnPantalla::TearDown();
    }

    prueba::DialogosGuion guion_;
    EscanerX escaner_;
};

TEST_P(RechazoEnPantalla, LaLineaSinExistenciaDiceElMotivo)
{
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion_, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    const QString producto = QStringLiteral(
        "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, UBase, "
        "Estado, Valor1, IdProveedor) VALUES (%1, 1, 1, 1, 1, '%2', '%3', '%3', 1.25, 1, 1, '0', 1)");
    const QString precio = QStringLiteral(
        "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, "
        "Estado, TipoPago) VALUES (%1, 1, %1, 0, 1, 'Normal', 1.5, 1, 0, -1, 1, 0)");
    for (const QString& f : {
             QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"),
             QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"),
             QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"),
             QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"),
             producto.arg(3).arg(QStringLiteral("111"), QStringLiteral("yogur")), precio.arg(3),
             producto.arg(4).arg(QStringLiteral("222"), QStringLiteral("queso")), precio.arg(4),
             QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 4, 1, 0)"),
             QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor) VALUES ('VentaSinExist', '0')"),
         })
        EjecutarSql(f);
    GuardarRegistro(QStringLiteral("Select"), QString::fromUtf8("Código"), 3, QStringLiteral("Ventas"));
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
    prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    ASSERT_FALSE(blVentaSinExist);
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
    frmVentas* v = prueba::VentanaDeVentas();
    ASSERT_NE(v, nullptr);
    InstalarDialogosReales();

    // Yogurt has no stock row at all, cheese a stock of 0.
    const std::pair<const char*, const char*> casos[] = {{"111", "Producto sin existencia en\nSala"}, {"222", "No hay existencia."}};
    for (const auto& [codigo, motivo] : casos) {
        SCOPED_TRACE(codigo);
        escaner_.cambiarA(v);
        ASSERT_TRUE(QTest::qWaitFor([&] { return escaner_.tieneElTeclado(v) && v->isActiveWindow() && !QApplication::activeModalWidget(); }, 10000));
        // Watched from within the box's own loop: it is answered once it has been on screen
        // for a second and a half, with the keyboard.
        QPointer<frmMsg> msg;
        QString texto;
        QElapsedTimer desde;
        bool cerradoAntes = false, respondido = false;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            if (respondido) return;
            if (!msg) {
                if (desde.isValid()) {
                    cerradoAntes = true; // gone before the user answered
                    respondido = true;
                    return;
                }
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* m = qobject_cast<frmMsg*>(w); m && m->isVisible()) msg = m;
                if (!msg) return;
                desde.start();
                texto = msg->findChild<QLabel*>(QStringLiteral("lblMensaje"))->text();
            }
            if (!msg->isVisible()) {
                cerradoAntes = true;
                respondido = true;
            } else if (desde.elapsed() > 1500 && escaner_.tieneElTeclado(msg)) {
                respondido = true;
                escaner_.teclear(QStringLiteral("\n"), 0);
            }
        });
        reloj.start(20);
        escaner_.escanear(QString::fromLatin1(codigo));
        escaner_.teclear(QStringLiteral("\n"), 0, 40);
        EXPECT_TRUE(QTest::qWaitFor([&] { return respondido && !frmMsg::hayVisible(); }, 15000));
        reloj.stop();
        EXPECT_EQ(texto.toStdString(), motivo);
        EXPECT_FALSE(cerradoAntes) << "the refusal closed before it could be read";
        int lineas = 0;
        for (const auto& l : v->venta().lineas)
            if (l.valor(ventas::Col::IdProSer) > 0) ++lineas;
        EXPECT_EQ(lineas, 0);
    }
}

ZELBO_INSTANCIAR_BD(RechazoEnPantalla);


// A notice wider than the screen (an annulment that names the later purchase, its supplier and
// the cost left) and one taller (a line for each of many products), over the screen that asked:
// on the real screen, where the window manager has the box, it stands within the screen's free
// area, its lines wrapped at their words, every figure whole, the rest of a tall text a scroll
// away. The box was as wide as its longest line, and the figure fell past the screen's edge.
TEST(MensajeEnPantalla, AvisoMasGrandeQueLaPantallaSeLeeEntero)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    QWidget pantalla;
    pantalla.setWindowTitle(QStringLiteral("Anulación de Transacciones"));
    pantalla.resize(900, 600);
    pantalla.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pantalla, 10000));
    ASSERT_EQ(pantalla.screen()->availableGeometry().size(), QSize(1366, 768));

    const QString anulacion = QStringLiteral(
        "Transacción anulada: Compras.\nEl costo de Azúcar refinada de caña en bolsa de cinco libras fue cambiado después por "
        "\"Compra a proveedor Distribuidora Centroamericana de Azúcar y Granos con Factura No. 1234568\" del 17/12/2026: sin lo "
        "que este movimiento compró queda en 43.0303.");
    QStringList muchas{QStringLiteral("Transacción anulada: Compras.")};
    for (int i = 1; i <= 60; ++i)
        muchas << QStringLiteral("El costo de Producto %1 fue cambiado después: sin lo que este movimiento compró queda en %2.0303.").arg(i).arg(i * 7);
    InstalarDialogosReales();
    const auto alFinal = qScopeGuard([] { InstalarDialogos(nullptr); });
    for (const QString& texto : {anulacion, muchas.join(QLatin1Char('\n'))}) {
        SCOPED_TRACE(texto.left(80).toStdString());
        // Read from within the box's own loop once the X server has it where the program put it,
        // then answered with a click.
        QString cortado = QStringLiteral("never shown");
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            frmMsg* m = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<frmMsg*>(w); c && c->isVisible()) m = c;
            if (!m || !m->windowHandle() || !m->windowHandle()->isExposed() || dondeEsta(m) != m->geometry().topLeft()) return;
            reloj.stop();
            cortado = prueba::CortadoEnMensaje(*m, marcoEnElServidor(m));
            QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
        });
        QTimer tope;
        tope.setSingleShot(true);
        QObject::connect(&tope, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<frmMsg*>(w); c && c->isVisible()) c->done(0);
        });
        reloj.start(20);
        tope.start(20000);
        MostrarMensaje(texto, Estilo::Informacion, QStringLiteral("Anulación de Transacciones"));
        EXPECT_EQ(cortado.toStdString(), "");
    }
}
