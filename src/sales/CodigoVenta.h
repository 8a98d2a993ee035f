#pragma once
// What a code typed into the sales screen's product field names: a priced label, a product
// (or collection) by code or bar code, a presentation or a service. Reads only.

#include <QString>

namespace zelbo::ventas {

struct CodigoHallado {
    enum Tipo { Ninguno, Producto, Presentacion, Servicio, SinPrecio };
    Tipo tipo = Ninguno;
    int id = 0;           ///< IdProducto or IdServicio
    int idDerivado = 0;
    int idTipo = 0;       ///< the product's kind (4 a collection, 3 a combo)
    bool habilitado = true;
    double cantidad = 0;  ///< a priced label's quantity (0 when the code was not a label)
    QString codigo;       ///< the code the field ends with (the product's code for a label)
};

/// Looks `texto` up in the order the counter expects; `etiquetas` reads 12-character priced
/// labels (weights and units in use).
CodigoHallado BuscarCodigo(const QString& texto, bool etiquetas);

} // namespace zelbo::ventas
