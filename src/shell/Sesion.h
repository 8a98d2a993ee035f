#pragma once
// The session: its start and close rows in the movement log, the close of the main window
// (every screen closed, connection closed, a chosen backup restored, start-up again) and the
// ways out of the program.

#include <QString>
#include <functional>

namespace zelbo {

/// Restart request: set only by "Cerrar Sesión", cleared by every load of the main window.
inline bool blReiniciar = false;

/// Where the session goes next; unset, start-up runs again and the application quits.
struct GanchosSesion {
    std::function<void()> arranque;    ///< runs start-up again (shows the log-in)
    std::function<void()> finPrograma; ///< ends the program
};
GanchosSesion& Ganchos();

struct PasosArranque;
/// Registers the shell's dialog entry points (the supervisor authorisation); once at start.
void RegistrarEntradasShell();
/// The same, and the log-in window as the last step of the given start-up steps.
void ConectarShell(PasosArranque& pasos);

/// Writes a row of the movement log for the logged-in user, today, at `hora` (a time format):
/// the record concerned, the table code and the sentence. The row's key, 0 when it could not be
/// written (reported by the log writer).
int RegistrarMovimiento(int llave, const QString& hora, const QString& tablas, const QString& descripcion);
/// Writes the session's start or close row ("Inicio de sesión" / "Cierre de sesión") with the
/// time to the second. Returns the row's key, 0 when it could not be written (reported).
int RegistrarSesion(bool inicio);

/// The close of the main window: closes every other window (newest first), writes the close
/// row, closes the connection, restores `archivoImportar` when given and runs start-up again
/// when asked to (or after a restore). A window that refuses to close cancels the whole close:
/// false is returned and nothing was written.
bool CerrarSesionPrincipal(const QString& archivoImportar, bool reiniciar);

/// "Cerrar Sesión": restart request, then the main window closes.
void CerrarSesion();
/// "Salir", the exit button and Alt+F4: in kiosk mode the shutdown choice, otherwise the main
/// window closes and the program ends.
void CerrarZelboQK();

} // namespace zelbo
