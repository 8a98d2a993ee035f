#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus) in Spanish.

namespace zelbo {

/// Installs Qt's Spanish translations from Qt's translations folder, whatever the machine's
/// language, so that standard dialogs speak the program's language. False when they are not
/// installed on this machine (the texts then stay in English).
bool InstalarTraduccionesQt();

/// Makes Qt show numbers and dates in the program's own forms, whatever the machine's locale:
/// "." for decimals, no thousands separator where the screen gives no pattern, Spanish month
/// and day names. Grids and boxes that show a bare number then agree with the text the
/// program's formatter writes beside them.
void InstalarFormatosQt();

} // namespace zelbo
