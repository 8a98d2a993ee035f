#pragma once
// What a dispatch hands out, read without its screen: the sales waiting for dispatch, the lines
// of one sale (with the contents of its combos) and the pick list of several sales together.

#include <QDate>
#include <optional>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zelbo::ruta {

/// One waiting sale of the pending list.
struct VentaPendiente {
    int idVenta = 0;
    int idMov = 0;
    int idCliente = 0;
    QString cliente;
    QString monto;     ///< as stored, four decimals
    QString descuento;
    QString notas;
    QString vendedor;  ///< its first seller, empty when none
    QString direccion, telefono; ///< the client's
    QString documento;           ///< the sale's document type
    QString numero;              ///< the sale's number
    QString numeroEnvio;         ///< the waiting movement's number
};

/// Sales whose stock movement waits for dispatch dated `desde` to `hasta`, one row each, by date
/// and number.
QVector<VentaPendiente> ListarVentasPendientes(const QDate& desde, const QDate& hasta);

/// A posted dispatch movement as the screen shows it again.
struct EnvioPosteado {
    int idMovPV = 0;
    int idVenta = 0;
    int idCliente = 0;
    int idPVenta = 0;
    int idDocRg = 0;
    qint64 nDoc = 0;
    QDate fecha;
    QString notas;
    QString descuento; ///< the sale's own discount, as stored
    QString usuario;   ///< the dispatcher of its log row, empty when none
};

/// The posted dispatch movement `idMovPV`; nullopt when it is not (or no longer) a posted
/// movement of a sale under a dispatch document.
std::optional<EnvioPosteado> LeerEnvio(int idMovPV);

/// Columns of the dispatch line grid `mshVenta`, in the order the layouts index them.
namespace ColDespacho {
inline constexpr int Cantidad = 0, Codigo = 1, Descrip = 2, Precio = 3, Monto = 4, IdProSer = 5, IdDerivado = 6, IdTipo = 7,
                     Descripcion = 10, Peso = 11, Series = 12, Notas = 13, CodigoSimple = 14, Total = 15;
}

/// One row of the line grid, as its 15 cells.
using LineaDespacho = QStringList;

struct OpcionesCarga {
    bool unidades = false;     ///< quantities in units of the product or presentation
    bool detalleCombo = false; ///< each combo followed by its contents
};

/// The lines of one sale, in the order stored.
QVector<LineaDespacho> LineasDeVenta(int idVenta, const OpcionesCarga& op);
/// The component rows of `cantidad` combos `idProducto`.
QVector<LineaDespacho> LineasDeCombo(int idProducto, double cantidad);
/// The pick list of several sales: the base units still waiting per product, as whole units,
/// then presentations largest first; what neither takes stays on the unit line as a fraction.
/// Sorted by code; no money.
QVector<LineaDespacho> ConsolidarVentas(const QVector<int>& ventas);
/// Row of `lineas` holding the item, -1 when none.
int BuscarLinea(const QVector<LineaDespacho>& lineas, int idProSer, int idDerivado, int idTipo);

/// Unit weight of an item as the grid shows it: "0" for a service, empty without a weight row.
QString PesoUnitario(int idProSer, int idDerivado, int idTipo);

} // namespace zelbo::ruta
