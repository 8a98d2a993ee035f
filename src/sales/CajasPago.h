#pragma once
// The registers a payment may go into, shared by both payment dialogs.

#include <QList>
#include <QString>

namespace zelbo {

struct CajaPago {
    int idCaja = 0;
    QString caja;
};

struct ListaCajasPago {
    QList<CajaPago> cajas;
    /// Fixed by the workstation's own register or the route seller's: no choice to offer.
    bool fija = false;
    /// The register to preselect; 0: the user chooses.
    int propuesta = 0;
};

/// The workstation's register when it has one and no route seller pays; the route seller's own
/// register (key minus his number); else the counter registers of the point of sale and the
/// shared ones (IdPVenta 0), or every counter register when no point of sale is given or the
/// point has none. The proposal is the register of the point of sale (without one, of the
/// station's sales room), or the only register listed; never a route seller's.
ListaCajasPago CajasParaPago(int plnIDRutero, int plnIdPVenta);

/// Registry sub-key the payment dialogs share ("Caja", "DocumentoRg").
inline const QString kSubclavePago = QStringLiteral("Pago Venta");

} // namespace zelbo
