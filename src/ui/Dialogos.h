#pragma once
// Modal screens and the real dialogs, over the seam of core/Avisos.h.

#include "core/Avisos.h"

class QDialog;

namespace zelbo {

/// Installs the real dialogs (the message box, the progress window, modal screens run with
/// exec()); called once at program start.
void InstalarDialogosReales();

/// Shows a modal screen through the seam and returns its result code.
int MostrarModal(QDialog& dialogo);

} // namespace zelbo
