#pragma once
// Serial numbers of a stock movement without the dialog: the range arithmetic, the buffer of
// captured serials (loaded from the caller's lines and merged with what was typed or stored
// before), its checks against stock and pending movements, and its storage with the cutting of
// stored ranges. The dialog frmNSerie gathers input and shows what these decide.
//
// A serial is a head followed by a numeric tail of at most 10 digits; a range runs from its first
// to its last serial, both included. In memory "@" in a head matches any one character and
// letter case counts; the database compares texts as its columns do.

#include "posting/CapturaSeries.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace zelbo::series {

// ---- Range arithmetic ----

/// Length of the numeric tail: the digits at the end, at most 10.
int DigitosFinales(const QString& s);
/// Equal texts, or equal lengths whose characters differ only where either holds "@".
bool PrefijosIguales(const QString& a, const QString& b);
/// Head length of a pair (heads without the shorter tail), or -1 when the heads differ.
int LargoPrefijo(const QString& a, const QString& b);
/// Serials from first to last, both included; 0 for an empty text, equal texts, heads that
/// differ or a last serial before the first.
qint64 ContarRango(const QString& primero, const QString& ultimo);
/// The value after the first `largoCabeza` characters: the digits at its start, 0 without any.
qint64 ValorSerie(const QString& s, int largoCabeza);
/// The value in decimal, zero-filled on the left to `ancho` characters.
QString RellenarCeros(qint64 valor, int ancho);

// ---- The buffer ----

struct FilaSerie {
    int IdProducto = 0;
    int IdDerivado = 0;
    QString Codigo;
    QString Producto;
    QString NSerie;
    QString NSerieFin;
    int IdPadre = 0;
    std::optional<int> Eliminado; ///< -1 loaded serial left without a unit, 0 kept; set only by a merge
};

/// One line of the caller's grid as its cells read.
struct LineaSerie {
    QString idProducto;
    QString idDerivado;
    QString tipo;     ///< empty when the grid has no type column
    QString cantidad;
};

/// Largest quantity of one line that a capture holds.
inline constexpr int kMaxUnidadesLinea = 32767;

/// One empty row per unit of every serial-tracked line. Throws ErrorBaseDatos; a line of more
/// than kMaxUnidadesLinea units throws std::length_error.
QVector<FilaSerie> UnidadesDeLineas(const QVector<LineaSerie>& lineas);
/// The serials linked to the lines of a stored movement.
QVector<FilaSerie> SeriesDeMovimiento(int idMovPV);
/// Matches earlier serials with the units the lines require now. `unidades` becomes the list of
/// units to be given back (one per loaded serial left without a unit); `mostrarEliminado` tells
/// whether some serial was so marked.
QVector<FilaSerie> CombinarSeries(const QVector<FilaSerie>& llevadas, QVector<FilaSerie>& unidades, bool& mostrarEliminado);
/// Rows sorted by product and presentation, rows of one item in their order.
void OrdenarPorArticulo(QVector<FilaSerie>& filas);

// ---- Checks ----

struct ContextoSeries {
    int Estado = 0;       ///< state the movement gives: 1..99 entry, else issue
    int IdPVenta = 0;
    int IdMovPVBD = 0;    ///< stored movement edited again, 0 for a new one
    bool ventaSinExist = false;
    /// When set, a save stores only the rows it accepts and leaves the others as they are.
    std::function<bool(const FilaSerie&)> guardar;
};

/// A refusal: the message and where to put the cursor.
struct Aviso {
    QString texto;
    int estilo = 0;
    QString titulo;
    bool reposicionar = false;
    QString serie; ///< the serial to put the cursor on
};

/// Checks every row; on a refusal fills `aviso` and returns false. `unidades` is the list that
/// CombinarSeries left (rows to be given back for a stored movement).
bool ValidarSeries(QVector<FilaSerie>& filas, const QVector<FilaSerie>& unidades, const ContextoSeries& c, Aviso& aviso);
/// Checks one row (trimmed beforehand); may set its IdPadre to the stored range or placeholder
/// that the serial is issued from.
bool ValidarSerie(QVector<FilaSerie>& filas, int fila, const ContextoSeries& c, Aviso& aviso);

// ---- Storage ----

/// The context a capture's save runs in; with `SoloSeries` set, it stores only those serials.
ContextoSeries ContextoDeCaptura(const existencias::CapturaSeries& c, bool ventaSinExist);

/// Stores the buffer against the lines of movement `idmovpv` in the caller's transaction and
/// throws ErrorBaseDatos on any failure (the caller rolls back). Rows marked Eliminado -1 are
/// dropped first when `quitarEliminados`; afterwards every row has IdPadre 0. With a stored
/// movement and `idmovpv` 0 the links go back to the stored movement's lines.
void GuardarSeries(QVector<FilaSerie>& filas, bool quitarEliminados, const ContextoSeries& c, int& idmovpv);

// ---- Grid editing ----

/// How rows leave and enter the buffer (a model wraps them in its signals); empty: directly.
struct OperacionesFilas {
    std::function<void(int fila)> quitar;
    std::function<void(int posicion, int cuantas, const FilaSerie& fila)> insertar;
};

/// The range rule after row `fila` changed from (viejoInicio, viejoFin): removes or adds the
/// product's empty rows as the row comes to stand for more or fewer units. Returns false, with
/// the row's old texts put back, when the new texts are refused. `fila` may move as rows go.
bool AplicarRango(QVector<FilaSerie>& filas, int& fila, int columna, const QString& viejoInicio, const QString& viejoFin,
                  const OperacionesFilas& operaciones = {});
/// Serials in stock of the item at the point: single serials and range starts, and range ends.
void SeriesEnExistencia(int idProducto, int idDerivado, int idPVenta, QStringList& inicios, QStringList& fines);

} // namespace zelbo::series
