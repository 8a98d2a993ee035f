#include "sales/FormatoCantidad.h"

#include "core/Conversion.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <memory>

namespace zelbo::ventas {

namespace {

void formatear(QLineEdit* campo, bool unidades, bool conMinimo)
{
    const QString t = campo->text().trimmed();
    if (t.isEmpty()) return;
    const double minimo = unidades ? 0 : 1;
    double v = Val(t);
    if (conMinimo && v < minimo) v = minimo;
    const QString f = FormatoNumero(v, unidades ? QStringLiteral("######0.00") : QStringLiteral("######0"));
    if (f != campo->text() && Val(f) == v) campo->setText(f);
}

} // namespace

void FormatearCantidad(QLineEdit* campo, bool unidades, bool mostrar)
{
    static const QRegularExpression conDecimales(QStringLiteral("\\d{0,7}(\\.\\d{0,2})?"));
    static const QRegularExpression entero(QStringLiteral("\\d{0,7}"));
    campo->setValidator(new QRegularExpressionValidator(unidades ? conDecimales : entero, campo));
    if (!mostrar) return;
    // Signals, not an event filter: a box being destroyed sends no more of them.
    auto ocupado = std::make_shared<bool>(false);
    const auto aplicar = [campo, unidades, ocupado](bool conMinimo) {
        if (*ocupado) return;
        *ocupado = true;
        formatear(campo, unidades, conMinimo);
        *ocupado = false;
    };
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo, aplicar] {
        if (!campo->hasFocus()) aplicar(false);
    });
    QObject::connect(campo, &QLineEdit::editingFinished, campo, [aplicar] { aplicar(true); });
    aplicar(false);
}

} // namespace zelbo::ventas
