#pragma once
// The fiscal authority's numbering ranges for invoices (table Resoluciones): the checks that keep
// the ranges of a series in order and apart, and their saving and deletion with the log row.
// No widgets: the ranges screen edits a list of these and shows the messages they give.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace zelbo::config {

struct RangoResolucion {
    int IdResolucion = 0; ///< 0 until the row is stored
    QString Resolucion;
    QDate Fecha;
    QString Serie;
    std::optional<qint64> Del;
    std::optional<qint64> Al;
    std::optional<int> Estado;
};

/// Columns of the ranges grid.
enum ColumnaResolucion { ColIdResolucion, ColResolucion, ColFecha, ColSerie, ColDel, ColAl, ColEstado, NumColumnasResolucion };

/// Every range by key.
std::vector<RangoResolucion> CargarResoluciones();
/// True when a sale was numbered under the range.
bool TieneVentas(int idResolucion);

/// The range check of row `actual` for the lower number `n`; an empty text when it passes, else
/// the message. Earlier rows of its series (the order of the list, stored rows by key and new
/// ones last; series compared in capitals) must carry an earlier date and lie wholly below n,
/// and n must follow the last one's upper number (1 for the first range of a series). Then no
/// other range of the series, later ones included, may share a number with [n, Al].
QString ValidarRango(const std::vector<RangoResolucion>& filas, size_t actual, qint64 n);
/// No other range of the row's series shares a number with [del, al]; an empty text when none.
QString ValidarTraslape(const std::vector<RangoResolucion>& filas, size_t actual, qint64 del, qint64 al);

/// What taking a typed value into a cell does.
struct EfectoEdicion {
    QString mensaje;              ///< empty when the value is taken
    std::optional<bool> valido;   ///< the new state of the row's range check, when it changes
};
/// The editing rules: whether `valor` may replace column `columna` of row `actual` (the rows as
/// shown before the change). `conVentas`: sales were numbered under the row's range.
EfectoEdicion ValidarEdicion(const std::vector<RangoResolucion>& filas, size_t actual, int columna, const QVariant& valor,
                             bool conVentas);
/// The fields a range must have before it is saved: an empty text, or the first missing one's message.
QString ValidarCampos(const RangoResolucion& r);

/// Stores the range (a new one when IdResolucion is 0, which receives its key) and its log row,
/// in one transaction that first checks the row again against the table as it is now. A rule
/// broken is thrown with number posteo::kErrorRegla and the message. Throws zelbo::ErrorBaseDatos.
void GuardarResolucion(RangoResolucion& r);
/// Deletes a range with no sales and no cash register, and writes its log row, in one
/// transaction. Same errors as GuardarResolucion.
void EliminarResolucion(int idResolucion);

} // namespace zelbo::config
