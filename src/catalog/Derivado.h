#pragma once
// A derived presentation of a product (the product sold as a pack of base units): its cost and
// weight from the product's, its validation, its save with weight, prices and log in one
// transaction, and its deletion.

#include "catalog/BufferPrecios.h"
#include "catalog/Producto.h"

#include <QString>
#include <optional>

namespace zelbo::catalogo {

struct DatosDerivado {
    int IdProducto = 0;
    int IdDerivado = 0;   ///< 0 while new
    bool nuevo = true;
    QString CodBar, Codigo, Derivado;
    QString Unidades;     ///< base units of one presentation, as typed
    double Peso = 0;
    bool Habil = true, NSerie = false;
};

/// Cost of a presentation of `unidades` base units of a product whose cost is for `ubaseProducto`
/// base units; nothing when the product has no base units.
std::optional<Dinero> CostoPresentacion(Dinero costoProducto, double ubaseProducto, double unidades);
/// Weight likewise.
std::optional<double> PesoPresentacion(double pesoProducto, double ubaseProducto, double unidades);

/// A presentation of the product found by "CodBar", "Codigo" or "IdDerivado" (bound), with its weight.
std::optional<DatosDerivado> BuscarDerivado(int idProducto, const QString& columna, const QVariant& valor);
/// Fills the buffer with the presentation's prices, resolved against the buffer's cost; every
/// formula failure is reported.
void CargarPreciosDerivado(BufferPrecios& precios, int idProducto, int idDerivado);

std::optional<FalloValidacion> ValidarDerivado(DatosDerivado& d, BufferPrecios& precios);

/// Stores the presentation, its weight and prices (correcting the combos whose composition uses
/// one of them) and the log row, in one transaction. Returns its key.
int GuardarDerivado(DatosDerivado& d, BufferPrecios& precios);

/// Deletes a presentation with its prices and weight, and logs it; refused (RechazoCatalogo)
/// while stock, movements, documents or combos name it.
void EliminarDerivado(int idProducto, int idDerivado, const QString& nombre, const QString& codigo);

} // namespace zelbo::catalogo
