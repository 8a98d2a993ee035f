#include "route/PantallasRuta.h"

#include "route/frmBodPVenta.h"
#include "route/frmComisiones.h"
#include "route/frmCuadreVendedor.h"
#include "route/frmDespacho.h"
#include "route/frmListaEnvios.h"
#include "route/frmOrdenesE.h"
#include "route/frmPagoVentaConsig.h"
#include "route/frmVendedores.h"
#include "shell/PantallasMenu.h"

#include <QPointer>

namespace zelbo::ruta {

namespace {

// Both menu entries reach the one commission screen: an open one changes to the entry's mode.
QWidget* comisiones(bool modo)
{
    static QPointer<frmComisiones> abierta;
    if (abierta) abierta->CambiarModo(modo);
    else abierta = new frmComisiones(modo);
    return abierta;
}

} // namespace

void RegistrarPantallasRuta()
{
    // The menu opens the sellers in the ordinary mode, whatever another screen left in byLlamada.
    RegistrarPantalla(QStringLiteral("frmVendedores"), [] { return new frmVendedores(0); });
    RegistrarPantalla(QStringLiteral("frmBodPVenta"), [] { return new frmBodPVenta; });
    // The menu keeps the one it opened; the sales screen asks for an instance of its own.
    RegistrarPantalla(QStringLiteral("frmCuadreVendedor"), [] { return new frmCuadreVendedor; });
    RegistrarCuadreMonetarioRuta();
    RegistrarPantalla(QStringLiteral("frmDespacho"), [] { return new frmDespacho; });
    RegistrarListaEnvios();
    RegistrarPantalla(QStringLiteral("frmOrdenesE"), [] { return new frmOrdenesE; });
    for (const bool modo : {true, false}) {
        const QString nombre = modo ? QStringLiteral("frmComisiones:comisiones") : QStringLiteral("frmComisiones:puntos");
        RegistrarPantalla(nombre, [modo] { return comisiones(modo); });
        RegistrarReapertura(nombre, [modo](QWidget* w) { static_cast<frmComisiones*>(w)->CambiarModo(modo); });
    }
}

} // namespace zelbo::ruta
