#pragma once
// Window services: keeping a window on top, opacity, window shapes, scaled pictures, the
// computer's name and the platform version, opening documents with the desktop's own
// handler, kiosk mode and leaving the session. Nothing here reaches outside the program
// except the shutdown and log-off commands that the workstation settings name, and the
// session's screen-saver hold the order board asks for.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace zelbo {

/// Moves the pointer to (X, Y) and clicks there, on this program's own windows only.
void ClicEnPantalla(int X, int Y);
/// Kept for callers; the desktop's taskbar is never touched.
void DestruirBarraTareas();
/// Leaves the session: 1 restart, 2 power off, 3 forced power off, 4 log off; runs the command
/// of the workstation settings (section 2: "ComandoReiniciar", "ComandoApagar",
/// "ComandoCerrarSesion"), as a program with its arguments, never through a shell. False when
/// the mode is unknown, the command is not set or it could not be started.
bool SalirWindows(int Modo);
/// The program and arguments SalirWindows would run; false when there is none.
bool ComandoSalida(int Modo, QString& programa, QStringList& argumentos);
/// Kept for callers; the commands carry their own rights.
void HabilitarApagado();
/// False asks the desktop session (the freedesktop screen-saver service over the session bus)
/// to keep the screen awake for this program; true releases that hold. Nothing happens
/// without a session bus or the service; no setting of the session is changed.
void ActivarProtectorPantalla(bool Activo);
/// "Enabled" keeps the window above all others, "Disabled" releases it; any other text
/// (letter case counts) does nothing.
void VentanaSiempreVisible(const QString& Estado, QWidget* Formulario);
/// Kiosk mode on: the window fills the screen and stays on top; off: it returns to normal.
/// Nothing outside the program changes.
void ModoKiosco(bool Activo, QWidget* Principal);
/// The program's one opener of stored paths: opens an existing file with the program the desktop
/// associates with it. A missing file, and a program or script (see EsEjecutable), are refused
/// with a message: any user can store a path that every station would then run. False when
/// refused or when the desktop refused.
bool AbrirDocumento(const QString& Ruta);
/// True for a file that would run rather than open: one marked executable, or one whose name
/// (or that of the file a link leads to) ends in an extension of programs and scripts.
bool EsEjecutable(const QString& Ruta);
/// Where a picture of the given size is drawn in a box: scaled to fit, proportions kept, centred.
QRect RectanguloAjustado(const QSize& caja, const QSize& imagen);
/// Draws the picture into the box, scaled to fit and centred.
void AjustarImagen(QLabel* Caja, const QImage& Imagen);
/// Region of the pixels whose colour differs from ColorClave (0xRRGGBB); with ColorClave 0 or
/// less the top-left pixel's colour is the key, and it is written back.
QRegion RegionDeImagen(const QImage& Imagen, int& ColorClave);
/// Gives the window the picture's size, the picture as its ground and the picture's shape
/// (the top-left pixel's colour is transparent).
void AplicarMascara(QWidget* Formulario, const QImage& Imagen);
/// Opacity for Porcentaje 0..100 as a byte value (50 → 128, halves to even); -1 outside.
int AlfaTransparencia(int Porcentaje);
/// Makes the window translucent; values outside 0..100 do nothing.
void FijarTransparencia(QWidget* Ventana, int Porcentaje);
/// Clips the window to its controls (all but "picSkin"); a minimised window is left alone.
void RecortarVentana(QWidget* Formulario);
/// From now on every window that shows for the first time without a place of its own opens
/// centred on `principal` (on the screen while that is hidden or gone), kept within the screen;
/// menus, tips, dialogs that Qt places over their parent and `principal` itself are left alone.
/// Every window, `principal` too, that is larger than the screen's free area opens within it
/// (AjustarAPantalla); one that grows past that area later is fitted again and moved back in.
void CentrarVentanasEn(QWidget* principal);
/// Shrinks a window larger than `disponible` to fit in it; when its controls cannot be made that
/// small, they go into a scrolled page inside the window. False when it already fits (or is
/// maximised) and nothing changed.
bool AjustarAPantalla(QWidget* ventana, const QRect& disponible);
/// Where the window stands with its frame. While the window manager is still framing it, the
/// frame Qt reads can be smaller than the window (margins taken from a frame of an older size);
/// the window's own rectangle stands for it then.
QRect MarcoDeVentana(const QWidget* ventana);
/// The position that centres a window of `marco` size on `sobre`, kept within `pantalla`.
QPoint PosicionCentrada(const QSize& marco, const QRect& sobre, const QRect& pantalla);
/// The computer's name; empty when it cannot be read.
QString NombreEquipo();

enum class PlataformaWindows { Familia9x, FamiliaNT, Otra };
/// Version name from the platform and its version numbers ("95", "98", "2000", "XP"...);
/// empty for versions the table does not name, "Failed" for another platform.
QString NombreVersion(PlataformaWindows plataforma, int mayor, int menor);
/// The version name of the platform the program runs on.
QString VersionWindows();

} // namespace zelbo
