/*
 * Puts a price buffer and a list of stock limits into editable grids, together with the combo box
 * editors and the row operations the price grid needs. A cell edit travels from the delegate to
 * setData(), which changes the buffer row, lets the buffer recalculate, refreshes the grid and
 * raises cambiado. The option lists serve both directions: they turn stored keys into text for
 * display and fill the combo boxes for editing. The models hold references to data owned
 * elsewhere, so rows added or removed directly in the buffer must be followed by recargar().
 */
#include "catalog/ModeloPrecios.h"

#include "catalog/EscrituraCatalogo.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

#include <algorithm>

namespace zelbo::catalogo {

// Titles by column position; the order has to stay in step with the column numbers used in data()
// and in the grid setup.
const char* const kColumnasPrecios[14] = {"IdPrecio", "IdProducto", "IdTipo", "Tipo", "Precio", "%", "Nombre",
                                          "Tipo Cliente", "Min.", "Pred.", "F.Pago", "Precio Base", "IdPrecioBase",
                                          "Cambio_Datos"};

namespace {

// Finds the label for a stored key, falling back to the key itself: type 3 reads "3" when the
// discount option is not offered.
QString texto(const QList<QPair<QString, QVariant>>& opciones, const QVariant& valor)
{
    for (const auto& o : opciones)
        if (o.second == valor) return o.first;
    return valor.toString();
}

// Up to twelve significant digits without trailing zeros, so 1.50 is shown as "1.5" and 3 as "3".
QString numero(double v) { return QString::number(v, 'g', 12); }

} // namespace

ModeloPrecios::ModeloPrecios(BufferPrecios& buffer, QObject* padre) : QAbstractTableModel(padre), b_(buffer) {}

int ModeloPrecios::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(b_.filas.size()); }
int ModeloPrecios::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : 14; }

QVariant ModeloPrecios::headerData(int s, Qt::Orientation o, int rol) const
{
    // The last column changes its meaning with columnaDerivado, here and in data() alike.
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s == 13 && columnaDerivado) return QStringLiteral("IdDerivado");
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < 14) return QString::fromUtf8(kColumnasPrecios[s]);
    return {};
}

// Builds the choices for one cell afresh on each call, as pairs of label and key. The base price
// list depends on the row asked for and on the current content of the buffer, so it must not be
// cached across edits.
QList<QPair<QString, QVariant>> ModeloPrecios::opciones(const QModelIndex& i) const
{
    switch (i.column()) {
    case Col::Tipo: {
        QList<QPair<QString, QVariant>> t{{QStringLiteral("Directo"), 1}, {QStringLiteral("% Ganancia"), 2}};
        // Discounts need another price to start from, so they are offered only where base prices
        // are in use.
        if (preciosBase) t.append({QStringLiteral("% Desc/Precio"), 3});
        return t;
    }
    case Col::TipoCliente: return tiposCliente;
    case Col::FPago:
        return {{QStringLiteral("Cualquier"), 0}, {QStringLiteral("Contado"), 1}, {QStringLiteral("Crédito"), 2}};
    case Col::Nombre: {
        QList<QPair<QString, QVariant>> t;
        for (const QString& n : nombres) t.append({n, n});
        return t;
    }
    case Col::PrecioBase: {
        // The other rows of the item, each with its amount and name.
        QList<QPair<QString, QVariant>> t{{QString(), 0}};
        for (size_t r = 0; r < b_.filas.size(); ++r)
            if (int(r) != i.row())
                t.append({b_.filas[r].Precio.aTexto(2) + QStringLiteral("  ") + b_.filas[r].Descripcion, b_.filas[r].IdPrecio});
        return t;
    }
    default: return {};
    }
}

QVariant ModeloPrecios::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= int(b_.filas.size())) return {};
    const FilaPrecio& f = b_.filas[size_t(i.row())];
    // The default mark is drawn purely as a check box; returning no text keeps a number from
    // appearing beside it.
    if (i.column() == Col::Pred) {
        if (rol == Qt::CheckStateRole) return f.predeterminado() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (rol != Qt::DisplayRole && rol != Qt::EditRole) return {};
    const bool ver = rol == Qt::DisplayRole;
    switch (i.column()) {
    case 0: return f.IdPrecio;
    case 1: return f.IdProSer;
    case 2: return f.IdTipo;
    case Col::Tipo: return ver ? texto(opciones(i), f.TipoP) : QVariant(f.TipoP);
    // Two decimals are shown but four are handed to the editor, so opening a price of 1.2345 does
    // not cut it to 1.23.
    case Col::Precio: return f.Precio.aTexto(ver ? 2 : 4);
    case Col::Porcentaje: return f.Equiv.aTexto(2);
    case Col::Nombre: return f.Descripcion;
    case Col::TipoCliente: return ver ? texto(tiposCliente, f.IdTipoC) : QVariant(f.IdTipoC);
    case Col::Min: return numero(f.CMin);
    case Col::FPago: return ver ? texto(opciones(i), f.TipoPago) : QVariant(f.TipoPago);
    // The cell shows the base's amount, while the editor gets its key, which is what the combo box
    // searches for.
    case Col::PrecioBase: return ver ? QVariant(f.PrecioBase) : QVariant(f.IdPrecioBase);
    case 12: return f.IdPrecioBase;
    case 13: return columnaDerivado ? QVariant(f.IdDerivado) : QVariant();
    default: return {};
    }
}

// Decides per row as well as per column what may be edited. setData() asks it too, so a rule added
// here also binds writes made from code.
Qt::ItemFlags ModeloPrecios::flags(const QModelIndex& i) const
{
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!i.isValid() || i.row() >= int(b_.filas.size())) return fl;
    const FilaPrecio& f = b_.filas[size_t(i.row())];
    const int c = i.column();
    // Columns outside this range hold keys and the derived item, and are read-only in every row.
    if (c < Col::Tipo || c > Col::PrecioBase || bloqueadas_.contains(c)) return fl;
    // A discount's price comes from its base; a predetermined price has no base.
    if (c == Col::Precio && f.TipoP > 2) return fl;
    if (c == Col::PrecioBase && f.predeterminado()) return fl;
    if (c == Col::Pred) return fl | Qt::ItemIsUserCheckable;
    return fl | Qt::ItemIsEditable;
}

// Applies one edit to the buffer row. A refused value returns false before any signal is raised;
// an accepted one may alter other cells, so the refresh covers the whole grid.
bool ModeloPrecios::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || i.row() >= int(b_.filas.size()) || !(flags(i) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const int r = i.row();
    const int c = i.column();
    FilaPrecio& f = b_.filas[size_t(r)];
    const QString t = v.toString().trimmed();
    switch (c) {
    case Col::Pred:
        // A check box click arrives with its own role; a text written to this column is refused.
        if (rol != Qt::CheckStateRole) return false;
        f.Pred = v.toInt() == Qt::Checked ? 1 : 0;
        break;
    // A value that is not a positive number falls back to 1, the direct price.
    case Col::Tipo: f.TipoP = v.toInt() > 0 ? v.toInt() : 1; break;
    case Col::Precio: f.Precio = Dinero::desdeTexto(t); break;
    case Col::Porcentaje: f.Equiv = Dinero::desdeTexto(t); break;
    case Col::Nombre:
        // The name is stored with at most 50 characters, but the lookup below uses the full
        // trimmed text. A known name, whatever its case, also brings its stored value into the
        // percentage; a new one leaves the percentage alone.
        f.Descripcion = t.left(50);
        if (nombres.contains(t, Qt::CaseInsensitive))
            f.Equiv = Dinero::desdeDouble(Val(mdlPrincipal::ObtenerDato(QStringLiteral("PreciosDescrip"), QStringLiteral("Valor"),
                                                                        QStringLiteral("Descripcion = ?"), {t})));
        break;
    case Col::TipoCliente: f.IdTipoC = v.toInt(); break;
    case Col::Min: f.CMin = Val(t); break;
    case Col::FPago: f.TipoPago = v.toInt(); break;
    case Col::PrecioBase:
        // An empty text stands for key 0, no base. The buffer can turn the choice down, and then
        // the edit ends here without signals.
        if (!b_.elegirBase(r, t.isEmpty() ? 0 : v.toInt())) return false;
        break;
    default: return false;
    }
    // The buffer is told which column was edited along with the row.
    if (c != Col::PrecioBase && c != Col::Nombre) b_.recalcularFila(r, c);
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 13));
    Q_EMIT cambiado();
    return true;
}

// A full reset, because rows change directly in the buffer without insert or remove signals. The
// view loses its current cell, so callers set it again afterwards.
void ModeloPrecios::recargar()
{
    beginResetModel();
    endResetModel();
}

// The key is read as an integer to compare equal with the type stored in a price row; texto()
// relies on that match.
void ModeloPrecios::LeerTiposCliente()
{
    tiposCliente.clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipoC, Cliente FROM TipoClientes ORDER BY IdTipoC"));
    while (q.next()) tiposCliente.append({q.value(1).toString(), q.value(0).toInt()});
}

void ModeloPrecios::LeerNombres()
{
    nombres.clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Descripcion FROM PreciosDescrip ORDER BY Descripcion"));
    while (q.next()) nombres << q.value(0).toString();
}

// Takes effect through flags(), so a locked column also refuses setData(). No signal is raised.
void ModeloPrecios::bloquear(int columna, bool si)
{
    if (si) bloqueadas_.insert(columna);
    else bloqueadas_.remove(columna);
}

DelegadoOpciones::DelegadoOpciones(Opciones opciones, bool editable, QObject* padre)
    : QStyledItemDelegate(padre), opciones_(std::move(opciones)), editable_(editable)
{
}

// The choices are asked for each time an editor opens, so they reflect the rows as they are at
// that moment.
QWidget* DelegadoOpciones::createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& i) const
{
    auto* c = new QComboBox(padre);
    c->setEditable(editable_);
    for (const auto& o : opciones_(i)) c->addItem(o.first, o.second);
    return c;
}

void DelegadoOpciones::setEditorData(QWidget* e, const QModelIndex& i) const
{
    auto* c = static_cast<QComboBox*>(e);
    // The edit role carries the key, which is matched against the data of the entries and not
    // their labels. In an editable box a value without an entry is put in as text.
    const QVariant v = i.data(Qt::EditRole);
    const int p = c->findData(v);
    if (p >= 0) c->setCurrentIndex(p);
    else if (editable_) c->setEditText(v.toString());
}

void DelegadoOpciones::setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const
{
    auto* c = static_cast<QComboBox*>(e);
    // An editable box sends what is written in it, which lets the user enter a name that is not in
    // the list; a fixed one sends the key of the chosen entry.
    if (editable_) {
        m->setData(i, c->currentText(), Qt::EditRole);
        return;
    }
    const QVariant v = c->currentData();
    // An empty choice (no base) travels as an empty text.
    m->setData(i, v.toInt() == 0 && c->currentText().isEmpty() ? QVariant(QString()) : v, Qt::EditRole);
}

// The cursor is placed only after the reset, which would otherwise discard it, and lands on the
// new row's price ready for typing.
void AgregarFilaPrecio(BufferPrecios& buffer, ModeloPrecios* modelo, QTableView* grid, Dinero costo)
{
    buffer.costo = costo;
    const int i = buffer.agregar();
    modelo->recargar();
    grid->setCurrentIndex(modelo->index(i, Col::Precio));
    grid->setFocus();
}

// Keeps at least one price row: with a single row left it shows the message and returns false with
// the buffer untouched.
bool QuitarFilaPrecio(BufferPrecios& buffer, ModeloPrecios* modelo, QTableView* grid, const QString& mensaje)
{
    if (buffer.filas.size() < 2) {
        MostrarMensaje(mensaje, Estilo::Exclamacion, QStringLiteral("Productos"));
        return false;
    }
    // Without a current cell the row is -1, which becomes 0, so the first row is removed.
    const int r = std::max(0, grid->currentIndex().row());
    buffer.quitar(r);
    modelo->recargar();
    // The cursor stays at the same position or moves to the new last row: removing row 2 of three
    // leaves two rows, and min(2, 1) gives row 1.
    grid->setCurrentIndex(modelo->index(std::min(r, int(buffer.filas.size()) - 1), Col::Precio));
    return true;
}

// Returns true only when the user agreed and the deletion finished without an exception. Catalogue
// refusals and database errors are shown and give false; other exceptions pass on to the caller.
bool PreguntarYEliminar(const QString& pregunta, const std::function<void()>& eliminar)
{
    if (MostrarMensaje(pregunta, Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Pregunta")) != Respuesta::Si) return false;
    try {
        eliminar();
        return true;
    } catch (const RechazoCatalogo& r) {
        MostrarMensaje(r.mensaje, Estilo::Critico, QStringLiteral("Aviso"));
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Aviso"));
    }
    return false;
}

// Wires the grid to its model, editors and visible columns. The model must stay alive as long as
// the grid, since the delegates call back into it for their choices.
void PrepararGridPrecios(QTableView* grid, ModeloPrecios* modelo, bool formaPagoVisible)
{
    grid->setObjectName(QStringLiteral("dgrPrecios"));
    // The model has to be set before columns are hidden, because the header has no sections to
    // hide until then.
    grid->setModel(modelo);
    auto opciones = [modelo](const QModelIndex& i) { return modelo->opciones(i); };
    for (int c : {int(Col::Tipo), int(Col::TipoCliente), int(Col::FPago), int(Col::PrecioBase)})
        grid->setItemDelegateForColumn(c, new DelegadoOpciones(opciones, false, grid));
    grid->setItemDelegateForColumn(Col::Nombre, new DelegadoOpciones(opciones, true, grid));
    // The hidden columns remain in the model and can still be read through it.
    for (int c : {0, 1, 2, 12, 13}) grid->setColumnHidden(c, true);
    grid->setColumnHidden(Col::FPago, !formaPagoVisible);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->hide();
    // From a typed price the cursor goes on to its percentage.
    QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, grid, [grid] {
        const QModelIndex i = grid->currentIndex();
        if (i.column() == Col::Precio) grid->setCurrentIndex(i.siblingAtColumn(Col::Porcentaje));
    });
}

// Works directly on the caller's vector, which must outlive the model.
ModeloLimites::ModeloLimites(std::vector<LimiteExistencia>& limites, QObject* padre) : QAbstractTableModel(padre), l_(limites) {}

int ModeloLimites::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(l_.size()); }
int ModeloLimites::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : 3; }

QVariant ModeloLimites::headerData(int s, Qt::Orientation o, int rol) const
{
    static const char* const t[] = {"Bodega/S.Venta", "Min", "Max"};
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < 3) return QString::fromUtf8(t[s]);
    return {};
}

QVariant ModeloLimites::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= int(l_.size()) || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    const LimiteExistencia& l = l_[size_t(i.row())];
    // The place is shown by name and edited by key; a key missing from puntosVenta appears as its
    // number.
    if (i.column() == 0) return rol == Qt::DisplayRole ? QVariant(texto(puntosVenta, l.IdPVenta)) : QVariant(l.IdPVenta);
    // Limits are handed over as the text they are stored in, so an unset limit stays blank instead
    // of turning into 0.
    return i.column() == 1 ? l.SMin : l.SMax;
}

Qt::ItemFlags ModeloLimites::flags(const QModelIndex& i) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (i.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool ModeloLimites::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || i.row() >= int(l_.size()) || rol != Qt::EditRole) return false;
    LimiteExistencia& l = l_[size_t(i.row())];
    Q_EMIT cambiado();
    if (i.column() == 0) {
        l.IdPVenta = v.toInt();
    } else {
        const QString t = v.toString().trimmed();
        // The new limit is compared with the opposite one of the same row. Either being empty
        // skips the check, and equal values pass: with a maximum of 10, a minimum of 10 is
        // accepted and 11 is refused. The comparison is numeric, so "9" counts as less than "10".
        const QString& otro = i.column() == 1 ? l.SMax : l.SMin;
        // The message waits until the grid has finished with the cell (a queued connection).
        if (!t.isEmpty() && !otro.isEmpty() && (i.column() == 1 ? Val(t) > Val(otro) : Val(t) < Val(otro))) {
            Q_EMIT limiteRechazado(i.column(), i.row());
            return false;
        }
        (i.column() == 1 ? l.SMin : l.SMax) = t;
    }
    Q_EMIT dataChanged(i, i);
    return true;
}

// To be called after the vector gains or loses rows, since the model raises no signals of its own
// for that.
void ModeloLimites::recargar()
{
    beginResetModel();
    endResetModel();
}

} // namespace zelbo::catalogo
