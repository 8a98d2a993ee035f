#pragma once
// The keys that move a look-up field of the client catalogue on to the next control once a
// client is taken in (while Enter still runs the look-up, only the Down arrow moves on).

#include <QHash>
#include <QSet>
#include <qnamespace.h>

class QWidget;

namespace zelbo::clientes {

class TeclasSiguiente {
public:
    /// The keys that move `campo` on: Qt::Key_Down, and Qt::Key_Return for Enter.
    void Fijar(QWidget* campo, QSet<int> teclas) { teclas_[campo] = std::move(teclas); }
    /// Moves the focus on from `campo` when `tecla` is one of its keys (Enter counts as Return).
    bool Mover(QWidget* campo, int tecla) const;

private:
    QHash<QWidget*, QSet<int>> teclas_;
};

/// Only the Down arrow moves on ("{Down}"); Down and Enter ("{Down},{Enter}").
QSet<int> SoloAbajo();
QSet<int> AbajoYEnter();

} // namespace zelbo::clientes
