#pragma once
// A product as the product screen holds it, its validation, its save with everything that
// belongs to it in one transaction, and its deletion.

#include "catalog/BufferPrecios.h"
#include "catalog/Composicion.h"

#include <QString>
#include <optional>
#include <vector>

namespace zelbo::catalogo {

/// One row of the stock-limit grid; an empty text is an empty cell.
struct LimiteExistencia {
    int IdPVenta = 0;     ///< 0 = no point of sale chosen
    QString SMin;
    QString SMax;
};

struct DatosProducto {
    int IdProducto = 0;   ///< 0 while new
    bool nuevo = true;
    QString CodBar, Codigo, Producto, Descripcion;
    QString Familia, Marca, Proveedor;
    int IdFamilia = 0, IdMarca = 0, IdGen = 0, IdProveedor = 0;
    QString Unidades;     ///< base units as typed
    bool unidadesVisibles = true;
    QString Costo;        ///< as typed; empty is refused
    QString CostoCargado; ///< the cost as loaded with a product on file: left so, it is not written
    double Peso = 0;
    bool Habil = true, NSerie = false, OrdenE = false, Combo = false, Coleccion = false;
    std::vector<LimiteExistencia> limites;
};

/// The first check that failed: its message, style and the control (and grid row) to focus.
struct FalloValidacion {
    QString mensaje;
    int estilo = 0;
    QString titulo;
    QString control;
    int fila = -1;
};

/// Tidies the fields (written back) and checks them in order; marks every predetermined price
/// row with 1. Empty stock-limit rows that name a point of sale are dropped.
std::optional<FalloValidacion> ValidarProducto(DatosProducto& d, BufferPrecios& precios, const QString& descripFamilias,
                                               const QString& descripMarcas);

/// A typed text as stored: apostrophes as acute accents, trimmed.
QString TextoLimpio(const QString& t);

/// Type code from the two boxes: 1 normal, 3 combo, 4 collection.
int TipoProducto(const DatosProducto& d);

/// Stores the product with its weight, stock limits, prices, price names, composition (under
/// its predetermined price), the corrections of the combos that contain it, and the log row,
/// in one transaction. Returns the product's key (the new one for a new product).
/// `composicion` is used for a combo or collection. Throws on failure, with nothing written.
int GuardarProducto(DatosProducto& d, BufferPrecios& precios, const Composicion* composicion, bool precioComboDetalle,
                    bool unidadesEnUso);

/// A stored product found by "CodBar", "Codigo" or "IdProducto" (bound), with its weight,
/// flags and stock limits; `idTipo` receives its stored type code.
std::optional<DatosProducto> BuscarProducto(const QString& columna, const QVariant& valor, int* idTipo = nullptr);
/// Fills the buffer with the product's own prices of its type, resolved against the buffer's cost.
void CargarPreciosProducto(BufferPrecios& precios, int idProducto, int idTipo);

/// Deletes a product with its own prices, weight, stock limits, composition and presentations,
/// and logs it. Refused (RechazoCatalogo) while stock, movements, documents or combos name it.
void EliminarProducto(int idProducto, const QString& nombre, const QString& codigo);

} // namespace zelbo::catalogo
