/*
 * Hands over two factories: one returns a new frmNSerie its caller owns, the other a new
 * frmControLotes under that name.
 */
#include "catalog/RegistroSeries.h"

#include "catalog/frmControLotes.h"
#include "catalog/frmNSerie.h"
#include "posting/CapturaSeries.h"
#include "shell/PantallasMenu.h"

namespace zelbo {

void RegistrarSeriesLotes()
{
    existencias::RegistrarCapturaSeries([](QWidget* padre) { return std::make_unique<frmNSerie>(padre); });
    RegistrarPantalla(QStringLiteral("frmControLotes"), [] { return new frmControLotes; });
}

} // namespace zelbo
