#pragma once
// Cell editing of the configuration screens' grids: the editor a screen makes for a column, read
// by the screen's key handler before the editor sees a key (so F10, Ctrl+Z and Esc act on the
// screen even while a cell is being edited), and an optional button drawn in the cells of one
// column.

#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

namespace zelbo::config {

class DelegadoPantalla : public QStyledItemDelegate {
public:
    /// `pantalla` receives the editors' events first (its eventFilter).
    DelegadoPantalla(QObject* pantalla, QObject* parent);

    /// The editor of a cell; nullptr or unset gives the standard one.
    std::function<QWidget*(QWidget* padre, const QModelIndex& i)> crearEditor;
    /// Column whose cells carry a small button at their right edge (-1 none); a click on it runs
    /// alBoton with the cell's row.
    int columnaBoton = -1;
    std::function<void(int fila)> alBoton;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& i) override;

    /// Where the button of a cell is drawn.
    static QRect rectanguloBoton(const QRect& celda);
    /// Takes what the open editor holds into the model and closes it (an accept key pressed
    /// while a cell is being edited saves what was typed).
    void confirmarEdicion();

private:
    QObject* pantalla_;
    mutable QPointer<QWidget> editor_;
};

} // namespace zelbo::config
