#pragma once
// The keyboard of a window the program puts in front for the user. The window shows at once,
// but the window manager hands it the keyboard a moment later, and the keys typed meanwhile (a
// scanner's whole code, typed as soon as the window appears) still reach the window that had
// it, where they would be lost or do something else.

#include <QtGlobal>

class QKeyEvent;
class QWidget;

namespace zelbo {

/// `ventana` was just shown or brought to the front for the user: until it is active, the keys
/// that reach the program's other windows are its own. Ends when a window that was not there
/// before becomes active, when the user clicks, when `ventana` hides, and with a key typed more
/// than a second after the first one it took; another window put in front takes its place.
/// With `aLaRespuesta` (a window already open, asked to come forward), the keys reaching the other
/// windows wait until the window system has answered, and then go where it put the keyboard: to
/// `ventana`, or to the window the user stays in when it left `ventana` behind.
void EsperarTeclado(QWidget* ventana, bool aLaRespuesta = false);

/// `cerrada` closed in front of `ventana` while keys typed for `ventana` may still be on their way
/// to it (a list that gave the typing back): for a second after `momento`, the time of the last
/// key it gave back, the keys that reach it or the windows behind go to `ventana`, whichever
/// window the program believes active. Ends when any window but `cerrada` is activated, when the
/// user clicks, and when `ventana` hides.
void DevolverTeclado(QWidget* cerrada, QWidget* ventana, quint64 momento);

/// The window the keys typed now are for: the one a hand-over above gives them to, else the
/// active window. A window opened by those keys (a list, a message) opens over it and gives the
/// keyboard back to it: the window the program still counts active may be the one the user left.
QWidget* VentanaDelTeclado();

/// Where `ventana`'s keys go: its focus widget; before it has one, the widget its activation
/// would choose, which takes the focus now; the window itself when none takes it.
QWidget* DestinoDeTeclas(QWidget* ventana);

/// Sends a copy of the key to DestinoDeTeclas(ventana), with the time it was pressed: screens
/// read the pace of the keys from their times.
void ReenviarTecla(const QKeyEvent* tecla, QWidget* ventana);

} // namespace zelbo
