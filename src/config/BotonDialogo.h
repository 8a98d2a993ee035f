#pragma once

#include "ui/MarcoDocumento.h"

namespace zelbo::config {

/// A named button of a configuration dialog: it takes no focus, and Enter in a field never
/// presses it, since the dialogs give Enter a meaning of their own.
inline QPushButton* BotonDialogo(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = {})
{
    QPushButton* b = Boton(padre, nombre, texto, ayuda);
    b->setAutoDefault(false);
    return b;
}

} // namespace zelbo::config
