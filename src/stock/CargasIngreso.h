#pragma once
// What a receipt can be loaded from instead of typed: the pending lines of a purchase entered
// without stock entry, and a transfer file from another site. Loading writes nothing; it
// fills the grid through the line adders.

#include "stock/ArchivoTraspaso.h"
#include "stock/LineasIngreso.h"

#include <QString>
#include <QStringList>

namespace zelbo::stock {

struct LineaCompraPendiente {
    int idDetalleC = 0;
    int idProducto = 0;
    int idDerivado = 0;
    bool combo = false;
    double cantidad = 0;  ///< still to receive, in the line's unit
    Dinero precio;        ///< amount / quantity bought
};

struct CompraPendiente {
    QString motivo;  ///< "Factura 12 de Proveedor"
    QVector<LineaCompraPendiente> lineas;
};

/// The lines of purchase `idCompra` that still wait for goods, in line order.
CompraPendiente LeerCompraPendiente(int idCompra);

/// Empties the grid and fills it with the purchase's lines; messages of lines that could not
/// be added go to `avisos`.
void CargarCompra(ModeloLineas& m, ContextoLineas& c, const CompraPendiente& compra, QStringList* avisos = nullptr);

struct CargaTraspaso {
    int idDocRg = 0;
    QString numero;
    QString motivo;  ///< "Envio de " and the sending point
};

/// The receiving side of a transfer file: checks the document type exists here (throws
/// ErrorTraspaso naming it otherwise, before the grid is touched), then empties the grid and adds
/// each item by its code at this site. Lot and expiry are read only with `lotes`.
CargaTraspaso CargarTraspaso(ModeloLineas& m, ContextoLineas& c, const ArchivoTraspaso& archivo, bool lotes,
                             QStringList* avisos = nullptr);

} // namespace zelbo::stock
