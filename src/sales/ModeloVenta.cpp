/*
 * Presents the sale's lines as a table, reading them from v_ on demand instead of copying them.
 * mostradas_ is the row count last announced to the views, and it changes only in refrescar. Code
 * that adds, removes or alters lines has to call refrescar afterwards, or the views keep the old
 * count and contents.
 */
#include "sales/ModeloVenta.h"

#include "core/Preferencias.h"

#include <QColor>

namespace zelbo::ventas {

int ModeloVenta::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : mostradas_;
}

int ModeloVenta::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : Col::Total;
}

QVariant ModeloVenta::data(const QModelIndex& indice, int rol) const
{
    // Both limits matter between a removal and the next refrescar: with 5 rows announced and 3
    // lines left, row 4 answers empty instead of reading past the vector.
    if (!indice.isValid() || indice.row() >= mostradas_ || indice.row() >= int(v_.lineas.size())) return {};
    const LineaVenta& l = v_.lineas[size_t(indice.row())];
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return l.texto(indice.column());
    case Qt::TextAlignmentRole: {
        const int c = indice.column();
        if (c == Col::Cant) return int(Qt::AlignCenter);
        if (c == Col::Precio || c == Col::Desc || c == Col::Monto || c == Col::CostoCodigo)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
        if (l.roja) return QColor(Qt::red);
        return {};
    default:
        return {};
    }
}

QVariant ModeloVenta::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return QAbstractTableModel::headerData(seccion, orientacion, rol);
    switch (seccion) {
    case Col::Cant: return QStringLiteral("Cant");
    case Col::Descripcion: return QStringLiteral("Descripcion");
    case Col::Precio: return QStringLiteral("Precio");
    case Col::Desc: return QStringLiteral("Desc.");
    case Col::Monto: return QStringLiteral("Monto");
    case Col::PrecioLista: return QStringLiteral("P. Lista");
    case Col::CostoCodigo: return QStringLiteral("Costo");
    default: return QString();
    }
}

void ModeloVenta::refrescar()
{
    // Lines are added at the end far more often than anything else: tell the view only that.
    const int filas = int(v_.lineas.size());
    // The count alone does not tell which lines went, so the views are made to reread everything.
    if (filas < mostradas_) {
        beginResetModel();
        mostradas_ = filas;
        endResetModel();
        return;
    }
    // With 3 rows shown and 5 lines, rows 3 to 4 are announced as inserted, then rows 0 to 2 as
    // changed, since earlier lines may have altered as well.
    if (filas > mostradas_) {
        beginInsertRows(QModelIndex(), mostradas_, filas - 1);
        const int antes = mostradas_;
        mostradas_ = filas;
        endInsertRows();
        if (antes > 0) Q_EMIT dataChanged(index(0, 0), index(antes - 1, Col::Total - 1));
        return;
    }
    // An equal count can still hide changed contents; with no rows there is no valid index to
    // announce.
    if (filas > 0) Q_EMIT dataChanged(index(0, 0), index(filas - 1, Col::Total - 1));
}

int ModeloVenta::anchoColumna(int col)
{
    // Either optional column narrows the description by 600 and the amount by 100, making room for
    // its 800. A column that is off keeps a width of 1.
    const bool estrecho = blColumnaDesc || !stCodigoCosto.isEmpty();
    switch (col) {
    case Col::Cant: return 800;
    case Col::Descripcion: return estrecho ? 5900 : 6500;
    case Col::Precio: return 1300;
    case Col::Desc: return blColumnaDesc ? 800 : 1;
    case Col::Monto: return estrecho ? 1500 : 1600;
    case Col::CostoCodigo: return stCodigoCosto.isEmpty() ? 1 : 800;
    default: return 1;
    }
}

} // namespace zelbo::ventas
