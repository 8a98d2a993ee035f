#pragma once
// A terminal sale given up after its number went on paper: stored as an annulled document under
// that number, so that the number is accounted for and never proposed again.

#include "core/Dinero.h"

#include <QDate>
#include <QString>

namespace zelbo::ventas {

struct VentaInconclusa {
    int idDocRg = 0;
    QString documento;      ///< the document's name
    QString serie;          ///< the series of the register's range
    qint64 nDoc = 0;        ///< the number on paper
    Dinero total;           ///< shown in the log text; the annulled sale stores 0
    Dinero descuento;
    int idCliente = 0;      ///< 0 is stored as the final consumer (1)
    int idPVenta = 0;
    QDate fecha;
    QString notas;
    int idResolucion = 0;   ///< 0: the register has no range
    int idOrdenCocina = 0;  ///< the sale's kitchen order, removed with it
};

/// "Anulación de la Venta inconclusa con Factura No. A120 por Q 12.50"
QString DescripcionAnulacionInconclusa(const VentaInconclusa& v);

/// One transaction: the log row, the annulled sale under its number and range, the kitchen
/// order removed, and (outside a cash-desk installation) the counter moved past the number,
/// never back. Refuses a number that a live sale of the document holds. Returns the IdMov;
/// throws zelbo::ErrorBaseDatos after rolling back. Sends nothing.
int AnularInconclusa(const VentaInconclusa& v);

} // namespace zelbo::ventas
