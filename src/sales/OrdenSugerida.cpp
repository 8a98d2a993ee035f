/*
 * Adds an item to the day's suggested purchase order and looks up what a client last paid for one.
 * An addition is a single transaction: it locks the orders table, finds or creates the order, adds
 * to the item's line or inserts it, and commits last. The price lookup is a separate read that
 * returns rows of text ready to show.
 */
#include "sales/OrdenSugerida.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "posting/Reintento.h"

#include <QSqlQuery>
#include <QTime>

namespace zelbo::ventas {

namespace {

int sugeridaUnaVez(const LineaSugerida& l, const QDate& hoy, int idUsuario)
{
    Transaccion t;
    // The day's order is claimed: a second station waits here and then finds the first one's.
    Dialecto::bloquearTabla(QStringLiteral("OrdenesCompra"));
    // Only the suggested order of the day: a real order dated today is the buyer's, not ours.
    int orden = ValorSql(QStringLiteral("SELECT IdOrden FROM OrdenesCompra WHERE Fecha = ? AND Estado = -1 ORDER BY IdOrden"),
                         {hoy})
                    .toInt();
    // The log row goes in first because the order stores its key. The order is saved with the same
    // date and Estado -1 that the search above uses, so the next addition that day finds it.
    if (orden == 0) {
        const int mov = mdlPrincipal::InsertarRegistro(
            QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"), QStringLiteral("IdMov"), 0,
            {0, idUsuario, hoy, QTime::currentTime().toString(QStringLiteral("HH:mm")), QString(),
             QStringLiteral("Creación Orden de Compra sugerida")});
        orden = mdlPrincipal::InsertarRegistro(QStringLiteral("OrdenesCompra(IdOrden,IdMov,Fecha,Estado)"), QStringLiteral("IdOrden"),
                                               0, {mov, hoy, -1});
    }
    const int detalle = ValorSql(QStringLiteral("SELECT IdDetOrden FROM DetalleOrdenCompra WHERE IdOrden = ? AND IdProducto = ? "
                                                "AND IdDerivado = ? ORDER BY IdDetOrden"),
                                 {orden, l.idProducto, l.idDerivado})
                            .toInt();
    // Only the quantity grows: 2 asked for and then 3 leave one line of 5, with the price, client
    // and state of the first request.
    if (detalle != 0) {
        EjecutarSql(QStringLiteral("UPDATE DetalleOrdenCompra SET Cantidad = Cantidad + ? WHERE IdDetOrden = ?"),
                    {l.cantidad, detalle});
    } else {
        mdlPrincipal::InsertarRegistro(
            QStringLiteral("DetalleOrdenCompra(IdDetOrden,IdOrden,IdProducto,IdDerivado,Cantidad,Precio,IdCliente,Estado)"),
            QStringLiteral("IdDetOrden"), 0,
            {orden, l.idProducto, l.idDerivado, l.cantidad, l.precio.aVariant(), l.idCliente, l.estado});
    }
    t.confirmar();
    return orden;
}

} // namespace

// The unit handed over for repeating is the whole addition, since it opens its own transaction and
// searches for the order afresh on each run.
int AgregarAOrdenSugerida(const LineaSugerida& l, const QDate& hoy, int idUsuario)
{
    return posteo::Reintentando([&] { return sugeridaUnaVez(l, hoy, idUsuario); });
}

std::vector<QStringList> UltimosPreciosCliente(int idTipo, int idProSer, int idDerivado, int idCliente)
{
    // The client is matched by key: two clients of the same name are two clients.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT d.IdProSer, d.IdDerivado, d.Fecha, d.Documento, d.NDoc, d.Cantidad, d.Costo, "
                       "CASE WHEN d.Cantidad = 0 THEN 0 ELSE ROUND(d.Monto / d.Cantidad, 4) END, d.Descuento, d.Usuario "
                       "FROM VWDetalleVentas d JOIN Ventas v ON v.IdVenta = d.IdVenta WHERE d.IdTipo = ? AND d.IdProSer = ? "
                       "AND d.IdDerivado = ? AND v.IdCliente = ? AND (d.Estado = 1 OR d.Estado = 6) "
                       "ORDER BY d.Fecha DESC, d.IdDetalleV DESC LIMIT 5"),
        {idTipo, idProSer, idDerivado, idCliente});
    std::vector<QStringList> filas;
    while (q.next()) {
        QStringList f;
        // Positions follow the SELECT list: 2 is the date, 6 the cost and 7 the unit price, so
        // reordering the query means changing them here. The unit price is worked out in the
        // query, with 0 for a zero quantity to avoid dividing by it: 10 for 4 units gives 2.50.
        for (int c = 0; c < 10; ++c) {
            if (c == 2) f << FormatoFecha(LeerFecha(q.value(c)), QStringLiteral("dd/MM/yyyy"));
            else if (c == 6 || c == 7) f << FormatoNumero(Dinero::desdeVariant(q.value(c)), QStringLiteral("Q ###,##0.00"));
            else f << TextoValor(q.value(c));
        }
        filas.push_back(f);
    }
    return filas;
}

} // namespace zelbo::ventas
