#pragma once
// Number boxes: a text box that takes only what its field can hold (no sign, at most so many
// digits and decimals). A key it refuses is not dropped silently: the box says what it takes.

#include <QtGlobal>

class QLineEdit;

namespace zelbo {

/// Whole numbers from 0 with at most `digitos` digits, or amounts with at most `decimales`
/// decimals when `decimales` is above 0.
void CampoNumero(QLineEdit* campo, int digitos, int decimales = 0);

/// The value of a box made by CampoNumero; an empty box is 0.
qint64 EnteroDeCampo(const QLineEdit* campo);

} // namespace zelbo
