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
};

/// The workstation's register when it has one and no route seller pays; the route seller's own
/// register (key minus his number); else the registers of the point of sale and the shared ones
/// (IdPVenta 0), or all registers when no point of sale is given.
ListaCajasPago CajasParaPago(int plnIDRutero, int plnIdPVenta);

/// Registry sub-key the payment dialogs share ("Caja", "DocumentoRg").
inline const QString kSubclavePago = QStringLiteral("Pago Venta");

} // namespace zelbo
