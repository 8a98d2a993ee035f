/*
 * Pairs each cash screen's name with a lambda that builds it without a parent, leaving ownership
 * to whoever calls the lambda, and registers the function that runs the cash-withdrawal dialog.
 */
#include "accounts/PantallasCaja.h"

#include "accounts/frmCajas.h"
#include "accounts/frmCorteCaja.h"
#include "accounts/frmECaja.h"
#include "accounts/frmMovCaja.h"
#include "shell/PantallasMenu.h"
#include "ui/EntradasDialogo.h"

namespace zelbo {

void RegistrarPantallasCaja()
{
    RegistrarPantalla(QStringLiteral("frmCajas"), [] { return new frmCajas; });
    RegistrarPantalla(QStringLiteral("frmMovCaja"), [] { return new frmMovCaja; });
    RegistrarPantalla(QStringLiteral("frmCorteCaja"), [] { return new frmCorteCaja; });
    RegistrarDialogoEgresoCaja(EjecutarDialogoEgresoCaja);
}

} // namespace zelbo
