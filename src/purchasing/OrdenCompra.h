#pragma once
// Purchase orders without widgets: the columns of the order grid, its totals, the save (log
// row, order and lines in one transaction), deleting an order and reading one back.

#include "core/Dinero.h"
#include "ui/GridLineas.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace zelbo::compras {

/// Columns of the order line grid.
namespace colOrden {
inline constexpr int Cantidad = 0;
inline constexpr int Descripcion = 1;
inline constexpr int Costo = 2;
inline constexpr int Monto = 3;
inline constexpr int IdProducto = 4;
inline constexpr int Cliente = 5;
inline constexpr int Confirmado = 6;
inline constexpr int Unidades = 7;
inline constexpr int IdCliente = 8;
inline constexpr int DescLarga = 9;
inline constexpr int Item = 10;
inline constexpr int IdDerivado = 11;
inline constexpr int Total = 12;
} // namespace colOrden

QVector<ColumnaLinea> EsquemaOrden();

/// A quantity as a cell shows it: no trailing zeros.
QString TextoCantidad(double v);

struct TotalesOrden {
    Dinero subTotal;
    Dinero descuento; ///< the typed discount, 0 when it exceeded the sub-total
    Dinero total;
};
/// The discount line (product 0) lowers the sub-total; a typed discount above it is dropped.
TotalesOrden CalcularTotalesOrden(const QVector<LineaGrid>& lineas, Dinero descuento);

inline const QString kNumeroOrdenUsado = QStringLiteral("El número de la Orden\rde compra ya existe.");

/// Order numbers are one series over every supplier: the highest plus one.
qint64 ProximoNumeroOrden();
bool ExisteNumeroOrden(qint64 nDoc);

struct DatosOrden {
    int idProveedor = 0;
    QString proveedor; ///< for the log sentence
    NumeroTecleado nDoc;
    /// `nDoc` is the screen's proposal left as shown: taken meanwhile, the order moves on to the
    /// next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha, fechaEntrega;
    Dinero total, descuento;
    bool contado = true;
    QVector<LineaGrid> lineas;
    /// The user chose to replace the order that holds the number.
    bool reemplazar = false;
    /// The order loaded on the screen (0 for none) and its movement: replaced only while it is
    /// still stored as loaded.
    int idOrdenCargada = 0;
    int idMovCargada = 0;
};
struct ResultadoOrden {
    int idMov = 0;
    int idOrden = 0;
    qint64 nDoc = 0; ///< the number stored: another one when it was taken since the check
};
/// Writes the log row ('29'), the order and a row per used line, and commits. With
/// `reemplazar` the orders holding the number go first, in the same transaction; without it a
/// proposal taken in the meantime moves to the next free one, and a typed number another order
/// holds is refused with kNumeroOrdenUsado and who holds it. Throws ErrorBaseDatos.
ResultadoOrden GuardarOrden(const DatosOrden& d);
/// Deletes the order and its lines in one transaction.
void EliminarOrden(int idOrden);

/// A stored line as the order view gives it.
struct LineaOrdenGuardada {
    int idProducto = 0;
    int idDerivado = 0;
    double cantidad = 0;
    Dinero precio;
    int idCliente = 0;
    QString cliente;   ///< empty when the line is not a client's
    QVariant estado;   ///< the client's confirmation, NULL when unknown
};
/// The lines of an order in their stored order, and its discount.
QVector<LineaOrdenGuardada> LeerLineasOrden(int idOrden, Dinero* descuento = nullptr);

} // namespace zelbo::compras
