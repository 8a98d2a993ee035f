#include "accounts/PantallasCuentas.h"

#include "accounts/PantallasBancos.h"
#include "accounts/PantallasCaja.h"
#include "accounts/frmAnulacionTrans.h"
#include "accounts/frmAnulacionVentas.h"
#include "shell/PantallasMenu.h"

namespace zelbo {

void RegistrarPantallasCuentas()
{
    RegistrarPantalla(QStringLiteral("frmAnulacionVentas"), [] { return new frmAnulacionVentas; });
    RegistrarPantalla(QStringLiteral("frmAnulacionTrans"), [] { return new frmAnulacionTrans; });
    RegistrarPantallasCaja();
    RegistrarPantallasBancos();
}

} // namespace zelbo
