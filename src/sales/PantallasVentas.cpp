#include "sales/PantallasVentas.h"

#include "sales/frmPagoVenta.h"
#include "shell/PantallasMenu.h"

namespace zelbo {

void RegistrarPantallasVentas()
{
    RegistrarPantalla(QStringLiteral("frmPagoVenta"), [] { return new frmPagoVenta; });
}

} // namespace zelbo
