#pragma once
// The action menus of the shell's screens go through the option chooser.

#include <QStringList>

class QWidget;

namespace zelbo {

/// Offers the options over `dueño`; the position chosen, or -1 when cancelled.
int ElegirOpcion(QWidget* dueño, const QStringList& opciones);

} // namespace zelbo
