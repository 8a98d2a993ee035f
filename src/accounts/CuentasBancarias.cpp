/*
 * Writes the bank-account catalogue through a transaction confirmed as the last step, after both
 * the account change and its log entry. Deletion consults the usage check inside that same
 * transaction before touching the row.
 */
#include "accounts/CuentasBancarias.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"

namespace zelbo {

using namespace posteo;

int GuardarCuenta(const DatosCuenta& d)
{
    Transaccion tx;
    int id = d.idCuenta;
    QString prefijo;
    if (id == 0) {
        id = Insertar(QStringLiteral("Cuentas(IdCuenta,IdEmisor,Numero,Nombre,Descripcion,Balance,Estado,Moneda)"), QStringLiteral("IdCuenta"),
                      {d.idEmisor, d.numero, d.nombre, d.descripcion, 0, 1, d.moneda});
        prefijo = QStringLiteral("Creación de Cuenta ");
    } else {
        // Balance and Estado are left out, so editing an account keeps both as they are. A count
        // other than 1 means the key matched no account.
        if (Ejecutar(QStringLiteral("UPDATE Cuentas SET IdEmisor = ?, Nombre = ?, Numero = ?, Descripcion = ?, Moneda = ? WHERE IdCuenta = ?"),
                     {d.idEmisor, d.nombre, d.numero, d.descripcion, d.moneda, id})
            != 1)
            Rechazar(QStringLiteral("La cuenta ya no existe."));
        prefijo = QStringLiteral("Actualización de Cuenta ");
    }
    RegistrarMovimiento(QStringLiteral("12"), prefijo + QLatin1Char(' ') + d.nombre + QStringLiteral("  ") + d.numero, id);
    tx.confirmar();
    return id;
}

// Only existence matters: one row from either table makes the value valid. IdOrigen is compared
// only where Origen is 2.
bool CuentaEnUso(int idCuenta)
{
    // The schema keeps no foreign keys: movements, cheques and deposited documents are looked for.
    return Valor(QStringLiteral("SELECT 1 FROM MovCuentas WHERE IdCuenta = ? "
                                "UNION ALL SELECT 1 FROM MovDocPago WHERE Origen = 2 AND IdOrigen = ? LIMIT 1"),
                 {idCuenta, idCuenta})
        .isValid();
}

bool EliminarCuenta(int idCuenta, const QString& nombre, const QString& numero)
{
    Transaccion tx;
    if (CuentaEnUso(idCuenta)) return false;
    Ejecutar(QStringLiteral("DELETE FROM Cuentas WHERE IdCuenta = ?"), {idCuenta});
    // The name and number come from the caller, as the row is already deleted here.
    RegistrarMovimiento(QStringLiteral("12"), QStringLiteral("Eliminación de cuenta ") + nombre + QLatin1Char(' ') + numero);
    tx.confirmar();
    return true;
}

} // namespace zelbo
