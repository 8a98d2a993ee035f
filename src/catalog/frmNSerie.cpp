/*
 * Captures the serial numbers of the goods listed in another form's grid, one table row per unit
 * or per range of serials. CargarProductos builds the rows from that grid and merges in serials
 * typed earlier or stored with a movement; Mostrar then runs the dialog. Edits go through
 * ModeloSeries::setData and its alCambiar hook, where the range rule may add or remove rows.
 * Aceptar validates the rows, and Cancelo tells the caller whether the capture stands.
 * GuardarCambios writes the rows, and Descargar empties the dialog so that the next load starts
 * afresh.
 */
#include "catalog/frmNSerie.h"

#include "core/Avisos.h"
#include "core/Preferencias.h"
#include "ui/Dialogos.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace zelbo {

using series::FilaSerie;

// ---- ModeloSeries ----

QVariant ModeloSeries::data(const QModelIndex& i, int rol) const
{
    // The same value serves display and editing; other roles get an empty QVariant, which leaves
    // the view its defaults.
    if (!i.isValid() || i.row() >= filas_.size() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    const FilaSerie& f = filas_[i.row()];
    switch (i.column()) {
    case ColIdProducto: return f.IdProducto;
    case ColIdDerivado: return f.IdDerivado;
    case ColProducto: return f.Producto;
    case ColNSerie: return f.NSerie;
    case ColNSerieFin: return f.NSerieFin;
    // Eliminado is optional: with no value the cell stays blank, which is not the same as a stored
    // 0.
    case ColEliminado: return f.Eliminado ? QVariant(*f.Eliminado) : QVariant();
    case ColCodigo: return f.Codigo;
    }
    return {};
}

QVariant ModeloSeries::headerData(int seccion, Qt::Orientation o, int rol) const
{
    // The titles stand in the order of the Columna enum, so a new column must be added at the same
    // place in both. The text is UTF-8 because of the accent in the last title.
    static const char* const titulos[] = {"IdProducto", "IdDerivado", "Producto", "No. Serie", "No. Serie Fin", "Eliminado", "Código"};
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= NumColumnas) return {};
    return QString::fromUtf8(titulos[seccion]);
}

Qt::ItemFlags ModeloSeries::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A last serial is typed only after a first one.
    if (i.column() == ColNSerie || i.column() == ColEliminado || (i.column() == ColNSerieFin && !filas_[i.row()].NSerie.isEmpty()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloSeries::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    // Asking flags() here applies the editing rule to writes made from code as well, so a last
    // serial is refused while its row has no first one.
    if (!i.isValid() || rol != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    FilaSerie& f = filas_[i.row()];
    // Both old serials are kept before the write, because the range rule needs to know what the
    // row covered until now.
    const QString viejoInicio = f.NSerie;
    const QString viejoFin = f.NSerieFin;
    if (i.column() == ColEliminado) {
        // Blank text clears the mark altogether. Text that is not a number is stored as 0, which
        // is what toInt gives on failure.
        const QString t = valor.toString().trimmed();
        if (t.isEmpty())
            f.Eliminado.reset();
        else
            f.Eliminado = t.toInt();
    } else {
        (i.column() == ColNSerie ? f.NSerie : f.NSerieFin) = valor.toString();
    }
    // The whole row is announced, since a change in No. Serie also decides whether No. Serie Fin
    // can be edited. It must come before alCambiar, which may insert or remove rows and leave both
    // the index and the reference f pointing at something else.
    emit dataChanged(index(i.row(), 0), index(i.row(), NumColumnas - 1));
    if (alCambiar) alCambiar(i.row(), i.column(), viejoInicio, viejoFin);
    return true;
}

void ModeloSeries::poner(QVector<FilaSerie> filas)
{
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

// Runs the shared range rule on filas_ itself, lending it two operations that wrap each removal
// and insertion in the calls Qt requires. Changing filas_ without them would leave the view with
// stale rows and indexes. The row number is passed by reference, so callers hand in a copy they
// can afford to lose.
bool ModeloSeries::aplicarRango(int& fila, int columna, const QString& viejoInicio, const QString& viejoFin)
{
    series::OperacionesFilas ops;
    ops.quitar = [this](int i) {
        beginRemoveRows({}, i, i);
        filas_.removeAt(i);
        endRemoveRows();
    };
    ops.insertar = [this](int pos, int n, const FilaSerie& f) {
        // Qt wants the first and last new row, both included: three rows inserted at position 2
        // are announced as 2 to 4.
        beginInsertRows({}, pos, pos + n - 1);
        filas_.insert(pos, n, f);
        endInsertRows();
    };
    const bool ok = series::AplicarRango(filas_, fila, columna, viejoInicio, viejoFin, ops);
    // When the rule does not go through, the row is repainted so that the view shows what the
    // buffer now holds. The bounds check covers a row number that no longer exists.
    if (!ok && fila >= 0 && fila < filas_.size()) emit dataChanged(index(fila, 0), index(fila, NumColumnas - 1));
    return ok;
}

// Writes the last serial directly instead of through setData, so alCambiar does not fire and the
// range rule is not entered a second time.
void ModeloSeries::ponerFin(int fila, const QString& fin)
{
    filas_[fila].NSerieFin = fin;
    emit dataChanged(index(fila, 0), index(fila, NumColumnas - 1));
}

// ---- frmNSerie ----

namespace {

/// Serial cells offer the serials in stock when goods leave a new movement.
class DelegadoSeries : public QStyledItemDelegate {
public:
    DelegadoSeries(frmNSerie* dialogo) : QStyledItemDelegate(dialogo), dialogo_(dialogo) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& op, const QModelIndex& i) const override
    {
        // The base class chooses the editor; only a line edit in one of the two serial columns is
        // adjusted, and other editors are returned as they come.
        QWidget* w = QStyledItemDelegate::createEditor(padre, op, i);
        auto* editor = qobject_cast<QLineEdit*>(w);
        if (!editor || (i.column() != ModeloSeries::ColNSerie && i.column() != ModeloSeries::ColNSerieFin)) return w;
        editor->setMaxLength(50);
        if (dialogo_->IdMovPVBD == 0 && dialogo_->Estado > 100) {
            // The view sits directly on ModeloSeries with no sorting proxy, so the index row is
            // also the position in filas().
            const FilaSerie& f = dialogo_->modelo()->filas().at(i.row());
            QStringList inicios, fines;
            series::SeriesEnExistencia(f.IdProducto, f.IdDerivado, dialogo_->IdPVenta, inicios, fines);
            const QStringList& lista = i.column() == ModeloSeries::ColNSerie ? inicios : fines;
            if (!lista.isEmpty()) {
                // The completer belongs to the editor and goes away with it when the cell closes.
                // Matching respects case, so "ab1" does not suggest "AB1".
                auto* c = new QCompleter(lista, editor);
                c->setCaseSensitivity(Qt::CaseSensitive);
                editor->setCompleter(c);
            }
        }
        return w;
    }

protected:
    // The dialog reads its keys before the cell being edited does.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Returning true keeps the key from the editor and from the delegate's own handling, where
        // Esc would just drop the cell edit instead of opening the dialog's menu.
        if (evento->type() == QEvent::KeyPress && dialogo_->teclaDialogo(static_cast<QKeyEvent*>(evento))) return true;
        return QStyledItemDelegate::eventFilter(objeto, evento);
    }

private:
    frmNSerie* dialogo_;
};

} // namespace

frmNSerie::frmNSerie(QWidget* parent) : DialogoTeclas(parent)
{
    setObjectName(QStringLiteral("frmNSerie"));
    setWindowTitle(QStringLiteral("Números de Serie"));
    estilo::PrepararVentanaDialogo(this, estilo::kFondoDialogo);
    setModal(true);
    setFixedSize(772, 585);

    lblTitulo_ = new QLabel(QStringLiteral("Números de Serie"), this);
    lblTitulo_->setObjectName(QStringLiteral("lblTitulo"));
    estilo::FuenteDialogo(lblTitulo_, 20, true);

    modelo_ = new ModeloSeries(this);
    dgrNSerie_ = new QTableView(this);
    dgrNSerie_->setObjectName(QStringLiteral("dgrNSerie"));
    dgrNSerie_->setModel(modelo_);
    dgrNSerie_->setItemDelegate(new DelegadoSeries(this));
    dgrNSerie_->setSelectionMode(QAbstractItemView::SingleSelection);
    // With all triggers on, merely moving to an editable cell opens its editor, so serials can be
    // typed one after another.
    dgrNSerie_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dgrNSerie_->setColumnHidden(ModeloSeries::ColIdProducto, true);
    dgrNSerie_->setColumnHidden(ModeloSeries::ColIdDerivado, true);
    dgrNSerie_->setColumnHidden(ModeloSeries::ColEliminado, true);

    btnAceptar_ = estilo::BotonPlano(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    btnAceptar_->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnCancelar_ = estilo::BotonPlano(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    btnCancelar_->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    connect(btnAceptar_, &QPushButton::clicked, this, &frmNSerie::Aceptar);
    connect(btnCancelar_, &QPushButton::clicked, this, &frmNSerie::Cancelar);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar_);
    botones->addWidget(btnCancelar_);
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(lblTitulo_);
    capas->addWidget(dgrNSerie_);
    capas->addLayout(botones);

    // The hook works on a copy of the row number because aplicarRango takes it by reference.
    modelo_->alCambiar = [this](int fila, int columna, const QString& viejoInicio, const QString& viejoFin) {
        GuardarDatos = true;
        if (columna == ModeloSeries::ColEliminado) {
            // A range marked for removal shrinks to its first serial and gives its units back.
            const FilaSerie& f = modelo_->filas().at(fila);
            if (f.NSerieFin.isEmpty()) return;
            // The last serial is copied before ponerFin blanks it, since f refers to the row
            // itself. The range rule then sees a row that went from first-to-last down to the
            // first serial alone, which is reported as a change in the No. Serie column.
            const QString fin = f.NSerieFin;
            modelo_->ponerFin(fila, QString());
            int actual = fila;
            modelo_->aplicarRango(actual, ModeloSeries::ColNSerie, viejoInicio, fin);
            return;
        }
        int actual = fila;
        modelo_->aplicarRango(actual, columna, viejoInicio, viejoFin);
    };

    leerTeclasPrimero();
    AcentoGrave(this);
}

// Built anew at each call, so that validation and storage both see the dialog's fields as they are
// at that moment.
series::ContextoSeries frmNSerie::contexto() const
{
    return series::ContextoDeCaptura(*this, blVentaSinExist);
}

// Rebuilds the buffer from the caller's grid. With IdMovPVBD at 0, rows from an earlier load are
// carried over and merged; with a movement, its stored serials are merged instead. With neither,
// the plain units are used and unidades_ stays empty. CargarProd ends true only when there is
// something to capture.
void frmNSerie::CargarProductos()
{
    QVector<FilaSerie> llevadas;
    bool combinar = false;
    // This must be read before poner({}) below empties the model, or the serials already typed
    // would be lost.
    if (abierto_ && IdMovPVBD == 0) {
        llevadas = modelo_->filas(); // typed in an earlier attempt
        combinar = true;
    }
    dgrNSerie_->setColumnHidden(ModeloSeries::ColEliminado, true);
    modelo_->poner({});
    abierto_ = true;
    unidades_.clear();
    Cancelo = false;
    CargarProd = false;

    QVector<series::LineaSerie> lineas;
    const auto* grid = Formulario ? Formulario->findChild<QAbstractItemView*>(NombreControl) : nullptr;
    if (grid && grid->model()) {
        const QAbstractItemModel* m = grid->model();
        // A grid whose FixedRows property is 1 keeps its header as row 0 of the model, so reading
        // starts at row 1; otherwise it starts at row 0.
        const int fijas = grid->property("FixedRows").toInt();
        auto celda = [m](int f, int c) { return m->index(f, c).data(Qt::DisplayRole).toString(); };
        for (int f = fijas == 1 ? 1 : 0; f < m->rowCount(); ++f)
            lineas.append(series::LineaSerie{celda(f, colIdProducto), celda(f, colIdDerivado),
                                             colIdTipo < 0 ? QString() : celda(f, colIdTipo), celda(f, 0)});
    }
    QVector<FilaSerie> unidades;
    try {
        unidades = series::UnidadesDeLineas(lineas);
    } catch (const std::length_error& e) {
        MostrarMensaje(QStringLiteral("La línea de ") + QString::fromStdString(e.what())
                           + QStringLiteral(" pide más unidades de las que admite la captura de números de serie (%1).")
                                 .arg(series::kMaxUnidadesLinea),
                       Estilo::Exclamacion, QStringLiteral("Números de Serie"));
        Cancelo = true; // the caller must not save without the serials
        return;
    }
    if (IdMovPVBD != 0) {
        llevadas = series::SeriesDeMovimiento(IdMovPVBD);
        combinar = true;
    }
    QVector<FilaSerie> filas = unidades;
    if (combinar) {
        bool mostrar = false;
        filas = series::CombinarSeries(llevadas, unidades, mostrar);
        unidades_ = unidades;
        // The Eliminado column is uncovered only when the merge asks for it. GuardarCambios later
        // reads that visibility as its removal flag, so hiding or showing the column elsewhere
        // would change what is stored.
        if (mostrar) dgrNSerie_->setColumnHidden(ModeloSeries::ColEliminado, false);
    }
    series::OrdenarPorArticulo(filas);
    modelo_->poner(filas);
    CargarProd = !filas.isEmpty();
}

void frmNSerie::showEvent(QShowEvent* evento)
{
    // Inicio sets Cancelo, so a second show event within the same load stops at the check below
    // and the user's position and edits are left alone. CargarProductos sets it back to false for
    // the next load.
    DialogoTeclas::showEvent(evento);
    // Prepared once per load: a return from a message box changes nothing.
    if (Cancelo) return;
    dgrNSerie_->setColumnHidden(ModeloSeries::ColNSerieFin, false);
    dgrNSerie_->setColumnWidth(ModeloSeries::ColProducto, 280);
    if (modelo_->rowCount() > 0) Inicio();
}

void frmNSerie::Mostrar()
{
    // Cancelo keeps the value CargarProductos gave it: false when the grid has no serial units,
    // true when a line asked for too many.
    if (modelo_->rowCount() == 0) return; // nothing to capture: the dialog hides at once
    estilo::Centrar(this);
    MostrarModal(*this);
}

void frmNSerie::Inicio()
{
    dgrNSerie_->setCurrentIndex(modelo_->index(0, ModeloSeries::ColNSerie));
    SeleccionarCelda(ModeloSeries::ColNSerie, 0);
    // The capture counts as cancelled from the start, and only Aceptar clears this, so closing the
    // window in some other way cannot pass for acceptance.
    Cancelo = true;
    GuardarDatos = false;
}

// Row 0 stands for "the current row" here, so a caller that wants the first row makes it current
// beforehand, as Inicio does. With no current row, the first is used.
void frmNSerie::SeleccionarCelda(int columna, int fila)
{
    dgrNSerie_->setFocus();
    int f = fila != 0 ? fila : dgrNSerie_->currentIndex().row();
    if (f < 0) f = 0;
    const QModelIndex i = modelo_->index(f, columna);
    if (!i.isValid()) return;
    dgrNSerie_->setCurrentIndex(i);
    dgrNSerie_->edit(i);
    if (auto* editor = qobject_cast<QLineEdit*>(dgrNSerie_->indexWidget(i))) editor->selectAll();
}

// Text still in an open editor is not in the model yet, so Aceptar and Cancelar call this first.
// commitData and closeEditor are protected slots of the view, which is why they are invoked by
// name.
void frmNSerie::confirmarEdicion()
{
    const QModelIndex i = dgrNSerie_->currentIndex();
    if (QWidget* editor = dgrNSerie_->indexWidget(i)) {
        QMetaObject::invokeMethod(dgrNSerie_, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(dgrNSerie_, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

// Looks for the first row whose first serial matches exactly and opens it for editing; with no
// match the position stays as it is.
void frmNSerie::reposicionar(const QString& serie)
{
    const auto& filas = modelo_->filas();
    for (int f = 0; f < filas.size(); ++f) {
        if (filas[f].NSerie == serie) {
            dgrNSerie_->setCurrentIndex(modelo_->index(f, ModeloSeries::ColNSerie));
            SeleccionarCelda(ModeloSeries::ColNSerie, 0);
            return;
        }
    }
}

// Validation works on the rows inside a model reset, because it receives them as modifiable. A
// failure shows its message, moves to the offending serial if asked to, and leaves the dialog
// open.
void frmNSerie::Aceptar()
{
    confirmarEdicion();
    series::Aviso aviso;
    bool ok = false;
    modelo_->cambiar([&](QVector<FilaSerie>& filas) { ok = series::ValidarSeries(filas, unidades_, contexto(), aviso); });
    if (!ok) {
        MostrarMensaje(aviso.texto, aviso.estilo, aviso.titulo);
        if (aviso.reposicionar) reposicionar(aviso.serie);
        return;
    }
    // Cleared before accept(), so that the value is already right when the modal call returns to
    // the caller.
    Cancelo = false;
    accept();
    // The reset made by the validation dropped the current cell, so the position goes back to the
    // first row.
    if (modelo_->rowCount() > 0) dgrNSerie_->setCurrentIndex(modelo_->index(0, ModeloSeries::ColNSerie));
}

// The rows are not discarded: until Descargar runs, a later load with IdMovPVBD at 0 merges them
// again.
void frmNSerie::Cancelar()
{
    confirmarEdicion();
    Cancelo = true;
    reject();
    IdMovPVBD = 0;
}

void frmNSerie::MenuAcciones()
{
    const int opcion = ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")});
    if (opcion == 0) Aceptar();
    if (opcion == 1) Cancelar();
}

// F10 is consumed even when its button is disabled. Alt+F4 goes through Cancelar so that the open
// cell, Cancelo and IdMovPVBD are dealt with, and Esc opens the menu in place of the QDialog
// default, which would reject at once.
bool frmNSerie::atenderTecla(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::NoModifier) {
        if (btnAceptar_->isEnabled()) Aceptar();
        return true;
    }
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        Cancelar();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        MenuAcciones();
        return true;
    }
    return false;
}

void frmNSerie::GuardarCambios()
{
    const bool quitar = !dgrNSerie_->isColumnHidden(ModeloSeries::ColEliminado);
    // The storage works on a local id, copied back only once it has returned, so an exception
    // leaves idmovpv as it was.
    int id = idmovpv;
    modelo_->cambiar([&](QVector<FilaSerie>& filas) { series::GuardarSeries(filas, quitar, contexto(), id); });
    idmovpv = id;
}

// Takes a snapshot of the rows and idmovpv by value, and the returned function puts both back.
// Take it before GuardarCambios, which may change them, and do not run it after the dialog is
// destroyed, since it holds a pointer to it.
std::function<void()> frmNSerie::Recordar()
{
    return [this, filas = modelo_->filas(), id = idmovpv] {
        modelo_->poner(filas);
        idmovpv = id;
    };
}

// Rows still without a serial are included too, so the caller gets one entry for each row of the
// buffer.
QVector<existencias::SerieCapturada> frmNSerie::Series() const
{
    QVector<existencias::SerieCapturada> r;
    for (const FilaSerie& f : modelo_->filas()) r.append({f.IdProducto, f.IdDerivado, f.NSerie, f.NSerieFin});
    return r;
}

void frmNSerie::Descargar()
{
    modelo_->poner({});
    unidades_.clear();
    // With this flag down, the next CargarProductos carries nothing over from the present rows.
    abierto_ = false;
    IdMovPVBD = 0;
    idmovpv = 0;
}

} // namespace zelbo
