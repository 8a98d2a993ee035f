#pragma once
// A service as the service screen holds it: looked up, checked, saved with its prices and the
// corrections of the combos that hold it in one transaction, and deleted.

#include "catalog/BufferPrecios.h"
#include "catalog/Producto.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace zelbo::catalogo {

struct DatosServicio {
    int IdServicio = 0;   ///< 0 while new
    bool nuevo = true;
    QString Codigo, Servicio, Descripcion;
    Dinero Costo;
    bool Habil = true;
};

/// A stored service found by "Codigo" or "IdServicio" (bound).
std::optional<DatosServicio> BuscarServicio(const QString& columna, const QVariant& valor);
/// Whether a product has this code.
bool CodigoDeProducto(const QString& codigo);
/// Fills the buffer with the service's prices, worked out against the buffer's cost.
void CargarPreciosServicio(BufferPrecios& precios, int idServicio);

/// Tidies the texts (written back) and checks them in order; marks every predetermined price
/// row with 1.
std::optional<FalloValidacion> ValidarServicio(DatosServicio& d, BufferPrecios& precios);

/// Stores the service, its prices, the cost of every combo that holds it and the log row in one
/// transaction; returns its key. Throws with nothing written (and the buffer as it was).
int GuardarServicio(DatosServicio& d, BufferPrecios& precios);

/// Deletes a service with its prices and logs it. Refused (RechazoCatalogo) while combos, sale
/// lines or service-order lines name it.
void EliminarServicio(int idServicio, const QString& nombre, const QString& codigo);

} // namespace zelbo::catalogo
