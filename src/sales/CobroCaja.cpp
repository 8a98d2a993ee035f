/*
 * Turns a waiting sale into a charged one and reads the queue and the stored lines that the
 * screens show. CobrarVentaEnCola hands cobroUnaVez to the retry wrapper. One attempt works out
 * the new state with EstadoCobrado, claims the sale, posts the payment, takes the document number
 * and then writes the log, the sale and its stock movement, all before a single commit. The order
 * matters: the claim comes before the payment, and the number is known before the texts that quote
 * it. NumeroUsado is a separate read for callers; the charge relies on Numeracion instead.
 */
#include "sales/CobroCaja.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/Numeracion.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoSql.h"
#include "sales/PosteoVenta.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zelbo::caja {

using posteo::Ejecutar;
using posteo::Valor;

// The register is first resolved to its point of sale, so registers that share one see the same
// queue.
std::vector<FilaCola> LeerCola(int idCaja, bool inverso)
{
    // The columns are read by position below, so this list and the indexes in the loop must change
    // together.
    QString sql = QStringLiteral("SELECT IdVenta, IdCliente, IdMov, IdPVenta, IdDocRg, NDoc, Monto, Descuento, NombreCompleto, "
                                 "Valor1 FROM VWVentasEnCola");
    QVariantList valores;
    if (idCaja != 0) {
        sql += QStringLiteral(" WHERE IdPVenta = ?");
        valores << int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("Cajas"), QStringLiteral("IdPVenta"),
                                                     QStringLiteral("IdCaja = ?"), {idCaja})));
    }
    // The age of a sale is taken from its key, not from a date.
    sql += inverso ? QStringLiteral(" ORDER BY IdVenta DESC") : QStringLiteral(" ORDER BY IdVenta");
    std::vector<FilaCola> r;
    QSqlQuery q = EjecutarSql(sql, valores);
    while (q.next()) {
        FilaCola f;
        f.idVenta = q.value(0).toInt();
        f.idCliente = q.value(1).toInt();
        f.idMov = q.value(2).toInt();
        f.idPVenta = q.value(3).toInt();
        f.idDocRg = q.value(4).toInt();
        f.nDoc = qint64(Val(q.value(5).toString()));
        f.monto = Dinero::desdeVariant(q.value(6));
        f.descuento = Dinero::desdeVariant(q.value(7));
        f.nombreCompleto = q.value(8).toString();
        f.valor1 = q.value(9).toString();
        r.push_back(f);
    }
    return r;
}

QString TextoCantidad(double q)
{
    // Six decimals remove the noise of binary fractions, and 'g' drops the trailing zeros: 0.1 +
    // 0.2 shows as 0.3 and 2.500000 as 2.5.
    return QString::number(Redondear(q, 6), 'g', 15);
}

std::vector<LineaGuardada> LineasGuardadas(int idVenta, Pantalla pantalla)
{
    const bool caja = pantalla == Pantalla::Caja;
    std::vector<LineaGuardada> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Descrip, Descripcion, "
                                             "Codigo, Valor1, UBase FROM VWDetalleVentas WHERE IdVenta = ? "
                                             "ORDER BY IdVenta, IdDetalleV"),
                              {idVenta});
    while (q.next()) {
        LineaGuardada l;
        l.idTipo = q.value(0).toInt();
        l.idProSer = q.value(1).toInt();
        l.idDerivado = q.value(2).toInt();
        double cantidad = q.value(3).toDouble();
        const Dinero monto = Dinero::desdeVariant(q.value(4));
        // A unit base of 0 (or missing) divides nothing: the quantity stays as stored.
        if (caja && l.idDerivado != 0
            && Val(mdlPrincipal::ObtenerDato(QStringLiteral("Productos"), QStringLiteral("IdGen"), QStringLiteral("IdProducto = ?"),
                                             {l.idProSer}))
                   != 1) {
            const qint64 ubase = qint64(Val(mdlPrincipal::ObtenerDato(QStringLiteral("Productos"), QStringLiteral("UBase"),
                                                                      QStringLiteral("IdProducto = ?"), {l.idProSer})));
            // The stored quantity is in base units: 24 stored with a base of 12 shows as 2. The
            // base comes from the product here, not from the line.
            if (ubase > 0) cantidad /= double(ubase);
        } else if (blUnidades && q.value(10).toDouble() > 0) {
            // Reprints come here, and so do cash-desk lines without a presentation or whose
            // product has IdGen 1; the base is the line's own.
            cantidad /= q.value(10).toDouble();
        }
        l.cantidad = TextoCantidad(cantidad);
        const QString formato = caja && !stFormatoPrecio.isEmpty() ? stFormatoPrecio : QStringLiteral("0.00");
        // Uses the quantity after the division above: an amount of 60.00 for 24 stored units with
        // a base of 12 gives 60.00 / 2 = 30.00. The configured format touches the cash desk's
        // price alone; amounts keep two decimals.
        l.precio = FormatoNumero(cantidad != 0 ? monto / cantidad : Dinero(), formato);
        l.monto = FormatoNumero(monto, QStringLiteral("0.00"));
        if (caja) l.descuento = FormatoNumero(Dinero::desdeVariant(q.value(5)), QStringLiteral("0.00"));
        l.descripcion = q.value(6).toString();
        l.descripcionLarga = q.value(7).toString();
        l.codigo = q.value(8).toString();
        l.notas = q.value(9).isNull() ? QString() : q.value(9).toString();
        if (l.idTipo != 2) {
            // A missing row or a NULL weight leaves the text empty, which differs from the "0"
            // given to lines of type 2.
            const QVariant peso = Valor(QStringLiteral("SELECT Peso FROM PesoProductos WHERE IdProducto = ? AND IdDerivado = ?"),
                                        {l.idProSer, l.idDerivado});
            if (peso.isValid() && !peso.isNull()) l.peso = FormatoNumero(peso.toDouble(), QStringLiteral("###,###,###0.00"));
        } else {
            l.peso = QStringLiteral("0");
        }
        r.push_back(l);
    }
    return r;
}

int EstadoCobrado(int idDocRg)
{
    using namespace codigos;
    // A document that is not found reads as type 0 and so ends as a plain sale.
    const int tipoD = Valor(QStringLiteral("SELECT TipoD FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).toInt();
    if (tipoD == 8 && !blPreciosDescrip) return EstadosVenta::Consignacion;
    return EstadosVenta::Venta;
}

bool NumeroUsado(int idDocRg, qint64 nDoc, int idVenta)
{
    // Documents 0 and 1 carry no controlled number, so a repeated one is not reported; the charge
    // skips its numbering for them too.
    if (idDocRg <= 1) return false;
    // Annulled sales free their number, and the sale itself is left out so that it does not clash
    // with its own.
    if (Valor(QStringLiteral("SELECT 1 FROM Ventas WHERE IdDocRg = ? AND NDoc = ? AND Estado <> ? AND IdVenta <> ?"),
              {idDocRg, QString::number(nDoc), codigos::EstadosVenta::Anulada, idVenta})
            .isValid())
        return true;
    // The document's other rows, the sale's own stock header passed over.
    Numeracion::Modo modo;
    // Sales were asked just above with the annulled ones left out, so their probe is taken out of
    // the set.
    modo.sondeos = Numeracion::Serie & ~unsigned(Numeracion::Ventas);
    modo.idMovPropio = Valor(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {idVenta}).toInt();
    return Numeracion::Usado(idDocRg, modo, nDoc);
}

namespace {

// One attempt at the charge. Leaving by an exception before confirmar() undoes the claim, the
// payment and the number together.
ResultadoCobro cobroUnaVez(const Cobro& c)
{
    Transaccion tx;
    ResultadoCobro r;
    // Nothing typed is a charge without a number (0), asked for at the screen.
    const qint64 tecleado = c.nDoc.Numero();
    // Worked out before the claim because the claim itself writes the new state.
    r.estado = EstadoCobrado(c.idDocRg);
    // The claim: only one desk turns the waiting sale over; its own number is set aside so that
    // the numbering below does not take the sale for another holder of it.
    if (Ejecutar(QStringLiteral("UPDATE Ventas SET Estado = ?, NDoc = '0' WHERE IdVenta = ? AND Estado = ?"),
                 {r.estado, c.idVenta, codigos::EstadosVenta::EnCaja})
        != 1)
        throw VentaYaCobrada{};
    // The claim changed exactly one row, so this read finds the sale.
    QSqlQuery v = EjecutarSql(QStringLiteral("SELECT IdMov, IdPVenta, IdCliente FROM Ventas WHERE IdVenta = ?"), {c.idVenta});
    v.next();
    r.idMov = v.value(0).toInt();
    const int idPVenta = v.value(1).toInt();
    // Runs before the payment and the numbering, so a refused consignment gets no further than the
    // claim, which is rolled back.
    if (r.estado == codigos::EstadosVenta::Consignacion) ventas::RechazarConsignacionARutero(v.value(2).toInt());

    if (c.guardarPago) c.guardarPago(r.idMov);
    // The counter is claimed after the payment's register, as a sale at the counter claims its
    // own: two stations never hold one each while waiting for the other.
    if (c.idDocRg > 1) {
        Numeracion::Modo modo;
        modo.avanzarSiempre = true;
        // The waiting sale's own stock header still carries the number it was left with.
        modo.idMovPropio = r.idMov;
        modo.tomarSiguiente = c.tomarContador;
        modo.mensajeUsado = kNumeroUsado;
        Numeracion numeracion(c.idDocRg, modo);
        // A number 0 that the cashier confirmed is stored as it is and moves no counter.
        if (c.tomarContador) r.nDoc = numeracion.Tomar(0);
        else if (tecleado > 0) r.nDoc = numeracion.Tomar(tecleado);
        // Checked after Tomar because a number from the counter is not known earlier; the refusal
        // also undoes the counter's move. With a range ending at 500, 500 passes and 501 is
        // refused. An end of 0 sets no limit.
        if (c.autorizado && c.alResolucion > 0 && r.nDoc > c.alResolucion) posteo::Rechazar(kRangoExcedido);
    }

    const QString numero = QString::number(r.nDoc);
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Venta),
                                QStringLiteral("Cobro a ") + c.cliente + QStringLiteral(" de ") + c.documento +
                                    QStringLiteral(" No. ") + numero + QStringLiteral(" por ") + TextoMoneda(c.total));
    // Replaces the '0' left by the claim with the final number, or with 0 again when none was
    // taken.
    Ejecutar(QStringLiteral("UPDATE Ventas SET IdDocRg = ?, NDoc = ?, Fecha = ? WHERE IdVenta = ?"),
             {c.idDocRg, numero, c.fecha, c.idVenta});
    // With document "Factura" and number 15 a sale reads "Venta Factura No. 15"; a consignment
    // starts with the document's name.
    const QString motivo = (r.estado == codigos::EstadosVenta::Consignacion ? QString() : QStringLiteral("Venta ")) + c.documento +
                           QStringLiteral(" No. ") + numero;
    // A route seller's own point of sale (kind 4) keeps its movement as it was written.
    if (Valor(QStringLiteral("SELECT TipoPv FROM PVentas WHERE IdPVenta = ?"), {idPVenta}).toInt() != 4)
        Ejecutar(QStringLiteral("UPDATE MovPVenta SET IdDocRg = ?, NDoc = ?, Motivo = ? WHERE IdMov = ?"),
                 {c.idDocRg, r.nDoc, motivo, r.idMov});
    if (c.autorizado) {
        // Deleting first leaves one resolution per sale, even if the sale already had a row.
        Ejecutar(QStringLiteral("DELETE FROM VentasRes WHERE IdVenta = ?"), {c.idVenta});
        Ejecutar(QStringLiteral("INSERT INTO VentasRes (IdVenta, IdResolucion) VALUES (?, ?)"), {c.idVenta, c.idResolucion});
    }
    tx.confirmar();
    return r;
}

} // namespace

ResultadoCobro CobrarVentaEnCola(const Cobro& c)
{
    // Each attempt opens its own transaction and result and claims the sale again. guardarPago may
    // therefore run more than once for one charge, so it should keep its effects inside the
    // transaction.
    return posteo::Reintentando([&] { return cobroUnaVez(c); });
}

} // namespace zelbo::caja
