#pragma once
// What the shell's tests share: every window a test left open goes, with the menu form.

#include "shell/frmMnu.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace prueba {

inline void DescargarVentanas()
{
    // Collected first: deleting a window also deletes the windows it owns. The search list
    // lives as long as the program, so it is only hidden.
    QList<QPointer<QWidget>> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmLista")) w->hide();
        else if (!w->parent() && !w->inherits("QMenu")) ventanas << w;
    }
    for (const QPointer<QWidget>& w : ventanas) delete w.data();
    zelbo::DescargarMnu();
}

} // namespace prueba
