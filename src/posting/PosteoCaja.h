#pragma once
// Cash posting: the register's balance, cash movement headers and their lines. Every change of
// a register's balance is relative, so two stations posting at once both count; each line
// carries the balance read back inside the same transaction.

#include "core/Conexion.h"
#include "core/Dinero.h"

#include <QDate>
#include <QString>

namespace zelbo {

/// Refusal of a cash document number another movement of the type already holds.
inline const QString kNumeroCajaUsado = QStringLiteral("El Número de documento ya existe");
/// After the commit: the cash-out went under `guardado`, not the `mostrado` its dialog showed
/// (another station took that one meanwhile). Empty when they agree.
QString AvisoNumeroEgreso(qint64 mostrado, qint64 guardado);

/// Refusal of a route seller's own register in a movement made at the counter: his money
/// settlement would count that money as cash of his sales.
inline const QString kCajaRutero = QStringLiteral(
    "La caja de un Rutero no recibe movimientos de mostrador: su dinero entra y sale con el \"Cuadre Monetario de Rutero\".");
/// Throws kCajaRutero (zelbo::ErrorBaseDatos) when `idCaja` is a route seller's own (a negative key).
void RechazarCajaRutero(int idCaja);

struct EncabezadoCaja {
    int idMov = 0;
    int idCaja = 0;
    int idDocRg = 1;
    qint64 nDoc = 0;
    QDate fecha;
    QString motivo;
    int tipoM = 1;  ///< 1 in, 2 out
    int estado = 1;
};

/// Opens the caller's transaction or joins it; nothing is kept before `Confirmar`.
class PosteoCaja {
public:
    PosteoCaja();

    /// Adds `delta` to the register's balance and returns the balance after it.
    Dinero MoverBalance(int idCaja, Dinero delta);
    Dinero Balance(int idCaja);
    /// The number a receipt of `idDocRg` is stored with: the proposal, or the next one no cash
    /// movement of the type holds (`tomarSiguiente` false: a held number is refused with
    /// kNumeroCajaUsado); the type's counter always moves past it.
    qint64 NumerarRecibo(int idDocRg, qint64 propuesto, bool tomarSiguiente = true);
    /// The refusal (`mensaje`, then who holds it) of `numero` typed for a receipt of `idDocRg`;
    /// empty when it is free. Read without a claim: the posting checks again.
    static QString RechazoRecibo(int idDocRg, qint64 numero, const QString& mensaje = kNumeroCajaUsado);
    /// The number `NumerarRecibo` would give a receipt of `idDocRg` now, read without a claim.
    static qint64 PropuestaRecibo(int idDocRg);
    /// Writes a `MovCaja` header under `idMovCaja` (0 = a new key); returns the key.
    int AbrirMovimiento(const EncabezadoCaja& e, int idMovCaja = 0);
    void AgregarLinea(int idMovCaja, int idDocPago, int idPago, Dinero monto, Dinero saldo, int estadoDoc = 1);
    /// `MoverBalance(idCaja, delta)`, then `AgregarLinea` with the balance after it as the line's
    /// balance; returns that balance.
    Dinero MoverBalanceConLinea(int idCaja, Dinero delta, int idMovCaja, int idDocPago, int idPago, Dinero monto,
                                int estadoDoc = 1);

    void Confirmar() { tx_.confirmar(); }

private:
    Transaccion tx_;
};

} // namespace zelbo
