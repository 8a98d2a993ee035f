#include "reports/PantallasReportes.h"

#include "reports/frmReportes.h"
#include "shell/PantallasMenu.h"

namespace zelbo::reportes {

void RegistrarPantallasReportes()
{
    RegistrarPantalla(QStringLiteral("frmReportes"), [] {
        // Closing unloads it: the next opening loads its lists and dates afresh.
        auto* f = new frmReportes;
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
    });
}

} // namespace zelbo::reportes
