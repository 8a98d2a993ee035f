/*
 * Reads stored sales back into plain structures. ClavesVentas turns typed text into keys,
 * LeerEncabezados fetches one header per key, and LeerLineas rebuilds a document's lines with the
 * quantity and unit price to show. FormaPago derives the kind of payment from the receivables and
 * payments under the sale's movement. The functions share no state, so a caller can use each one
 * alone.
 */
#include "sales/CargaDocumentos.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "schema/Codigos.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace zelbo::ventas {

// Keys keep the order in which they were typed, and a repeated key counts once.
QList<int> ClavesVentas(const QString& lista)
{
    QList<int> r;
    // The word boundaries skip digits joined to letters: "A12" gives nothing, while "12 Or
    // Ventas.IdVenta = 14" gives 12 and 14.
    static const QRegularExpression numero(QStringLiteral("\\b\\d+\\b"));
    for (auto m = numero.globalMatch(lista); m.hasNext();) {
        // toInt gives 0 for a number too large for an int, so the test below drops it.
        const int id = m.next().captured().toInt();
        if (id > 0 && !r.contains(id)) r << id;
    }
    return r;
}

std::vector<EncabezadoCargado> LeerEncabezados(const QList<int>& ids)
{
    std::vector<EncabezadoCargado> r;
    // Results follow the order of the given keys, and the seller and the waiting count come from
    // subqueries, so neither multiplies the row.
    for (int id : ids) {
        // The first seller only: a sale with several would otherwise come back once per seller.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Descuento, "
                                                 "Estado, Valor1, (SELECT MIN(IdVendedor) FROM VentasVendedor "
                                                 "WHERE VentasVendedor.IdVenta = Ventas.IdVenta), (SELECT COUNT(*) FROM MovPVenta "
                                                 "WHERE MovPVenta.IdMov = Ventas.IdMov AND MovPVenta.Estado = ?) FROM Ventas WHERE IdVenta = ?"),
                                  {codigos::EstadosMovPVenta::Pendiente, id});
        // A key without a sale is skipped, so the result can be shorter than the list.
        if (!q.next()) continue;
        EncabezadoCargado e;
        e.idVenta = q.value(0).toInt();
        e.idMov = q.value(1).toInt();
        e.idPVenta = q.value(2).toInt();
        e.idCliente = q.value(3).toInt();
        e.idDocRg = q.value(4).toInt();
        e.nDoc = qint64(Val(q.value(5).toString()));
        e.fecha = q.value(6).toDate();
        e.descuento = Dinero::desdeVariant(q.value(7));
        e.estado = q.value(8).toInt();
        e.notas = q.value(9).toString();
        // MIN over no sellers is NULL, which reads as 0.
        e.idVendedor = q.value(10).toInt();
        e.enEspera = q.value(11).toInt();
        r.push_back(e);
    }
    return r;
}

std::vector<LineaCargada> LeerLineas(int idVenta, bool unidades, bool cotizacion)
{
    // Holds the raw quantity, total and price key next to the line until the second loop converts
    // them.
    struct Fila {
        LineaCargada l;
        double cantidad, tamano;
        Dinero monto;
        int idPrecio;
    };
    std::vector<Fila> filas;
    // The size of a line's unit: its presentation's, its product's, or 1 for a service.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT DetalleVenta.IdTipo, DetalleVenta.IdProSer, DetalleVenta.IdDerivado, DetalleVenta.Cantidad, "
                       "DetalleVenta.Monto, DetalleVenta.Descuento, DetalleVenta.Valor1, DetalleVenta.IdPrecio, "
                       "CASE WHEN DetalleVenta.IdTipo = 2 THEN 1 WHEN DetalleVenta.IdDerivado <> 0 THEN Derivados.Cantidad "
                       "ELSE Productos.UBase END FROM DetalleVenta "
                       "LEFT JOIN Productos ON Productos.IdProducto = DetalleVenta.IdProSer "
                       "LEFT JOIN Derivados ON Derivados.IdDerivado = DetalleVenta.IdDerivado "
                       "WHERE DetalleVenta.IdVenta = ? ORDER BY DetalleVenta.IdDetalleV"),
        {idVenta});
    while (q.next()) {
        Fila f;
        f.l.idTipo = q.value(0).toInt();
        f.l.idProSer = q.value(1).toInt();
        f.l.idDerivado = q.value(2).toInt();
        f.cantidad = q.value(3).toDouble();
        f.monto = Dinero::desdeVariant(q.value(4));
        f.l.descuento = Dinero::desdeVariant(q.value(5));
        f.l.notas = q.value(6).toString();
        f.idPrecio = q.value(7).toInt();
        // The joins leave the size NULL when the product or presentation row is gone; 1 then keeps
        // the quantity as stored.
        f.tamano = q.value(8).isNull() ? 1 : q.value(8).toDouble();
        filas.push_back(f);
    }
    std::vector<LineaCargada> r;
    for (Fila& f : filas) {
        LineaCargada& l = f.l;
        // Only a sale kept in base units is divided; a size of zero or less counts as 1, which
        // avoids a division by zero.
        const double tamano = (unidades && !cotizacion && f.tamano > 0) ? f.tamano : 1;
        l.cantidad = Redondear(f.cantidad / tamano, 6);
        // Monto is the total of the line, so the unit price is derived from the converted
        // quantity: 24 base units for 60.00 in boxes of 12 become 2 boxes at 30.00. A zero
        // quantity gives a price of 0.
        l.precio = l.cantidad != 0 ? f.monto / l.cantidad : Dinero();
        // A quotation stores the key of the price row itself, so it is kept only while that row
        // exists. Otherwise idPrecio stays 0.
        if (f.idPrecio > 0 && cotizacion) {
            if (ValorSql(QStringLiteral("SELECT 1 FROM Precios WHERE IdPrecio = ?"), {f.idPrecio}).isValid()) l.idPrecio = f.idPrecio;
        } else if (f.idPrecio > 0) {
            // A sale keeps the price's name: the item's row of that name, if it still has one.
            l.idPrecio = ValorSql(QStringLiteral("SELECT MIN(Precios.IdPrecio) FROM Precios JOIN PreciosDescrip "
                                                 "ON PreciosDescrip.Descripcion = Precios.Descripcion "
                                                 "WHERE PreciosDescrip.IdPrecioDescrip = ? AND Precios.IdTipo = ? "
                                                 "AND Precios.IdProSer = ? AND Precios.IdDerivado = ?"),
                                  {f.idPrecio, l.idTipo == 2 ? 2 : 1, l.idProSer, l.idDerivado})
                             .toInt();
        }
        r.push_back(l);
    }
    return r;
}

// The unpaid receivable is tested first, so a movement that holds both a payment and a receivable
// without one counts as credit.
FormaPagoCargada FormaPago(int idMov)
{
    const bool sinAbono = mdlPrincipal::ExisteRegistro(
        QStringLiteral("CuentasC"), QStringLiteral("IdMov = ? AND NOT EXISTS (SELECT 1 FROM AbonosC WHERE AbonosC.IdMov = "
                                                   "CuentasC.IdMov AND AbonosC.IdCuenta = CuentasC.IdCuenta)"),
        {idMov});
    if (sinAbono) return FormaPagoCargada::Credito;
    if (mdlPrincipal::ExisteRegistro(QStringLiteral("AbonosC"), QStringLiteral("IdMov = ?"), {idMov})) return FormaPagoCargada::Pagada;
    return FormaPagoCargada::Contado;
}

} // namespace zelbo::ventas
