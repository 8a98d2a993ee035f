#pragma once
// A register's balance moves only with the cash lines that carry it: whatever a posting did or
// refused, what the balance moved since a reading equals the signed sum of the lines written
// since (a movement in adds, one out takes away; a client's credit note pays no cash and moves
// nothing). The same holds for a bank account and the lines that carry money into or out of it
// (a cheque written and still in circulation moves nothing).

#include "core/Conexion.h"
#include "core/Dinero.h"

#include <gtest/gtest.h>

namespace prueba {

struct Cuadre {
    zelbo::Dinero balance;
    zelbo::Dinero lineas;
};

inline Cuadre LeerCuadreCaja(int idCaja)
{
    const auto dinero = [](const QVariant& v) { return zelbo::Dinero::desdeVariant(v).redondeado(4); };
    return {dinero(zelbo::ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {idCaja})),
            dinero(zelbo::ValorSql(QStringLiteral("SELECT ROUND(COALESCE(SUM(CASE WHEN m.TipoM = 1 THEN d.Monto ELSE -d.Monto END), 0), 4) "
                                                  "FROM DetalleMovCaja d JOIN MovCaja m ON m.IdMovCaja = d.IdMovCaja "
                                                  "WHERE m.IdCaja = ? AND d.IdPago <> 6"),
                                   {idCaja}))};
}

inline Cuadre LeerCuadreCuenta(int idCuenta)
{
    const auto dinero = [](const QVariant& v) { return zelbo::Dinero::desdeVariant(v).redondeado(4); };
    return {dinero(zelbo::ValorSql(QStringLiteral("SELECT Balance FROM Cuentas WHERE IdCuenta = ?"), {idCuenta})),
            // Only cash and collected documents are money of the account: a document in clearing
            // or a cheque in circulation has its line and moves nothing until it is collected.
            dinero(zelbo::ValorSql(QStringLiteral("SELECT ROUND(COALESCE(SUM(CASE WHEN d.IdPago <> 1 AND d.EstadoDoc <> 4 THEN 0 "
                                                  "WHEN m.TipoM = 1 THEN d.Monto WHEN m.TipoM = 2 THEN -d.Monto ELSE 0 END), 0), 4) "
                                                  "FROM DetalleMovCuenta d JOIN MovCuentas m ON m.IdMovCuenta = d.IdMovCuenta "
                                                  "WHERE m.IdCuenta = ?"),
                                   {idCuenta}))};
}

namespace detalle {
inline ::testing::AssertionResult cuadra(const char* que, int id, const Cuadre& antes, const Cuadre& ahora)
{
    const zelbo::Dinero movio = ahora.balance - antes.balance, lineas = ahora.lineas - antes.lineas;
    if (movio == lineas) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << que << ' ' << id << ": the balance moved " << movio.aTexto(4).toStdString()
                                         << " (" << antes.balance.aTexto(4).toStdString() << " -> "
                                         << ahora.balance.aTexto(4).toStdString() << ") while its lines moved "
                                         << lineas.aTexto(4).toStdString();
}
} // namespace detalle

/// EXPECT_TRUE(CajaCuadra(antes, idCaja)) after a posting, `antes` read before it.
inline ::testing::AssertionResult CajaCuadra(const Cuadre& antes, int idCaja)
{
    return detalle::cuadra("register", idCaja, antes, LeerCuadreCaja(idCaja));
}

inline ::testing::AssertionResult CuentaCuadra(const Cuadre& antes, int idCuenta)
{
    return detalle::cuadra("account", idCuenta, antes, LeerCuadreCuenta(idCuenta));
}

} // namespace prueba
