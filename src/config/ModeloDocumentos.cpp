/*
 * Keeps a product's document rows in memory while a table view edits them. A load replaces the
 * rows and forgets earlier deletions; after that each row carries its own marks for new and
 * changed, and the keys of deleted stored rows are gathered apart. At saving time cambios sorts
 * all this into the three lists that GuardarDocumentos writes.
 */
#include "config/ModeloDocumentos.h"

namespace zelbo::config {

// The table is flat: a valid parent is a cell, and cells have no children.
int ModeloDocumentos::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloDocumentos::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : NumColumnas; }

QVariant ModeloDocumentos::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    const DocumentoProducto& d = filas_[size_t(i.row())].datos;
    switch (i.column()) {
    case ColIdProducto: return d.IdProducto;
    // A row not stored yet has key 0 and shows an empty cell.
    case ColIdDoc: return d.IdDoc ? QVariant(d.IdDoc) : QVariant();
    case ColDocumento: return d.Documento;
    case ColArchivo: return d.Archivo;
    default: return {};
    }
}

QVariant ModeloDocumentos::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return QAbstractTableModel::headerData(seccion, o, rol);
    switch (seccion) {
    case ColIdProducto: return QStringLiteral("IdProducto");
    case ColIdDoc: return QStringLiteral("IdDoc");
    case ColDocumento: return QStringLiteral("Documento");
    case ColArchivo: return QStringLiteral("Archivo");
    default: return {};
    }
}

Qt::ItemFlags ModeloDocumentos::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    // The path comes from the file dialog; only the name is typed.
    if (i.isValid() && i.column() == ColDocumento) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloDocumentos::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole || i.column() != ColDocumento) return false;
    Fila& f = filas_[size_t(i.row())];
    const QString texto = valor.toString();
    // Accepting an unchanged text without marking the row keeps it out of the next update batch.
    if (texto == f.datos.Documento) return true;
    f.datos.Documento = texto;
    f.cambiada = true;
    Q_EMIT dataChanged(i, i);
    if (alCambiar) alCambiar();
    return true;
}

void ModeloDocumentos::cargar(std::vector<DocumentoProducto> filas)
{
    beginResetModel();
    filas_.clear();
    for (DocumentoProducto& d : filas) filas_.push_back({std::move(d), false, false});
    eliminados_.clear();
    endResetModel();
}

int ModeloDocumentos::agregar(int idProducto, const QString& archivo)
{
    const int f = int(filas_.size());
    beginInsertRows({}, f, f);
    // The marks are nueva, then cambiada. The name starts empty, so FilaSinNombre finds this row
    // until one is typed.
    filas_.push_back({DocumentoProducto{0, idProducto, QString(), archivo}, true, false});
    endInsertRows();
    return f;
}

void ModeloDocumentos::eliminar(int fila)
{
    if (fila < 0 || fila >= int(filas_.size())) return;
    beginRemoveRows({}, fila, fila);
    // Only a stored row leaves a key to delete; a new one simply disappears.
    if (!filas_[size_t(fila)].nueva) eliminados_.push_back(filas_[size_t(fila)].datos.IdDoc);
    filas_.erase(filas_.begin() + fila);
    endRemoveRows();
}

std::vector<DocumentoProducto> ModeloDocumentos::filas() const
{
    std::vector<DocumentoProducto> r;
    for (const Fila& f : filas_) r.push_back(f.datos);
    return r;
}

// New is tested before changed: a row added and then named goes only to nuevos, since an update by
// its IdDoc of 0 would find nothing.
CambiosDocumentos ModeloDocumentos::cambios() const
{
    CambiosDocumentos c;
    for (const Fila& f : filas_) {
        if (f.nueva) c.nuevos.push_back(f.datos);
        else if (f.cambiada) c.cambiados.push_back(f.datos);
    }
    c.eliminados = eliminados_;
    return c;
}

} // namespace zelbo::config
