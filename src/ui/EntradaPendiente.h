#pragma once
// The window system hands the program its input through a queue. A timer of the program that
// fires a while after a key was handled says nothing of the keys typed meanwhile: on a busy
// machine they may still be on their way. What decides on a pause between keys waits for them.

#include <functional>
#include <optional>

class QWidget;

namespace zelbo {

/// Calls `hecho` once every input event the window system made for the program until now has
/// been delivered: on X11 after a message the program sends itself through the X server, which
/// comes back behind every key the server made before it; elsewhere after the events already
/// queued. Not called when `ventana` is destroyed first.
void TrasEntradaPendiente(QWidget* ventana, std::function<void()> hecho);

/// Whether the X server sends the keyboard's keys to `ventana`'s window now, whatever the program
/// has heard of it; nothing where the program has no X connection.
std::optional<bool> TecladoEnX(const QWidget* ventana);

/// Whether `ventana` may have the keyboard. Without it the window manager neither gives it the
/// keyboard when it maps it nor takes it from another window for it, however late it gets to the
/// showing: the keys stay where they are going. A window shown meanwhile asks for the keyboard
/// once it may have it. The window must exist (QWidget::winId()).
void TecladoAlMostrar(QWidget* ventana, bool dar);

/// Hides `cerrando` by `ocultar`, its keys going to `destino`. A window that hides with the
/// keyboard leaves it to nobody until the window manager picks another, and the keys typed
/// meanwhile are lost; the manager may also hand `cerrando` the keyboard just before the hide.
/// So while the keyboard is the program's or nobody's, the keys the X server makes during the
/// hide go to `destino`, and a keyboard the hide left to nobody is `destino`'s. The program holds
/// nothing of the desktop's keyboard once this returns: its caller may go on working while the
/// user types in another program. Elsewhere only `ocultar`: the window system hands it over itself.
void PasarTecladoAntesDeCerrar(QWidget* cerrando, QWidget* destino, const std::function<void()>& ocultar);

} // namespace zelbo
