#pragma once
// The catalogue of the business's bank accounts: saving an account and deleting one that nothing
// refers to, each with its movement-log row in one transaction.

#include <QString>

namespace zelbo {

struct DatosCuenta {
    int idCuenta = 0; ///< 0 for a new account
    int idEmisor = 0;
    QString numero;
    QString nombre;
    QString descripcion;
    int moneda = 0;   ///< 0 "Quetzales", 1 "Dólares"
};

/// Inserts (balance 0, enabled) or updates the account and logs it; returns the key.
/// Throws ErrorBaseDatos.
int GuardarCuenta(const DatosCuenta& d);

/// True when a bank movement, deposit or cheque refers to the account.
bool CuentaEnUso(int idCuenta);

/// Deletes the account and logs it; false, with nothing written, when it is in use.
/// Throws ErrorBaseDatos.
bool EliminarCuenta(int idCuenta, const QString& nombre, const QString& numero);

} // namespace zelbo
