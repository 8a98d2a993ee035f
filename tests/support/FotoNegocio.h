#pragma once
// What the business holds, as rows a round trip compares whole: stock by point, product,
// presentation and lot, serials, costs and prices, registers and banks (with the running balance
// their last line stored, and the bank lines in force), receivables, payables and their payments,
// notes, cheques, purchase-line remainders, waiting shipments, claims on documents, expenses and
// loyalty points. Counters, keys of new rows and
// the log are left out: an annulment adds rows of its own and moves no counter back.

#include "support/FilasPrueba.h"

#include <QSet>
#include <QStringList>

namespace prueba {

inline QStringList FotoNegocio()
{
    // Each query gives one row per thing held; the first column names what it is.
    static const char* const consultas[] = {
        "SELECT 'existencia', IdPVenta, IdProducto, IdDerivadoDet, IdLote, ROUND(Existencia, 6) FROM ExistenciaPVenta "
        "WHERE ROUND(Existencia, 6) <> 0",
        "SELECT 'serie', IdNSerie, IdProducto, IdDerivado, IdPVenta, NSerie, Estado FROM NSerie WHERE Estado <> 0",
        "SELECT 'costo', IdProducto, ROUND(Costo, 4) FROM Productos",
        "SELECT 'costo de servicio', IdServicio, ROUND(Costo, 4) FROM Servicios",
        "SELECT 'precio', IdPrecio, IdProSer, IdDerivado, ROUND(Precio, 4), Estado FROM Precios",
        // A register with no line yet ends at its balance.
        "SELECT 'caja', IdCaja, ROUND(Balance, 4), ROUND(COALESCE((SELECT d.Saldo FROM DetalleMovCaja d JOIN MovCaja m "
        "ON m.IdMovCaja = d.IdMovCaja WHERE m.IdCaja = Cajas.IdCaja ORDER BY d.IdDetMovCaja DESC LIMIT 1), Balance), 4) FROM Cajas",
        "SELECT 'banco', IdCuenta, ROUND(Balance, 4), ROUND(COALESCE((SELECT d.Saldo FROM DetalleMovCuenta d JOIN MovCuentas m "
        "ON m.IdMovCuenta = d.IdMovCuenta WHERE m.IdCuenta = Cuentas.IdCuenta ORDER BY d.IdDetMovCuenta DESC LIMIT 1), Balance), 4) "
        "FROM Cuentas",
        // The lines in force, as "Movimientos de Cuentas" lists them: a sale's or purchase's among them.
        "SELECT 'línea de banco', m.IdMovCuenta, m.IdMov, m.IdCuenta, m.TipoM, m.Estado, d.IdDocPago, d.IdPago, ROUND(d.Monto, 4), "
        "ROUND(d.Saldo, 4), d.EstadoDoc FROM MovCuentas m JOIN DetalleMovCuenta d ON d.IdMovCuenta = m.IdMovCuenta WHERE m.Estado <> 0",
        "SELECT 'por cobrar', IdCuenta, IdMov, IdCliente, ROUND(Saldo, 4), ROUND(Monto, 4) FROM CuentasC",
        // A payment with the balance it shows and its state (in collection, paid).
        "SELECT 'abono de cliente', IdAbono, IdMov, IdCuenta, ROUND(Abono, 4), ROUND(Saldo, 4), TipoM, Estado FROM AbonosC WHERE TipoM <> 0",
        "SELECT 'por pagar', IdCuenta, IdMov, IdProveedor, ROUND(Saldo, 4), ROUND(Monto, 4) FROM CuentasP",
        "SELECT 'abono a proveedor', IdAbono, IdMov, IdCuenta, ROUND(Abono, 4), ROUND(Saldo, 4), TipoM, Estado FROM AbonosP WHERE TipoM <> 0",
        // A client's balance note (kind -2) is a holder kept for his next credit: what it holds counts.
        "SELECT 'nota', IdDoc, Tipo, Id, NDoc, ROUND(Monto, 4), ROUND(Liquidado, 4), Estado FROM NotasCredito WHERE Estado <> 0 "
        "AND Tipo <> -2",
        "SELECT 'saldo a favor', Id, ROUND(SUM(Monto - Liquidado), 4) FROM NotasCredito WHERE Estado <> 0 AND Tipo = -2 GROUP BY Id "
        "HAVING ROUND(SUM(Monto - Liquidado), 4) <> 0",
        "SELECT 'nota débito', IdDoc, Tipo, Id, NDoc, ROUND(Monto, 4), ROUND(Liquidado, 4), Estado FROM NotasDebito WHERE Estado <> 0",
        "SELECT 'documento', IdDocPago, IdEmisor, NDoc, Estado FROM DocPago WHERE Estado <> 0",
        "SELECT 'venta', IdVenta, IdCliente, NDoc, ROUND(Monto, 4), Estado FROM Ventas WHERE Estado <> 0",
        // What a purchase line still waits for: "1" nothing, "-n" n, any other state all of it.
        "SELECT 'compra', c.IdCompra, c.Estado, d.IdDetalleC, ROUND(CASE WHEN d.Valor1 = '1' THEN 0 WHEN d.Valor1 LIKE '-%' "
        "THEN -CAST(d.Valor1 AS NUMERIC) ELSE d.Cantidad END, 6) FROM Compras c JOIN DetalleCompra d ON d.IdCompra = c.IdCompra "
        "WHERE c.Estado <> 0",
        "SELECT 'envío', IdMovPV, IdPVenta FROM MovPVenta WHERE Estado = 3",
        "SELECT 'orden', IdOrdenServicio, COALESCE(IdVenta, 0), COALESCE(IdMovPV, 0), Estado FROM OrdenesServicio",
        "SELECT 'línea de orden', IdOrdenServicio, IdServicio, ROUND(Cantidad, 6) FROM ServiciosOrdenS",
        "SELECT 'día', IdCuadre, IdVendedor, Fecha, IdMov, Estado, IdMov2, ROUND(DiferenciaM, 4) FROM CuadreVendedores",
        "SELECT 'gasto', IdGasto, ROUND(SUM(Monto), 4) FROM MovGastos GROUP BY IdGasto HAVING ROUND(SUM(Monto), 4) <> 0",
        "SELECT 'puntos', IdCliente, ROUND(SUM(COALESCE(Debe, 0) - COALESCE(Haber, 0)), 6) FROM MovPuntos GROUP BY IdCliente "
        "HAVING ROUND(SUM(COALESCE(Debe, 0) - COALESCE(Haber, 0)), 6) <> 0",
    };
    QStringList r;
    for (const char* c : consultas) {
        QStringList filas = FilasTexto(QString::fromUtf8(c));
        filas.sort();
        r << filas;
    }
    return r;
}

/// The rows only one side holds, "- " before and "+ " after; empty when the two agree.
inline QString DiferenciasFoto(const QStringList& antes, const QStringList& despues)
{
    const QSet<QString> a(antes.begin(), antes.end()), d(despues.begin(), despues.end());
    QStringList r;
    for (const QString& f : antes)
        if (!d.contains(f)) r << QStringLiteral("- ") + f;
    for (const QString& f : despues)
        if (!a.contains(f)) r << QStringLiteral("+ ") + f;
    return r.join(QLatin1Char('\n'));
}

} // namespace prueba
