#include "ui/EntradaPendiente.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#ifdef ZELBO_XCB
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace zelbo {

namespace {

// A queued call runs after the window system's events that were queued before it: those the
// platform read are delivered in the pass that read them, a queued call only in a later one.
void despues(QPointer<QWidget> ventana, std::function<void()> hecho)
{
    QMetaObject::invokeMethod(
        qApp,
        [ventana, hecho = std::move(hecho)] {
            if (ventana) hecho();
        },
        Qt::QueuedConnection);
}

#ifdef ZELBO_XCB
// The X server writes a client's events in the order it makes them: a message the program sends
// to its own window comes back behind every key the server made before it handled the request.
class MarcaX : public QAbstractNativeEventFilter {
public:
    static MarcaX* de(xcb_connection_t* c)
    {
        static MarcaX* marca = nullptr;
        if (!marca) {
            static const char nombre[] = "_ZELBO_ENTRADA_PENDIENTE";
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(nombre)), nombre), nullptr);
            if (!r) return nullptr;
            marca = new MarcaX(c, r->atom);
            free(r);
            qApp->installNativeEventFilter(marca);
        }
        return marca;
    }

    void enviar(QWidget* ventana, std::function<void()> hecho)
    {
        const quint32 numero = ++ultimo_;
        pendientes_.insert(numero, {ventana, std::move(hecho)});
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = xcb_window_t(ventana->window()->winId());
        m.type = atomo_;
        m.data.data32[0] = numero;
        // With no event mask the server sends it to the client that made the window: this one.
        xcb_send_event(c_, 0, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensaje);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->type != atomo_ || m->format != 32) return false;
        if (auto it = pendientes_.find(m->data.data32[0]); it != pendientes_.end()) {
            despues(it->ventana, std::move(it->hecho));
            pendientes_.erase(it);
        }
        return true;
    }

private:
    struct Pendiente {
        QPointer<QWidget> ventana;
        std::function<void()> hecho;
    };
    MarcaX(xcb_connection_t* c, xcb_atom_t atomo) : c_(c), atomo_(atomo) {}

    xcb_connection_t* c_;
    xcb_atom_t atomo_;
    quint32 ultimo_ = 0;
    QHash<quint32, Pendiente> pendientes_;
};
#endif

#ifdef ZELBO_XCB
// Only the xcb platform's own connection: the offscreen one may answer for X11 with none.
xcb_connection_t* conexionX()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window manager's own window (EWMH), where it may park the keyboard while it picks one.
xcb_window_t ventanaDelGestor(xcb_connection_t* c)
{
    static const char nombre[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(nombre)), nombre), nullptr);
    if (!a) return XCB_NONE;
    const xcb_atom_t atomo = a->atom;
    free(a);
    if (atomo == XCB_ATOM_NONE) return XCB_NONE;
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_window_t w = XCB_NONE;
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, raiz, atomo, XCB_ATOM_WINDOW, 0, 1), nullptr)) {
        if (xcb_get_property_value_length(r) >= 4) w = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
        free(r);
    }
    return w;
}

// How long a closing window waits for the manager to pick where the keyboard goes: it answers
// in a few milliseconds, later on a loaded machine.
constexpr int kEleccionDelGestorMs = 500;

xcb_window_t focoX(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t foco = r ? r->focus : xcb_window_t(XCB_NONE);
    free(r);
    return foco;
}
#endif

} // namespace

void TrasEntradaPendiente(QWidget* ventana, std::function<void()> hecho)
{
    if (!ventana) return;
#ifdef ZELBO_XCB
    if (xcb_connection_t* c = conexionX())
        if (MarcaX* marca = MarcaX::de(c)) return marca->enviar(ventana, std::move(hecho));
#endif
    despues(ventana, std::move(hecho));
}

std::optional<bool> TecladoEnX(const QWidget* ventana)
{
#ifdef ZELBO_XCB
    if (xcb_connection_t* c = conexionX(); c && ventana && ventana->window()->internalWinId())
        return focoX(c) == xcb_window_t(ventana->window()->internalWinId());
#else
    Q_UNUSED(ventana);
#endif
    return std::nullopt;
}

void TecladoAlMostrar(QWidget* ventana, bool dar)
{
    QWidget* w = ventana ? ventana->window() : nullptr;
    if (!w || !w->windowHandle()) return;
    // The window's input hint: the manager neither hands it the keyboard nor asks it to take it.
    w->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, !dar);
    if (dar && w->isVisible()) w->activateWindow();
}

void PasarTecladoAntesDeCerrar(QWidget* cerrando, QWidget* destino, const std::function<void()>& ocultar)
{
#ifdef ZELBO_XCB
    xcb_connection_t* c = conexionX();
    const QWidget* de = cerrando ? cerrando->window() : nullptr;
    QWidget* a = destino ? destino->window() : nullptr;
    if (!c || !de || !a || !cerrando->isVisible() || !destino->isVisible() || !de->internalWinId() || !a->internalWinId())
        return ocultar();
    const auto ventanaDe = xcb_window_t(de->internalWinId());
    const auto ventanaA = xcb_window_t(a->internalWinId());
    // The window manager's frame around the closing window: the keyboard may fall back to it.
    xcb_window_t marco = XCB_NONE;
    if (xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, ventanaDe), nullptr)) {
        marco = r->parent;
        free(r);
    }
    const xcb_window_t gestor = ventanaDelGestor(c);
    auto deNadie = [&](xcb_window_t f) {
        return f == XCB_NONE || f == XCB_INPUT_FOCUS_POINTER_ROOT || f == ventanaDe || (marco != XCB_NONE && f == marco)
               || (gestor != XCB_NONE && f == gestor);
    };
    const xcb_window_t foco = focoX(c);
    // The keyboard is another program's: the hide changes nothing of it.
    if (foco != ventanaA && !deNadie(foco)) return ocultar();
    // The manager may still hand the closing window the keyboard, however late (it was just
    // shown), and the hide then leaves it to nobody: the keys the server makes until the program
    // has seen where it went come to `destino`.
    xcb_grab_keyboard_reply_t* g = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, ventanaA, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool retenido = g && g->status == XCB_GRAB_STATUS_SUCCESS;
    free(g);
    if (foco == ventanaDe) xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, ventanaA, XCB_CURRENT_TIME);
    ocultar();
    // Asked after the hide on the same connection: the server has applied it, and a manager's
    // late focus of the closed window is either undone by it or refused. When the hide took the
    // keyboard from the window the manager had given it, the manager now picks another (it may
    // first park the keyboard on a window of its own): until it has, the grab keeps the keys for
    // `destino`. A manager that has not picked one within the bound leaves the keyboard to
    // `destino`; then the desktop's keyboard is free again before the caller goes on.
    xcb_window_t ahora = focoX(c);
    if (retenido && gestor != XCB_NONE && deNadie(ahora)) {
        QElapsedTimer espera;
        espera.start();
        while (deNadie(ahora) && espera.elapsed() < kEleccionDelGestorMs) {
            QThread::msleep(2);
            ahora = focoX(c);
        }
    }
    if (destino->isVisible() && deNadie(ahora)) xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, ventanaA, XCB_CURRENT_TIME);
    if (retenido) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
#else
    Q_UNUSED(cerrando);
    Q_UNUSED(destino);
    ocultar();
#endif
}

} // namespace zelbo
