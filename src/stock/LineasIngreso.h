#pragma once
// The receipt's line grid as plain data: its 21 columns, the line adders that fill a line from
// the catalogue (product, presentation, combo with its components), line and receipt totals.
// The screen calls these on its grid's model; the loads and the tests call them the same way.

#include "core/Dinero.h"
#include "stock/PrecioPredeterminado.h"
#include "ui/GridLineas.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace zelbo::stock {

/// Columns of the receipt grid.
namespace colIng {
constexpr int Cantidad = 0;
constexpr int Producto = 1;
constexpr int ValorU = 2;
constexpr int Total = 3;
constexpr int IdProducto = 4;
constexpr int Lote = 5;
constexpr int FechaV = 6;
constexpr int UBase = 7;
constexpr int Ubicacion = 8;
constexpr int Descripcion = 9;
constexpr int IdLote = 10;
constexpr int IdDerivado = 11;
constexpr int Marca = 12;     ///< "1" on a line, "0" on a serial-number row
constexpr int Costo = 14;
constexpr int IdDetalleC = 15;
constexpr int Pendiente = 16;
constexpr int Grupo = 17;     ///< -n on a combo's line, +n on its components
constexpr int Precio = 18;
constexpr int Nota = 19;
constexpr int Codigo = 20;

constexpr int Columnas = 21;
} // namespace colIng

/// The 21 columns with the widths the preferences open.
QVector<ColumnaLinea> EsquemaIngresos(bool lotes, bool precioIngreso, bool precioComoCosto);
/// The titles above the grid.
QString EncabezadoIngresos(bool lotes, bool precioIngreso, bool precioComoCosto, bool ubicacion = false);

/// What the adders read besides the catalogue.
struct ContextoLineas {
    bool precioComoCosto = false;
    bool precioIngreso = false;
    bool detalleCombo = false;
    PreferenciasPrecio pref;
    VariablesPrecio variables;  ///< the screen's formula values (sgGanancia, sgPrecio)
    int inCombo = 0;            ///< combo counter, kept for as long as the screen is loaded
    bool expandiendo = false;
};

/// The row a new line goes into: row 0 while the grid holds no line, else a new last row.
int FilaNueva(ModeloLineas& m);

/// Adds a product line; nothing (and "Producto no registrado") when the product does not exist.
/// A quantity of 0 is 1; a cost or price of 0 takes the catalogue's.
std::optional<int> AgregarProducto(ModeloLineas& m, ContextoLineas& c, int idProducto, double cantidad,
                                   const QString& lote, const QString& fechaV, Dinero costo, Dinero precio,
                                   QString* error = nullptr);
/// Adds a presentation line in `idLote` (1 the default lot; a lot name makes it a new lot).
std::optional<int> AgregarDerivado(ModeloLineas& m, ContextoLineas& c, int idDerivado, int idLote, double cantidad,
                                   const QString& lote, const QString& fechaV, Dinero costo, Dinero precio,
                                   QString* error = nullptr);
/// Adds the combo `idProducto` (or marks the line `filaEnGrid` as it) and, with DetalleCombo
/// on, its components below it; `pendiente` goes to the components' column 16.
void ExpandirCombo(ModeloLineas& m, ContextoLineas& c, int idProducto, std::optional<int> filaEnGrid, double cantidad,
                   double pendiente);

/// Line total of `fila` from its quantity and unit value.
void CalcularLinea(ModeloLineas& m, int fila);
/// Sum of the line totals.
Dinero CalcularTotal(const ModeloLineas& m);

/// A lot the product already has at the destination, as the lot editor lists it.
struct LoteDestino {
    int idLote = 0;
    QString lote;
    QDate fechaV;
};
/// The lots with a stock row of the product at the destination, earliest expiry first (undated
/// lots last), each once.
QVector<LoteDestino> LotesDestino(int idPVenta, int idProducto);
/// What the lot editor writes: the listed lot `elegido` (its id, and its expiry when it has
/// one), or else the typed name as a new lot; an empty name is the default lot.
void PonerLote(ModeloLineas& m, int fila, const QString& texto, const LoteDestino* elegido);

/// The quantity typed on a line: a combo's line passes it on to its components.
void PonerCantidad(ModeloLineas& m, int fila, const QString& texto);

} // namespace zelbo::stock
