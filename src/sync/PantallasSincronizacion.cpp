/*
 * Registers a factory that builds a new synchronisation window on each call.
 */
#include "sync/PantallasSincronizacion.h"

#include "shell/PantallasMenu.h"
#include "sync/frmSincronizacion.h"

namespace zelbo::sincro {

void RegistrarPantallasSincronizacion()
{
    RegistrarPantalla(QStringLiteral("frmSincronizacion"), [] {
        auto* f = new frmSincronizacion;
        // Qt deletes the window once its close is accepted, so a raw pointer kept longer dangles.
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
    });
}

} // namespace zelbo::sincro
