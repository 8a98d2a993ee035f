#include "ui/EntradaPendiente.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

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
    const xcb_window_t foco = focoX(c);
    // The keyboard is another program's: the hide changes nothing of it.
    if (foco != ventanaDe && foco != ventanaA && foco != XCB_NONE && foco != XCB_INPUT_FOCUS_POINTER_ROOT) return ocultar();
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
    // late focus of the closed window is either undone by it or refused. A keyboard left to
    // nobody, or to the closed window's frame, is `destino`'s; then the desktop's keyboard is
    // free again before the caller goes on.
    const xcb_window_t ahora = focoX(c);
    if (destino->isVisible()
        && (ahora == XCB_NONE || ahora == XCB_INPUT_FOCUS_POINTER_ROOT || ahora == ventanaDe || (marco != XCB_NONE && ahora == marco)))
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, ventanaA, XCB_CURRENT_TIME);
    if (retenido) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
#else
    Q_UNUSED(cerrando);
    Q_UNUSED(destino);
    ocultar();
#endif
}

} // namespace zelbo
