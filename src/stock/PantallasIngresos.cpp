#include "stock/PantallasIngresos.h"

#include "core/Registro.h"
#include "shell/PantallasMenu.h"
#include "stock/frmIngresos.h"
#include "stock/frmKardexNSerie.h"

#include <QLabel>

namespace zelbo::stock {

void RegistrarPantallasIngresos()
{
    RegistrarPantalla(QStringLiteral("frmIngresos"), [] { return new frmIngresos; });
    RegistrarPantalla(QStringLiteral("frmKardexNSerie"), [] { return new frmKardexNSerie; });
}

void PonerNombreEmpresa(QLabel* nombre, QLabel* sombra)
{
    constexpr int kAnchoTitulo = 380;
    nombre->setText(LeerRegistro(QStringLiteral("Name"), 1));
    QFont letra = nombre->font();
    while (nombre->fontMetrics().horizontalAdvance(nombre->text()) > kAnchoTitulo && letra.pointSize() > 2) {
        letra.setPointSize(letra.pointSize() - 2);
        nombre->setFont(letra);
    }
    sombra->setText(nombre->text());
    sombra->setFont(letra);
}

} // namespace zelbo::stock
