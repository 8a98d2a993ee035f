#include "ui/EntregaTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace zelbo {

namespace {

class EntregaDeTeclado : public QObject {
public:
    void esperar(QWidget* ventana)
    {
        terminar();
        if (!ventana || !ventana->isVisible() || ventana->isActiveWindow()) return;
        empezar(ventana);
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
            terminar();
            return false;
        }
        if (e->type() == QEvent::WindowActivate) return false;
        // The new window itself hears the keys it gets before it has chosen its focus widget.
        const bool propia = w == ventana_ && !ventana_->focusWidget();
        if (!propia && !anterior(w)) return false;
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
        // Also when the window was destroyed meanwhile.
        if (instalado_) qApp->removeEventFilter(this);
        instalado_ = false;
        ventana_ = nullptr;
        anteriores_.clear();
        hayPrimera_ = false;
        hastaElPlazo_ = false;
        cerrada_ = nullptr;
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
};

} // namespace

namespace {
EntregaDeTeclado& entrega()
{
    static EntregaDeTeclado* e = new EntregaDeTeclado;
    return *e;
}
} // namespace

void EsperarTeclado(QWidget* ventana) { entrega().esperar(ventana); }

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
    QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(), k->nativeModifiers(),
                    k->text(), k->isAutoRepeat(), k->count());
    copia.setTimestamp(k->timestamp());
    QCoreApplication::sendEvent(DestinoDeTeclas(ventana), &copia);
}

} // namespace zelbo
