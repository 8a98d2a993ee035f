/*
 * Ties the accounts screens to the rest of the program through a single call. Screens are
 * registered as a name and a factory lambda, so no widget is built here and each call of a lambda
 * gives a new one without a parent. The credit-note choosers are plain functions registered beside
 * them, and the cash and bank groups are added through their own registration functions.
 */
#include "accounts/PantallasCuentas.h"

#include "accounts/PantallasBancos.h"
#include "accounts/PantallasCaja.h"
#include "accounts/frmAnulacionTrans.h"
#include "accounts/frmAnulacionVentas.h"
#include "accounts/frmClientes.h"
#include "accounts/frmCuentasC.h"
#include "accounts/frmCuentasP.h"
#include "accounts/frmNotaCredito.h"
#include "accounts/frmNotaCreditoC.h"
#include "accounts/frmNotaDebito.h"
#include "accounts/frmNotaDebitoC.h"
#include "accounts/frmPagoNtCredito.h"
#include "schema/Codigos.h"
#include "shell/PantallasMenu.h"
#include "ui/EntradasDialogo.h"

namespace zelbo {

void RegistrarPantallasCuentas()
{
    RegistrarPantalla(QStringLiteral("frmAnulacionVentas"), [] { return new frmAnulacionVentas; });
    RegistrarPantalla(QStringLiteral("frmAnulacionTrans"), [] { return new frmAnulacionTrans; });
    RegistrarPantalla(QStringLiteral("frmClientes"), [] { return new frmClientes; });
    RegistrarPantalla(QStringLiteral("frmCuentasP"), [] { return new frmCuentasP; });
    RegistrarPantalla(QStringLiteral("frmNotaCredito"), [] { return new frmNotaCredito; });
    RegistrarPantalla(QStringLiteral("frmNotaDebito"), [] { return new frmNotaDebito; });
    RegistrarPantalla(QStringLiteral("frmCuentasC"), [] { return new frmCuentasC; });
    RegistrarPantalla(QStringLiteral("frmNotaCreditoC"), [] { return new frmNotaCreditoC; });
    RegistrarPantalla(QStringLiteral("frmNotaDebitoC"), [] { return new frmNotaDebitoC; });
    // One registration function serves both choosers; the note type passed first tells the
    // client's from the supplier's.
    RegistrarElegirNotaCredito(codigos::TiposNota::Cliente, ElegirNotaCreditoCliente);
    RegistrarElegirNotaCredito(codigos::TiposNota::Proveedor, ElegirNotaCreditoProveedor);
    RegistrarNotaCreditoProveedor(ElegirNotaProveedor);
    RegistrarPantallasCaja();
    RegistrarPantallasBancos();
}

} // namespace zelbo
