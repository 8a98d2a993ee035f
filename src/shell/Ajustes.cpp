#include "shell/Ajustes.h"

#include "core/CatalogoReportes.h"
#include "core/Preferencias.h"
#include "shell/frmMnu.h"

#include <QAction>

namespace zelbo {

bool MultiVentas() { return blMultiVentas; }
bool EquipoAutorizado() { return blEquipoAutorizado; }
bool VendedoresActivos() { return blVendedores; }
QString LogoPreferido() { return stLogo; }
QString TituloVendedores() { return stTituloVendedores; }

namespace {
PreferenciasReportes preferenciasReportes()
{
    PreferenciasReportes p;
    p.blLotes = blLotes;
    p.stPuntosCP = stPuntosCP;
    p.blNumerosDeSerie = blNumerosDeSerie;
    p.blDerivados = blDerivados;
    p.blRuteros = blRuteros;
    p.stDescripFamilias = stDescripFamilias;
    p.stDescripMarcas = stDescripMarcas;
    p.blEquipoAutorizado = blEquipoAutorizado;
    p.stEtiquetaConsignacion = stEtiquetaConsignacion;
    p.stTituloVendedores = stTituloVendedores;
    return p;
}
} // namespace

QString TituloDeReporte(const QString& categoria, long bit)
{
    return TituloReporte(categoria, int(bit), preferenciasReportes());
}

QString TituloDeCategoria(const QString& codigo) { return TituloCategoria(codigo, preferenciasReportes()); }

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
    AplicarPreferenciasMenu([&mnu](const QString& item, bool visible) {
        if (QAction* a = mnu.Entrada(item)) a->setVisible(visible && Permitido(a));
    });
    QAction* lotes = mnu.Entrada(QStringLiteral("sbmCtLt"));
    if (QAction* sep = mnu.Entrada(QStringLiteral("sepLts")); lotes && sep) sep->setVisible(lotes->isVisible());
}

} // namespace zelbo
