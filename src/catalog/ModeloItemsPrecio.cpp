/*
 * Serves a list of items, owned by the caller, to a Qt table view and writes the user's edits
 * straight back into it. Reads go through data(), which gives readable text for display and raw
 * values for editing. Edits pass the flags() check in setData(), change the item and then raise
 * dataChanged and editado in that order. Highlighted rows are kept apart from the items, as a set
 * of row numbers, so recargar() has to be called whenever the list itself is replaced or
 * reordered.
 */
#include "catalog/ModeloItemsPrecio.h"

#include <QBrush>
#include <QPalette>
#include <QApplication>

namespace zelbo::catalogo {

namespace {

// The first pair with the key wins; a key that is not in the list is shown as its number, so 7
// without a name gives "7".
QString nombreDe(const QList<QPair<QString, QVariant>>& lista, int clave)
{
    for (const auto& o : lista)
        if (o.second.toInt() == clave) return o.first;
    return QString::number(clave);
}

} // namespace

// Only a reference to the list is kept, so the vector must outlive the model.
ModeloItemsPrecio::ModeloItemsPrecio(std::vector<ItemPrecio>& items, QObject* padre) : QAbstractTableModel(padre), items_(items) {}

int ModeloItemsPrecio::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(items_.size()); }
int ModeloItemsPrecio::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : 11; }

QVariant ModeloItemsPrecio::headerData(int s, Qt::Orientation o, int rol) const
{
    static const char* const t[] = {"IdProducto", "IdDerivado", "Código de Barras", "Código", "Producto", "Costo Anterior",
                                    "Costo", "Familia", "Marca", "Descripción", "IdTipo"};
    // The bound of 10 matches the last entry of the title table and the last column in ColItem; a
    // new column has to change them together with columnCount.
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || s < 0 || s > 10) return {};
    if (s == ColItem::Familia) return tituloFamilia;
    if (s == ColItem::Marca) return tituloMarca;
    return QString::fromUtf8(t[s]);
}

QVariant ModeloItemsPrecio::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= int(items_.size())) return {};
    // Highlighting is painted from the marks, not from the view's own selection, and the palette
    // is read on each request.
    if (rol == Qt::BackgroundRole)
        return marcadas_.contains(i.row()) ? QVariant(QApplication::palette().brush(QPalette::Highlight)) : QVariant();
    if (rol == Qt::ForegroundRole)
        return marcadas_.contains(i.row()) ? QVariant(QApplication::palette().brush(QPalette::HighlightedText)) : QVariant();
    if (rol != Qt::DisplayRole && rol != Qt::EditRole) return {};
    const ItemPrecio& it = items_[size_t(i.row())];
    const bool ver = rol == Qt::DisplayRole;
    switch (i.column()) {
    case ColItem::IdProducto: return it.IdProducto;
    case ColItem::IdDerivado: return it.IdDerivado;
    case ColItem::CodBar: return it.CodBar;
    case ColItem::Codigo: return it.Codigo;
    case ColItem::Producto: return it.Producto;
    // Costs are shown with two decimals, while an editor receives the value itself.
    case ColItem::CostoAnterior: return ver ? QVariant(it.CostoAnterior.aTexto(2)) : it.CostoAnterior.aVariant();
    case ColItem::Costo: return ver ? QVariant(it.Costo.aTexto(2)) : it.Costo.aVariant();
    case ColItem::Familia: return ver ? QVariant(nombreDe(familias, it.IdFamilia)) : QVariant(it.IdFamilia);
    case ColItem::Marca: return ver ? QVariant(nombreDe(marcas, it.IdMarca)) : QVariant(it.IdMarca);
    case ColItem::Descripcion: return it.Descripcion;
    case ColItem::IdTipo: return it.IdTipo;
    default: return {};
    }
}

Qt::ItemFlags ModeloItemsPrecio::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (i.column()) {
    case ColItem::CodBar:
    case ColItem::Codigo:
    case ColItem::Producto:
    case ColItem::Costo:
    case ColItem::Descripcion: return f | Qt::ItemIsEditable;
    case ColItem::Familia:
    case ColItem::Marca: return familias.isEmpty() ? f : f | Qt::ItemIsEditable;
    default: return f;
    }
}

// Changes the item in memory only; storing it is left to whoever listens to editado.
bool ModeloItemsPrecio::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole || i.row() >= int(items_.size()) || !(flags(i) & Qt::ItemIsEditable)) return false;
    ItemPrecio& it = items_[size_t(i.row())];
    const QString t = v.toString().trimmed();
    switch (i.column()) {
    case ColItem::CodBar: it.CodBar = t; break;
    case ColItem::Codigo: it.Codigo = t; break;
    case ColItem::Producto: it.Producto = t; break;
    case ColItem::Costo: it.Costo = Dinero::desdeTexto(t); break;
    // Family and brand expect the key, not the name: a text that is no number would be stored as
    // 0.
    case ColItem::Familia: it.IdFamilia = v.toInt(); break;
    case ColItem::Marca: it.IdMarca = v.toInt(); break;
    case ColItem::Descripcion: it.Descripcion = t; break;
    default: return false;
    }
    Q_EMIT dataChanged(i, i);
    // Comes after the assignment, so a listener already finds the new value in the item.
    Q_EMIT editado(i.row(), i.column());
    return true;
}

void ModeloItemsPrecio::recargar()
{
    beginResetModel();
    // Marks are row numbers and would point at other items once the list has changed.
    marcadas_.clear();
    endResetModel();
}

void ModeloItemsPrecio::marcar(int fila, bool si)
{
    if (si == marcadas_.contains(fila)) return;
    if (si) marcadas_.insert(fila);
    else marcadas_.remove(fila);
    filaCambiada(fila);
}

void ModeloItemsPrecio::desmarcarTodo()
{
    // The set is emptied before the signals go out, because data() consults it when the view
    // repaints; the copy remembers which rows to refresh.
    const QSet<int> antes = marcadas_;
    marcadas_.clear();
    for (int f : antes) filaCambiada(f);
}

void ModeloItemsPrecio::filaCambiada(int fila)
{
    // A row outside the list is ignored, which covers marks left from a longer list.
    if (fila >= 0 && fila < int(items_.size())) Q_EMIT dataChanged(index(fila, 0), index(fila, 10));
}

} // namespace zelbo::catalogo
