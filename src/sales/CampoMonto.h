#pragma once
// Money fields of the payment dialogs. A field remembers the exact amount it was given: read
// back while its text is unchanged it gives that amount, never the text's rounding of it, so a
// dialog takes the caller's exact total.

#include "core/Dinero.h"

#include <QString>

class QLineEdit;

namespace zelbo::ventas {

void PonerMonto(QLineEdit* campo, Dinero monto, const QString& formato);
/// The amount given with PonerMonto while the text is the one it wrote; otherwise the text read
/// as an amount (what is not a number reads 0). A number out of range throws ErrorMonto.
Dinero LeerMonto(const QLineEdit* campo);

} // namespace zelbo::ventas
