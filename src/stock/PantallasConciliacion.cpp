/*
 * Registers a factory that allocates a new frmConciliacion on each call, under that same name.
 */
#include "stock/PantallasConciliacion.h"

#include "shell/PantallasMenu.h"
#include "stock/frmConciliacion.h"

namespace zelbo::conciliacion {

void RegistrarPantallasConciliacion()
{
    RegistrarPantalla(QStringLiteral("frmConciliacion"), [] { return new frmConciliacion; });
}

} // namespace zelbo::conciliacion
