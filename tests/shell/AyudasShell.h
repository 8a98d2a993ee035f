#pragma once
// What the shell's tests share: every window a test left open goes, with the menu form.

#include "search/frmLista.h"
#include "shell/frmMnu.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace prueba {

inline void DescargarVentanas()
{
    // Collected first: deleting a window also deletes the windows it owns. The search list is
    // unloaded as the session close does it.
    frmLista::descargar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent() && !w->inherits("QMenu")) ventanas << w;
    for (const QPointer<QWidget>& w : ventanas) delete w.data();
    zelbo::DescargarMnu();
}

} // namespace prueba
