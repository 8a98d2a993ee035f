#pragma once
// Number boxes: a box takes only what its field can hold (no letters, no sign, no more decimals
// than the field keeps), and a key it refuses shows a message that names the box, so nothing
// typed is dropped without a word ("F-1001" would otherwise become document 1001).

#include <QString>

class QLineEdit;

namespace zelbo {

/// Limits `caja` to numbers of up to `enteros` digits and `decimales` decimals ("." separates
/// them), not negative. `nombre` is the box's name as the screen shows it.
void CampoNumero(QLineEdit* caja, const QString& nombre, int decimales, int enteros = 12);

/// The message a refused key shows.
QString TextoCampoNumero(const QString& nombre, int decimales);

} // namespace zelbo
