#pragma once
// A route seller's truck stock: goods consigned to him from a sales room (one movement, out of
// the room's lots and into the same lots at his point of sale), and what he holds loaded back
// as sale lines.

#include "sales/Venta.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace zelbo::existencias {
class CapturaNSerie;
}

namespace zelbo::ventas {

/// Goods of one grid line in base units, with the presentation the truck keeps them under.
struct BienConsignado {
    int idProducto = 0;
    int idDerivado = 0;
    double cantidad = 0; ///< base units
};

/// What a sale of the grid would issue: products and presentations, a combo as its components;
/// services and the combo's own component lines carry nothing. Throws the refusal of a negative
/// quantity (zelbo::ErrorBaseDatos).
std::vector<BienConsignado> BienesAConsignar(const std::vector<LineaVenta>& lineas);

struct Consignacion {
    int idRutero = 0;       ///< the route seller N (his point has TipoPV = -N)
    QString rutero;         ///< his name as the screen shows it
    int idPVenta = 0;       ///< the room the goods leave
    QString sala;           ///< its name
    int idDocRg = 0;
    qint64 nDoc = 0;
    /// `nDoc` is the screen's proposal for a self-numbering document, left as shown: taken
    /// meanwhile, the next free number is stored. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha;
    QString etiqueta;       ///< the business's word for a consignment
};

struct ResultadoConsignacion {
    int idMov = 0;
    int idMovPVSalida = 0;
    int idMovPVEntrada = 0;
    qint64 nDoc = 0; ///< the number stored: the one proposed, or the next free one
};

/// Posts the consignment in one transaction; the captured serials (when the capture holds any)
/// go under the outgoing header. Throws zelbo::ErrorBaseDatos after rolling back.
ResultadoConsignacion PostearConsignacion(const Consignacion& c, const std::vector<BienConsignado>& bienes,
                                          existencias::CapturaNSerie* captura = nullptr);

/// One line to load: `cantidad` sale units of the product (idDerivado 0) or presentations.
struct LineaConsignada {
    int idProducto = 0;
    int idDerivado = 0;
    double cantidad = 0;
};

/// What the truck `idPVentaRutero` holds as whole sale units, never more than its stock: each
/// product row in sale units, its remainder in presentations from the largest down, each
/// presentation row in whole presentations. A row whose unit size is 0 is left out with a
/// message in `avisos`.
std::vector<LineaConsignada> CargaConsignada(int idPVentaRutero, QStringList& avisos);

} // namespace zelbo::ventas
