#pragma once
// The quantity editor the purchase and order lines share.

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QString>

namespace zelbo::compras {

/// The quantity editor of a purchase or order line: no sign, three decimals with `unidades`,
/// whole units without. The lowest value (0 or 1) is the caller's to refuse.
inline void acotarCantidad(QWidget* editor, bool unidades)
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    static const QRegularExpression conDecimales(QStringLiteral("\\d{0,7}(\\.\\d{0,3})?"));
    static const QRegularExpression entero(QStringLiteral("\\d{0,7}"));
    e->setValidator(new QRegularExpressionValidator(unidades ? conDecimales : entero, e));
}

/// The lowest quantity a line takes: 0 with `unidades` on, else 1.
inline double cantidadMinima(bool unidades) { return unidades ? 0 : 1; }

} // namespace zelbo::compras
