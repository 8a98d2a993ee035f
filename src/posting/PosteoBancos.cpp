#include "posting/PosteoBancos.h"

#include "posting/PosteoSql.h"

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

bool PosteoBancos::NumeroUsado(int idCuenta, qint64 nDoc)
{
    return Valor(QStringLiteral("SELECT 1 FROM MovCuentas WHERE IdCuenta = ? AND NDoc = ? AND Estado <> 0"), {idCuenta, nDoc})
        .isValid();
}

} // namespace zelbo
