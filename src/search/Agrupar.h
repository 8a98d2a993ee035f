#pragma once
// The grouping area above the search list: columns dragged there from the header sort the list
// by them, in the area's order.

#include "ui/Pantalla.h"

#include <QLabel>
#include <QHeaderView>
#include <QList>
#include <QPointer>

class QHeaderView;

namespace zelbo::lista {

/// The list's filter proxy, sorting by several columns at once.
class OrdenLista : public FiltroGrid {
    Q_OBJECT
public:
    using FiltroGrid::FiltroGrid;
    /// Sorts ascending by the columns in order; an empty list returns to the query's order.
    void ordenarPor(const QList<int>& columnas);

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

private:
    QList<int> columnas_;
};

class ZonaAgrupar : public QLabel {
    Q_OBJECT
public:
    explicit ZonaAgrupar(QWidget* padre = nullptr);
    /// Lets the sections of a header be dragged into the area.
    void aceptarDe(QHeaderView* encabezado);
    const QList<int>& columnas() const { return columnas_; }
    void ponerColumnas(const QList<int>& columnas);
    void limpiar() { ponerColumnas({}); }

Q_SIGNALS:
    void cambio(const QList<int>& columnas);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrar();

    QPointer<QHeaderView> encabezado_;
    /// The header's viewport, compared without touching the header, which may be half destroyed.
    QPointer<QWidget> vista_;
    QList<int> columnas_;
    QPoint inicio_;
    int seccion_ = -1;
};

} // namespace zelbo::lista
