#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus) in Spanish.

namespace zelbo {

/// Installs Qt's Spanish translations from Qt's translations folder, whatever the machine's
/// language, so that standard dialogs speak the program's language. False when they are not
/// installed on this machine (the texts then stay in English).
bool InstalarTraduccionesQt();

} // namespace zelbo
