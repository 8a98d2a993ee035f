#include "shell/PantallasMenu.h"
#include "shell/frmAcerca.h"
#include "shell/frmUsuario.h"
#include "shell/frmUsuarios.h"

namespace zelbo {

// The shell's own screens; the other folders add theirs with RegistrarPantalla.
void RegistrarPantallasShell()
{
    RegistrarPantalla(QStringLiteral("frmUsuario"), [] { return new frmUsuario; });
    RegistrarPantalla(QStringLiteral("frmUsuarios"), [] { return new frmUsuarios; });
    RegistrarPantalla(QStringLiteral("frmAcerca"), [] { return new frmAcerca; });
}

} // namespace zelbo
