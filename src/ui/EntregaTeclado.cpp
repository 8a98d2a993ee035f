#include "ui/EntregaTeclado.h"

#include "ui/EntradaPendiente.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

namespace zelbo {

namespace {

// With the time it was pressed: screens read the pace of the keys from their times.
std::unique_ptr<QKeyEvent> copia(const QKeyEvent* k)
{
    auto c = std::make_unique<QKeyEvent>(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                                         k->nativeModifiers(), k->text(), k->isAutoRepeat(), k->count());
    c->setTimestamp(k->timestamp());
    return c;
}

class EntregaDeTeclado : public QObject {
public:
    void esperar(QWidget* ventana, bool aLaRespuesta)
    {
        terminar();
        if (!ventana || !ventana->isVisible() || ventana->isActiveWindow()) return;
        empezar(ventana);
        if (!aLaRespuesta) return;
        // Until the window system has answered the request to bring it forward, the keys that
        // reach the other windows wait: they are the new window's if it got the keyboard, and
        // the window's the user is in if the window system left him there.
        pendiente_ = true;
        const quint32 vuelta = ++vuelta_;
        if (TecladoEnX(ventana)) {
            // The window manager answers by giving it the keyboard, which the program hears as
            // its activation; one that has not a second later will not: the X server says where
            // the keyboard stays, once the keys typed before have come.
            QTimer::singleShot(kPlazoMs, this, [this, vuelta] {
                if (vuelta != vuelta_ || !ventana_) return;
                TrasEntradaPendiente(ventana_, [this, vuelta] {
                    if (vuelta == vuelta_ && ventana_) responder(TecladoEnX(ventana_).value_or(false));
                });
            });
        } else {
            // Elsewhere the window system's answer is among the events it queued with the request:
            // delivered in the next pass, after the program's own queued calls of this one.
            TrasEntradaPendiente(ventana_, [this, vuelta] {
                if (vuelta != vuelta_ || !ventana_) return;
                TrasEntradaPendiente(ventana_, [this, vuelta] {
                    if (vuelta == vuelta_ && ventana_) responder(ventana_->isActiveWindow());
                });
            });
        }
    }

    void devolver(QWidget* cerrada, QWidget* ventana, quint64 momento)
    {
        terminar();
        if (!ventana || !ventana->isVisible() || !cerrada) return;
        empezar(ventana);
        anteriores_ << cerrada;
        cerrada_ = cerrada;
        // The program's news of which window is active may trail the keys still on their way:
        // the second counts from the last key the closed window gave back.
        hastaElPlazo_ = true;
        hayPrimera_ = true;
        primera_ = momento;
    }

    QWidget* destino() const { return instalado_ && ventana_ && ventana_->isVisible() ? ventana_.data() : nullptr; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::WindowActivate:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            break;
        default:
            return false;
        }
        auto* w = qobject_cast<QWidget*>(o);
        // A key handed over, and its way up the widgets that leave it, is delivered as it is.
        if (!w || reenviando_) return false;
        // Done once a window that was not there before has the keyboard, and when the user
        // clicks: he chooses for himself. The windows behind may still hear of their own
        // activation from before the new one showed; after a closed window, only that one may:
        // any other window activated has the keyboard now.
        const bool activada = e->type() == QEvent::WindowActivate && (hastaElPlazo_ ? w->window() != cerrada_ : !anterior(w));
        if (!ventana_ || !ventana_->isVisible() || (ventana_->isActiveWindow() && !hastaElPlazo_) || activada
            || e->type() == QEvent::MouseButtonPress
            || e->type() == QEvent::NonClientAreaMouseButtonPress) {
            // The keys that waited for the answer go where the keyboard went.
            soltar(ventana_ && ventana_->isVisible() && (ventana_->isActiveWindow() || (activada && w->window() == ventana_)));
            terminar();
            return false;
        }
        if (e->type() == QEvent::WindowActivate) return false;
        // The new window itself hears the keys it gets before it has chosen its focus widget:
        // the window system has given it the keyboard.
        const bool propia = w == ventana_ && !ventana_->focusWidget();
        if (!propia && !anterior(w)) return false;
        if (propia) responder(true);
        if (pendiente_) {
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            const auto* k = static_cast<QKeyEvent*>(e);
            retenidas_.push_back({QPointer<QWidget>(w), copia(k)});
            return true;
        }
        // A window manager that has not moved the keyboard a second after the first key typed
        // for the new window will not: later keys stay where they land, shortcuts included. Read
        // from the keys' own times, however late the program gets to them.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (hayPrimera_ && quint32(k->timestamp() - primera_) > quint32(kPlazoMs)) {
            terminar();
            return false;
        }
        if (e->type() == QEvent::ShortcutOverride) {
            // Taken as plain typing: no shortcut of the window behind runs on it.
            e->accept();
            return true;
        }
        if (DestinoDeTeclas(ventana_) == w) return false;
        if (!hayPrimera_) {
            primera_ = k->timestamp();
            hayPrimera_ = true;
        }
        reenviando_ = true;
        ReenviarTecla(k, ventana_);
        reenviando_ = false;
        return true;
    }

private:
    struct Retenida {
        QPointer<QWidget> a;
        std::unique_ptr<QKeyEvent> tecla;
    };
    void responder(bool suyo)
    {
        if (!pendiente_) return;
        pendiente_ = false;
        soltar(suyo);
        if (!suyo) terminar();
    }
    // The keys that waited, in the order typed: to the new window when it has the keyboard,
    // else each to the widget it reached.
    void soltar(bool aLaVentana)
    {
        auto retenidas = std::move(retenidas_);
        retenidas_.clear();
        pendiente_ = false;
        reenviando_ = true;
        for (const Retenida& r : retenidas) {
            if (aLaVentana && ventana_) ReenviarTecla(r.tecla.get(), ventana_);
            else if (r.a) QCoreApplication::sendEvent(r.a, r.tecla.get());
        }
        reenviando_ = false;
    }
    void empezar(QWidget* ventana)
    {
        ventana_ = ventana;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != ventana && w->isVisible() && w->windowType() != Qt::Popup) anteriores_ << w;
        qApp->installEventFilter(this);
        instalado_ = true;
    }
    bool anterior(const QWidget* w) const
    {
        const QWidget* suya = w->window();
        // The menu the window was chosen from, closed: the windowing system may end its keyboard
        // grab only after the first keys reached it.
        if (suya->windowType() == Qt::Popup && !suya->isVisible()) return true;
        for (const QPointer<QWidget>& a : anteriores_)
            if (a == suya) return true;
        return false;
    }
    void terminar()
    {
        // Keys still waiting stay where they were going.
        if (!retenidas_.empty()) soltar(false);
        // Also when the window was destroyed meanwhile.
        if (instalado_) qApp->removeEventFilter(this);
        instalado_ = false;
        ventana_ = nullptr;
        anteriores_.clear();
        hayPrimera_ = false;
        hastaElPlazo_ = false;
        cerrada_ = nullptr;
        pendiente_ = false;
        retenidas_.clear();
        ++vuelta_;
    }

    static constexpr int kPlazoMs = 1000;

    QPointer<QWidget> ventana_;
    QList<QPointer<QWidget>> anteriores_;
    QPointer<QWidget> cerrada_;
    bool instalado_ = false;
    bool reenviando_ = false;
    bool hayPrimera_ = false;
    bool hastaElPlazo_ = false;
    quint64 primera_ = 0;
    /// The request to bring the window forward is not answered yet: keys for the others wait.
    bool pendiente_ = false;
    std::vector<Retenida> retenidas_;
    quint32 vuelta_ = 0;
};

} // namespace

namespace {
EntregaDeTeclado& entrega()
{
    static EntregaDeTeclado* e = new EntregaDeTeclado;
    return *e;
}
} // namespace

void EsperarTeclado(QWidget* ventana, bool aLaRespuesta) { entrega().esperar(ventana, aLaRespuesta); }

void DevolverTeclado(QWidget* cerrada, QWidget* ventana, quint64 momento) { entrega().devolver(cerrada, ventana, momento); }

QWidget* VentanaDelTeclado()
{
    if (QWidget* w = entrega().destino()) return w;
    return QApplication::activeWindow();
}

QWidget* DestinoDeTeclas(QWidget* ventana)
{
    if (QWidget* f = ventana->focusWidget()) return f;
    // The one its activation would give the focus to: the first in the tab order that takes it.
    for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain())
        if (w->window() == ventana && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(ventana)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return w;
        }
    return ventana;
}

void ReenviarTecla(const QKeyEvent* k, QWidget* ventana)
{
    const auto c = copia(k);
    QCoreApplication::sendEvent(DestinoDeTeclas(ventana), c.get());
}

} // namespace zelbo
