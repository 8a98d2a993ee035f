/*
 * Gives grid cells an editor chosen by the screen and draws a small button in one column.
 * createEditor remembers the editor it hands out, which lets confirmarEdicion commit and close it
 * later; paint and editorEvent both take the button's place from rectanguloBoton, so the drawn
 * area and the clickable one coincide.
 */
#include "config/DelegadoPantalla.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace zelbo::config {

DelegadoPantalla::DelegadoPantalla(QObject* pantalla, QObject* parent) : QStyledItemDelegate(parent), pantalla_(pantalla) {}

QWidget* DelegadoPantalla::createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QWidget* e = crearEditor ? crearEditor(padre, i) : nullptr;
    if (!e) e = QStyledItemDelegate::createEditor(padre, o, i);
    editor_ = e;
    if (e && pantalla_) {
        e->installEventFilter(pantalla_);
        // An event filter sees only the object it is installed on, so widgets inside a composite
        // editor need it too.
        for (QWidget* hijo : e->findChildren<QWidget*>()) hijo->installEventFilter(pantalla_);
    }
    return e;
}

void DelegadoPantalla::confirmarEdicion()
{
    if (QWidget* e = editor_.data()) {
        // The pointer is cleared first so that a nested call finds nothing to commit twice.
        // Committing comes before closing, while the editor still holds its value.
        editor_.clear();
        Q_EMIT commitData(e);
        Q_EMIT closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

QRect DelegadoPantalla::rectanguloBoton(const QRect& celda)
{
    const int lado = qMin(celda.height(), 22);
    // QRect::right() is the last pixel inside, hence the + 1: a cell from x 100 to 179, 30 high,
    // gets a button from 158 to 179, 22 wide.
    return QRect(celda.right() - lado + 1, celda.top(), lado, celda.height());
}

void DelegadoPantalla::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    QStyledItemDelegate::paint(p, o, i);
    if (i.column() != columnaBoton) return;
    QStyleOptionButton b;
    b.rect = rectanguloBoton(o.rect);
    b.text = QStringLiteral("...");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &b, p);
}

bool DelegadoPantalla::editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& i)
{
    if (i.column() == columnaBoton && e->type() == QEvent::MouseButtonRelease) {
        auto* r = static_cast<QMouseEvent*>(e);
        if (r->button() == Qt::LeftButton && rectanguloBoton(o.rect).contains(r->position().toPoint())) {
            if (alBoton) alBoton(i.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(e, m, o, i);
}

} // namespace zelbo::config
