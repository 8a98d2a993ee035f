#pragma once
// What a code typed into the sales screen's product field names: a priced label, a product
// (or collection) by code or bar code, a presentation or a service. Reads only.

#include "core/Dinero.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace zelbo::ventas {

/// What putting a found product on a line reads of it, read with the code itself so that the
/// scan asks once: its columns and its stock at the room the look-up named.
struct ProductoLeido {
    int idProducto = 0;
    int idPVenta = 0;
    int idTipo = 0;
    int estado = 0;
    QString producto, descripcion, codigo, valorP;
    Dinero costo;
    double uBase = 0;
    QVariant peso;            ///< the product's own weight (NULL when it has none)
    bool enSala = false;      ///< the room holds stock rows of it
    double existencia = 0;    ///< summed over the room's lots
};

struct CodigoHallado {
    enum Tipo { Ninguno, Producto, Presentacion, Servicio, SinPrecio };
    Tipo tipo = Ninguno;
    int id = 0;           ///< IdProducto or IdServicio
    int idDerivado = 0;
    int idTipo = 0;       ///< the product's kind (4 a collection, 3 a combo)
    bool habilitado = true;
    double cantidad = 0;  ///< a priced label's quantity (0 when the code was not a label)
    QString codigo;       ///< the code the field ends with (the product's code for a label)
    std::optional<ProductoLeido> leido; ///< a product's line data, when found as a product
};

/// Looks `texto` up in the order the counter expects; `etiquetas` reads 12-character priced
/// labels (weights and units in use). A product found comes with its line data and its stock
/// at room `idPVenta`.
CodigoHallado BuscarCodigo(const QString& texto, bool etiquetas, int idPVenta = 0);

} // namespace zelbo::ventas
