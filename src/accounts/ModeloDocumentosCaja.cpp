/*
 * Serves a list of cash movement documents to a Qt view and takes its edits back into the same
 * list. data gives keys to editors and names to the display, and setData stores keys, so the name
 * tables only affect what is shown. Changes to the rows go through the begin and end calls that
 * keep attached views in step.
 */
#include "accounts/ModeloDocumentosCaja.h"

namespace zelbo {

void ModeloDocumentosCaja::setDocumentos(const QList<caja::DocumentoMov>& d)
{
    beginResetModel();
    docs_ = d;
    endResetModel();
}

void ModeloDocumentosCaja::setNombres(QHash<int, QString> bancos, QHash<int, QString> pagos)
{
    bancos_ = std::move(bancos);
    pagos_ = std::move(pagos);
    // With no rows the last index would be row -1, so nothing is announced.
    if (!docs_.isEmpty()) emit dataChanged(index(0, 0), index(rowCount() - 1, Columnas - 1));
}

void ModeloDocumentosCaja::agregar(const caja::DocumentoMov& d)
{
    beginInsertRows({}, rowCount(), rowCount());
    docs_.append(d);
    endInsertRows();
}

void ModeloDocumentosCaja::quitar(int fila)
{
    // Also covers -1, the usual row of an invalid index.
    if (fila < 0 || fila >= rowCount()) return;
    beginRemoveRows({}, fila, fila);
    docs_.removeAt(fila);
    endRemoveRows();
}

QVariant ModeloDocumentosCaja::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const caja::DocumentoMov& d = docs_[i.row()];
    if (rol == Qt::CheckStateRole) {
        if (i.column() == Seleccion) return d.seleccion ? Qt::Checked : Qt::Unchecked;
        if (i.column() == Rechazado) return d.rechazado ? Qt::Checked : Qt::Unchecked;
        // An empty value, unlike Unchecked, draws no box in the other columns.
        return {};
    }
    const bool editar = rol == Qt::EditRole;
    if (rol != Qt::DisplayRole && !editar) return {};
    switch (i.column()) {
    // Here a negative key means no bank and 0 is looked up like any other; in the payment column
    // below, 0 is the empty value. A key missing from the table shows as blank text.
    case Banco: return d.idEmisor < 0 ? QVariant() : editar ? QVariant(d.idEmisor) : QVariant(bancos_.value(d.idEmisor));
    case Numero: return d.nDoc;
    case Fecha: return editar ? QVariant(d.fechaV) : QVariant(d.fechaV.toString(QStringLiteral("dd/MM/yyyy")));
    case Pago: return d.idPago == 0 ? QVariant() : editar ? QVariant(d.idPago) : QVariant(pagos_.value(d.idPago));
    // An amount not yet entered shows blank, distinct from one of 0.
    case Monto: return d.monto ? QVariant(d.monto->aTexto(2)) : QVariant();
    case IdDocPago: return d.idDocPago;
    default: return {};
    }
}

bool ModeloDocumentosCaja::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || i.row() >= rowCount()) return false;
    caja::DocumentoMov& d = docs_[i.row()];
    // The tick is stored in either mode; it is flags that offers it only outside entry mode.
    if (rol == Qt::CheckStateRole && i.column() == Seleccion) {
        d.seleccion = v.toInt() == Qt::Checked;
    } else if (rol == Qt::EditRole && captura_) {
        switch (i.column()) {
        // An emptied cell goes back to -1, the value data shows as blank.
        case Banco: d.idEmisor = v.isNull() ? -1 : v.toInt(); break;
        // Text that is no whole number is stored as 0.
        case Numero: d.nDoc = v.toString().trimmed().toLongLong(); break;
        case Fecha: d.fechaV = v.toDate(); break;
        case Pago: d.idPago = v.toInt(); break;
        case Monto: {
            bool ok = false;
            const Dinero m = Dinero::desdeTexto(v.toString().trimmed(), &ok);
            // Text that cannot be read as an amount clears the previous one instead of keeping it.
            d.monto = ok ? std::optional<Dinero>(m) : std::nullopt;
            break;
        }
        default: return false;
        }
    } else {
        return false;
    }
    emit dataChanged(i, i);
    return true;
}

Qt::ItemFlags ModeloDocumentosCaja::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!i.isValid()) return f;
    // Listed documents only take the tick; typed-in ones every field but the flags.
    if (!captura_ && i.column() == Seleccion) f |= Qt::ItemIsUserCheckable;
    // Rechazado is shown but has no way in through setData; it comes with the documents loaded.
    if (captura_ && i.column() != Rechazado && i.column() != Seleccion && i.column() != IdDocPago) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloDocumentosCaja::headerData(int s, Qt::Orientation o, int rol) const
{
    // In the order of Columna; a column added there needs its title at the same position here.
    static const char* const titulos[] = {"Banco", "Número", "Fecha", "Pago", "Rechazado", "Monto", "Selección", "IdDocPago"};
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < Columnas) return QString::fromUtf8(titulos[s]);
    return QAbstractTableModel::headerData(s, o, rol);
}

} // namespace zelbo
