/*
 * Edits a payable, or the purchase behind it, one column at a time: each public function supplies
 * an UPDATE and its values, and cambiar runs it together with its log row.
 */
#include "posting/EdicionCuentaPagar.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

namespace zelbo::pagos {

using namespace posteo;

namespace {

const QString kNoExiste = QStringLiteral("La cuenta ya no existe o cambió en otra estación.");

// The statement must change exactly one row: on any other count Rechazar throws before confirmar,
// so the log row written just before it is not kept either.
void cambiar(const QString& descripcion, const QString& sql, const QVariantList& valores)
{
    // The transaction is opened inside the lambda so that a repeated run starts afresh and writes
    // both the log row and the update again.
    ReintentarSiChoca([&] {
        Transaccion t;
        RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::CambioCuenta), descripcion);
        if (Ejecutar(sql, valores) != 1) Rechazar(kNoExiste);
        t.confirmar();
    });
}

/// The purchase behind the payable, by the payable's own movement.
const QString kCompraDeCuenta = QStringLiteral(
    " WHERE IdCompra = ? AND IdMov = (SELECT IdMov FROM CuentasP WHERE IdCuenta = ?)");

} // namespace

void CambiarFechaPago(int idCuenta, const QDate& fecha, const QString& descripcion)
{
    cambiar(descripcion, QStringLiteral("UPDATE CuentasP SET FechaV = ? WHERE IdCuenta = ?"), {fecha, idCuenta});
}

void CambiarNotasCompra(int idCuenta, int idCompra, const QString& notas, const QString& descripcion)
{
    // Values follow the placeholders: the SET value first, then the purchase and the payable that
    // kCompraDeCuenta appends. Both keys are int, so swapping them would still compile.
    cambiar(descripcion, QStringLiteral("UPDATE Compras SET Valor1 = ?") + kCompraDeCuenta, {notas, idCompra, idCuenta});
}

void CambiarTCCompra(int idCuenta, int idCompra, double tc, const QString& descripcion)
{
    cambiar(descripcion, QStringLiteral("UPDATE Compras SET TC = ?") + kCompraDeCuenta, {tc, idCompra, idCuenta});
}

} // namespace zelbo::pagos
