#pragma once
// Bank-movement posting: a bank movement, its lines and the accounts' balances, changed
// relatively and read back inside the caller's transaction.

#include "core/Conexion.h"
#include "core/Dinero.h"

#include <QDate>
#include <QList>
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

/// A line of a bank movement as its poster hands it over.
struct LineaBanco {
    int idDocPago = 0;
    int idPago = 1;
    Dinero monto;
    int estadoDoc = 1;
    int estadoPrevio = 1; ///< the document's state before the line: in clearing unless said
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
    /// What a line under a header of kind `tipoM` moves the account's balance by: only cash, plain
    /// amounts and documents collected out of clearing are money in the account; a document in
    /// clearing, in circulation, blocked, rejected or annulled is not, nor one collected while
    /// blocked or rejected. A counter-line moves the opposite.
    static Dinero Efecto(int tipoM, const LineaBanco& l);
    /// Writes the lines of one account under `idMovCuenta`: the balance moves by their effects and
    /// each line keeps the balance after it, run from the balance read back. Returns the last.
    Dinero AsentarLineas(int idCuenta, int idMovCuenta, int tipoM, const QList<LineaBanco>& lineas);
    /// True when a live movement of the account already carries the number.
    static bool NumeroUsado(int idCuenta, qint64 nDoc);

    void Confirmar() { tx_.confirmar(); }

private:
    Transaccion tx_;
};

} // namespace zelbo
