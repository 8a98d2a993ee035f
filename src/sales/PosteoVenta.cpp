#include "sales/PosteoVenta.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/CambioOrden.h"
#include "posting/CapturaSeries.h"
#include "posting/DocumentosTomados.h"
#include "posting/Numeracion.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoSql.h"
#include "posting/Puntos.h"
#include "sales/CobroCaja.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace zelbo::ventas {

using posteo::Ejecutar;
using posteo::Insertar;
using posteo::Valor;

namespace {

const QString kTablaVentas = QStringLiteral("Ventas(IdVenta,IdMov,IdPVenta,IdCliente,IdDocRg,NDoc,Fecha,Monto,Descuento,Estado,Valor1)");
const QString kTablaDetalle =
    QStringLiteral("DetalleVenta(IdDetalleV,IdVenta,IdTipo,IdProSer,IdDerivado,Cantidad,Monto,Descuento,Costo,Valor1,IdPrecio,PuntosU)");
constexpr int kSerieVendida = 101;

QVariant enteroNulo() { return QVariant(QMetaType::fromType<int>()); }

/// The refusal of a loaded document another station changed since the load.
QString documentoCambiado(const QString& documento, qint64 nDoc)
{
    return QStringLiteral("%1 No. %2 ya no existe o cambió en otra estación.").arg(documento).arg(nDoc);
}

/// A terminal that numbers its own invoices under its register's resolution.
bool terminalAutorizada() { return blEquipoAutorizado && inCaja != 0 && !blCajaVentas; }

/// The rule by which a grid line is stored: an item, free or the head of its group.
bool seGuarda(const LineaVenta& l) { return l.idProSer.numero() > 0 && (l.grupoCombo.numero() <= 0 || l.coleccion.numero() != 0); }

/// A line that issues stock: an item's own line (a combo's components go with it) of a sale that
/// moves stock.
bool seDescarga(const VentaPorGuardar& d, const LineaVenta& l)
{
    const int tipo = int(l.idTipo.numero());
    return seGuarda(l) && !d.sinDescarga && (l.grupoCombo.vacia() || l.grupoCombo.numero() < 0) && (tipo == 1 || tipo == 3);
}

QList<int> productosDescargados(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas)
{
    QList<int> productos;
    for (const LineaVenta& l : lineas)
        if (seDescarga(d, l)) productos << int(l.idProSer.numero());
    return productos;
}

/// True when the point's stock of one of the items (product, presentation as the stock issue
/// keys it) is below zero, leaving aside what the sale's combos took of it, as the checks before
/// the save do. The issues read the items' rows after taking them, so the balance each left is
/// the point's; an item none of them moved is read, on the key (an OR of pairs would be planned
/// as a read of the whole point).
bool existenciaAgotada(const existencias::PosteoExistencias& p, int idPVenta, const QSet<QPair<int, int>>& items,
                       const QHash<QPair<int, int>, double>& enCombos)
{
    constexpr double kFalta = -0.0000005;
    QSet<QPair<int, int>> sinSaldo;
    for (const auto& item : items) {
        const std::optional<double> saldo = p.SaldoTrasEgreso(idPVenta, item.first, item.second);
        if (!saldo) sinSaldo.insert(item);
        else if (*saldo + enCombos.value(item) < kFalta) return true;
    }
    if (sinSaldo.isEmpty()) return false;
    QList<int> productos;
    for (const auto& item : std::as_const(sinSaldo)) productos << item.first;
    std::sort(productos.begin(), productos.end());
    productos.erase(std::unique(productos.begin(), productos.end()), productos.end());
    QVariantList valores{idPVenta};
    for (const int id : std::as_const(productos)) valores << id;
    QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdProducto, IdDerivadoDet, ROUND(SUM(Existencia), 6) FROM ExistenciaPVenta "
                                                    "WHERE IdPVenta = ? AND IdProducto IN (%1) GROUP BY IdProducto, IdDerivadoDet")
                                         .arg(QStringList(productos.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                     valores);
    bool agotada = false;
    while (!agotada && q.next()) {
        const QPair<int, int> item{q.value(0).toInt(), q.value(1).toInt()};
        agotada = sinSaldo.contains(item) && q.value(2).toDouble() + enCombos.value(item) < kFalta;
    }
    q.finish();
    return agotada;
}

} // namespace

/// What the issue of one line needs of its item, read at once: whether it is a combo, whether
/// it may be issued, whether the point holds a row of it, and its stock rows by lot.
struct Articulo {
    bool combo = false;
    bool habilitado = false; ///< the product is enabled
    bool presente = false;   ///< the point holds a row of it (a route seller's: of the presentation)
    QVector<existencias::LoteLeido> lotes; ///< the presentation's rows, in the order of issue
};

namespace {

/// What an issue needs of a product, read before the point's kind is known: its state, whether
/// it is a combo and its stock rows at the point (every presentation), in the order of issue.
struct FilasArticulo {
    bool combo = false;
    bool habilitado = false;
    QVector<QPair<int, existencias::LoteLeido>> filas; ///< presentation, row
};

/// The rows of several products in one statement.
QHash<int, FilasArticulo> leerFilasArticulos(int idPVenta, QList<int> productos)
{
    std::sort(productos.begin(), productos.end());
    productos.erase(std::unique(productos.begin(), productos.end()), productos.end());
    QHash<int, FilasArticulo> r;
    if (productos.isEmpty()) return r;
    // A product that is not in the catalogue gives no row: its entry stays not enabled, no combo.
    QVariantList valores{idPVenta};
    for (const int id : std::as_const(productos)) valores << id;
    QSqlQuery& q = posteo::Preparada(
        QStringLiteral("SELECT Productos.IdProducto, Productos.Estado, CASE WHEN EXISTS (SELECT 1 FROM DetalleCombo "
                       "WHERE DetalleCombo.IdProducto = Productos.IdProducto) THEN 1 ELSE 0 END, ExistenciaPVenta.IdLote, "
                       "ExistenciaPVenta.Existencia, ExistenciaPVenta.IdDerivadoDet, CASE WHEN Lotes.IdLote IS NULL THEN 0 ELSE 1 END "
                       "FROM Productos LEFT JOIN ExistenciaPVenta ON ExistenciaPVenta.IdProducto = Productos.IdProducto "
                       "AND ExistenciaPVenta.IdPVenta = ? LEFT JOIN Lotes ON Lotes.IdLote = ExistenciaPVenta.IdLote "
                       "WHERE Productos.IdProducto IN (")
            + QStringList(productos.size(), QStringLiteral("?")).join(QLatin1Char(','))
            + QStringLiteral(") ORDER BY Productos.IdProducto, ")
            + existencias::kOrdenLotes,
        valores);
    while (q.next()) {
        FilasArticulo& f = r[q.value(0).toInt()];
        f.habilitado = q.value(1).toInt() == 1;
        f.combo = q.value(2).toInt() != 0;
        if (!q.value(3).isNull())
            f.filas.append({q.value(5).toInt(), {q.value(3).toInt(), q.value(4).toDouble(), q.value(6).toInt() != 0}});
    }
    q.finish();
    return r;
}

Articulo articulo(const FilasArticulo& f, bool rutero, int idDerivadoDet)
{
    const int derivado = rutero ? idDerivadoDet : 0;
    Articulo a;
    a.habilitado = f.habilitado;
    a.combo = f.combo;
    for (const auto& [presentacion, fila] : f.filas) {
        const bool suya = presentacion == derivado;
        if (suya || !rutero) a.presente = true;
        if (suya) a.lotes.append(fila);
    }
    return a;
}

Articulo leerArticulo(int idPVenta, bool rutero, int idProducto, int idDerivadoDet)
{
    return articulo(leerFilasArticulos(idPVenta, {idProducto}).value(idProducto), rutero, idDerivadoDet);
}

/// A header deleted with its lines: the schema keeps no cascade, and lines left behind would
/// join the next header that takes the same key.
void borrarVenta(int idVenta)
{
    Ejecutar(QStringLiteral("DELETE FROM DetalleVenta WHERE IdVenta = ?"), {idVenta});
    Ejecutar(QStringLiteral("DELETE FROM Ventas WHERE IdVenta = ?"), {idVenta});
}

QString motivoStock(const VentaPorGuardar& d, qint64 nDoc)
{
    if (d.idDocRg != 1)
        return (d.tipoD == 9 ? QString() : QStringLiteral("Venta ")) + d.documento + QStringLiteral(" No. ") + QString::number(nDoc);
    return d.cliente.isEmpty() ? QStringLiteral("Venta") : QStringLiteral("Venta a ") + d.cliente;
}

} // namespace

int InsertarEncabezadoVenta(const VentaPorGuardar& d, int idMov, qint64 nDoc, int estado, int id)
{
    return Insertar(kTablaVentas, QStringLiteral("IdVenta"),
                    {idMov, d.idPVenta, d.idCliente, d.idDocRg, QString::number(nDoc), d.fecha, d.monto.aVariant(),
                     d.descuento.aVariant(), estado, d.notas},
                    id);
}

void InsertarLineaVenta(int idVenta, const LineaVenta& l, const QVariant& cantidad, const QVariant& idPrecio, const QVariant& puntosU)
{
    Insertar(kTablaDetalle, QStringLiteral("IdDetalleV"),
             {idVenta, int(l.idTipo.numero()), int(l.idProSer.numero()), int(l.idDerivado.numero()), cantidad,
              l.monto.monto().aVariant(), l.descuento.monto().aVariant(), l.costo.monto().aVariant(), l.notas, idPrecio, puntosU});
}

bool EsCombo(int idProducto)
{
    return mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("IdProducto = ?"), {idProducto});
}

std::vector<ComponenteCombo> ComponentesCombo(int idProducto)
{
    std::vector<ComponenteCombo> componentes;
    QSqlQuery c = EjecutarSql(
        QStringLiteral("SELECT DetalleCombo.IdProSer, DetalleCombo.IdDerivado, Productos.UBase, DetalleCombo.Cantidad "
                       "FROM DetalleCombo JOIN Productos ON Productos.IdProducto = DetalleCombo.IdProSer "
                       "WHERE DetalleCombo.IdProducto = ? AND DetalleCombo.IdTipo = 1 AND DetalleCombo.IdDerivado = 0 "
                       "UNION ALL SELECT DetalleCombo.IdProSer, DetalleCombo.IdDerivado, Derivados.Cantidad, DetalleCombo.Cantidad "
                       "FROM DetalleCombo JOIN Derivados ON Derivados.IdDerivado = DetalleCombo.IdDerivado "
                       "WHERE DetalleCombo.IdProducto = ? AND DetalleCombo.IdTipo = 1 AND DetalleCombo.IdDerivado <> 0"),
        {idProducto, idProducto});
    while (c.next())
        componentes.push_back({c.value(0).toInt(), c.value(1).toInt(), c.value(2).toDouble(), c.value(3).toDouble()});
    return componentes;
}

QString DescripcionVenta(const VentaPorGuardar& d, qint64 nDoc)
{
    const QString v = (d.pedido || d.consignacion) ? QString() : QStringLiteral("Venta ");
    const QString resto = QStringLiteral(" a ") + d.cliente + QStringLiteral(" por ") + TextoMoneda(d.monto);
    if (d.idDocRg != 1) return v + d.documento + QStringLiteral(" No.") + QString::number(nDoc) + resto;
    return (blCajaVentas ? d.documento : QStringLiteral("Venta")) + resto;
}

QString MotivoIngresoVenta(int idDocRg, const QString& documento, qint64 nDoc)
{
    if (idDocRg != 1) return QStringLiteral("Ingreso por Venta, ") + documento + QStringLiteral(" No. ") + QString::number(nDoc);
    const QString nombre = documento.trimmed();
    if (nombre.isEmpty() || nombre.compare(QStringLiteral("Venta"), Qt::CaseInsensitive) == 0) return QStringLiteral("Ingreso por Venta");
    return QStringLiteral("Ingreso por Venta ") + nombre;
}

int EstadoVenta(const VentaPorGuardar& d)
{
    using namespace codigos;
    int e = EstadosVenta::Venta;
    if (blCajaVentas)
        e = EstadosVenta::EnCaja;
    else if (d.consignacion)
        e = EstadosVenta::Consignacion;
    if (d.pedido) e = EstadosVenta::Pedido;
    return e;
}

void RechazarConsignacionARutero(int idCliente)
{
    // Route seller N's own client row is -N, and his point of sale has TipoPv -N.
    if (idCliente < 0 && Valor(QStringLiteral("SELECT 1 FROM PVentas WHERE TipoPv = ?"), {idCliente}).isValid())
        posteo::Rechazar(kConsignacionRutero);
}

ResultadoVenta PosteoVenta::Guardar(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas)
{
    return posteo::Reintentando([&] { return guardarUnaVez(d, lineas); }, Reponedor());
}

std::function<void()> PosteoVenta::Reponedor()
{
    std::function<void()> series = captura ? captura->Recordar() : nullptr;
    return [series, pago = reponerPago] {
        if (series) series();
        if (pago) pago();
    };
}

ResultadoVenta PosteoVenta::guardarUnaVez(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas)
{
    existencias::PosteoExistencias p; // opens the sale's transaction
    // Its first sales on a station would otherwise be planned under the stock rows and the
    // counter every other station's sale waits on.
    posteo::PlanesFijos();
    ResultadoVenta r;
    r.estado = EstadoVenta(d);
    // A sale left for the cash desk becomes a consignment there by its document.
    if (r.estado == codigos::EstadosVenta::Consignacion
        || (r.estado == codigos::EstadosVenta::EnCaja && caja::EstadoCobrado(d.idDocRg) == codigos::EstadosVenta::Consignacion))
        RechazarConsignacionARutero(d.idCliente);
    r.nDoc = (blCajaVentas && d.idDocRg == 1) ? 0 : d.nDoc.Numero();

    // The replaced documents go first: their numbers are free again for this one. Their
    // annulment writes stock rows back, so those and this sale's are taken together before it.
    if (!d.cargadas.empty()) {
        QList<int> puntos{d.idPVenta};
        QList<int> productos = productosDescargados(d, lineas);
        for (const VentaCargada& c : d.cargadas) {
            QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT DISTINCT MovPVenta.IdPVenta, DetalleMovPVenta.IdProducto FROM MovPVenta "
                                                            "JOIN DetalleMovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV "
                                                            "WHERE MovPVenta.IdMov = ?"),
                                             {c.idMov});
            while (q.next()) {
                puntos << q.value(0).toInt();
                productos << q.value(1).toInt();
            }
            q.finish();
        }
        p.TomarExistencias(puntos, productos, true);
    }
    // The orders the replaced sales billed stay billed, by this sale: the replacement carries
    // their lines, and an order offered again would be billed twice. So do those a replaced part
    // of a split sale held along with the other parts.
    QList<int> ordenes;
    if (d.idOrdenServicio > 0) ordenes << d.idOrdenServicio;
    QList<int> heredadas;
    for (const VentaCargada& c : d.cargadas) {
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdOrdenServicio FROM OrdenesServicio WHERE IdVenta = ? UNION "
                                                        "SELECT IdDocumento FROM DocumentosTomados WHERE IdMov = ? AND Tipo = ? ORDER BY 1"),
                                         {c.idVenta, c.idMov, int(tomados::Toma::OrdenServicio)});
        while (q.next())
            if (!heredadas.contains(q.value(0).toInt())) heredadas << q.value(0).toInt();
        q.finish();
    }
    for (int idOrden : std::as_const(heredadas))
        if (!ordenes.contains(idOrden)) ordenes << idOrden;
    // So are the points a replaced part spent for its whole split sale, while another part stands.
    QList<int> puntosCompartidos;
    for (const VentaCargada& c : d.cargadas) {
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdDocumento FROM DocumentosTomados WHERE IdMov = ? AND Tipo = ?"),
                                         {c.idMov, int(tomados::Toma::Puntos)});
        while (q.next()) puntosCompartidos << q.value(0).toInt();
        q.finish();
    }
    for (const VentaCargada& c : d.cargadas) {
        // Its shipment still waits as it did at the load: one dispatched since would go out
        // again with this sale.
        if (Ejecutar(QStringLiteral("UPDATE MovPVenta SET Estado = Estado WHERE IdMov = ? AND Estado = ?"),
                     {c.idMov, codigos::EstadosMovPVenta::Pendiente})
            != c.enEspera)
            posteo::Rechazar(documentoCambiado(
                Valor(QStringLiteral("SELECT Documento FROM DocumentosRg WHERE IdDocRg = ?"), {c.idDocRg}).toString(), c.nDoc));
        if (!anulacion::AnularMovimiento(c.idMov, QStringLiteral("Anulación por Cambio de Documento"), false))
            posteo::Rechazar(QStringLiteral("No se pudo anular el documento reemplazado."));
        if (d.tipoD == 9) borrarVenta(c.idVenta);
    }
    // Everything is written under the proposed number and the number is claimed last: the
    // counter row's lock holds off every other station numbering the document, so it is held
    // only for the last statements before the commit.
    const qint64 propuesto = r.nDoc;
    r.idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::VentaConExistencias),
                                          DescripcionVenta(d, propuesto));
    // Its stock lines are all written below through `p`: what they moved needs no reading back.
    p.MovimientoPropio(r.idMov);
    r.idVenta = InsertarEncabezadoVenta(d, r.idMov, propuesto, r.estado);
    if (terminalAutorizada())
        Insertar(QStringLiteral("VentasRes(IdVenta,IdResolucion)"), QStringLiteral("IdVenta"), {d.idResolucion}, r.idVenta);
    if (blOrdenEnEspera && d.idOrdenCocina != 0)
        Ejecutar(QStringLiteral("UPDATE ColaDeEntregas SET IdVenta = ? WHERE IdOrdenCocina = ?"), {r.idVenta, d.idOrdenCocina});
    if (d.idRutero > 0 || d.idVendedor != 0) {
        Ejecutar(QStringLiteral("INSERT INTO VentasVendedor(IdVenta, IdVendedor) VALUES(?, ?)"),
                 {r.idVenta, d.idRutero != 0 ? d.idRutero : d.idVendedor});
        if (d.documentoCargado && d.tipoD == 2)
            Ejecutar(QStringLiteral("UPDATE VentasVendedor SET Estado = 1 WHERE IdVenta = ?"), {r.idVenta});
    }
    guardarLineas(p, d, lineas, r);
    for (int idOrden : std::as_const(ordenes)) facturarOrdenServicio(d, idOrden, r, heredadas.contains(idOrden));
    // With dispatch the serials are stored when the goods leave.
    if (blNumerosDeSerie && !blDespacho && captura && captura->CargarProd && r.idMovPV != 0) {
        captura->Estado = kSerieVendida;
        captura->GuardarCambios(r.idMovPV);
    }
    guardarPuntos(d, r.idMov);
    for (const int primera : std::as_const(puntosCompartidos)) tomados::CompartirPuntos(primera, r.idMov);
    if (guardarPago) guardarPago(r.idMov, MotivoIngresoVenta(d.idDocRg, d.documento, propuesto));
    // Before the counter, which every station's sale waits on until the commit.
    p.AnotarMovido();
    if (d.idDocRg > 1 && propuesto > 0) {
        Numeracion::Modo modo;
        modo.tomarSiguiente = d.numeroPropuesto;
        modo.mensajeUsado = caja::kNumeroUsado;
        modo.avanzarSiempre = true;
        modo.idMovPropio = r.idMov;
        // Most proposals that go stale were taken before this sale reached its claim: that is
        // read before the counter is held, which keeps the probe off the counter's queue.
        modo.propuestoUsado = Numeracion::UsadoAntesDeTomar(d.idDocRg, modo, propuesto);
        // The counter's lock lasts until the commit: the counter and the renumbered rows move
        // with the probe of their number.
        r.nDoc = Numeracion(d.idDocRg, modo).Tomar(propuesto, [&](qint64 de, qint64 a) {
            return de != a ? renumerar(d, r, de, a) : std::vector<posteo::Sentencia>{};
        });
    }
    r.motivoPago = MotivoIngresoVenta(d.idDocRg, d.documento, r.nDoc);
    // Checked last, on the number the sale took: it must lie inside the range the terminal's
    // register is authorised for, or nothing is kept.
    if (terminalAutorizada() && d.idResolucion != 0 && d.alResolucion > 0 && r.nDoc > d.alResolucion) throw RangoExcedido{};
    p.Confirmar();
    return r;
}

void PosteoVenta::facturarOrdenServicio(const VentaPorGuardar& d, int idOrden, const ResultadoVenta& r, bool heredada)
{
    // Another window may have loaded the same order: only the first sale to get here bills it. A
    // reopened sale bills again the order that names the sale it replaces. The parts movement
    // the sale replaces is kept for its annulment: only a sale billing the order changes it.
    const int anterior = Valor(QStringLiteral("SELECT COALESCE(IdMovPV, 0) FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {idOrden}).toInt();
    QString propias;
    QVariantList valores{r.idMovPV, r.idVenta, idOrden};
    for (const VentaCargada& c : d.cargadas) {
        propias += QStringLiteral(", ?");
        valores << c.idVenta;
    }
    if (Ejecutar(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = ?, IdVenta = ? WHERE IdOrdenServicio = ? "
                                "AND COALESCE(IdVenta, 0) IN (0")
                     + propias + QStringLiteral(")"),
                 valores)
        == 1) {
        tomados::Anotar(r.idMov, tomados::Toma::OrdenServicio, idOrden, 0, anterior);
        // A workshop save or transfer since the load changed what the order asks to bill; an
        // order carried over from a replaced sale was not loaded by this screen.
        if (idOrden == d.idOrdenServicio) posteo::ReclamarCambioOrden(idOrden, d.cambioOrden);
        return;
    }
    // The replaced sale's annulment passed it to another part of its split sale, which still
    // bills it: this sale holds it along with that part, as the replaced one did.
    if (heredada && tomados::CompartirOrdenFacturada(r.idMov, idOrden)) return;
    QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT OrdenesServicio.NDoc, Ventas.NDoc FROM OrdenesServicio "
                                                    "LEFT JOIN Ventas ON Ventas.IdVenta = OrdenesServicio.IdVenta "
                                                    "WHERE OrdenesServicio.IdOrdenServicio = ?"),
                                     {idOrden});
    const bool existe = q.next();
    const QString orden = existe ? q.value(0).toString() : QString();
    const QString factura = existe ? q.value(1).toString() : QString();
    q.finish();
    if (!existe) posteo::Rechazar(QStringLiteral("La Orden de Servicio ya no existe."));
    posteo::Rechazar(QStringLiteral("La Orden de Servicio No. %1 ya fue facturada (Factura No. %2).").arg(orden, factura));
}

std::vector<posteo::Sentencia> PosteoVenta::renumerar(const VentaPorGuardar& d, const ResultadoVenta& r, qint64 de,
                                                      qint64 a) const
{
    std::vector<posteo::Sentencia> w{
        {QStringLiteral("UPDATE Ventas SET NDoc = ? WHERE IdVenta = ?"), {QString::number(a), r.idVenta}},
        {QStringLiteral("UPDATE Movimientos SET Descripcion = ? WHERE IdMov = ?"), {DescripcionVenta(d, a), r.idMov}}};
    if (r.idMovPV != 0)
        w.push_back({QStringLiteral("UPDATE MovPVenta SET NDoc = ?, Motivo = ? WHERE IdMovPV = ?"),
                     {a, motivoStock(d, a), r.idMovPV}});
    // The payment's rows that carry the sale's text; a receipt numbered on its own keeps its text.
    if (guardarPago) {
        const QString motivoPago = MotivoIngresoVenta(d.idDocRg, d.documento, de);
        const QString nuevo = MotivoIngresoVenta(d.idDocRg, d.documento, a);
        w.push_back({QStringLiteral("UPDATE MovCaja SET Motivo = ? WHERE IdMov = ? AND Motivo = ?"), {nuevo, r.idMov, motivoPago}});
        w.push_back({QStringLiteral("UPDATE MovCuentas SET Descripcion = ? WHERE IdMov = ? AND Descripcion = ?"),
                     {nuevo, r.idMov, motivoPago}});
    }
    return w;
}

void PosteoVenta::guardarLineas(existencias::PosteoExistencias& p, const VentaPorGuardar& d,
                                const std::vector<LineaVenta>& lineas, ResultadoVenta& r)
{
    bool rutero = false; // a route seller's point keys its stock by presentation; known from the header
    QSet<QPair<int, int>> controlados;
    QHash<QPair<int, int>, double> enCombos;
    const QList<int> productos = productosDescargados(d, lineas);
    // Points counted by unit keep each line's points a unit, so that a return counts its goods
    // as this sale did whatever the points are defined as by then.
    const bool puntosPorUnidad = puntos::ClienteConPuntos(d.idCliente) && !puntos::Regla{d.canjePuntos, d.factorPuntos}.porMonto();
    // The sale's own rows go in before its stock rows are taken: every station selling the same
    // goods waits on those rows, so they are held only for the issues and what follows them.
    for (const LineaVenta& l : lineas) {
        if (!seGuarda(l)) continue;
        // The price's name, by which commissions are reported; a name without its row stores none.
        QVariant idPrecio = enteroNulo();
        if (l.idPrecio.numero() > 0) {
            const QVariant id = Valor(QStringLiteral("SELECT PreciosDescrip.IdPrecioDescrip FROM Precios JOIN PreciosDescrip "
                                                     "ON PreciosDescrip.Descripcion = Precios.Descripcion WHERE Precios.IdPrecio = ?"),
                                      {int(l.idPrecio.numero())});
            if (id.isValid() && !id.isNull()) idPrecio = id.toInt();
        }
        const double q = l.cantidad.numero();
        const QVariant puntosU = puntosPorUnidad ? QVariant(puntos::PorUnidad(int(l.idProSer.numero()), int(l.idDerivado.numero()), d.canjePuntos))
                                                 : QVariant(QMetaType::fromType<double>());
        InsertarLineaVenta(r.idVenta, l, blUnidades ? q * l.uBase.numero() : q, idPrecio, puntosU);
    }
    if (!productos.isEmpty()) {
        r.idMovPV = p.AbrirEncabezado(r.idMov, d.idPVenta, codigos::TiposMovimiento::Egreso, d.idDocRg, r.nDoc, d.fecha,
                                      motivoStock(d, r.nDoc), d.estadoMov != 0 ? d.estadoMov : codigos::EstadosMovPVenta::Aplicado);
        rutero = p.EsRutero(r.idMovPV);
    }
    // Every stock row the sale may issue from is taken before the first line reads any.
    p.TomarExistencias({d.idPVenta}, productos, true);
    // Read after they were taken, all at once; a product the sale has already moved is read again.
    const QHash<int, FilasArticulo> leidos = leerFilasArticulos(d.idPVenta, productos);
    QSet<int> movidos;
    for (const LineaVenta& l : lineas) {
        if (!seDescarga(d, l)) continue;
        const double q = l.cantidad.numero();
        const double u = l.uBase.numero();
        const int tipo = int(l.idTipo.numero());
        blSinExistencia = false;
        const int idP = int(l.idProSer.numero());
        const int idD = int(l.idDerivado.numero());
        const Articulo a = movidos.contains(idP) ? leerArticulo(d.idPVenta, rutero, idP, idD) : articulo(leidos.value(idP), rutero, idD);
        movidos.insert(idP);
        if (a.combo) {
            // A combo's own stock is what purchases put in; the sale takes its components.
            descargar(p, r.idMovPV, d.idPVenta, rutero, idP, u, -q, idD, a);
            for (const ComponenteCombo& k : ComponentesCombo(idP)) {
                descargar(p, r.idMovPV, d.idPVenta, rutero, k.id, k.uBase, q * k.cantidad, k.derivado,
                          leerArticulo(d.idPVenta, rutero, k.id, k.derivado));
                movidos.insert(k.id);
                enCombos[{k.id, rutero ? k.derivado : 0}] += q * k.cantidad * k.uBase;
            }
        } else {
            descargar(p, r.idMovPV, d.idPVenta, rutero, idP, u, q, idD, a);
            // A reopened sale's line kept as it was holds the stock it took before.
            const bool comoCargada = d.documentoCargado && !l.cantidadCargada.vacia() && l.cantidadCargada.numero() == q;
            if (tipo == 1 && !comoCargada) controlados.insert({idP, rutero ? idD : 0});
        }
        if (blSinExistencia) throw SinExistencia{};
    }
    // The check before the payment read the stock without holding it; after the issues, over
    // the rows they took, the point must not have gone short.
    if (!blVentaSinExist && !d.consignado && existenciaAgotada(p, d.idPVenta, controlados, enCombos)) {
        blSinExistencia = true;
        throw SinExistencia{};
    }
}

void PosteoVenta::DescargarExistencia(existencias::PosteoExistencias& p, int idMovPV, int idPVenta, bool rutero,
                                      int idProducto, double uBase, double cantidad, int idDerivadoDet)
{
    p.TomarExistencias({idPVenta}, {idProducto});
    descargar(p, idMovPV, idPVenta, rutero, idProducto, uBase, cantidad, idDerivadoDet,
              leerArticulo(idPVenta, rutero, idProducto, idDerivadoDet));
}

void PosteoVenta::descargar(existencias::PosteoExistencias& p, int idMovPV, int idPVenta, bool rutero, int idProducto,
                            double uBase, double cantidad, int idDerivadoDet, const Articulo& a)
{
    const int derivado = rutero ? idDerivadoDet : 0;
    // A shop lists the lots of enabled products only, so a product disabled since it was
    // captured has nothing to issue from; a route seller's row is issued whatever its state.
    if (!a.presente)
        Ejecutar(QStringLiteral("INSERT INTO ExistenciaPVenta(IdPVenta,IdProducto,IdLote,Existencia,Ubicacion,IdDerivadoDet) "
                                "VALUES(?,?,1,0,'',?) ON CONFLICT DO NOTHING"),
                 {idPVenta, idProducto, derivado});
    if (cantidad <= 0) return;
    if (!rutero && !a.habilitado) {
        blSinExistencia = true;
        return;
    }
    existencias::LineaEgreso e;
    e.idMovPV = idMovPV;
    e.idProducto = idProducto;
    e.cantidad = cantidad;
    e.unidades = uBase > 0 ? uBase : 1;
    e.idDerivado = derivado;
    p.EgresarRepartido(e, a.lotes);
}

void PosteoVenta::guardarPuntos(const VentaPorGuardar& d, int idMov)
{
    if (!puntos::ClienteConPuntos(d.idCliente)) return;
    const QDate hoy = QDate::currentDate();
    if (d.canjePuntos) {
        struct Fila {
            int id;
            double debe, haber;
        };
        std::vector<Fila> filas;
        // His rows are taken before they are read: another station spending his points, or an
        // annulment giving some back, is waited for instead of written over.
        {
            QList<int> claves;
            QSqlQuery t = EjecutarSql(QStringLiteral("SELECT IdMovPunto FROM MovPuntos WHERE IdCliente = ?"), {d.idCliente});
            while (t.next()) claves << t.value(0).toInt();
            orden::TomarPorClave(QStringLiteral("MovPuntos"), QStringLiteral("IdMovPunto"), claves);
        }
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMovPunto, Debe, Haber FROM MovPuntos WHERE IdCliente = ? AND FechaV >= ? "
                                                 "AND Debe > Haber ORDER BY IdMovPunto"),
                                  {d.idCliente, hoy});
        while (q.next()) filas.push_back({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble()});
        // Oldest points first; what is asked beyond the available points is dropped.
        double k = double(d.puntosCanje);
        for (const Fila& f : filas) {
            if (k < 1) break;
            k -= f.debe - f.haber;
            // What this row gives, kept for the sale's annulment to give back.
            Ejecutar(QStringLiteral("INSERT INTO CanjePuntos(IdMov,IdMovPunto,Puntos) SELECT ?, IdMovPunto, ROUND(Debe + ? - Haber, 6) "
                                    "FROM MovPuntos WHERE IdMovPunto = ?"),
                     {idMov, std::min(k, 0.0), f.id});
            if (k < 0)
                Ejecutar(QStringLiteral("UPDATE MovPuntos SET Haber = ROUND(Debe + ?, 6) WHERE IdMovPunto = ?"), {k, f.id});
            else
                Ejecutar(QStringLiteral("UPDATE MovPuntos SET Haber = Debe WHERE IdMovPunto = ?"), {f.id});
        }
        return;
    }
    const int meses = int(Val(mdlPrincipal::ObtenerCampo(stPuntosCP, QStringLiteral(","), 2)));
    // With the rule they were counted by and the whole sale they were counted in: a return takes
    // back what its goods earned then.
    Ejecutar(QStringLiteral("INSERT INTO MovPuntos(IdCliente,IdMov,Debe,Haber,FechaV,Factor,IdMovEntera) VALUES(?,?,?,0,?,?,?)"),
             {d.idCliente, idMov, d.puntos, hoy.addMonths(meses), d.factorPuntos, d.idMovEntera != 0 ? d.idMovEntera : idMov});
}

ResultadoVenta PosteoVenta::GuardarCotizacion(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas, bool reemplazar)
{
    return posteo::Reintentando([&] { return cotizacionUnaVez(d, lineas, reemplazar); });
}

ResultadoVenta PosteoVenta::cotizacionUnaVez(const VentaPorGuardar& d, const std::vector<LineaVenta>& lineas, bool reemplazar)
{
    Transaccion tx;
    ResultadoVenta r;
    r.estado = codigos::EstadosVenta::Cotizacion;
    r.nDoc = d.nDoc.Numero();
    // Replaced only while it is still the quotation loaded: one deleted at another station since
    // is not brought back, and of two stations replacing it only the first does (a replacement
    // keeps the key under a movement of its own).
    if (reemplazar) {
        if (Ejecutar(QStringLiteral("DELETE FROM Ventas WHERE IdVenta = ? AND Estado = ? AND IdMov = ?"),
                     {d.idCotizacion, r.estado, d.idMovCotizacion})
            != 1)
            posteo::Rechazar(documentoCambiado(d.documento, r.nDoc));
        Ejecutar(QStringLiteral("DELETE FROM DetalleVenta WHERE IdVenta = ?"), {d.idCotizacion});
    }
    if (d.idDocRg > 1 && r.nDoc > 0) {
        Numeracion::Modo modo;
        modo.tomarSiguiente = d.numeroPropuesto;
        modo.mensajeUsado = caja::kNumeroUsado;
        if (reemplazar) modo.sondeos = 0; // a replacement keeps its number
        r.nDoc = Numeracion(d.idDocRg, modo).Tomar(r.nDoc);
    }
    const QString resto = QStringLiteral(" No. ") + QString::number(r.nDoc) + QStringLiteral(" a ") + d.cliente
                          + QStringLiteral(" por ") + TextoNumero(d.monto.aDouble());
    r.idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::VentaConExistencias),
                                          (reemplazar ? QStringLiteral("Modificación de ") : QStringLiteral("Ingreso de "))
                                              + d.documento + resto);
    r.idVenta = InsertarEncabezadoVenta(d, r.idMov, r.nDoc, r.estado, reemplazar && d.idCotizacion > 0 ? d.idCotizacion : 0);
    for (const LineaVenta& l : lineas) {
        if (!seGuarda(l)) continue;
        InsertarLineaVenta(r.idVenta, l, l.cantidad.numero(), l.idPrecio.numero() > 0 ? QVariant(int(l.idPrecio.numero())) : enteroNulo());
    }
    tx.confirmar();
    return r;
}

} // namespace zelbo::ventas
