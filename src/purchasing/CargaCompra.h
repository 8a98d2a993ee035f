#pragma once
// What the purchase screen loads, read without widgets: a pending shipment broken down into
// product and presentation lines, and a stored purchase with its payments and stock entry.

#include "core/Dinero.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace zelbo::compras {

struct PiezaEnvio {
    int idProducto = 0;
    int idDerivado = 0; ///< 0: the product's own unit
    double cantidad = 0;
};
/// The shipment's base units as whole units of the product, then of its presentations from
/// the largest down; what fits none goes on the product line as a fraction of its unit, so
/// that the purchase accounts for the whole shipment. A product without row or with a unit
/// of 0, and presentations of 0 units, are passed over and named in `avisos`.
QVector<PiezaEnvio> DesglosarEnvio(int idMovPV, QStringList* avisos = nullptr);

struct CompraGuardada {
    struct Linea {
        int idProducto = 0;
        int idDerivado = 0;
        double cantidad = 0; ///< as stored: base units for a product with the units preference
        Dinero monto;        ///< the stored line amount
        double uBase = 1;
        bool combo = false;
    };
    int idCompra = 0, idMov = 0, idProveedor = 0, idDocRg = 0;
    QString proveedor;
    qint64 nDoc = 0;
    QDate fecha;
    Dinero descuento;
    QVariant notas, tc; ///< NULL when not stored
    QVector<Linea> lineas;

    bool credito = false;
    QDate fechaV; ///< due date of the credit part, invalid when none is stored
    bool ingreso = false;
    QDate fechaIngreso;
    int idPVenta = 0;
    /// Payments as the purchase's payment list takes them (`PagosCompra::AgregarPago`).
    QVector<QVariantList> cheques;
    QVector<int> monedaCheques;
    QVector<QVariantList> efectivo;
    QVector<QVariantList> notasCredito;
};
/// Reads the purchase; false when it has no lines to show (annulled or missing).
bool LeerCompraGuardada(int idCompra, CompraGuardada& c);

/// The cheque's note as the purchase shows it: its bank description without the first
/// occurrence of the supplier's name, trimmed.
QString NotaCheque(const QString& descripcion, const QString& proveedor);

} // namespace zelbo::compras
