#pragma once
// Builders the purchasing screens make their named controls with.

#include <QPushButton>
#include <QString>

namespace zelbo::compras {

/// A button that takes no focus, so that the keys stay with the field being typed in.
inline QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

template <class W> W* control(QWidget* padre, const char* nombre)
{
    auto* w = new W(padre);
    w->setObjectName(QLatin1String(nombre));
    return w;
}

} // namespace zelbo::compras
