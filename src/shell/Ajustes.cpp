#include "shell/Ajustes.h"

#include "shell/frmMnu.h"

#include <QAction>

#if __has_include("core/Preferencias.h")
#include "core/Preferencias.h"
#define ZELBO_CON_PREFERENCIAS 1
#endif
#if __has_include("core/CatalogoReportes.h")
#include "core/CatalogoReportes.h"
#define ZELBO_CON_CATALOGO 1
#endif

namespace zelbo {

#ifdef ZELBO_CON_PREFERENCIAS
bool MultiVentas() { return blMultiVentas; }
bool EquipoAutorizado() { return blEquipoAutorizado; }
bool VendedoresActivos() { return blVendedores; }
QString LogoPreferido() { return stLogo; }
QString TituloVendedores() { return stTituloVendedores; }
#else
bool MultiVentas() { return false; }
bool EquipoAutorizado() { return false; }
bool VendedoresActivos() { return false; }
QString LogoPreferido() { return {}; }
QString TituloVendedores() { return QStringLiteral("Vendedores"); }
#endif

#ifdef ZELBO_CON_CATALOGO
QString TituloDeReporte(const QString& categoria, long bit) { return TituloReporte(categoria, bit); }
QString TituloDeCategoria(const QString& codigo) { return TituloCategoria(codigo); }
#else
QString TituloDeReporte(const QString&, long) { return {}; }
QString TituloDeCategoria(const QString&) { return {}; }
#endif

void AplicarPreferencias(frmMnu& mnu)
{
    if (QAction* a = mnu.Entrada(QStringLiteral("sbmMisc"))) a->setText(QStringLiteral("Datos Varios"));
    if (QAction* a = mnu.Entrada(QStringLiteral("sbmCtVn"))) a->setText(TituloVendedores());
    // An item of a switched-off feature is hidden and marked, so the user screen does not
    // offer its right; an item of a feature that is on shows when the user may use it.
    const auto fijar = [&mnu](const QString& item, bool visible) {
        QAction* a = mnu.Entrada(item);
        if (!a) return;
        a->setVisible(visible && a->isEnabled());
        a->setData(visible ? QString() : QStringLiteral("1"));
    };
#ifdef ZELBO_CON_PREFERENCIAS
    AplicarPreferenciasMenu(fijar);
#else
    (void)fijar;
#endif
    QAction* lotes = mnu.Entrada(QStringLiteral("sbmCtLt"));
    QAction* sep = mnu.Entrada(QStringLiteral("sepLts"));
    if (lotes && sep) sep->setVisible(lotes->isVisible());
}

} // namespace zelbo
