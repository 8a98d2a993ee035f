/*
 * Ties two menu screen names to functions that build a new window each time they are called.
 */
#include "sales/PantallasCajero.h"

#include "sales/frmCaja.h"
#include "sales/frmReimpresion.h"
#include "shell/PantallasMenu.h"

namespace zelbo {

void RegistrarPantallasCajero()
{
    RegistrarPantalla(QStringLiteral("frmCaja"), [] { return new frmCaja; });
    RegistrarPantalla(QStringLiteral("frmReimpresion"), [] { return new frmReimpresion; });
}

} // namespace zelbo
