#pragma once
// What the sale benchmarks sell: a line as the sales screen hands it to the posting.

#include "sales/Venta.h"

namespace zelbo::bench {

/// `cantidad` units of product `producto` (its own unit, no presentation) at 2 each, cost 1.
inline ventas::LineaVenta lineaVenta(int producto, double cantidad)
{
    ventas::LineaVenta l;
    l.descripcion = QStringLiteral("Producto %1").arg(producto);
    l.cantidad.poner(cantidad);
    l.idProSer.poner(producto);
    l.idDerivado.poner(0);
    l.idTipo.poner(1);
    l.uBase.poner(1);
    l.monto.poner(Dinero(2), QString());
    l.costo.poner(Dinero(1), QString());
    return l;
}

} // namespace zelbo::bench
