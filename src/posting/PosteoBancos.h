#pragma once
// Bank-movement posting: a bank movement, its lines and the accounts' balances, changed
// relatively and read back inside the caller's transaction.

#include "core/Conexion.h"
#include "core/Dinero.h"

#include <QDate>
#include <QString>

namespace zelbo {

struct EncabezadoBanco {
    int idMov = 0;
    int idCuenta = 0;
    int idPago = 1;
    qint64 nDoc = 0;
    QDate fecha;
    QString descripcion;
    int tipoM = 1;
    int estado = 1;
};

/// Opens the caller's transaction or joins it; nothing is kept before `Confirmar`.
class PosteoBancos {
public:
    PosteoBancos();

    /// Writes a `MovCuentas` header; returns its key.
    int AbrirMovimiento(const EncabezadoBanco& e);
    /// Adds `delta` to the account's balance and returns the balance after it.
    Dinero MoverBalance(int idCuenta, Dinero delta);
    void AgregarLinea(int idMovCuenta, int idDocPago, int idPago, Dinero monto, Dinero saldo, int estadoDoc = 1);
    /// True when a live movement of the account already carries the number.
    static bool NumeroUsado(int idCuenta, qint64 nDoc);

    void Confirmar() { tx_.confirmar(); }

private:
    Transaccion tx_;
};

} // namespace zelbo
