#pragma once
// Tabbed pages drawn as a row of labels over a stack of pages: the page shown is the one whose
// label is bold.

#include <QFont>
#include <QLabel>
#include <QWidget>

namespace zelbo {

/// Shows page `i` of `n` and makes its label the only bold, sunken one.
template <class Pagina> void MostrarPestana(QLabel* const* etiquetas, Pagina* const* paginas, int n, int i)
{
    for (int k = 0; k < n; ++k) {
        paginas[k]->setVisible(k == i);
        QFont f = etiquetas[k]->font();
        f.setBold(k == i);
        etiquetas[k]->setFont(f);
        etiquetas[k]->setFrameShadow(k == i ? QFrame::Sunken : QFrame::Raised);
    }
}

/// The page whose label is bold (0 when none is).
inline int PestanaActual(QLabel* const* etiquetas, int n)
{
    for (int k = 0; k < n; ++k)
        if (etiquetas[k]->font().bold()) return k;
    return 0;
}

} // namespace zelbo
