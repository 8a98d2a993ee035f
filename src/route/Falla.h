#pragma once
// What a check of the seller, point-of-sale and commission screens refuses: the message as the
// screen shows it, and where the screen sends the user (a tab, a field).

#include "core/Avisos.h"

#include <QString>

namespace zelbo::ruta {

struct Falla {
    QString mensaje;
    int estilo = Estilo::Exclamacion;
    QString titulo;
    QString foco; ///< objectName of the field that takes the focus; empty for none
    int tab = -1; ///< the seller screen's tab to show first; -1 for none
    explicit operator bool() const { return !mensaje.isEmpty(); }
};

} // namespace zelbo::ruta
