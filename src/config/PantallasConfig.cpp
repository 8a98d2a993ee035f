/*
 * Connects the configuration screens to the rest of the program by registering a function that
 * builds each one under its name. The documents screen is registered separately, as a call that
 * runs it modally and returns its result.
 */
#include "config/PantallasConfig.h"

#include "config/frmDocumentacion.h"
#include "config/frmMisc.h"
#include "config/frmPreferencias.h"
#include "config/frmQuib.h"
#include "config/frmResoluciones.h"
#include "shell/PantallasMenu.h"
#include "ui/Dialogos.h"
#include "ui/Documentacion.h"

namespace zelbo::config {

void RegistrarPantallasConfig()
{
    RegistrarPantalla(QStringLiteral("frmPreferencias"), [] { return new frmPreferencias; });
    RegistrarPantalla(QStringLiteral("frmResoluciones"), [] { return new frmResoluciones; });
    RegistrarPantalla(QStringLiteral("frmMisc"), [] { return new frmMisc; });
    RegistrarPantalla(QStringLiteral("frmQuib"), [] { return new frmQuib; });
    // The product and mode must be set before Inicio runs. A cancelled dialog returns an empty
    // list.
    RegistrarAbrirDocumentacion([](int llnIdProducto, bool pblTipo) {
        frmDocumentacion f;
        f.llnIdProducto = llnIdProducto;
        f.pblTipo = pblTipo;
        f.Inicio();
        MostrarModal(f);
        return ResultadoDocumentacion{f.Cancelo, f.Cancelo ? QStringList() : f.ArchivosElegidos()};
    });
}

} // namespace zelbo::config
