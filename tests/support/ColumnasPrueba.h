#pragma once
// A column's border dragged on the grid's header with the mouse, as a user widens a column.

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

namespace prueba {

inline void ArrastrarColumna(QTableView* grid, int columna, int ancho)
{
    QHeaderView* h = grid->horizontalHeader();
    QWidget* v = h->viewport();
    const QPoint borde(h->sectionViewportPosition(columna) + h->sectionSize(columna) - 1, h->height() / 2);
    const QPoint destino = borde + QPoint(ancho - h->sectionSize(columna), 0);
    const auto enviar = [v](QEvent::Type tipo, QPoint p, Qt::MouseButton boton, Qt::MouseButtons botones) {
        QMouseEvent e(tipo, p, v->mapToGlobal(p), boton, botones, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    };
    enviar(QEvent::MouseButtonPress, borde, Qt::LeftButton, Qt::LeftButton);
    enviar(QEvent::MouseMove, destino, Qt::NoButton, Qt::LeftButton);
    enviar(QEvent::MouseButtonRelease, destino, Qt::LeftButton, Qt::NoButton);
}

} // namespace prueba
