/*
 * Start-up entry point for the sales screens: it registers the payment dialog and the client
 * search itself, then calls the sales and cashier registrations.
 */
#include "sales/PantallasVentas.h"

#include "sales/PantallasCajero.h"
#include "sales/frmClientesFast.h"
#include "sales/frmPagoVenta.h"
#include "sales/frmVentas.h"
#include "shell/PantallasMenu.h"
#include "ui/EntradasDialogo.h"

namespace zelbo {

void RegistrarPantallasVentas()
{
    RegistrarPantalla(QStringLiteral("frmPagoVenta"), [] { return new frmPagoVenta; });
    RegistrarBuscarCliente(&MostrarClientesFast);
    RegistrarPantallaVentas();
    RegistrarPantallasCajero();
}

} // namespace zelbo
