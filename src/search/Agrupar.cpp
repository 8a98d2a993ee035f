/*
 * Sorts the list by several columns and provides the area that collects them. A press on the
 * watched header remembers a section, a move far enough starts a drag carrying its column number,
 * and the drop appends that number to the area's list. The area then redraws its text and emits
 * cambio; ordenarPor takes such a list and lessThan compares rows by it. aceptarDe must have named
 * the header before a drag can start.
 */
#include "search/Agrupar.h"

#include "core/Colacion.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QStyle>

namespace zelbo::lista {

namespace {
// The payload under this type is the logical column number as decimal text.
const QString kTipoColumna = QStringLiteral("application/x-zelbo-columna");
}

void OrdenLista::ordenarPor(const QList<int>& columnas)
{
    columnas_ = columnas;
    if (columnas.isEmpty()) sort(-1);
    else {
        // Going from columns 2, 5 to 2, 7 leaves the first column and direction unchanged, and
        // sort may then return early; invalidate has the rows compared again.
        invalidate();
        sort(columnas.front(), Qt::AscendingOrder);
    }
}

bool OrdenLista::lessThan(const QModelIndex& a, const QModelIndex& b) const
{
    const QList<int> columnas = columnas_.isEmpty() ? QList<int>{a.column()} : columnas_;
    for (int c : columnas) {
        const QVariant x = sourceModel()->index(a.row(), c).data(Qt::EditRole);
        const QVariant y = sourceModel()->index(b.row(), c).data(Qt::EditRole);
        // A null comes before a value; two nulls go on to the comparisons below.
        if (x.isNull() != y.isNull()) return x.isNull();
        if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString) {
            const int t = CompararNombres(x.toString(), y.toString());
            if (t != 0) return t < 0;
            continue;
        }
        const QPartialOrdering o = QVariant::compare(x, y);
        if (o == QPartialOrdering::Less) return true;
        if (o == QPartialOrdering::Greater) return false;
        if (o == QPartialOrdering::Unordered) {
            const int t = x.toString().compare(y.toString(), Qt::CaseInsensitive);
            if (t != 0) return t < 0;
        }
    }
    return false;
}

ZonaAgrupar::ZonaAgrupar(QWidget* padre) : QLabel(padre)
{
    setObjectName(QStringLiteral("zonaAgrupar"));
    setAcceptDrops(true);
    setStyleSheet(QStringLiteral("color: white;"));
    mostrar();
}

void ZonaAgrupar::aceptarDe(QHeaderView* encabezado)
{
    encabezado_ = encabezado;
    vista_ = encabezado->viewport();
    // A header's mouse events arrive at its viewport, so the filter sits there.
    vista_->installEventFilter(this);
}

void ZonaAgrupar::ponerColumnas(const QList<int>& columnas)
{
    columnas_ = columnas;
    mostrar();
    Q_EMIT cambio(columnas_);
}

void ZonaAgrupar::mostrar()
{
    if (columnas_.isEmpty() || !encabezado_ || !encabezado_->model()) {
        setText(QStringLiteral("Arrastre una columna aquí para agrupar"));
        return;
    }
    QStringList nombres;
    for (int c : columnas_) nombres << encabezado_->model()->headerData(c, Qt::Horizontal).toString();
    setText(nombres.join(QStringLiteral("  ›  ")));
}

void ZonaAgrupar::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(kTipoColumna)) e->acceptProposedAction();
}

void ZonaAgrupar::dropEvent(QDropEvent* e)
{
    const int c = e->mimeData()->data(kTipoColumna).toInt();
    // A column already in the area keeps its place, and no signal is sent.
    if (!columnas_.contains(c)) ponerColumnas(columnas_ + QList<int>{c});
    e->acceptProposedAction();
}

void ZonaAgrupar::mouseDoubleClickEvent(QMouseEvent*) { limpiar(); }

bool ZonaAgrupar::eventFilter(QObject* o, QEvent* e)
{
    // The header's children are destroyed after the header itself has become a plain widget:
    // only mouse events, which never come then, may look at the header.
    const bool raton = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove;
    if (!raton || !vista_ || o != vista_ || !encabezado_) return QLabel::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        inicio_ = m->position().toPoint();
        seccion_ = encabezado_->logicalIndexAt(inicio_);
        // A press on a border resizes the column: that is no drag into the area.
        if (seccion_ >= 0) {
            const int margen = encabezado_->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, encabezado_);
            const int izquierda = encabezado_->sectionViewportPosition(seccion_);
            const int derecha = izquierda + encabezado_->sectionSize(seccion_);
            // With a section from 100 to 200 and a margin of 4, a press at 103 or 196 counts as a
            // border, while one at 104 or 195 can start a drag.
            if (inicio_.x() - izquierda < margen || derecha - inicio_.x() <= margen) seccion_ = -1;
        }
    } else if (e->type() == QEvent::MouseMove && seccion_ >= 0) {
        auto* m = static_cast<QMouseEvent*>(e);
        // An area without size cannot take a drop, so no drag starts towards it.
        if ((m->buttons() & Qt::LeftButton)
            && (m->position().toPoint() - inicio_).manhattanLength() >= QApplication::startDragDistance()
            && !rect().isEmpty()) {
            auto* datos = new QMimeData;
            datos->setData(kTipoColumna, QByteArray::number(seccion_));
            auto* arrastre = new QDrag(encabezado_);
            arrastre->setMimeData(datos);
            // Cleared before exec, which runs its own event loop: a further move must not start a
            // second drag.
            seccion_ = -1;
            arrastre->exec(Qt::CopyAction);
            // Swallows the move so that the header does not act on it as well.
            return true;
        }
    }
    return QLabel::eventFilter(o, e);
}

} // namespace zelbo::lista
