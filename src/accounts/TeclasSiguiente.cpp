/*
 * Moves the focus on from a field when the pressed key is among those set for it, with the
 * keypad's Enter treated as Return.
 */
#include "accounts/TeclasSiguiente.h"

#include <QWidget>

namespace zelbo::clientes {

bool TeclasSiguiente::Mover(QWidget* campo, int tecla) const
{
    if (tecla == Qt::Key_Enter) tecla = Qt::Key_Return;
    if (!teclas_.value(campo).contains(tecla)) return false;
    QWidget* ventana = campo->window();
    // Skips controls that Tab could not reach; if none is left, the key still counts as taken.
    for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain()) {
        if (w->window() != ventana || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(ventana)) continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return true;
}

QSet<int> SoloAbajo() { return {Qt::Key_Down}; }
QSet<int> AbajoYEnter() { return {Qt::Key_Down, Qt::Key_Return}; }

} // namespace zelbo::clientes
