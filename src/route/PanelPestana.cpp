/*
 * Draws the page's border by hand, skipping the top edge between desde_ and hasta_.
 */
#include "route/PanelPestana.h"

#include <QPainter>

namespace zelbo::ruta {

void PanelPestana::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // The last visible pixel is one less than the size.
    const int ancho = width() - 1, alto = height() - 1;
    p.drawLine(0, 0, desde_, 0);
    p.drawLine(hasta_, 0, ancho, 0);
    p.drawLine(0, 0, 0, alto);
    p.drawLine(0, alto, ancho, alto);
    p.drawLine(ancho, 0, ancho, alto);
}

} // namespace zelbo::ruta
