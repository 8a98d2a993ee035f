/*
 * Gives the menu a factory for each bank screen, so a screen is built only when its lambda runs,
 * and then has the cheque dialogs registered.
 */
#include "accounts/PantallasBancos.h"

#include "accounts/frmCheques.h"
#include "accounts/frmConciliacionC.h"
#include "accounts/frmCuentas.h"
#include "accounts/frmMovCuentas.h"
#include "shell/PantallasMenu.h"
#include "ui/EntradasDialogo.h"

namespace zelbo {

void RegistrarPantallasBancos()
{
    RegistrarPantalla(QStringLiteral("frmCuentas"), [] { return new frmCuentas; });
    // The menu's movements and cheques are the screens' own use.
    RegistrarPantalla(QStringLiteral("frmMovCuentas"), [] {
        // Set inside the factory, so every opening sets it again before the constructor runs.
        byLlamada = 1;
        return new frmMovCuentas;
    });
    RegistrarPantalla(QStringLiteral("frmCheques"), [] {
        byLlamada = 1;
        return new frmCheques;
    });
    RegistrarPantalla(QStringLiteral("frmConciliacionC"), [] { return new frmConciliacionC; });
    RegistrarDialogosCheque();
}

} // namespace zelbo
