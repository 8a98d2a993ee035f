#pragma once
// The save of a concluded sale and of a quotation: one transaction for the movement-log row,
// the annulment of the document it replaces, the number, the sale with its lines, sellers,
// stock issue by lot, serial numbers, points and counter, and the payment. The screen gathers
// the values and asks every question first; nothing here shows anything.

#include "core/Conexion.h"
#include "core/Dinero.h"
#include "posting/PosteoSql.h"
#include "sales/Venta.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace zelbo::existencias {
class CapturaSeries;
class PosteoExistencias;
}

namespace zelbo::ventas {

/// A stored sale loaded into the screen, which the save replaces.
struct VentaCargada {
    int idMov = 0;
    int idVenta = 0;
    int idDocRg = 0;  ///< its document and number, as the screen compares a typed one
    qint64 nDoc = 0;
    int enEspera = 0; ///< its stock headers waiting for dispatch when it was loaded
};

/// What the screen holds of the document being concluded.
struct VentaPorGuardar {
    int idDocRg = 0;            ///< bound value of `dcbDocRg`
    QString documento;          ///< its text
    int tipoD = 0;              ///< `inTipoD`
    NumeroTecleado nDoc;        ///< `txtDocRg`
    /// `nDoc` is the screen's proposal for a self-numbering document, left as shown: taken
    /// meanwhile, the sale moves on to the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    int idPVenta = 0;           ///< `dcbEgreso`
    int idCliente = 0;          ///< `lnIdClienteVenta`
    QString cliente;            ///< `txtCliente`
    QDate fecha;                ///< `dtpFecha`
    Dinero monto;               ///< `txtTotal`
    Dinero descuento;           ///< `cyDescuento`
    QString notas;              ///< `txtNotasG`
    bool pedido = false;        ///< `chkPedido`
    bool consignacion = false;  ///< `chkConsignacion`
    int idVendedor = 0;         ///< `dcbVendedor`
    int idRutero = 0;           ///< `lnIdRutero`
    int idResolucion = 0;       ///< `inIdResolucion`
    qint64 alResolucion = 0;    ///< `lnAlResolucion`: the range's last number (0: none read)
    bool consignado = false;    ///< `blConsignado`: the route seller's consigned goods, never short
    int idOrdenCocina = 0;      ///< `lnIdOrdenCocina`
    int idOrdenServicio = 0;    ///< `plnIdOrdenServicio`
    int cambioOrden = 0;        ///< the workshop order's change stamp when it was loaded
    bool canjePuntos = false;   ///< `blCanjePuntos`
    qint64 puntosCanje = 0;     ///< `lnPuntosCanje`
    qint64 puntos = 0;          ///< `txtPuntos`
    double factorPuntos = 0;    ///< `sgFactorPuntos`: points earned per currency unit (0: per product)
    int idMovEntera = 0;        ///< a later part of a split sale: the first part's movement
    int estadoMov = 0;          ///< 0: the goods leave now; 3: they wait for dispatch
    bool sinDescarga = false;   ///< an order of type 22: no stock issue
    bool documentoCargado = false; ///< `blDocumentoCargado`
    std::vector<VentaCargada> cargadas; ///< `rsVentaCargada`
    int idCotizacion = -1;      ///< `lnIdCotizacion`
    int idMovCotizacion = 0;    ///< `lnIdMovCotizacion`
};

/// The stock of a line ran out during the save (`blSinExistencia`): the caller rolls back and
/// marks the short lines.
struct SinExistencia {};
/// The number the sale would take lies past the end of its register's authorised range.
struct RangoExcedido {};

/// What was stored.
struct ResultadoVenta {
    int idMov = 0;
    int idVenta = 0;
    int idMovPV = 0;
    qint64 nDoc = 0;
    int estado = 0;
    QString motivoPago; ///< the payment's text, with the number the sale took
};

/// "Venta Factura No.12 a Ana por Q 10.00": the movement-log text of a sale.
QString DescripcionVenta(const VentaPorGuardar& d, qint64 nDoc);
/// The reason of a sale's cash receipt: "Ingreso por Venta, Factura No. 12"; the unnumbered
/// document 1 gives "Ingreso por Venta" and its name, which is not said twice when it is "Venta".
QString MotivoIngresoVenta(int idDocRg, const QString& documento, qint64 nDoc);
/// `Ventas.Estado` of a sale: 1, 3 at a cash desk, 6 a consignment, 2 an order.
int EstadoVenta(const VentaPorGuardar& d);

/// The refusal of a consignment sale to a route seller's own client row: a sale takes the goods
/// out of the room but into no point, where his settlements would never find them.
inline const QString kConsignacionRutero =
    QStringLiteral("Una venta no consigna producto a un Rutero: use \"Consignar\" en el menú del Rutero, que lo pasa a su punto de venta.");
/// Throws kConsignacionRutero (zelbo::ErrorBaseDatos) when `idCliente` is a route seller's own.
void RechazarConsignacionARutero(int idCliente);

/// The sale header row every save writes; returns IdVenta (`id` when not 0).
int InsertarEncabezadoVenta(const VentaPorGuardar& d, int idMov, qint64 nDoc, int estado, int id = 0);
/// One sale line row, `cantidad` as it is to be stored; `puntosU` the points a unit of it earned
/// or cost, where the sale counted them by unit.
void InsertarLineaVenta(int idVenta, const LineaVenta& l, const QVariant& cantidad, const QVariant& idPrecio,
                        const QVariant& puntosU = QVariant(QMetaType::fromType<double>()));

/// A product component of a combo, with the base units of one unit of it.
struct ComponenteCombo {
    int id = 0;
    int derivado = 0;
    double uBase = 1;
    double cantidad = 0;
};
/// True when the product is a combo or a collection (it has composition rows).
bool EsCombo(int idProducto);
/// The product components of a combo (its service components are left out).
std::vector<ComponenteCombo> ComponentesCombo(int idProducto);

struct Articulo;

class PosteoVenta {
public:
    /// The payment dialog's save, called inside the transaction with the movement and the
    /// cash movement's text; empty when no payment was taken.
    std::function<void(int idMov, const QString& descripcion)> guardarPago;
    /// The serial capture of the screen (may be null).
    existencias::CapturaSeries* captura = nullptr;
    /// Puts the payment dialog back as it was before the save: storing the payment moves the
    /// dialog's balance and ids, and a save run again after a rollback starts from the request.
    std::function<void()> reponerPago;

    /// Writes the sale; throws SinExistencia, RangoExcedido or ErrorBaseDatos after rolling back.
    /// Unless sales without stock are allowed, the point's stock of each line is read again
    /// after its issue, inside the transaction: another station may have sold it meanwhile.
    ResultadoVenta Guardar(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas);
    /// Writes a quotation (new, or in place of `d.idCotizacion` when `reemplazar`); the number
    /// is `d.nDoc`, or for a new quotation whose number was the proposal, the next free one from
    /// it. Throws ErrorBaseDatos (a typed number that is taken is refused).
    /// What a save run again puts back first: the capture's rows and the payment dialog.
    std::function<void()> Reponedor();
    ResultadoVenta GuardarCotizacion(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas, bool reemplazar);

    /// Takes `cantidad` sale units of `uBase` base units out of the point's lots under the header
    /// `idMovPV` (a negative quantity only makes sure the stock row exists). Sets
    /// `blSinExistencia` when the point has no lot to take it from.
    void DescargarExistencia(existencias::PosteoExistencias& p, int idMovPV, int idPVenta, bool rutero, int idProducto,
                             double uBase, double cantidad, int idDerivadoDet);
    bool blSinExistencia = false;

private:
    void descargar(existencias::PosteoExistencias& p, int idMovPV, int idPVenta, bool rutero, int idProducto, double uBase,
                   double cantidad, int idDerivadoDet, const Articulo& a);
    ResultadoVenta guardarUnaVez(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas);
    ResultadoVenta cotizacionUnaVez(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas, bool reemplazar);
    void guardarLineas(existencias::PosteoExistencias& p, const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas,
                       ResultadoVenta& r);
    void guardarPuntos(const VentaPorGuardar& d, int idMov);
    /// Ties the workshop order to the sale, or refuses when another sale has billed it.
    /// `heredada`: the order comes from a sale this one replaces.
    static void facturarOrdenServicio(const VentaPorGuardar& d, int idOrden, const ResultadoVenta& r, bool heredada);
    /// The claim gave another number than the one the rows carry (`de`): the writes by which
    /// they take `a`.
    std::vector<posteo::Sentencia> renumerar(const VentaPorGuardar& d, const ResultadoVenta& r, qint64 de, qint64 a) const;
};

} // namespace zelbo::ventas
