/*
 * Lets a test build a recorded operation step by step: a movement key first, then a cash or bank
 * header under it, then lines that read their register or account and their direction back from
 * that header. The register or account row must exist before its lines, because each line stores
 * the balance it finds there. Stock goes another way, through the posting class instead of direct
 * inserts. Small readers return balances, amounts and integers to compare.
 */
#pragma once
// Recorded operations written straight into the tables, as the sale, purchase, cash and bank
// postings leave them: a movement-log row, cash and bank headers and lines (the schema's
// triggers add the document history), payment documents, sales, payments and accounts.

#include "core/Conexion.h"
#include "core/Dinero.h"
#include "posting/PosteoExistencias.h"

#include <QDate>
#include <QString>
#include <ostream>

namespace prueba::ops {

// Highest key plus one: keys 1 and 7 give 8. MAX over an empty table is NULL, which COALESCE turns
// into 0, so the first key is 1. The names are joined into the text because SQL cannot bind a
// table or column name as a value.
inline int siguiente(const QString& tabla, const QString& clave)
{
    return zelbo::ValorSql(QStringLiteral("SELECT COALESCE(MAX(") + clave + QStringLiteral("), 0) + 1 FROM ") + tabla).toInt();
}

// The returned key is what the headers, sales, accounts and payments below take as `idMov`. The
// hour and the user are fixed.
inline int movimiento(const QString& descripcion, const QDate& fecha = QDate::currentDate(), const QString& tablas = QStringLiteral("2"))
{
    const int id = siguiente(QStringLiteral("Movimientos"), QStringLiteral("IdMov"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                      "VALUES (?, 0, 1, ?, '10:00', ?, ?)"),
                       {id, fecha, tablas, descripcion});
    return id;
}

// `balance` is the starting balance; lineaCaja adds to it or takes from it. The caller picks the
// key.
inline void caja(int id, const QString& nombre, zelbo::Dinero balance, int pv = 1)
{
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) "
                                      "VALUES (?, ?, ?, ?, 1, 0, 0)"),
                       {id, pv, nombre, balance.aVariant()});
}

// The account's number is its key written as text.
inline void cuenta(int id, const QString& nombre, zelbo::Dinero balance)
{
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Descripcion, Balance, Estado, Moneda) "
                                      "VALUES (?, 0, ?, ?, '----', ?, 1, 0)"),
                       {id, QString::number(id), nombre, balance.aVariant()});
}

// `estado` is only the first state: a cash or bank line that names this document overwrites it
// with its own.
inline void documento(int id, qint64 nDoc, int estado = 1)
{
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, 0, ?, ?, '', ?)"),
                       {id, nDoc, QDate(2024, 1, 1), estado});
}

inline zelbo::Dinero balance(const QString& tabla, const QString& clave, int id)
{
    return zelbo::Dinero::desdeVariant(
        zelbo::ValorSql(QStringLiteral("SELECT Balance FROM ") + tabla + QStringLiteral(" WHERE ") + clave + QStringLiteral(" = ?"), {id}));
}
inline zelbo::Dinero balanceCaja(int idCaja) { return balance(QStringLiteral("Cajas"), QStringLiteral("IdCaja"), idCaja); }
inline zelbo::Dinero balanceCuenta(int idCuenta) { return balance(QStringLiteral("Cuentas"), QStringLiteral("IdCuenta"), idCuenta); }

/// A cash header (document type 1, number 1).
inline int movCaja(int idMov, int idCaja, int tipoM, const QString& motivo, int estado = 1)
{
    // The header moves no balance by itself. Its TipoM sets the sign of its lines later: 1 adds,
    // another value subtracts.
    const int id = siguiente(QStringLiteral("MovCaja"), QStringLiteral("IdMovCaja"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                      "VALUES (?, ?, ?, 1, 1, ?, ?, ?, ?)"),
                       {id, idMov, idCaja, QDate::currentDate(), motivo, tipoM, estado});
    return id;
}

/// A cash line: moves the register's balance by the header's direction (credit notes move
/// nothing), stores the balance after it and returns the line's key.
inline int lineaCaja(int idMovCaja, int idDocPago, int idPago, zelbo::Dinero monto, int estadoDoc)
{
    // Both values come from the stored header, so movCaja must run before this.
    const int idCaja = zelbo::ValorSql(QStringLiteral("SELECT IdCaja FROM MovCaja WHERE IdMovCaja = ?"), {idMovCaja}).toInt();
    const int tipoM = zelbo::ValorSql(QStringLiteral("SELECT TipoM FROM MovCaja WHERE IdMovCaja = ?"), {idMovCaja}).toInt();
    // From a balance of 100, a line of 30 leaves 130 under TipoM 1 and 70 under TipoM 2. With
    // `idPago` 6 the register stays at 100, and 100 is what the line stores.
    if (idPago != 6)
        zelbo::EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance + ?, 4) WHERE IdCaja = ?"),
                           {(tipoM == 1 ? monto : -monto).aVariant(), idCaja});
    // Must follow the update: Saldo is read back from the register and has to include this line.
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {idMovCaja, idDocPago, idPago, monto.aVariant(), balanceCaja(idCaja).aVariant(), estadoDoc});
    // Key 0 means the line has no document; otherwise the document takes the line's state.
    if (idDocPago != 0) zelbo::EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = ? WHERE IdDocPago = ?"), {estadoDoc, idDocPago});
    // The insert names no key, so the new line's is read back as the highest. This relies on keys
    // that grow with each insert.
    return zelbo::ValorSql(QStringLiteral("SELECT MAX(IdDetMovCaja) FROM DetalleMovCaja")).toInt();
}

// `idPago` goes on the header only; each line is given its own. The header's state is fixed at 1,
// unlike movCaja's.
inline int movCuenta(int idMov, int idCuenta, int tipoM, const QString& descripcion, int idPago = 5)
{
    const int id = siguiente(QStringLiteral("MovCuentas"), QStringLiteral("IdMovCuenta"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                                      "VALUES (?, ?, ?, ?, 1, ?, ?, ?, 1)"),
                       {id, idMov, idCuenta, idPago, QDate::currentDate(), descripcion, tipoM});
    return id;
}

/// A bank line: cash and collected documents move the balance by the header's direction.
inline int lineaCuenta(int idMovCuenta, int idDocPago, int idPago, zelbo::Dinero monto, int estadoDoc)
{
    const int idCuenta = zelbo::ValorSql(QStringLiteral("SELECT IdCuenta FROM MovCuentas WHERE IdMovCuenta = ?"), {idMovCuenta}).toInt();
    const int tipoM = zelbo::ValorSql(QStringLiteral("SELECT TipoM FROM MovCuentas WHERE IdMovCuenta = ?"), {idMovCuenta}).toInt();
    // From a balance of 500 and a line of 200: `idPago` 1 under TipoM 1 leaves 700, and a document
    // in state 4 under TipoM 2 leaves 300. A document in another state leaves 500, and so does a
    // header of TipoM 3.
    if ((idPago == 1 || estadoDoc == 4) && tipoM != 3)
        zelbo::EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = ROUND(Balance + ?, 4) WHERE IdCuenta = ?"),
                           {(tipoM == 1 ? monto : -monto).aVariant(), idCuenta});
    // As with cash, the line comes after the update so that Saldo holds the balance that results.
    // A line that moved nothing repeats the current one.
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {idMovCuenta, idDocPago, idPago, monto.aVariant(), balanceCuenta(idCuenta).aVariant(), estadoDoc});
    if (idDocPago != 0) zelbo::EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = ? WHERE IdDocPago = ?"), {estadoDoc, idDocPago});
    return zelbo::ValorSql(QStringLiteral("SELECT MAX(IdDetMovCuenta) FROM DetalleMovCuenta")).toInt();
}

// Writes the sale row alone. Stock, cash or bank lines and a receivable take calls of their own,
// with the same `idMov`.
inline int venta(int idMov, const QString& nDoc, zelbo::Dinero monto, int estado = 1, int idCliente = 1,
                 const QDate& fecha = QDate::currentDate())
{
    const int id = siguiente(QStringLiteral("Ventas"), QStringLiteral("IdVenta"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                      "VALUES (?, ?, 1, ?, 1, ?, ?, ?, 0, ?)"),
                       {id, idMov, idCliente, nDoc, fecha, monto.aVariant(), estado});
    return id;
}

/// A receivable (`CuentasC`) or payable (`CuentasP`) of the operation idMov.
inline void cuentaPorCobrar(const QString& tabla, int id, int idMov, zelbo::Dinero saldo)
{
    // No column names are given, so the values must follow the table's column order, and one text
    // serves both tables. The same amount is stored twice, so the account starts with nothing
    // paid.
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO ") + tabla
                           + QStringLiteral(" VALUES (?, ?, 1, ?, ?, 1, ?, ?, '')"),
                       {id, idMov, QDate::currentDate(), saldo.aVariant(), QDate::currentDate(), saldo.aVariant()});
}

/// A payment row of `AbonosC` or `AbonosP`; `estado` is the paying document (1 paid directly).
inline void abono(const QString& tabla, int idMov, int idCuenta, zelbo::Dinero monto, zelbo::Dinero saldo, int tipoM, int estado = 1)
{
    // `saldo` is stored as given: the caller works it out, and the account's own balance is not
    // touched here.
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO ") + tabla
                           + QStringLiteral(" (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (?, ?, 1, 1, ?, ?, ?, ?, ?)"),
                       {idMov, idCuenta, QDate::currentDate(), monto.aVariant(), saldo.aVariant(), tipoM, estado});
}

/// Warehouse 1 holding product 10 ("Azúcar", cost 40): 3 units in the general lot, which goes
/// first, and 20 in lot 2.
inline void bodegaConLotes()
{
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                                      "VALUES (10, 1, 'A1', 'Azúcar', 40, 1, 1, '0')"));
    // Only lot 2 is created here; the 3 units below stand under lot 1, the general one.
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'L-2', '2024-06-01')"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta VALUES (1, 10, 1, 3, '', 0)"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta VALUES (1, 10, 2, 20, '', 0)"));
}

/// A sale "Venta <nDoc>" of `cantidad` units (of `unidades` base units each) of product 10, or
/// `idProducto`, issued over the lots of warehouse 1, or `idPVenta`; returns its movement key.
/// Its sale row and payment lines are the caller's.
inline int ventaConExistencias(const QString& nDoc, double cantidad, int idPVenta = 1, int idProducto = 10, double unidades = 1)
{
    // Each step needs the key from the one before: the movement's key opens the header, and the
    // header's key goes into the line. Confirmar comes last, once the stock is issued.
    zelbo::existencias::PosteoExistencias p;
    const int idMov = p.AbrirMovimiento(QStringLiteral("2,4"), QStringLiteral("Venta ") + nDoc);
    zelbo::existencias::LineaEgreso l;
    // The number is also stored as an integer, so `nDoc` must be digits: toInt() gives 0 for other
    // text.
    l.idMovPV = p.AbrirEncabezado(idMov, idPVenta, 2, 1, nDoc.toInt(), QDate::currentDate(), QStringLiteral("Venta ") + nDoc);
    l.idProducto = idProducto;
    l.cantidad = cantidad;
    l.unidades = unidades;
    p.EgresarRepartido(l);
    p.Confirmar();
    return idMov;
}

/// A credit note stored directly (`NotasCredito`): number, owner, amount, applied, state, kind
/// (2 a client's), movement; returns its key.
inline int notaCredito(qint64 nDoc, int id, const char* monto, const char* liquidado = "0", int estado = 1, int tipo = 2, int idMov = 0)
{
    // Amounts come as text so that a test writes exact decimals. A note of "100" with "40" applied
    // has 60 left.
    const int idDoc = siguiente(QStringLiteral("NotasCredito"), QStringLiteral("IdDoc"));
    zelbo::EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'x')"),
                       {idDoc, idMov, id, nDoc, zelbo::Dinero::desdeTexto(QLatin1String(monto)).aVariant(),
                        zelbo::Dinero::desdeTexto(QLatin1String(liquidado)).aVariant(), estado, tipo});
    return idDoc;
}

// For a query that gives one amount; `valores` fill its question marks in order.
inline zelbo::Dinero dinero(const QString& sql, const QVariantList& valores = {})
{
    return zelbo::Dinero::desdeVariant(zelbo::ValorSql(sql, valores));
}
inline int entero(const QString& sql, const QVariantList& valores = {}) { return zelbo::ValorSql(sql, valores).toInt(); }

} // namespace prueba::ops

namespace zelbo {
// googletest finds this by the argument's namespace, so it must stay in zelbo, beside Dinero. A
// failed comparison then shows the amount with four decimals, as many as the balances are rounded
// to.
inline void PrintTo(const Dinero& d, std::ostream* os) { *os << d.aTexto(4).toStdString(); }
}
