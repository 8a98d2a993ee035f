/*
 * Registers two screen factories, frmIngresos and frmKardexNSerie, under their class names; each
 * call allocates a new screen.
 */
#include "stock/PantallasIngresos.h"

#include "shell/PantallasMenu.h"
#include "stock/frmIngresos.h"
#include "stock/frmKardexNSerie.h"

namespace zelbo::stock {

void RegistrarPantallasIngresos()
{
    RegistrarPantalla(QStringLiteral("frmIngresos"), [] { return new frmIngresos; });
    RegistrarPantalla(QStringLiteral("frmKardexNSerie"), [] { return new frmKardexNSerie; });
}

} // namespace zelbo::stock
