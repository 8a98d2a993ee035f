/*
 * Holds a list as a Qt table model: one flat vector of values, row after row, beside the column
 * descriptions. Rows come from a query through cargar, which also settles column types the driver
 * leaves open, or by hand: definir, optionally reservar, then agregarFila or nuevaFila, and
 * terminarCarga at the end, because appending tells the views nothing. Display text is formed on
 * request from a column's codes, type and format, while the raw values stay available for sorting
 * and editing. Two free functions supply declared text lengths and default column formats.
 */
#include "search/ModeloLista.h"

#include "core/Conversion.h"
#include "core/Memoria.h"

#include <QFile>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <QHash>
#include <QRegularExpression>
#include <optional>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

// Kept at global scope because Q_INIT_RESOURCE does not work inside a namespace.
static void cargarRecursoTablas() { Q_INIT_RESOURCE(tablas); }

namespace zelbo::lista {

// Gives the longest length declared for a text column of this name in any table of the embedded
// script. The result is 0 both for an unbounded column and for a name the script does not have.
int LargoDefinido(const QString& campo)
{
    auto clave = [](const QString& t) {
        // Compiled once: a report asks for every text column of every run.
        static const QRegularExpression otros(QStringLiteral("[^A-Za-z0-9_]"));
        // Decomposing splits an accented letter into its base and a mark, and the pattern then
        // removes the mark: Descripción and descripcion give the same key.
        QString n = t.normalized(QString::NormalizationForm_D);
        n.remove(otros);
        return n.toLower();
    };
    static const QHash<QString, int> largos = [&] {
        cargarRecursoTablas();
        QHash<QString, int> r;
        QFile f(QStringLiteral(":/esquema/tablas.sql"));
        if (!f.open(QIODevice::ReadOnly)) return r;
        static const QRegularExpression col(QStringLiteral("^\\s+(\\w+)\\s+\\{TEXTO(?:\\s+(\\d+))?\\}"),
                                            QRegularExpression::MultilineOption);
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto it = col.globalMatch(texto); it.hasNext();) {
            const auto m = it.next();
            const QString n = clave(m.captured(1));
            const int largo = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            // An unbounded text counts as the longest.
            const int antes = r.value(n, -1);
            // Here -1 means a name not met yet and 0 one already known as unbounded, which no
            // later length may replace. Declared as 30 and then 100, a name ends with 100; an
            // unbounded declaration in between makes it 0 for good.
            if (antes == 0) continue;
            if (largo == 0 || largo > antes) r.insert(n, largo);
        }
        return r;
    }();
    return largos.value(clave(campo), 0);
}

TipoCampo TipoDeMetaTipo(int metaTipo)
{
    switch (metaTipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TipoCampo::Entero;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoCampo::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TipoCampo::Fecha;
    case QMetaType::QString:
        return TipoCampo::Texto;
    default:
        return TipoCampo::Otro;
    }
}

FormatoColumna FormatoPorTipo(TipoCampo tipo, int largo, const QVariant& primerValor, const AnchosPorTipo& anchos)
{
    switch (tipo) {
    case TipoCampo::Entero: return {anchos.entero, {}, Qt::AlignRight | Qt::AlignVCenter};
    case TipoCampo::Numero: return {anchos.numero, anchos.formatoNumero, Qt::AlignRight | Qt::AlignVCenter};
    case TipoCampo::Fecha: {
        // A first value whose date part is the empty date marks a column of times. With a null
        // first value the column is laid out as dates.
        const bool hora = !primerValor.isNull() && LeerFecha(primerValor) == FechaVacia();
        return {hora ? 60 : 70, hora ? QStringLiteral("hh:mm:ss") : QStringLiteral("dd/MMM/yyyy"), Qt::AlignCenter};
    }
    // A declared length of 30 gives width 100; 50 or more, or the 0 of an unknown or unbounded
    // length, gives 225.
    case TipoCampo::Texto: return {largo > 0 && largo < 50 ? 100 : 225, {}, Qt::AlignLeft | Qt::AlignVCenter};
    case TipoCampo::Otro: break;
    }
    return {};
}

ModeloLista::ModeloLista(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloLista::vaciar()
{
    beginResetModel();
    columnas_.clear();
    filas_.clear();
    abierta_ = false;
    colorear_ = false;
    endResetModel();
}

// The query must be executed but not yet stepped, since reading begins with next. A result without
// rows still leaves the model open with its columns, unlike vaciar. Row colouring is switched off
// by each load, so colorearFilas has to be called again afterwards.
void ModeloLista::cargar(QSqlQuery& consulta)
{
    beginResetModel();
    columnas_.clear();
    filas_.clear();
    const QSqlRecord reg = consulta.record();
    const int n = reg.count();
    std::vector<bool> porValores(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const QSqlField f = reg.field(i);
        Columna c;
        c.campo = f.name();
        const int mt = f.metaType().id();
        c.tipo = TipoDeMetaTipo(mt);
        c.largo = f.length() > 0 ? f.length() : 0;
        // An embedded database gives dates as text and computed columns without a type:
        // their values decide.
        porValores[size_t(i)] = mt == QMetaType::QString || mt == QMetaType::UnknownType;
        columnas_.push_back(c);
    }
    while (consulta.next())
        for (int i = 0; i < n; ++i) filas_.push_back(consulta.value(i));
    // Runs before the reset ends, so that views meet the final types and converted dates.
    inferirTipos(porValores);
    abierta_ = true;
    colorear_ = false;
    endResetModel();
    terminarCarga();
}

// Settles the type of each marked column from its values, ignoring nulls. The candidates start out
// true and each value can only rule them out: 1 and 2 give Entero, 1 and 2.5 give Numero, texts
// such as 2024-03-05 give Fecha, and a single other text among them makes the column Texto. Digits
// held as strings do not count as numbers.
void ModeloLista::inferirTipos(const std::vector<bool>& porValores)
{
    static const QRegularExpression iso(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    const size_t n = columnas_.size();
    // A result without columns would otherwise divide by zero.
    const size_t filas = n ? filas_.size() / n : 0;
    for (size_t c = 0; c < n; ++c) {
        if (!porValores[c]) continue;
        bool alguno = false, fechas = true, enteros = true, numeros = true;
        // A period's rows share a few dates: a text like the one before it is not matched again.
        std::optional<QString> anterior;
        for (size_t f = 0; f < filas && (fechas || enteros || numeros); ++f) {
            const QVariant& v = filas_[f * n + c];
            if (v.isNull()) continue;
            alguno = true;
            const int t = v.metaType().id();
            if (t != QMetaType::QString) fechas = false;
            else if (fechas && v.toString() != anterior) {
                anterior = v.toString();
                fechas = iso.match(*anterior).hasMatch();
            }
            if (TipoDeMetaTipo(t) != TipoCampo::Entero) enteros = false;
            if (TipoDeMetaTipo(t) != TipoCampo::Entero && TipoDeMetaTipo(t) != TipoCampo::Numero) numeros = false;
        }
        Columna& col = columnas_[c];
        // Nothing but nulls proves nothing: the driver's type stays, except that an unknown one
        // becomes Texto.
        if (!alguno) {
            if (col.tipo == TipoCampo::Otro) col.tipo = TipoCampo::Texto;
            continue;
        }
        if (fechas) {
            col.tipo = TipoCampo::Fecha;
            // Equal texts share one read value.
            QString texto;
            QVariant leido;
            for (size_t f = 0; f < filas; ++f) {
                QVariant& v = filas_[f * n + c];
                if (v.isNull()) continue;
                // The text must be copied before the cell is overwritten below, because later rows
                // are compared with it. A date that reads as null is read again for the next row.
                if (leido.isNull() || v.toString() != texto) {
                    texto = v.toString();
                    leido = LeerFechaHora(v);
                }
                v = leido;
            }
        } else if (enteros) {
            col.tipo = TipoCampo::Entero; // small integers come typed as text from the embedded database
        } else if (numeros) {
            col.tipo = TipoCampo::Numero;
        } else {
            col.tipo = TipoCampo::Texto;
        }
    }
}

void ModeloLista::definir(std::vector<Columna> columnas)
{
    beginResetModel();
    columnas_ = std::move(columnas);
    filas_.clear();
    abierta_ = true;
    colorear_ = false;
    endResetModel();
}

// Call it after definir: the room is rows times columns, so without columns nothing is reserved. A
// negative count is taken as 0.
void ModeloLista::reservar(int filas)
{
    // A whole catalogue's rows take tens of megabytes, written once and at once.
    filas_.reserve(size_t(std::max(filas, 0)) * columnas_.size());
    // Uses the capacity, not the size, so that the advice covers the whole reserved block before
    // rows fill it.
    AconsejarPaginasGrandes(filas_.data(), filas_.capacity() * sizeof(QVariant));
}

void ModeloLista::agregarFila(std::vector<QVariant> fila)
{
    // Positions are computed as row times column count plus column, so a row must have exactly
    // that many cells. A short one is padded with empty values and a long one is cut.
    fila.resize(columnas_.size());
    for (auto& v : fila) filas_.push_back(std::move(v));
}

// Appends a row of empty cells and returns its first cell for the caller to fill. The pointer
// holds only until the vector grows beyond its reserved room, so fill the row before adding
// another.
QVariant* ModeloLista::nuevaFila()
{
    const size_t n = columnas_.size();
    filas_.resize(filas_.size() + n);
    return filas_.data() + (filas_.size() - n);
}

// An empty reset makes attached views read the row count and cells again after rows were appended
// directly.
void ModeloLista::terminarCarga()
{
    beginResetModel();
    endResetModel();
}

void ModeloLista::tomar(Contenido c)
{
    beginResetModel();
    // The shown columns keep what the screen set on them (widths, visibility, formats).
    filas_ = std::move(c.filas);
    endResetModel();
}

// Steps through the flat vector by the column count: with 3 columns, column 1 is found at 1, 4, 7
// and so on. No signal is emitted, so views already showing the values need terminarCarga
// afterwards.
void ModeloLista::convertirColumna(int col, const std::function<void(QVariant&)>& f)
{
    const size_t n = columnas_.size();
    if (col < 0 || size_t(col) >= n) return;
    for (size_t i = size_t(col); i < filas_.size(); i += n) f(filas_[i]);
}

int ModeloLista::indiceColumna(const QString& campo) const
{
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QVariant ModeloLista::valor(int fila, int col) const
{
    if (fila < 0 || fila >= filas() || col < 0 || col >= int(columnas_.size())) return {};
    return crudo(fila, col);
}

QString ModeloLista::texto(int fila, int col) const
{
    if (fila < 0 || fila >= filas() || col < 0 || col >= int(columnas_.size())) return {};
    return textoValor(crudo(fila, col), columnas_[size_t(col)]);
}

QString ModeloLista::textoValor(const QVariant& v, const Columna& c) const
{
    if (v.isNull() || !v.isValid()) return {};
    // A code found in the column's list is shown as its text; one that is not listed falls through
    // to the formatting by type.
    if (!c.valores.empty()) {
        for (const auto& [codigo, texto] : c.valores)
            if (codigo == v.toLongLong()) return texto;
    }
    switch (c.tipo) {
    case TipoCampo::Entero: {
        // Counts of goods sold by weight keep their fraction (0.75 lb is not 0).
        if (v.typeId() == QMetaType::Double) {
            const double d = v.toDouble();
            if (d != std::trunc(d)) return TextoValor(v);
        }
        return QString::number(v.toLongLong());
    }
    case TipoCampo::Numero:
        if (c.formato.isEmpty()) return TextoValor(v);
        return FormatoNumero(Dinero::desdeVariant(v), c.formato);
    case TipoCampo::Fecha: {
        const QDateTime dt = LeerFechaHora(v);
        if (!c.formato.isEmpty()) return FormatoFecha(dt, c.formato);
        // Without a format of its own, a date at midnight is shown without the time.
        return dt.time() == QTime(0, 0) ? TextoFecha(dt.date()) : FormatoFecha(dt, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    }
    default:
        return v.toString();
    }
}

// Only stores the settings; views see the colours when they next ask for them.
void ModeloLista::colorearFilas(bool si, bool coloresLista, bool porEstado)
{
    colorear_ = si;
    coloresLista_ = coloresLista;
    porEstado_ = porEstado;
}

QColor ModeloLista::colorFila(int fila) const
{
    if (!colorear_) return {};
    QColor color;
    const int ce = indiceColumna(QStringLiteral("Existencia"));
    // A list without this column counts as stock 0 and so gets red, unless the status rule below
    // decides.
    const double e = ce < 0 ? 0 : valor(fila, ce).toDouble();
    if (e <= 0) color = QColor(0xFF, 0, 0);
    else if (e == 1 || e == 2) color = coloresLista_ ? QColor(0xFF, 0xFF, 0) : QColor(Qt::black);
    else if (e > 2) color = coloresLista_ ? QColor(0, 0xFF, 0) : QColor(Qt::black);
    // The status replaces the stock colour completely: 1 gives red, any other value or a missing
    // column gives black.
    if (porEstado_) {
        const int cs = indiceColumna(QStringLiteral("Estado"));
        color = (cs >= 0 && valor(fila, cs).toInt() == 1) ? QColor(0xFF, 0, 0) : QColor(Qt::black);
    }
    return color;
}

// A table has no child rows, so a valid parent has to answer 0 here and in columnCount.
int ModeloLista::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas(); }
int ModeloLista::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(columnas_.size()); }

QVariant ModeloLista::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid()) return {};
    switch (rol) {
    case Qt::DisplayRole:
        return texto(i.row(), i.column());
    case Qt::EditRole:
    // Raw values, not display text: OrdenLista compares through EditRole, so 9 sorts before 10
    // whatever the format.
    case Qt::UserRole:
        return valor(i.row(), i.column());
    case Qt::TextAlignmentRole:
        return int(columnas_[size_t(i.column())].alineacion);
    case Qt::ForegroundRole: {
        const QColor c = colorFila(i.row());
        // An invalid colour becomes an empty variant, which leaves the view its normal text
        // colour.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags ModeloLista::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (i.isValid() && columnas_[size_t(i.column())].editable) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloLista::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole || !columnas_[size_t(i.column())].editable) return false;
    ponerValor(i.row(), i.column(), valor);
    return true;
}

// Does not ask whether the column is editable, so code can also write where setData refuses. A
// position outside the table is ignored.
void ModeloLista::ponerValor(int fila, int col, const QVariant& v)
{
    if (fila < 0 || fila >= filas() || col < 0 || col >= int(columnas_.size())) return;
    // Blank text is stored as an empty value, so a cleared cell and a null one look the same to
    // later readers.
    const bool vacio = !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    crudo(fila, col) = vacio ? QVariant() : v;
    const QModelIndex i = index(fila, col);
    Q_EMIT dataChanged(i, i);
}

QVariant ModeloLista::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < int(columnas_.size()))
        return columnas_[size_t(seccion)].campo;
    return QAbstractTableModel::headerData(seccion, o, rol);
}

} // namespace zelbo::lista
