/*
 * Keeps the text lines of an entry grid and runs the in-place editing of its cells. An edit starts
 * in `editarCelda`, which leaves the starting text and the kind of box in the delegate, and the
 * target column, `clase` and an open flag in the model, then has Qt create the editor. On commit
 * the delegate passes the box's text to `setData`, which hands it to the screen's `alEditar` or,
 * without one, stores it. The delegate's closing signal clears that shared state and makes the
 * move left by `moverTrasCerrar`. A separate pop-up list reports the chosen row through
 * `alElegir`.
 */
#include "ui/GridLineas.h"

#include "core/Conversion.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <utility>

namespace zelbo {

QString TextoMonto(Dinero monto) { return monto.aTexto(2); }
QString TextoMonto(double monto) { return FormatoNumero(monto, QStringLiteral("0.00")); }
double LeerNumero(const QString& texto) { return Val(texto); }

// ---------------------------------------------------------------------------------------------

ModeloLineas::ModeloLineas(QVector<ColumnaLinea> esquema, int colDescripcion, QObject* padre)
    : QAbstractTableModel(padre), esquema_(std::move(esquema)), colDescripcion_(colDescripcion)
{
    // A new grid starts with one blank row, so there is a cell to stand on and to type into.
    lineas_.append(lineaVacia());
}

// One empty cell per schema column; `ponerCelda` indexes the cells directly and relies on that
// width.
LineaGrid ModeloLineas::lineaVacia() const { return LineaGrid{QVector<QString>(esquema_.size())}; }

int ModeloLineas::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(lineas_.size()); }
int ModeloLineas::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(esquema_.size()); }

QVariant ModeloLineas::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= lineas_.size() || i.column() >= esquema_.size()) return {};
    if (rol == Qt::DisplayRole || rol == Qt::EditRole) return lineas_[i.row()].celdas.value(i.column());
    if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(esquema_[i.column()].alineacion);
    return {};
}

QVariant ModeloLineas::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion < esquema_.size()) return esquema_[seccion].titulo;
    return QAbstractTableModel::headerData(seccion, o, rol);
}

Qt::ItemFlags ModeloLineas::flags(const QModelIndex& i) const
{
    // Editable only through editors the screen opens: the view's own triggers are off.
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

// Accepts text only from an edit opened by `editarCelda`; a direct call returns false and changes
// nothing. With `alEditar` set the model does not store the text itself: the cell changes only if
// the screen writes it, for instance with `ponerCelda`.
bool ModeloLineas::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole) return false;
    // An editor writes back once: Enter commits and the loss of focus that follows does not.
    if (!std::exchange(edicionAbierta_, false)) return false;
    // An editor laid over column 2 with `colDestino_` 5 reports column 5; with -1 it reports
    // column 2.
    const int col = colDestino_ >= 0 ? colDestino_ : i.column();
    if (alEditar) alEditar(i.row(), col, valor.toString(), claseEdicion_);
    else ponerCelda(i.row(), col, valor.toString());
    return true;
}

void ModeloLineas::ponerLineas(QVector<LineaGrid> lineas)
{
    beginResetModel();
    lineas_ = std::move(lineas);
    // Short lines are padded with empty cells and longer ones cut to the schema's width.
    for (LineaGrid& l : lineas_) l.celdas.resize(esquema_.size());
    if (lineas_.isEmpty()) lineas_.append(lineaVacia());
    endResetModel();
}

QString ModeloLineas::celda(int fila, int col) const
{
    if (fila < 0 || fila >= lineas_.size()) return {};
    return lineas_[fila].celdas.value(col);
}

// Ignores a cell outside the grid. It does not call `alEditar`, so the screen's rule can write
// cells from inside that callback without starting itself again.
void ModeloLineas::ponerCelda(int fila, int col, const QString& texto)
{
    if (fila < 0 || fila >= lineas_.size() || col < 0 || col >= esquema_.size()) return;
    lineas_[fila].celdas[col] = texto;
    const QModelIndex i = index(fila, col);
    emit dataChanged(i, i);
}

void ModeloLineas::vaciarFila(int fila)
{
    if (fila < 0 || fila >= lineas_.size()) return;
    lineas_[fila] = lineaVacia();
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

int ModeloLineas::agregarFila()
{
    const int n = int(lineas_.size());
    beginInsertRows({}, n, n);
    lineas_.append(lineaVacia());
    endInsertRows();
    return n;
}

void ModeloLineas::insertarFila(int fila)
{
    // With 3 lines, a request for row 9 inserts at 3, after the last one, and a negative row
    // inserts at 0.
    fila = qBound(0, fila, int(lineas_.size()));
    beginInsertRows({}, fila, fila);
    lineas_.insert(fila, lineaVacia());
    endInsertRows();
}

void ModeloLineas::quitarFila(int fila)
{
    // Checked before `beginRemoveRows`, because views must not be told of a removal that does not
    // happen.
    if (fila < 0 || fila >= lineas_.size()) return;
    beginRemoveRows({}, fila, fila);
    lineas_.removeAt(fila);
    endRemoveRows();
}

void ModeloLineas::limpiar(int filas)
{
    beginResetModel();
    lineas_.clear();
    // Asking for 0 rows or fewer still leaves one blank row.
    for (int k = 0; k < std::max(1, filas); ++k) lineas_.append(lineaVacia());
    endResetModel();
}

// ---------------------------------------------------------------------------------------------

QWidget* DelegadoLinea::createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The kind of box comes from `tipo`, set by `editarCelda` for this edit, not from the column's
    // schema. `Numero` gets the plain line box too, so its text is not checked here.
    if (tipo == EditorColumna::Fecha) {
        auto* e = new QDateEdit(padre);
        e->setObjectName(QStringLiteral("dtpFechaV"));
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(false);
        return e;
    }
    auto* e = new QLineEdit(padre);
    e->setObjectName(QStringLiteral("txtCelda"));
    return e;
}

void DelegadoLinea::setEditorData(QWidget* editor, const QModelIndex&) const
{
    if (auto* f = qobject_cast<QDateEdit*>(editor)) {
        // The box starts from `preset`, not from the cell's content; a preset that gives no valid
        // date opens on today.
        const QDate d = FechaDesdeTexto(preset);
        f->setDate(d.isValid() ? d : QDate::currentDate());
    } else if (auto* t = qobject_cast<QLineEdit*>(editor)) {
        t->setText(preset);
        t->end(false);
    }
}

void DelegadoLinea::setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const
{
    if (auto* f = qobject_cast<QDateEdit*>(editor)) m->setData(i, TextoFecha(f->date()));
    else if (auto* t = qobject_cast<QLineEdit*>(editor)) m->setData(i, t->text());
}

// ---------------------------------------------------------------------------------------------

GridLineas::GridLineas(QVector<ColumnaLinea> esquema, int colDescripcion, QWidget* padre)
    : QTableView(padre), modelo_(new ModeloLineas(std::move(esquema), colDescripcion, this)),
      delegado_(new DelegadoLinea(this))
{
    setModel(modelo_);
    setItemDelegate(delegado_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    aplicarAnchos();
    // Every closed editor leaves the grid in its normal state; the model already holds the
    // value (or nothing, after Esc).
    connect(delegado_, &QAbstractItemDelegate::closeEditor, this, [this] {
        // Cleared before the move below, so a late write from the closed editor is refused by
        // `setData`.
        modelo_->claseEdicion_ = 0;
        modelo_->colDestino_ = -1;
        modelo_->edicionAbierta_ = false;
        // The point holds the row in x and the column in y, with -1 for no move; taking it out
        // with `exchange` makes each move happen once.
        const QPoint p = std::exchange(pendiente_, QPoint(-1, -1));
        if (p.x() >= 0) setCurrentIndex(modelo_->index(p.x(), p.y()));
    });
}

void GridLineas::aplicarAnchos(const QVector<int>& anchos)
{
    const auto& esquema = modelo_->esquema();
    for (int c = 0; c < esquema.size(); ++c) {
        // A layout shorter than the schema falls back to the schema's widths: {80, 0} on four
        // columns gives 80 to the first, hides the second and leaves the other two at their own
        // widths. Hiding is set both ways, so a column hidden by an earlier layout comes back.
        const int ancho = c < anchos.size() ? anchos[c] : esquema[c].ancho;
        setColumnHidden(c, ancho <= 0);
        if (ancho > 0) setColumnWidth(c, ancho);
    }
}

int GridLineas::FilaDestino()
{
    const QModelIndex actual = currentIndex();
    // Only the current cell is looked at; the row is taken even when its other cells hold text.
    if (actual.isValid() && modelo_->celda(actual.row(), actual.column()).isEmpty()) return actual.row();
    int fila = modelo_->rowCount() - 1;
    // With rows 0 to 2 and row 0 used, row 3 is appended and scrolled to the top; a new grid's
    // single blank row is returned as it is.
    if (modelo_->usada(0)) {
        fila = modelo_->agregarFila();
        scrollTo(modelo_->index(fila, 0), QAbstractItemView::PositionAtTop);
    }
    return fila;
}

void GridLineas::editarCelda(int fila, int colVista, const QString& preset, int clase, int colDato, EditorColumna tipo)
{
    const QModelIndex i = modelo_->index(fila, colVista);
    if (!i.isValid()) return;
    // A second call during an edit is dropped, since it would overwrite the preset, the target
    // column and `clase` of the editor still open.
    if (Editando()) return;
    setCurrentIndex(i);
    // All of this must be set before `edit`, which creates and fills the editor before it returns.
    delegado_->preset = preset;
    delegado_->tipo = tipo;
    modelo_->claseEdicion_ = clase;
    modelo_->colDestino_ = colDato;
    modelo_->edicionAbierta_ = true;
    // `AllEditTriggers` forces the editor open although the view's own triggers are off; the cell
    // must still carry the editable flag from `flags`.
    edit(i, QAbstractItemView::AllEditTriggers, nullptr);
    if (QWidget* e = editorAbierto()) {
        e->setFocus();
        // The view selects a line editor's text; a typed first character must stay, not be replaced.
        if (auto* t = qobject_cast<QLineEdit*>(e)) t->end(false);
        // A date box cannot be preset with a part of a date: the digit that opened it is
        // typed into it, or the date would lose its first digit.
        const QKeyEvent* k = teclaEnCurso_;
        // There is a key here only when the edit was opened from `alTecla` during a real key
        // press; typing 3 on a date cell sends that 3 to the box.
        if (qobject_cast<QDateEdit*>(e) && k && k->text().size() == 1 && k->text().at(0).isDigit()) {
            QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
            QCoreApplication::sendEvent(e, &copia);
        }
    }
}

// Looks only at the current cell, so it finds the editor as long as the current cell has not
// moved; null when none is open.
QWidget* GridLineas::editorAbierto() const { return indexWidget(currentIndex()); }

void GridLineas::confirmarEdicion()
{
    if (QWidget* e = editorAbierto()) {
        // Commit comes first, because closing alone writes nothing back.
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void GridLineas::keyPressEvent(QKeyEvent* e)
{
    const bool activo = !permitido || permitido();
    if (activo && alTecla) {
        // Restores the previous value on every way out, so the pointer never outlives the event it
        // points to.
        const QScopedValueRollback<QKeyEvent*> enCurso(teclaEnCurso_, e);
        if (alTecla(e)) {
            e->accept();
            return;
        }
    }
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QTableView::keyPressEvent(e);
        return;
    default:
        // Other keys go on to the parent widget instead of starting the view's own search by typed
        // text.
        e->ignore();
    }
}

void GridLineas::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base press handler makes the clicked cell current before `alTecla` acts on it.
    QTableView::mousePressEvent(e);
    if (permitido && !permitido()) return;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (alTecla) alTecla(&enter);
}

// ---------------------------------------------------------------------------------------------

ListaEmergente::ListaEmergente(QWidget* padre) : QTableView(padre), datos_(new QStandardItemModel(this))
{
    setModel(datos_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    hide();
    // A click on an entry chooses it, as Enter does: the list closes on the next focus change
    // and would otherwise drop what was clicked.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Hidden first, so the callback runs with the list already gone; the rows stay in the
        // model and `valor` can still read them.
        hide();
        if (i.isValid() && alElegir) alElegir(i.row());
    });
}

void ListaEmergente::llenar(const QStringList& titulos, const QVector<QStringList>& filas, const QVector<int>& anchos)
{
    datos_->clear();
    datos_->setHorizontalHeaderLabels(titulos);
    for (const QStringList& f : filas) {
        QList<QStandardItem*> items;
        for (const QString& t : f) items.append(new QStandardItem(t));
        datos_->appendRow(items);
    }
    for (int c = 0; c < titulos.size(); ++c) {
        // A missing width counts as 0 and hides the column, unlike the grid's `aplicarAnchos`,
        // which falls back to the schema.
        const int ancho = anchos.value(c);
        setColumnHidden(c, ancho <= 0);
        if (ancho > 0) setColumnWidth(c, ancho);
    }
    // The current cell goes to column 1 when there is one, as column 0 is meant for the hidden
    // key. An empty list gets no current row.
    if (!filas.isEmpty()) setCurrentIndex(datos_->index(0, titulos.size() > 1 ? 1 : 0));
}

int ListaEmergente::filas() const { return datos_->rowCount(); }
// Empty text for a row or column outside the list.
QString ListaEmergente::valor(int fila, int col) const { return datos_->index(fila, col).data().toString(); }

void ListaEmergente::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Row -1 when nothing is current, as in an empty list; Enter then only hides it.
        const int fila = currentIndex().row();
        hide();
        if (fila >= 0 && alElegir) alElegir(fila);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QTableView::keyPressEvent(e);
}

void ListaEmergente::focusOutEvent(QFocusEvent* e)
{
    QTableView::focusOutEvent(e);
    hide();
}

} // namespace zelbo
