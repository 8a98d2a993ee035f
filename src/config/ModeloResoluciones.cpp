/*
 * Presents the number ranges as an editable table and filters what the user types into it. A typed
 * value is first converted, then compared with the current one, then offered to the validar
 * callback, and only then stored and marked as changed. Rows and their state live in two parallel
 * vectors, so whatever adds or replaces rows must do the same to both.
 */
#include "config/ModeloResoluciones.h"

#include "core/Conversion.h"

namespace zelbo::config {

namespace {
// An absent number becomes an empty cell, which keeps it distinct from a real 0.
QVariant numeroCelda(const std::optional<qint64>& n) { return n ? QVariant(*n) : QVariant(); }

/// A number box's text as a value: empty is no value.
QVariant leerNumeroCelda(const QVariant& v)
{
    // Blank text and text that is not a whole number both end as no value: " 150 " gives 150,
    // "15a" gives an empty value.
    if (v.isNull()) return {};
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}
} // namespace

int ModeloResoluciones::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloResoluciones::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : NumColumnasResolucion; }

QVariant ModeloResoluciones::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    const RangoResolucion& r = filas_[size_t(i.row())];
    switch (i.column()) {
    case ColIdResolucion: return r.IdResolucion ? QVariant(r.IdResolucion) : QVariant();
    case ColResolucion: return r.Resolucion;
    // The editor receives a real date, while the display receives formatted text.
    case ColFecha: return rol == Qt::EditRole ? QVariant(r.Fecha) : QVariant(TextoFecha(r.Fecha));
    case ColSerie: return r.Serie;
    case ColDel: return numeroCelda(r.Del);
    case ColAl: return numeroCelda(r.Al);
    case ColEstado: return r.Estado ? QVariant(*r.Estado) : QVariant();
    default: return {};
    }
}

QVariant ModeloResoluciones::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return QAbstractTableModel::headerData(seccion, o, rol);
    // Titles are picked by column number, so their order must follow the column constants.
    static const char* const kTitulos[] = {"IdResolucion", "Resolución No.", "Fecha", "Serie", "Del", "Al", "Estado"};
    return seccion >= 0 && seccion < NumColumnasResolucion ? QString::fromUtf8(kTitulos[seccion]) : QVariant();
}

Qt::ItemFlags ModeloResoluciones::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (i.isValid() && i.column() != ColIdResolucion) f |= Qt::ItemIsEditable;
    return f;
}

// Returning true means the value was accepted, even if nothing changed. An invalid date is the
// exception to the early exit: it goes on to validar even when the stored date is invalid too.
bool ModeloResoluciones::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole || i.column() == ColIdResolucion) return false;
    const int c = i.column();
    const QVariant v = c == ColDel || c == ColAl || c == ColEstado ? leerNumeroCelda(valor) : valor;
    RangoResolucion& r = filas_[size_t(i.row())];
    // Nothing typed, nothing to check.
    if (v == data(i, Qt::EditRole) && !(c == ColFecha && !v.toDate().isValid())) return true;
    // The row is untouched until this point, so a refusal needs no undoing. Without a callback
    // every value is taken.
    if (validar && !validar(i.row(), c, v)) return false;
    switch (c) {
    case ColResolucion: r.Resolucion = v.toString(); break;
    case ColFecha: r.Fecha = v.toDate(); break;
    // " a1 " is stored as "A1"; validar saw the text as typed.
    case ColSerie: r.Serie = v.toString().trimmed().toUpper(); break;
    case ColDel: r.Del = v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong()); break;
    case ColAl: r.Al = v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong()); break;
    case ColEstado: r.Estado = v.isNull() ? std::nullopt : std::optional<int>(v.toInt()); break;
    default: break;
    }
    estado_[size_t(i.row())].cambiada = true;
    // The whole row is announced, not just the edited cell, because validar may have altered the
    // row's check.
    Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), NumColumnasResolucion - 1));
    return true;
}

void ModeloResoluciones::cargar(std::vector<RangoResolucion> filas)
{
    beginResetModel();
    filas_ = std::move(filas);
    // The default state is valid and unchanged, one entry per row.
    estado_.assign(filas_.size(), Estado{});
    endResetModel();
}

int ModeloResoluciones::agregar(const RangoResolucion& r)
{
    const int f = rowCount();
    beginInsertRows({}, f, f);
    filas_.push_back(r);
    // The order is valida, then cambiada: a new row is unchecked and counts as changed.
    estado_.push_back(Estado{false, true});
    endInsertRows();
    return f;
}

// Works directly on the stored text, without asking validar or marking the row as changed.
void ModeloResoluciones::serieEnMayusculas(int f)
{
    RangoResolucion& r = filas_[size_t(f)];
    const QString s = r.Serie.toUpper();
    if (s == r.Serie) return;
    r.Serie = s;
    Q_EMIT dataChanged(index(f, ColSerie), index(f, ColSerie));
}

} // namespace zelbo::config
