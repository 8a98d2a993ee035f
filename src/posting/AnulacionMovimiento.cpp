#include "posting/AnulacionMovimiento.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Dinero.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/CambiosCosto.h"
#include "posting/CreditoVuelto.h"
#include "posting/DocumentosCobro.h"
#include "posting/DocumentosTomados.h"
#include "posting/Ensayo.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoNotas.h"
#include "posting/Reintento.h"
#include "posting/Sentencias.h"
#include "schema/Codigos.h"

#include <QDate>
#include <QMap>
#include <QSqlQuery>
#include <QTime>
#include <QVector>
#include <cmath>
#include <optional>

namespace zelbo::anulacion {

namespace {

using namespace codigos;

[[noreturn]] void fallar(const QString& texto) { throw ErrorBaseDatos(QStringLiteral("2000"), texto); }

int insertar(const QString& tabla, const QString& campo, const QVariantList& valores)
{
    const int id = mdlPrincipal::InsertarRegistro(tabla, campo, 0, valores);
    if (id == 0)
        throw ErrorBaseDatos(QStringLiteral("-1"),
                             QStringLiteral("No se pudo guardar el registro en ") + tabla.left(tabla.indexOf(QLatin1Char('('))));
    return id;
}

int entero(const QString& sql, const QVariantList& valores) { return posteo::valor(sql, valores).toInt(); }

int contraria(int tipoM) { return tipoM == TiposMovimiento::Ingreso ? TiposMovimiento::Egreso : TiposMovimiento::Ingreso; }

/// Marks annulled every row of `tabla` under the operation. Conditional and counted: a row
/// another annulment got to first refuses the whole operation, so two stations cannot both
/// annul it.
void reclamarEstados(const QString& tabla, const QString& extra, int idMov)
{
    const int filas = entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE IdMov = ?"), {idMov});
    const int cambiadas = posteo::ejecutar(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Estado = 0") + extra
                                              + QStringLiteral(" WHERE IdMov = ? AND Estado <> 0"),
                                          {idMov});
    if (cambiadas != filas) fallar(kYaAnulado);
}

void reclamarEncabezado(const QString& tabla, const QString& clave, int id)
{
    if (posteo::ejecutar(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Estado = 0 WHERE ") + clave
                            + QStringLiteral(" = ? AND Estado <> 0"),
                        {id})
        != 1)
        fallar(kYaAnulado);
}

/// The payment documents of the operation's register and account lines, with the line's amount.
QVector<QPair<int, Dinero>> documentosDe(int idMov)
{
    QVector<QPair<int, Dinero>> r;
    QSqlQuery& q = posteo::preparada(
        QStringLiteral("SELECT DetalleMovCaja.IdDocPago, DetalleMovCaja.Monto FROM DetalleMovCaja JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja "
                       "WHERE MovCaja.IdMov = ? AND COALESCE(DetalleMovCaja.IdDocPago, 0) <> 0 "
                       "UNION SELECT DetalleMovCuenta.IdDocPago, DetalleMovCuenta.Monto FROM DetalleMovCuenta "
                       "JOIN MovCuentas ON MovCuentas.IdMovCuenta = DetalleMovCuenta.IdMovCuenta "
                       "WHERE MovCuentas.IdMov = ? AND COALESCE(DetalleMovCuenta.IdDocPago, 0) <> 0 ORDER BY 1"),
        {idMov, idMov});
    while (q.next()) r.append({q.value(0).toInt(), Dinero::desdeVariant(q.value(1))});
    q.finish();
    return r;
}

/// Nothing that moved on is reversed: every payment document of the operation must still lie
/// where the operation left it, and its receivables and payables must carry no payment of
/// another movement. Otherwise the text names what to annul first.
void comprobarQueNadaSiguio(int idMov)
{
    QVector<int> documentos;
    for (const auto& d : documentosDe(idMov))
        if (!documentos.contains(d.first)) documentos.append(d.first);
    for (int doc : documentos) {
        // The latest movement in force: its line's header is not annulled (this operation's
        // own lines count even when annulled, so that a second attempt reads "ya fue anulado").
        const int ultimo = entero(
            QStringLiteral("SELECT COALESCE(MovCaja.IdMov, MovCuentas.IdMov) FROM MovDocPago "
                           "LEFT JOIN DetalleMovCaja ON MovDocPago.Origen = 1 AND DetalleMovCaja.IdDetMovCaja = MovDocPago.IdDetMov "
                           "LEFT JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja "
                           "LEFT JOIN DetalleMovCuenta ON MovDocPago.Origen = 2 AND DetalleMovCuenta.IdDetMovCuenta = MovDocPago.IdDetMov "
                           "LEFT JOIN MovCuentas ON MovCuentas.IdMovCuenta = DetalleMovCuenta.IdMovCuenta "
                           "WHERE MovDocPago.IdDocPago = ? AND (COALESCE(MovCaja.Estado, MovCuentas.Estado) <> 0 "
                           "OR COALESCE(MovCaja.IdMov, MovCuentas.IdMov) = ?) ORDER BY MovDocPago.IdMovDocPago DESC LIMIT 1"),
            {doc, idMov});
        if (ultimo != 0 && ultimo != idMov) {
            const QString nDoc = posteo::valor(QStringLiteral("SELECT NDoc FROM DocPago WHERE IdDocPago = ?"), {doc}).toString();
            fallar(QStringLiteral("El documento de pago No. %1 fue movido después por %2. Anule primero ese movimiento.")
                       .arg(nDoc, posteo::DescripcionMovimiento(ultimo)));
        }
    }
    // A credit note the operation created and something else has since spent: annulling it
    // would keep the spending and take the money back out.
    {
        QSqlQuery& q = posteo::preparada(
            QStringLiteral("SELECT NotasCredito.NDoc, (SELECT MAX(MovNtCredito.IdMov) FROM MovNtCredito "
                           "WHERE MovNtCredito.IdNtCredito = NotasCredito.IdDoc AND MovNtCredito.IdMov <> ?) FROM NotasCredito "
                           "WHERE NotasCredito.IdMov = ? AND NotasCredito.Estado <> 0 AND (COALESCE(NotasCredito.Liquidado, 0) "
                           "- COALESCE((SELECT SUM(MovNtCredito.Monto) FROM MovNtCredito WHERE MovNtCredito.IdNtCredito = "
                           "NotasCredito.IdDoc AND MovNtCredito.IdMov = ?), 0) > 0.00005 OR EXISTS (SELECT 1 FROM MovNtCredito "
                           "WHERE MovNtCredito.IdNtCredito = NotasCredito.IdDoc AND MovNtCredito.IdMov <> ?)) "
                           "ORDER BY NotasCredito.IdDoc LIMIT 1"),
            {idMov, idMov, idMov, idMov});
        if (q.next()) {
            const QString nDoc = q.value(0).toString();
            const int otro = q.value(1).toInt();
            q.finish();
            fallar(otro != 0 ? QStringLiteral("La nota de crédito No. %1 fue aplicada después por %2. Anule primero ese movimiento.")
                                   .arg(nDoc, posteo::DescripcionMovimiento(otro))
                             : QStringLiteral("La nota de crédito No. %1 ya fue aplicada. Anule primero el movimiento que la aplicó.")
                                   .arg(nDoc));
        }
        q.finish();
    }
    static const char* const kCuentas[][2] = {{"AbonosC", "CuentasC"}, {"AbonosP", "CuentasP"}};
    for (const auto& c : kCuentas) {
        const QString abonos = QLatin1String(c[0]), cuentas = QLatin1String(c[1]);
        const int otro = entero(QStringLiteral("SELECT ") + abonos + QStringLiteral(".IdMov FROM ") + abonos + QStringLiteral(" JOIN ")
                                    + cuentas + QStringLiteral(" ON ") + cuentas + QStringLiteral(".IdCuenta = ") + abonos
                                    + QStringLiteral(".IdCuenta WHERE ") + cuentas + QStringLiteral(".IdMov = ? AND ") + abonos
                                    + QStringLiteral(".IdMov <> ? AND ") + abonos + QStringLiteral(".TipoM <> 0 ORDER BY ") + abonos
                                    + QStringLiteral(".IdMov DESC LIMIT 1"),
                                {idMov, idMov});
        if (otro != 0)
            fallar(QStringLiteral("Una cuenta de este movimiento tiene abonos de %1. Anule primero ese movimiento.")
                       .arg(posteo::DescripcionMovimiento(otro)));
    }
}

/// A deleted payment gives back what it took from an account that outlives the annulment.
void borrarAbonos(const QString& abonos, const QString& cuentas, const QString& tiposQueRebajaron, int idMov)
{
    posteo::ejecutar(QStringLiteral("UPDATE ") + cuentas + QStringLiteral(" SET Saldo = ROUND(COALESCE(Saldo, 0) + (SELECT SUM(Abono) FROM ")
                        + abonos + QStringLiteral(" WHERE ") + abonos + QStringLiteral(".IdCuenta = ") + cuentas
                        + QStringLiteral(".IdCuenta AND ") + abonos + QStringLiteral(".IdMov = ? AND ") + abonos
                        + QStringLiteral(".TipoM IN (") + tiposQueRebajaron + QStringLiteral(")), 4) WHERE COALESCE(IdMov, 0) <> ? AND IdCuenta IN (SELECT IdCuenta FROM ")
                        + abonos + QStringLiteral(" WHERE IdMov = ? AND TipoM IN (") + tiposQueRebajaron + QStringLiteral("))"),
                    {idMov, idMov, idMov});
    posteo::ejecutar(QStringLiteral("DELETE FROM ") + abonos + QStringLiteral(" WHERE IdMov = ?"), {idMov});
}

QVector<int> claves(const QString& sql, int idMov, std::optional<int> otra = std::nullopt)
{
    QVector<int> r;
    QSqlQuery& q = posteo::preparada(sql, otra ? QVariantList{idMov, *otra} : QVariantList{idMov});
    while (q.next()) r.append(q.value(0).toInt());
    q.finish();
    return r;
}

/// The walk, in the fixed order of the movement-tables view.
const char* const kTablas[] = {"AbonosC", "AbonosP", "NotasDebito", "CuentasP", "CuentasC", "Ventas", "Compras", "MovPVenta",
                               "MovCuentas", "MovCaja", "MovNtCredito", "NotasCredito", "CuadreVendedores",
                               "OrdenesServicio", "MovGastos"};

/// The walk a document annulment took its surplus back by: each document with a line here, by
/// key, and the operations it passed through before.
QVector<int> origenesDelVuelto(int idMov)
{
    QVector<int> r;
    int anterior = 0;
    for (const auto& d : documentosDe(idMov)) {
        if (d.first == anterior) continue;
        anterior = d.first;
        r << cobro::MovimientosDelDocumento(d.first, idMov);
    }
    return r;
}

/// The change of a component's cost passed on to the first combo that contains it, as many
/// times as the combo holds it.
void pasarACombo(int idProducto, Dinero costo, Dinero nuevo)
{
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdProducto, Cantidad FROM DetalleCombo WHERE IdProSer = ? AND IdTipo = 1 "
                                             "AND IdDerivado = 0 ORDER BY IdProducto, IdPrecio LIMIT 1"),
                              {idProducto});
    if (!c.next()) return;
    const int combo = c.value(0).toInt();
    const int veces = int(std::lround(c.value(1).toDouble()));
    c.finish();
    const Dinero suyo = Dinero::desdeVariant(posteo::valor(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {combo}));
    costos::FijarCosto(combo, suyo + (nuevo - costo) * veces);
}

/// A purchase posted before purchases recorded their cost steps: the products written since its
/// place have those writes taken again without it; the others get the recalculation of old.
QStringList anularCompraSinPasos(int idMov)
{
    const costos::CompraSinPasosDeshecha hecho = costos::DeshacerCompraSinPasos(idMov);
    QSet<int> retomados;
    for (const auto& c : hecho.costos) {
        retomados.insert(c.idProducto);
        if (blCostoPromedio && c.queda != c.antes) pasarACombo(c.idProducto, c.antes, c.queda);
    }
    if (blCostoPromedio) RecalcularCostosCompra(idMov, retomados);
    return hecho.avisos;
}

void anularTabla(const QString& t, int idMov, int idAnulacion, QStringList& avisos)
{
    if (t == QLatin1String("AbonosC")) {
        borrarAbonos(t, QStringLiteral("CuentasC"), QStringLiteral("1"), idMov);
    } else if (t == QLatin1String("AbonosP")) {
        borrarAbonos(t, QStringLiteral("CuentasP"), QStringLiteral("1,3"), idMov);
    } else if (t == QLatin1String("Ventas")) {
        reclamarEstados(t, QString(), idMov);
        tomados::Devolver(idMov, tomados::Toma::OrdenServicio);
        tomados::Devolver(idMov, tomados::Toma::Puntos);
    } else if (t == QLatin1String("Compras")) {
        if (!costos::CompraRegistrada(idMov)) avisos << anularCompraSinPasos(idMov);
        reclamarEstados(t, QStringLiteral(", NDoc = 0"), idMov);
        tomados::Devolver(idMov, tomados::Toma::Envio);
    } else if (t == QLatin1String("MovPVenta")) {
        existencias::PosteoExistencias p;
        p.Anular(idMov, idAnulacion);
        tomados::Devolver(idMov, tomados::Toma::LineaCompra);
        p.Confirmar();
    } else if (t == QLatin1String("MovCuentas")) {
        for (int id : claves(QStringLiteral("SELECT IdMovCuenta FROM MovCuentas WHERE IdMov = ? ORDER BY IdMovCuenta DESC"), idMov))
            AnularMovCuentas(id, idAnulacion);
    } else if (t == QLatin1String("MovCaja")) {
        for (int id : claves(QStringLiteral("SELECT IdMovCaja FROM MovCaja WHERE IdMov = ? ORDER BY IdMovCaja DESC"), idMov))
            AnularMovCaja(id, idAnulacion);
    } else if (t == QLatin1String("MovNtCredito")) {
        if (posteo::valor(QStringLiteral("SELECT Tablas FROM Movimientos WHERE IdMov = ?"), {idMov}).toString()
            == QLatin1String(CodigosTablasMov::Documentos))
            DevolverVueltoRetirado(idMov, origenesDelVuelto(idMov));
        // A surplus credited to the client comes off the balance note, not onto what it spent.
        RetirarVuelto(idMov, QStringLiteral("El saldo a favor que dejó este movimiento ya fue usado. Anule primero el movimiento que lo usó."));
        notas::DevolverUsosNotas(idMov);
    } else if (t == QLatin1String("NotasDebito")) {
        // Annulled while their receivables still stand: one paid since holds the annulment back.
        if (posteo::valor(QStringLiteral("SELECT 1 FROM NotasDebito n JOIN CuentasC c ON c.IdMov = n.IdMov AND c.IdCliente = n.Id "
                                         "WHERE n.IdMov = ? AND n.Tipo = ? AND ROUND(c.Saldo, 4) < ROUND(c.Monto, 4)"),
                          {idMov, TiposNota::Cliente})
                .isValid())
            fallar(QStringLiteral("Una nota de débito de este movimiento ya fue abonada. Anule primero ese abono."));
        reclamarEstados(t, QString(), idMov);
    } else if (t == QLatin1String("NotasCredito")) {
        reclamarEstados(t, QString(), idMov);
    } else if (t == QLatin1String("OrdenesServicio")) {
        // The order's lines, data and change stamp go with it (comprobarOrdenes saw nothing on it).
        const QString deLasOrdenes = QStringLiteral(" WHERE IdOrdenServicio IN (SELECT IdOrdenServicio FROM OrdenesServicio WHERE IdMov = ?)");
        for (const char* hija : {"ServiciosOrdenS", "CambiosOrdenS", "Tr_DetalleDatos"})
            if (Dialecto::existeTabla(QLatin1String(hija)))
                posteo::ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(hija) + deLasOrdenes, {idMov});
        posteo::ejecutar(QStringLiteral("DELETE FROM OrdenesServicio WHERE IdMov = ?"), {idMov});
    } else if (t == QLatin1String("CuadreVendedores")) {
        // Checked with its rows taken before the walk (comprobarCuadreSiguiente).
        posteo::ejecutar(QStringLiteral("DELETE FROM CuadreVendedores WHERE IdMov = ?"), {idMov});
    } else {
        posteo::ejecutar(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE IdMov = ?"), {idMov});
    }
}

/// A money settlement takes the seller's cash from the day after the settlement before it: once
/// the next one took its money, these days' cash would be left to no settlement. The seller's
/// settlements from this one on are taken first, by key and before any register: a money
/// settlement posted meanwhile is then either seen here or waits, and counts its days from what
/// the annulment leaves.
void comprobarCuadreSiguiente(int idMov)
{
    QList<int> cuadres;
    {
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT n.IdCuadre FROM CuadreVendedores c JOIN CuadreVendedores n "
                                                        "ON n.IdVendedor = c.IdVendedor AND n.Fecha >= c.Fecha WHERE c.IdMov = ?"),
                                         {idMov});
        while (q.next()) cuadres << q.value(0).toInt();
        q.finish();
    }
    orden::TomarPorClave(QStringLiteral("CuadreVendedores"), QStringLiteral("IdCuadre"), cuadres);
    const QDate siguiente = posteo::valor(
        QStringLiteral("SELECT n.Fecha FROM CuadreVendedores c JOIN CuadreVendedores n ON n.IdVendedor = c.IdVendedor "
                       "AND (n.Fecha > c.Fecha OR n.IdCuadre = c.IdCuadre) WHERE c.IdMov = ? AND n.Estado = ? "
                       "AND NOT EXISTS (SELECT 1 FROM CuadreVendedores e WHERE e.IdVendedor = c.IdVendedor "
                       "AND e.Fecha > c.Fecha AND e.Fecha < n.Fecha) ORDER BY n.Fecha LIMIT 1"),
        {idMov, EstadosCuadre::Dinero}).toDate();
    if (siguiente.isValid())
        fallar(QStringLiteral("Hay un cuadre monetario del %1: el efectivo de los días de este cuadre quedaría sin cuadrar. "
                              "Anule primero ese cuadre monetario.")
                   .arg(siguiente.toString(QStringLiteral("dd/MM/yyyy"))));
}

/// The days a money settlement settled, taken by key before anything else of the operation:
/// the seller's settlements come first for every writer.
QVector<int> tomarDiasPagados(int idMov)
{
    const QVector<int> dias = claves(QStringLiteral("SELECT IdCuadre FROM CuadreVendedores WHERE IdMov2 = ? ORDER BY IdCuadre"), idMov);
    if (!dias.isEmpty()) orden::TomarPorClave(QStringLiteral("CuadreVendedores"), QStringLiteral("IdCuadre"), QList<int>(dias.begin(), dias.end()));
    return dias;
}

/// The settled days go back to goods settled, whichever list the settlement's movement was
/// annulled from: otherwise the day stays paid while its money is back in the seller's box.
/// The surplus the settlement marked goes with it.
void devolverDiasPagados(int idMov, int dias)
{
    if (posteo::ejecutar(QStringLiteral("UPDATE CuadreVendedores SET IdMov2 = NULL, DiferenciaM = NULL, Estado = ? WHERE IdMov2 = ? AND Estado = ?"),
                        {EstadosCuadre::Mercaderia, idMov, EstadosCuadre::Dinero})
        != dias)
        fallar(kYaAnulado);
}

/// The points rows the operation earned or spent, by key: a sale spending the client's points
/// meanwhile waits, or is waited for, instead of writing over what this gives back.
void tomarPuntos(int idMov)
{
    const QVector<int> filas = claves(QStringLiteral("SELECT IdMovPunto FROM MovPuntos WHERE IdMov = ? "
                                                     "UNION SELECT IdMovPunto FROM CanjePuntos WHERE IdMov = ?"),
                                      idMov, idMov);
    orden::TomarPorClave(QStringLiteral("MovPuntos"), QStringLiteral("IdMovPunto"), QList<int>(filas.begin(), filas.end()));
}

/// Points a sale earned and another sale spent since: annulling it would keep the spending.
void comprobarPuntosGanados(int idMov)
{
    if (!posteo::valor(QStringLiteral("SELECT 1 FROM MovPuntos WHERE IdMov = ? AND ROUND(Haber, 6) > 0"), {idMov}).isValid()) return;
    const int otro = entero(QStringLiteral("SELECT MAX(c.IdMov) FROM CanjePuntos c JOIN MovPuntos m ON m.IdMovPunto = c.IdMovPunto "
                                           "WHERE m.IdMov = ? AND c.IdMov <> ?"),
                            {idMov, idMov});
    fallar(otro != 0 ? QStringLiteral("Los puntos que ganó este movimiento fueron canjeados después por %1. Anule primero ese movimiento.")
                           .arg(posteo::DescripcionMovimiento(otro))
                     : QStringLiteral("Los puntos que ganó este movimiento ya fueron canjeados. Anule primero el movimiento que los canjeó."));
}

/// Points a client's return gave back and the client spent since: annulling it would take them
/// from her twice.
void comprobarPuntosDevueltos(int idMov)
{
    if (!posteo::valor(QStringLiteral("SELECT 1 FROM CanjePuntos c JOIN MovPuntos m ON m.IdMovPunto = c.IdMovPunto "
                                      "WHERE c.IdMov = ? AND c.Puntos < 0 AND ROUND(m.Haber - c.Puntos, 6) > ROUND(m.Debe, 6)"),
                       {idMov})
             .isValid())
        return;
    const int otro = entero(QStringLiteral("SELECT MAX(c.IdMov) FROM CanjePuntos c WHERE c.IdMov > ? AND c.Puntos > 0 AND c.IdMovPunto IN "
                                           "(SELECT IdMovPunto FROM CanjePuntos WHERE IdMov = ? AND Puntos < 0)"),
                            {idMov, idMov});
    fallar(otro != 0 ? QStringLiteral("Los puntos que devolvió este movimiento fueron canjeados después por %1. Anule primero ese movimiento.")
                           .arg(posteo::DescripcionMovimiento(otro))
                     : QStringLiteral("Los puntos que devolvió este movimiento ya fueron canjeados. Anule primero el movimiento que los canjeó."));
}

/// The points the operation spent go back to the rows it took them from; those it earned go.
/// A return's moves are undone alike: what it took goes back, what it gave back is spent again.
void devolverPuntos(int idMov)
{
    posteo::ejecutar(QStringLiteral("UPDATE MovPuntos SET Haber = ROUND(Haber - (SELECT SUM(c.Puntos) FROM CanjePuntos c "
                                    "WHERE c.IdMov = ? AND c.IdMovPunto = MovPuntos.IdMovPunto), 6) "
                                    "WHERE IdMovPunto IN (SELECT IdMovPunto FROM CanjePuntos WHERE IdMov = ?)"),
                    {idMov, idMov});
    posteo::ejecutar(QStringLiteral("DELETE FROM CanjePuntos WHERE IdMov = ?"), {idMov});
    // Only while unspent: a sale at another station may have spent them since the check.
    const int ganadas = entero(QStringLiteral("SELECT COUNT(*) FROM MovPuntos WHERE IdMov = ?"), {idMov});
    if (ganadas > 0
        && posteo::ejecutar(QStringLiteral("DELETE FROM MovPuntos WHERE IdMov = ? AND ROUND(COALESCE(Haber, 0), 6) = 0"), {idMov}) != ganadas) {
        comprobarPuntosGanados(idMov);
        fallar(kYaAnulado);
    }
}

/// A sale a customer returned goods of: its annulment would put back what it sold, the returned
/// goods a second time.
void comprobarDevoluciones(int idMov)
{
    const int devolucion = entero(QStringLiteral("SELECT MIN(h.IdMov) FROM Ventas v JOIN Movimientos mv ON mv.Tablas = '4' AND mv.IdLLave = v.IdVenta "
                                                 "JOIN MovPVenta h ON h.IdMov = mv.IdMov WHERE v.IdMov = ? AND h.TipoM = 1 AND h.Estado <> 0"),
                                  {idMov});
    if (devolucion != 0)
        fallar(QStringLiteral("Se devolvió mercadería de esta venta con %1. Anule primero ese movimiento.").arg(posteo::DescripcionMovimiento(devolucion)));
}

/// A transfer that took a workshop order's parts also took them off the order's pending lines
/// (a line taken whole is gone) and left the order on its movement; it keeps no record to put
/// them back, so its annulment would leave the order without its parts.
void comprobarTraspasoDeOrden(int idMov)
{
    const QVariant nDoc = posteo::valor(QStringLiteral("SELECT o.NDoc FROM OrdenesServicio o JOIN MovPVenta m ON m.IdMovPV = o.IdMovPV "
                                                       "WHERE m.IdMov = ? AND o.IdMov <> ? AND COALESCE(o.IdVenta, 0) = 0"),
                                        {idMov, idMov});
    if (nDoc.isValid())
        fallar(QStringLiteral("Este traspaso llevó los repuestos de la Orden de Servicio No. %1 y los descontó de ella: "
                              "devuélvalos con otro traspaso.")
                   .arg(nDoc.toString()));
}

/// A workshop order goes only while nothing stands on it: a live sale that billed it, or its parts
/// moved to the workshop by another movement, would be left to an order that no longer exists.
void comprobarOrdenes(int idMov)
{
    static const char* const kSobreLaOrden[][2] = {
        {"SELECT o.NDoc, v.IdMov FROM OrdenesServicio o JOIN Ventas v ON v.IdVenta = o.IdVenta "
         "WHERE o.IdMov = ? AND v.Estado <> 0 AND v.IdMov <> ? ORDER BY v.IdMov LIMIT 1",
         "La Orden de Servicio No. %1 fue facturada por %2. Anule primero ese movimiento."},
        {"SELECT o.NDoc, m.IdMov FROM OrdenesServicio o JOIN MovPVenta m ON m.IdMovPV = o.IdMovPV "
         "WHERE o.IdMov = ? AND m.Estado <> 0 AND m.IdMov <> ? ORDER BY m.IdMov LIMIT 1",
         "Los repuestos de la Orden de Servicio No. %1 se trasladaron con %2. Anule primero ese movimiento."},
    };
    for (const auto& c : kSobreLaOrden) {
        QSqlQuery& q = posteo::preparada(QLatin1String(c[0]), {idMov, idMov});
        if (!q.next()) {
            q.finish();
            continue;
        }
        const QString nDoc = q.value(0).toString();
        const int otro = q.value(1).toInt();
        q.finish();
        fallar(QString::fromUtf8(c[1]).arg(nDoc, posteo::DescripcionMovimiento(otro)));
    }
}

/// The products whose average an annulled purchase recalculates, with the combos that carry
/// them: the figures are read once the rows are taken, so another station's purchase of the
/// same product is waited for and counted, not overwritten.
QList<int> productosDeCompra(int idMov)
{
    QList<int> productos;
    QSqlQuery& q = posteo::preparada(
        QStringLiteral("SELECT d.IdProducto FROM DetalleCompra d JOIN Compras c ON c.IdCompra = d.IdCompra WHERE c.IdMov = ? "
                       "UNION SELECT k.IdProducto FROM DetalleCombo k JOIN DetalleCompra d ON d.IdProducto = k.IdProSer "
                       "JOIN Compras c ON c.IdCompra = d.IdCompra WHERE c.IdMov = ? AND k.IdTipo = 1 AND k.IdDerivado = 0"),
        {idMov, idMov});
    while (q.next()) productos << q.value(0).toInt();
    q.finish();
    return productos;
}

/// A shipment a live purchase took: annulled, its goods would leave while the purchase stays
/// received and owed. A shipment still waiting is taken first (the last step of every writer),
/// so that a purchase loading it meanwhile is either seen here or finds it annulled.
void comprobarEnvioTomado(int idMov)
{
    const QVector<int> esperando = claves(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE IdMov = ? AND Estado = ? AND TipoM = 1 "
                                                         "ORDER BY IdMovPV"),
                                          idMov, EstadosMovPVenta::Pendiente);
    orden::TomarPorClave(QStringLiteral("MovPVenta"), QStringLiteral("IdMovPV"), QList<int>(esperando.begin(), esperando.end()));
    const int compra = entero(QStringLiteral("SELECT MAX(t.IdMov) FROM DocumentosTomados t JOIN MovPVenta m ON m.IdMovPV = t.IdDocumento "
                                             "JOIN Compras c ON c.IdMov = t.IdMov WHERE m.IdMov = ? AND t.Tipo = ? AND c.Estado <> 0"),
                              {idMov, int(tomados::Toma::Envio)});
    if (compra != 0)
        fallar(QStringLiteral("Este envío fue tomado por %1. Anule primero ese movimiento.").arg(posteo::DescripcionMovimiento(compra)));
}

/// Purchase lines a live receipt received: annulled, the purchase would leave those goods in
/// stock with nothing owed for them. Its payables and then its lines are taken first, so that a
/// receipt of the lines meanwhile is either seen here or finds the purchase annulled.
void comprobarLineasRecibidas(int idMov)
{
    const QVector<int> cuentas = claves(QStringLiteral("SELECT IdCuenta FROM CuentasP WHERE IdMov = ? ORDER BY IdCuenta"), idMov);
    orden::TomarPorClave(QStringLiteral("CuentasP"), QStringLiteral("IdCuenta"), QList<int>(cuentas.begin(), cuentas.end()));
    const QVector<int> lineas = claves(QStringLiteral("SELECT d.IdDetalleC FROM DetalleCompra d JOIN Compras c ON c.IdCompra = d.IdCompra "
                                                      "WHERE c.IdMov = ? ORDER BY d.IdDetalleC"),
                                       idMov);
    orden::TomarPorClave(QStringLiteral("DetalleCompra"), QStringLiteral("IdDetalleC"), QList<int>(lineas.begin(), lineas.end()));
    const int ingreso = entero(QStringLiteral("SELECT MAX(t.IdMov) FROM DocumentosTomados t JOIN DetalleCompra d ON d.IdDetalleC = t.IdDocumento "
                                              "JOIN Compras c ON c.IdCompra = d.IdCompra WHERE c.IdMov = ? AND t.Tipo = ? AND t.IdMov <> ? "
                                              "AND EXISTS (SELECT 1 FROM MovPVenta h WHERE h.IdMov = t.IdMov AND h.Estado <> 0)"),
                               {idMov, int(tomados::Toma::LineaCompra), idMov});
    if (ingreso != 0)
        fallar(QStringLiteral("Mercadería de esta compra fue ingresada por %1. Anule primero ese movimiento.").arg(posteo::DescripcionMovimiento(ingreso)));
}

/// Every serial the operation moved must still be where it left it: a later movement of it (or
/// of a part of its range, once cut) would keep the serial sold, moved or in stock against
/// goods the annulment moves back. Links are ordered by header key, as `DevolverSeries` reads
/// them; a serial whose state no longer matches the operation's last link is also held by an
/// older header's later link (a sale dispatched after it).
void comprobarSeries(int idMov)
{
    struct Propia {
        int desde = 0; ///< the first header of the operation that moved it
        int estado = 0, punto = 0; ///< as its last link left it
    };
    QMap<int, Propia> propias;
    {
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT l.IdNSerie, h.IdMovPV, l.Estado, h.IdPVenta FROM MovPVNSerie l "
                                                        "JOIN DetalleMovPVenta d ON d.IdDetMovPV = l.IdDetMovPV "
                                                        "JOIN MovPVenta h ON h.IdMovPV = d.IdMovPV WHERE h.IdMov = ? "
                                                        "ORDER BY h.IdMovPV, d.IdDetMovPV"),
                                         {idMov});
        while (q.next()) {
            Propia& p = propias[q.value(0).toInt()];
            if (p.desde == 0) p.desde = q.value(1).toInt();
            p.estado = q.value(2).toInt();
            p.punto = q.value(3).toInt();
        }
        q.finish();
    }
    for (auto s = propias.cbegin(); s != propias.cend(); ++s) {
        bool movida = false;
        {
            QSqlQuery& n = posteo::preparada(QStringLiteral("SELECT Estado, IdPVenta FROM NSerie WHERE IdNSerie = ?"), {s.key()});
            if (n.next()) {
                const int estado = n.value(0).toInt();
                movida = estado != EstadosNSerie::Borrado && (estado != s->estado || n.value(1).toInt() != s->punto);
            }
            n.finish();
        }
        // The serial and the parts its range was cut into, with the other operations' links.
        QSqlQuery& q = posteo::preparada(
            QStringLiteral("WITH RECURSIVE arbol (IdNSerie) AS (SELECT IdNSerie FROM NSerie WHERE IdNSerie = ? UNION SELECT n.IdNSerie FROM NSerie n "
                           "JOIN arbol a ON n.IdPadre = a.IdNSerie) "
                           "SELECT h.IdMov, h.IdMovPV, n.IdNSerie, n.NSerie, n.NSerieFin FROM arbol a JOIN NSerie n ON n.IdNSerie = a.IdNSerie "
                           "JOIN MovPVNSerie l ON l.IdNSerie = a.IdNSerie JOIN DetalleMovPVenta d ON d.IdDetMovPV = l.IdDetMovPV "
                           "JOIN MovPVenta h ON h.IdMovPV = d.IdMovPV WHERE h.IdMov <> ? AND h.Estado <> 0 "
                           "ORDER BY h.IdMovPV DESC, d.IdDetMovPV DESC"),
            {s.key(), idMov});
        while (q.next()) {
            const bool parte = q.value(2).toInt() != s.key();
            // An earlier movement: of a part, one from before a range's text was received again.
            if ((parte || !movida) && q.value(1).toInt() < s->desde) continue;
            const int otro = q.value(0).toInt();
            QString serie = q.value(3).toString().trimmed();
            if (!q.value(4).toString().trimmed().isEmpty()) serie += QStringLiteral(" A ") + q.value(4).toString().trimmed();
            q.finish();
            fallar(QStringLiteral("El número de serie %1 fue movido después por %2. Anule primero ese movimiento.")
                       .arg(serie, posteo::DescripcionMovimiento(otro)));
        }
        q.finish();
    }
}

QStringList anular(int idMov, const QString& descripcion)
{
    // The snapshot of what the operation wrote is taken before any write: the columns of the
    // movement-tables view, read table by table (the view's fifteen-way join costs PostgreSQL
    // more to plan than the whole annulment takes to run).
    QString columnas;
    for (const char* t : kTablas)
        columnas += QStringLiteral(", (SELECT 1 FROM %1 WHERE %1.IdMov = Movimientos.IdMov LIMIT 1)").arg(QLatin1String(t));
    QVector<QString> presentes;
    {
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT IdMov") + columnas + QStringLiteral(" FROM Movimientos WHERE IdMov = ?"), {idMov});
        if (q.next())
            for (int i = 0; i < int(std::size(kTablas)); ++i)
                if (!q.value(i + 1).isNull()) presentes.append(QLatin1String(kTablas[i]));
        q.finish();
    }
    const int diasPagados = int(tomarDiasPagados(idMov).size());
    // Its stock rows before the accounts, notes and registers the walk reaches first: one order
    // for every writer.
    if (presentes.contains(QStringLiteral("MovPVenta"))) orden::TomarExistenciasDeMovimiento(idMov);
    // Then the products whose costs come back: those the operation recorded writing or marked,
    // and, for a purchase from before such records, those its average is recalculated for.
    const bool costosRegistrados = costos::Registrados(idMov);
    QList<int> productos = costosRegistrados ? costos::Productos(idMov) : QList<int>();
    if (blCostoPromedio && presentes.contains(QStringLiteral("Compras")) && !costos::CompraRegistrada(idMov))
        productos << productosDeCompra(idMov);
    orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), productos);
    if (presentes.contains(QStringLiteral("CuadreVendedores"))) comprobarCuadreSiguiente(idMov);
    if (presentes.contains(QStringLiteral("OrdenesServicio"))) comprobarOrdenes(idMov);
    else if (presentes.contains(QStringLiteral("MovPVenta"))) comprobarTraspasoDeOrden(idMov);
    if (presentes.contains(QStringLiteral("Ventas"))) comprobarDevoluciones(idMov);
    if (presentes.contains(QStringLiteral("Compras"))) comprobarLineasRecibidas(idMov);
    if (presentes.contains(QStringLiteral("MovPVenta"))) {
        comprobarEnvioTomado(idMov);
        comprobarSeries(idMov);
    }
    // A database carried over without loyalty points has no table for them.
    const bool puntos = Dialecto::existeTabla(QStringLiteral("MovPuntos"));
    if (puntos) tomarPuntos(idMov);
    comprobarQueNadaSiguio(idMov);
    if (puntos) {
        comprobarPuntosGanados(idMov);
        comprobarPuntosDevueltos(idMov);
    }
    const int idAnulacion = insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Descripcion)"), QStringLiteral("IdMov"),
                                     {0, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm")),
                                      descripcion});
    if (diasPagados > 0) devolverDiasPagados(idMov, diasPagados);
    QStringList avisos;
    for (const QString& t : presentes) anularTabla(t, idMov, idAnulacion, avisos);
    if (costosRegistrados) avisos << costos::Deshacer(idMov);
    if (puntos) devolverPuntos(idMov);
    return avisos;
}

/// State a document gets back: that of its latest movement other than `idDet` at `origen`.
int estadoAnterior(int idDocPago, int idDet, int origen, int* idMovDocPago)
{
    *idMovDocPago = entero(QStringLiteral("SELECT MAX(IdMovDocPago) FROM MovDocPago WHERE IdDocPago = ? "
                                          "AND NOT (IdDetMov = ? AND Origen = ?)"),
                           {idDocPago, idDet, origen});
    if (*idMovDocPago == 0) return 0;
    return entero(QStringLiteral("SELECT Estado FROM MovDocPago WHERE IdMovDocPago = ?"), {*idMovDocPago});
}

int movimientoPropio(int idDet, int origen)
{
    return entero(QStringLiteral("SELECT MAX(IdMovDocPago) FROM MovDocPago WHERE IdDetMov = ? AND Origen = ?"), {idDet, origen});
}

struct LineaDinero {
    int idDet, idDocPago, idPago, estadoDoc;
    Dinero monto;
};

QVector<LineaDinero> lineasDinero(const QString& sql, int id)
{
    QVector<LineaDinero> r;
    QSqlQuery& q = posteo::preparada(sql, {id});
    while (q.next())
        r.append(LineaDinero{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                             Dinero::desdeVariant(q.value(4))});
    q.finish();
    return r;
}

/// What a counter-entry line does to its register's balance: the money comes back out of it
/// (or back in, for a cash-out); a credit note never moved the register's money.
Dinero deltaCaja(int tipoM, int idPago, Dinero monto)
{
    if (idPago == FormasPago::NotaCredito) return Dinero();
    return tipoM == TiposMovimiento::Egreso ? monto : -monto;
}

/// Moves a balance relatively and reads it back, so another station's posting is kept.
Dinero moverBalance(const QString& tabla, const QString& clave, int id, Dinero delta, bool escribir)
{
    if (escribir && !delta.esCero())
        posteo::ejecutar(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Balance = ROUND(COALESCE(Balance, 0) + ?, 4) WHERE ")
                            + clave + QStringLiteral(" = ?"),
                        {delta.aVariant(), id});
    const Dinero balance = Dinero::desdeVariant(
        posteo::valor(QStringLiteral("SELECT Balance FROM ") + tabla + QStringLiteral(" WHERE ") + clave + QStringLiteral(" = ?"), {id}));
    return escribir ? balance : balance + delta;
}

void ponerEstadoDocumento(int idDocPago, int estado)
{
    // Lines without a document point at the placeholder row, which keeps its state.
    if (idDocPago != Iniciales::SinDocumento)
        posteo::ejecutar(QStringLiteral("UPDATE DocPago SET Estado = ? WHERE IdDocPago = ?"), {estado, idDocPago});
}

void revertirLado(const QString& abonos, const QString& cuentas, int enCobro, int idDocPago)
{
    posteo::ejecutar(QStringLiteral("UPDATE ") + abonos + QStringLiteral(" SET TipoM = ? WHERE Estado = ?"), {enCobro, idDocPago});
}

} // namespace

bool AnularMovimiento(int IdMov, const QString& Descripcion, bool Transaccion, QStringList* avisos)
{
    try {
        // The guard is gone, and rolled back, before any message below.
        const QStringList dichos = posteo::Reintentando([&] {
            zelbo::Transaccion tx;
            const QStringList r = anular(IdMov, Descripcion);
            tx.confirmar();
            return r;
        });
        if (avisos) *avisos = dichos;
        return true;
    } catch (const ErrorBaseDatos& e) {
        if (!Transaccion) throw;
        MostrarMensaje(e.descripcion, Estilo::SoloAceptar + Estilo::Critico, QStringLiteral("Error"));
    } catch (const std::exception& e) {
        if (!Transaccion) throw ErrorBaseDatos(QStringLiteral("-1"), QString::fromUtf8(e.what()));
        MostrarMensaje(QString::fromUtf8(e.what()), Estilo::SoloAceptar + Estilo::Critico, QStringLiteral("Error"));
    }
    return false;
}

QString RechazoAnulacion(int IdMov)
{
    try {
        posteo::Ensayar([&] { anular(IdMov, QString()); });
    } catch (const ErrorBaseDatos& e) {
        return e.descripcion;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

std::vector<EfectoCaja> EfectoEnCajas(int IdMov)
{
    std::vector<EfectoCaja> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT MovCaja.IdCaja, MovCaja.TipoM, DetalleMovCaja.IdPago, DetalleMovCaja.Monto "
                                             "FROM MovCaja INNER JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja "
                                             "WHERE MovCaja.IdMov = ? AND MovCaja.Estado <> 0 ORDER BY MovCaja.IdCaja"),
                              {IdMov});
    while (q.next()) {
        const int idCaja = q.value(0).toInt();
        const Dinero delta = deltaCaja(q.value(1).toInt(), q.value(2).toInt(), Dinero::desdeVariant(q.value(3)));
        if (r.empty() || r.back().idCaja != idCaja) r.push_back({idCaja, {}, {}, {}});
        r.back().saldoDespues = r.back().saldoDespues + delta;
    }
    for (EfectoCaja& e : r) {
        QSqlQuery c = EjecutarSql(QStringLiteral("SELECT Caja, Balance FROM Cajas WHERE IdCaja = ?"), {e.idCaja});
        if (c.next()) {
            e.caja = c.value(0).toString();
            e.saldo = Dinero::desdeVariant(c.value(1));
        }
        e.saldoDespues = e.saldo + e.saldoDespues;
    }
    return r;
}

void AnularMovCaja(int idMovCaja, int idMovAnulacion)
{
    QSqlQuery& h = posteo::preparada(QStringLiteral("SELECT IdCaja, Motivo, TipoM, IdDocRg, NDoc FROM MovCaja WHERE IdMovCaja = ?"),
                                     {idMovCaja});
    if (!h.next()) {
        h.finish();
        fallar(QStringLiteral("No existe el movimiento de caja %1.").arg(idMovCaja));
    }
    const int idCaja = h.value(0).toInt();
    const QString motivo = h.value(1).toString();
    const int tipoM = h.value(2).toInt();
    // The counter-line carries the document it reverses, as the stock counter-header does.
    const QVariant idDocRg = h.value(3).isNull() ? QVariant(1) : h.value(3);
    const QVariant nDoc = h.value(4).isNull() ? QVariant(0) : h.value(4);
    h.finish();
    reclamarEncabezado(QStringLiteral("MovCaja"), QStringLiteral("IdMovCaja"), idMovCaja);

    const int contra = insertar(QStringLiteral("MovCaja(IdMovCaja,IdMov,IdCaja,IdDocRg,NDoc,Fecha,Motivo,TipoM,Estado)"),
                                QStringLiteral("IdMovCaja"),
                                {idMovAnulacion, idCaja, idDocRg, nDoc, QDate::currentDate(), QStringLiteral("Anulación ") + motivo,
                                 contraria(tipoM), 0});
    const auto lineas = lineasDinero(QStringLiteral("SELECT IdDetMovCaja, COALESCE(IdDocPago, 0), IdPago, EstadoDoc, Monto FROM DetalleMovCaja "
                                                    "WHERE IdMovCaja = ? ORDER BY IdDetMovCaja"),
                                     idMovCaja);
    for (const LineaDinero& d : lineas) {
        int previo = 0;
        int estado = estadoAnterior(d.idDocPago, d.idDet, OrigenesDocPago::Caja, &previo);
        if (estado == EstadosDocPago::EnCobro) {
            // Back to where this line found it, in this same register: the document was not there before.
            const int propia = entero(QStringLiteral("SELECT IdOrigen FROM MovDocPago WHERE Origen = 1 AND IdDetMov = ?"), {d.idDet});
            const int anterior = entero(QStringLiteral("SELECT IdOrigen FROM MovDocPago WHERE Origen = 1 AND IdMovDocPago = ?"), {previo});
            if (propia == anterior) estado = EstadosDocPago::Anulado;
        }
        const Dinero delta = deltaCaja(tipoM, d.idPago, d.monto);
        if (d.idPago != FormasPago::NotaCredito && tipoM == TiposMovimiento::Egreso) estado = EstadosDocPago::EnCobro;
        const Dinero saldo = moverBalance(QStringLiteral("Cajas"), QStringLiteral("IdCaja"), idCaja, delta, true);
        posteo::ejecutar(QStringLiteral("INSERT INTO DetalleMovCaja(IdMovCaja,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) VALUES(?,?,?,?,?,?)"),
                        {contra, d.idDocPago, d.idPago, d.monto.aVariant(), saldo.aVariant(), estado});
        ponerEstadoDocumento(d.idDocPago, estado);
        RevertirPagoDocumento(movimientoPropio(d.idDet, OrigenesDocPago::Caja));
    }
}

void AnularMovCuentas(int idMovCuenta, int idMovAnulacion)
{
    QSqlQuery& h = posteo::preparada(QStringLiteral("SELECT IdCuenta, Descripcion, TipoM, Estado FROM MovCuentas WHERE IdMovCuenta = ?"),
                                     {idMovCuenta});
    if (!h.next()) {
        h.finish();
        fallar(QStringLiteral("No existe el movimiento de cuenta %1.").arg(idMovCuenta));
    }
    const int idCuenta = h.value(0).toInt();
    const QString descripcion = h.value(1).toString();
    const int tipoM = h.value(2).toInt();
    const int estadoEncabezado = h.value(3).toInt();
    h.finish();
    reclamarEncabezado(QStringLiteral("MovCuentas"), QStringLiteral("IdMovCuenta"), idMovCuenta);

    const int contra = insertar(QStringLiteral("MovCuentas(IdMovCuenta,IdMov,IdCuenta,IdPago,NDoc,Fecha,Descripcion,TipoM,Estado)"),
                                QStringLiteral("IdMovCuenta"),
                                {idMovAnulacion, idCuenta, FormasPago::Efectivo, 0, QDate::currentDate(),
                                 QStringLiteral("Anulación ") + descripcion, contraria(tipoM), 0});
    const auto lineas = lineasDinero(QStringLiteral("SELECT IdDetMovCuenta, COALESCE(IdDocPago, 0), IdPago, EstadoDoc, Monto "
                                                    "FROM DetalleMovCuenta WHERE IdMovCuenta = ? ORDER BY IdDetMovCuenta"),
                                     idMovCuenta);
    for (const LineaDinero& d : lineas) {
        int previo = 0;
        const int estado = estadoAnterior(d.idDocPago, d.idDet, OrigenesDocPago::Cuenta, &previo);
        const Dinero delta = -PosteoBancos::Efecto(tipoM, {d.idDocPago, d.idPago, d.monto, d.estadoDoc, estado});
        const Dinero saldo = moverBalance(QStringLiteral("Cuentas"), QStringLiteral("IdCuenta"), idCuenta, delta, estadoEncabezado != 3);
        posteo::ejecutar(QStringLiteral("INSERT INTO DetalleMovCuenta(IdMovCuenta,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) VALUES(?,?,?,?,?,?)"),
                        {contra, d.idDocPago, d.idPago, d.monto.aVariant(), saldo.aVariant(), estado});
        ponerEstadoDocumento(d.idDocPago, estado);
        RevertirPagoDocumento(movimientoPropio(d.idDet, OrigenesDocPago::Cuenta));
    }
}

void RevertirPagoDocumento(int IdMovDocPago)
{
    if (IdMovDocPago == 0) return;
    QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT IdDocPago, Estado FROM MovDocPago WHERE IdMovDocPago = ?"), {IdMovDocPago});
    if (!q.next()) {
        q.finish();
        return;
    }
    const int doc = q.value(0).toInt();
    const int estado = q.value(1).toInt();
    q.finish();
    // The payments are looked for where the document paid, client or supplier, whatever the
    // register or account the movement lay in.
    if (estado == EstadosDocPago::Anulado) {
        revertirLado(QStringLiteral("AbonosC"), QStringLiteral("CuentasC"), EstadosAbonoCliente::EnCobro, doc);
        revertirLado(QStringLiteral("AbonosP"), QStringLiteral("CuentasP"), EstadosAbonoProveedor::EnCobro, doc);
    } else if (estado == EstadosDocPago::Cobrado) {
        cobro::DevolverAbonos(cobro::Parte::Clientes, doc);
        cobro::DevolverAbonos(cobro::Parte::Proveedores, doc);
    }
}

void RecalcularCostosCompra(int IdMov, const QSet<int>& retomados)
{
    const int idCompra = entero(QStringLiteral("SELECT IdCompra FROM Compras WHERE IdMov = ? ORDER BY IdCompra LIMIT 1"), {IdMov});
    struct LineaCompra {
        int idProducto, idDerivado;
        double cantidad, unidadesPresentacion;
        Dinero monto;
    };
    QVector<LineaCompra> lineas;
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, Cantidad, UBase, MontoDetalle FROM VWDetalleCompra "
                                                 "WHERE IdCompra = ? ORDER BY IdDetalleC"),
                                  {idCompra});
        while (q.next())
            lineas.append(LineaCompra{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(),
                                      Dinero::desdeVariant(q.value(4))});
    }
    for (const LineaCompra& l : lineas) {
        if (retomados.contains(l.idProducto)) continue;
        const double ubase = posteo::valor(QStringLiteral("SELECT UBase FROM Productos WHERE IdProducto = ?"), {l.idProducto}).toDouble();
        if (ubase <= 0)
            fallar(QStringLiteral("El producto %1 no tiene unidades base; no se puede recalcular su costo.").arg(l.idProducto));
        const double existencia = costos::ExistenciaEnUnidades(l.idProducto, ubase);
        // A presentation line counts in cost units, as the purchase posted it.
        const double comprada = l.idDerivado == 0 ? l.cantidad : l.cantidad * l.unidadesPresentacion / ubase;
        const Dinero costo = Dinero::desdeVariant(posteo::valor(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {l.idProducto}));
        // With no stock left beyond this purchase there is nothing to average: the cost stays.
        const Dinero nuevo = costos::SinCompra(costo, existencia, comprada, l.monto);
        if (nuevo == costo) continue;
        costos::FijarCosto(l.idProducto, nuevo);
        pasarACombo(l.idProducto, costo, nuevo);
    }
}

} // namespace zelbo::anulacion
