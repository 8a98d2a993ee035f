#include "shell/Ajustes.h"

#include "core/CatalogoReportes.h"
#include "core/Preferencias.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"

#include <QAction>

namespace zelbo {

bool MultiVentas() { return blMultiVentas; }
bool EquipoAutorizado() { return blEquipoAutorizado; }
bool VendedoresActivos() { return blVendedores; }
QString LogoPreferido() { return stLogo; }
QString TituloVendedores() { return stTituloVendedores; }

QString TituloDeReporte(const QString& categoria, long bit)
{
    return TituloReporte(categoria, int(bit));
}

QString TituloDeCategoria(const QString& codigo) { return TituloCategoria(codigo); }

void AplicarPreferencias(frmMnu& mnu)
{
    if (QAction* a = mnu.Entrada(QStringLiteral("sbmMisc"))) a->setText(QStringLiteral("Datos Varios"));
    for (const ElementoMenuPreferencia& e : ElementosMenuPreferencias())
        if (QAction* a = mnu.Entrada(e.item)) {
            a->setText(e.titulo);
            // Marked items are left out of the rights the user screen offers.
            a->setData(e.activo ? QString() : QStringLiteral("1"));
            // A feature switched on again shows its item to the users who may use it.
            if (e.activo) a->setVisible(Permitido(a));
        }
    // The cash desk closes with its feature.
    if (!blCajaVentas) CerrarPantalla(QStringLiteral("frmCaja"));
    AplicarPreferenciasMenu([&mnu](const QString& item, bool visible) {
        if (QAction* a = mnu.Entrada(item)) a->setVisible(visible && Permitido(a));
    });
    QAction* lotes = mnu.Entrada(QStringLiteral("sbmCtLt"));
    if (QAction* sep = mnu.Entrada(QStringLiteral("sepLts")); lotes && sep) sep->setVisible(lotes->isVisible());
}

} // namespace zelbo
