#pragma once
// The quantity boxes of the sales screen in the format of the preference Unidades: two decimals
// from 0 up with it, whole numbers from 1 up without.

class QLineEdit;

namespace zelbo::ventas {

/// What does not fit the format cannot be typed, and a refused key says why: the decimal point
/// in a box of whole units with the sale's "no se puede vender en fracción". With `mostrar`, a box that is not being edited
/// shows its value in the format, and one the user leaves below the minimum takes the minimum;
/// a value the format would round is left as it stands, so no quantity changes on screen behind
/// the user's back.
void FormatearCantidad(QLineEdit* campo, bool unidades, bool mostrar);

} // namespace zelbo::ventas
