/*
 * Keeps payment lines in memory and lets a grid edit them in place. The model turns each line into
 * cells and the delegate chooses the editor and writes its value back. A cell has two faces: keys
 * and raw values under EditRole, names and formatted text under DisplayRole. Edits therefore
 * travel as keys, and the name tables serve only to show them and to fill the drop-down lists, so
 * they must be filled before the grid is used.
 */
#include "sales/ModelosPago.h"

#include "core/Conversion.h"
#include "posting/PosteoPago.h"
#include "ui/CampoNumero.h"

#include <QComboBox>
#include <QLineEdit>

namespace zelbo {

ModeloPago::ModeloPago(Tipo tipo, QObject* parent) : QAbstractTableModel(parent), tipo_(tipo) {}

int ModeloPago::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(filas_.size()); }
int ModeloPago::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : 5; }

QVariant ModeloPago::headerData(int s, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || s < 0 || s > 4) return {};
    // The first heading is also how the delegate tells the two tables apart: it compares it with
    // "Documento". Changing that text here alone would make document grids get the editors and
    // object names of deposits.
    static const char* doc[] = {"Documento", "Banco", "Número", "Fecha", "Monto"};
    static const char* dep[] = {"Cuenta", "Banco", "Número", "Fecha", "Monto"};
    return QString::fromUtf8(tipo_ == Tipo::Documentos ? doc[s] : dep[s]);
}

QVariant ModeloPago::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= filas_.size()) return {};
    const FilaPago& f = filas_[i.row()];
    if (rol == Qt::EditRole) {
        switch (i.column()) {
        case 0: return f.id;
        case 1: return f.idEmisor;
        // Zero stands for no number, so the editor opens empty instead of showing 0.
        case 2: return f.nDoc == 0 ? QVariant() : QVariant(f.nDoc);
        case 3: return f.fechaV;
        case 4: return f.monto ? QVariant(f.monto->aTexto()) : QVariant();
        }
    }
    if (rol == Qt::DisplayRole) {
        switch (i.column()) {
        case 0: return nombres0.value(f.id);
        case 1: return tipo_ == Tipo::Documentos ? nombres1.value(f.idEmisor) : bancoDeCuenta.value(f.id);
        case 2: return f.nDoc == 0 ? QString() : QString::number(f.nDoc);
        case 3: return f.fechaV.isValid() ? TextoFecha(f.fechaV) : QString();
        case 4: return f.monto ? FormatoNumero(*f.monto, QStringLiteral("Q #,##0.00")) : QString();
        }
    }
    if (rol == Qt::TextAlignmentRole && i.column() == 4) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ModeloPago::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const FilaPago& fila = filas_[i.row()];
    // A deposit's bank follows from its account, so its column stays read-only.
    if (tipo_ == Tipo::Depositos) return i.column() == 1 ? f : f | Qt::ItemIsEditable;
    // No bank or number before the kind is chosen; cash carries neither.
    if (fila.id == 0 && i.column() != 0) return f;
    if (fila.id == FormasPago::Efectivo && (i.column() == 1 || i.column() == 2)) return f;
    return f | Qt::ItemIsEditable;
}

bool ModeloPago::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    // The flags are checked again here, so values set by code obey the grid's rules: on a new
    // document line, column 0 must be set before the others are accepted.
    if (rol != Qt::EditRole || !i.isValid() || !(flags(i) & Qt::ItemIsEditable)) return false;
    FilaPago& f = filas_[i.row()];
    switch (i.column()) {
    case 0: f.id = v.toInt(); break;
    case 1: f.idEmisor = v.toInt(); break;
    // Text that is not a whole number becomes 0, which is shown as an empty cell.
    case 2: f.nDoc = v.toString().trimmed().toLongLong(); break;
    case 3: f.fechaV = v.typeId() == QMetaType::QDate ? v.toDate() : FechaDesdeTexto(v.toString()); break;
    case 4: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) {
            f.monto.reset();
            break;
        }
        bool leido = false;
        // The currency letter goes first: "Q 125.50" reaches the conversion as "125.50". On
        // failure the line keeps its former amount.
        const Dinero monto = Dinero::desdeTexto(QString(t).remove(QStringLiteral("Q")).trimmed(), &leido);
        // More than money holds is no amount; the cell's editor takes no such text.
        if (!leido) return false;
        f.monto = monto;
        break;
    }
    default: return false;
    }
    // The whole row is announced because one key affects other cells: a new account changes the
    // bank shown beside it, and a new kind changes which cells can be edited.
    emit dataChanged(index(i.row(), 0), index(i.row(), 4));
    return true;
}

// The new line has key 0 and an amount of zero, not an empty one, so Suma already counts it.
void ModeloPago::Agregar(const QDate& hoy)
{
    beginInsertRows({}, int(filas_.size()), int(filas_.size()));
    FilaPago f;
    f.fechaV = hoy;
    f.monto = Dinero();
    filas_.append(f);
    endInsertRows();
}

void ModeloPago::Quitar(int fila)
{
    if (fila < 0 || fila >= filas_.size()) return;
    beginRemoveRows({}, fila, fila);
    filas_.removeAt(fila);
    endRemoveRows();
}

void ModeloPago::Vaciar()
{
    beginResetModel();
    filas_.clear();
    endResetModel();
}

// Lines with no amount are skipped. With amounts 100 and 25 under key 1 and 50 under key 2,
// Suma(1) gives 125 and Suma() gives 175.
Dinero ModeloPago::Suma(int soloId) const
{
    Dinero s;
    for (const FilaPago& f : filas_)
        if (f.monto && (soloId == 0 || f.id == soloId)) s += *f.monto;
    return s;
}

namespace {
// Gives the name table behind a list cell, or null when the cell is typed. The cast needs the grid
// to sit directly on a ModeloPago: through a proxy model the key cells would fall back to plain
// editors. The table still belongs to the model.
const QHash<int, QString>* lista(const QModelIndex& i)
{
    const auto* m = qobject_cast<const ModeloPago*>(i.model());
    if (!m) return nullptr;
    const bool documentos = m->headerData(0, Qt::Horizontal).toString() == QLatin1String("Documento");
    if (i.column() == 0) return &m->nombres0;
    if (i.column() == 1 && documentos) return &m->nombres1;
    return nullptr;
}
} // namespace

QWidget* DelegadoPago::createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const
{
    if (i.column() == 4) {
        // An amount as the other money boxes take it: no sign, 13 digits and cents.
        auto* e = new QLineEdit(padre);
        const bool documentos = i.model()->headerData(0, Qt::Horizontal).toString() == QLatin1String("Documento");
        e->setObjectName(documentos ? QStringLiteral("txtEMonto") : QStringLiteral("txtEMontoDep"));
        CampoNumero(e, 13, 2);
        return e;
    }
    const QHash<int, QString>* nombres = lista(i);
    if (!nombres) return QStyledItemDelegate::createEditor(padre, o, i);
    auto* c = new QComboBox(padre);
    const bool documentos = i.model()->headerData(0, Qt::Horizontal).toString() == QLatin1String("Documento");
    c->setObjectName(i.column() == 1 ? QStringLiteral("dcbEmisor") : documentos ? QStringLiteral("dcbTipoP") : QStringLiteral("dcbCuenta"));
    // A hash has no fixed order, so the keys are sorted to list the names alike each time. Each
    // key travels as item data, which the two methods below read.
    QList<int> claves = nombres->keys();
    std::sort(claves.begin(), claves.end());
    for (int k : claves) c->addItem(nombres->value(k), k);
    return c;
}

void DelegadoPago::setEditorData(QWidget* editor, const QModelIndex& i) const
{
    // A key missing from the list leaves nothing selected, and setModelData then writes nothing,
    // so the stored key survives.
    if (auto* c = qobject_cast<QComboBox*>(editor)) c->setCurrentIndex(c->findData(i.data(Qt::EditRole).toInt()));
    else QStyledItemDelegate::setEditorData(editor, i);
}

void DelegadoPago::setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const
{
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        if (c->currentIndex() >= 0) m->setData(i, c->currentData(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, m, i);
    }
}

} // namespace zelbo
