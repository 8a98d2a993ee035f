/*
 * Posts bank movements: a header in MovCuentas, its lines in DetalleMovCuenta and the balance in
 * Cuentas. The header goes first, since the lines are stored under its key. AsentarLineas then
 * asks Efecto what each line is worth, moves the account once by the sum and keeps a running
 * balance in each line.
 */
#include "posting/PosteoBancos.h"

#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <algorithm>

namespace zelbo {

using namespace posteo;

PosteoBancos::PosteoBancos() = default;

int PosteoBancos::AbrirMovimiento(const EncabezadoBanco& e)
{
    return Insertar(QStringLiteral("MovCuentas(IdMovCuenta,IdMov,IdCuenta,IdPago,NDoc,Fecha,Descripcion,TipoM,Estado)"),
                    QStringLiteral("IdMovCuenta"),
                    {e.idMov, e.idCuenta, e.idPago, e.nDoc, e.fecha, e.descripcion, e.tipoM, e.estado});
}

Dinero PosteoBancos::MoverBalance(int idCuenta, Dinero delta)
{
    // A NULL balance counts as zero. The row count doubles as the existence test: an unknown
    // account updates nothing and is refused before its balance is read.
    if (Ejecutar(QStringLiteral("UPDATE Cuentas SET Balance = ROUND(COALESCE(Balance, 0) + ?, 4) WHERE IdCuenta = ?"),
                 {delta.aVariant(), idCuenta})
        != 1)
        Rechazar(QStringLiteral("No existe la cuenta bancaria %1.").arg(idCuenta));
    return ValorDinero(QStringLiteral("SELECT Balance FROM Cuentas WHERE IdCuenta = ?"), {idCuenta});
}

void PosteoBancos::AgregarLinea(int idMovCuenta, int idDocPago, int idPago, Dinero monto, Dinero saldo, int estadoDoc)
{
    Ejecutar(QStringLiteral("INSERT INTO DetalleMovCuenta(IdMovCuenta,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) VALUES(?,?,?,?,?,?)"),
             {idMovCuenta, idDocPago, idPago, monto.aVariant(), saldo.aVariant(), estadoDoc});
}

Dinero PosteoBancos::Efecto(int tipoM, const LineaBanco& l)
{
    using namespace codigos;
    // Cash counts whatever its estadoDoc; the state tests apply only to other means.
    const bool dinero = l.idPago == FormasPago::Efectivo
        || (l.estadoDoc == EstadosDocPago::Cobrado && (l.idDocPago == Iniciales::SinDocumento || l.estadoPrevio == EstadosDocPago::EnCobro));
    if (!dinero) return Dinero();
    if (tipoM == TiposMovimiento::Ingreso) return l.monto;
    if (tipoM == TiposMovimiento::Egreso) return -l.monto;
    // A movement of another kind, such as the 3 that reconciliation uses for plain state changes,
    // moves nothing, even for cash.
    return Dinero();
}

Dinero PosteoBancos::AsentarLineas(int idCuenta, int idMovCuenta, int tipoM, const QList<LineaBanco>& lineas)
{
    // Lines per insert: SQLite's driver binds a long row list slowly, PostgreSQL wants few round trips.
    constexpr qsizetype kLote = 32;
    // With 100 in the account and two cash income lines of 30 and 20, total is 50, the balance
    // read back is 150 and saldo restarts at 100, so the lines store 130 and 150. An empty list
    // inserts nothing and returns the current balance.
    Dinero total;
    for (const LineaBanco& l : lineas) total += Efecto(tipoM, l);
    // The balance is moved (or only taken) before the lines: the row is ours, so the balance
    // after each line is the one read back less what the later lines move.
    Dinero saldo = MoverBalance(idCuenta, total) - total;
    for (qsizetype i = 0; i < lineas.size(); i += kLote) {
        const qsizetype n = std::min(kLote, lineas.size() - i);
        QString sql = QStringLiteral("INSERT INTO DetalleMovCuenta(IdMovCuenta,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) VALUES ");
        QVariantList v;
        for (qsizetype k = i; k < i + n; ++k) {
            const LineaBanco& l = lineas.at(k);
            saldo += Efecto(tipoM, l);
            sql += k == i ? QStringLiteral("(?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?)");
            v << idMovCuenta << l.idDocPago << l.idPago << l.monto.aVariant() << saldo.aVariant() << l.estadoDoc;
        }
        Ejecutar(sql, v);
    }
    return saldo;
}

bool PosteoBancos::NumeroUsado(int idCuenta, qint64 nDoc)
{
    // Movements with Estado 0 are passed over, so their number can be used again.
    return Valor(QStringLiteral("SELECT 1 FROM MovCuentas WHERE IdCuenta = ? AND NDoc = ? AND Estado <> 0"), {idCuenta, nDoc})
        .isValid();
}

} // namespace zelbo
