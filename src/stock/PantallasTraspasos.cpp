/*
 * Registers the frmTraspasos and frmProduccion factories under those names; a screen is allocated
 * when its factory is called.
 */
#include "stock/PantallasTraspasos.h"

#include "shell/PantallasMenu.h"
#include "stock/frmProduccion.h"
#include "stock/frmTraspasos.h"

namespace zelbo {

void RegistrarPantallasTraspasos()
{
    RegistrarPantalla(QStringLiteral("frmTraspasos"), [] { return new frmTraspasos; });
    RegistrarPantalla(QStringLiteral("frmProduccion"), [] { return new frmProduccion; });
}

} // namespace zelbo
