#pragma once
// Undoing a recorded operation as a whole: every row written under one movement-log key gets a
// counter-entry (stock, cash, bank), an annulled state (sales, purchases, credit notes) or is
// deleted (payments, receivables, payables, note uses, settlements, service orders, expenses),
// all under a new movement-log row and in one transaction.

#include "core/Dinero.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace zelbo::anulacion {

/// The text of every refusal of a row that another annulment got to first.
inline const QString kYaAnulado = QStringLiteral("El movimiento ya fue anulado.");

/// Annuls the operation `IdMov`, logging `Descripcion`. With `Transaccion` true the engine runs
/// in its own transaction: on an error it rolls back, shows the error under "Error" and returns
/// false. With false it joins the caller's open transaction and throws zelbo::ErrorBaseDatos on
/// an error without showing anything; the caller rolls back, then shows it. `avisos` gets what
/// the caller shows once committed: each cost or price a later write kept from coming back
/// exactly, and the figure left.
bool AnularMovimiento(int IdMov, const QString& Descripcion, bool Transaccion, QStringList* avisos = nullptr);

/// What annulling `IdMov` now would refuse (the text AnularMovimiento would show), empty when it
/// would go through; writes nothing (posteo::Ensayar). Outside any open transaction.
QString RechazoAnulacion(int IdMov);

/// A cash register whose money an annulment moves: its balance now and once annulled.
struct EfectoCaja {
    int idCaja = 0;
    QString caja;
    Dinero saldo;
    Dinero saldoDespues;
};
/// What annulling `IdMov` would leave in each register its live cash movements touched;
/// reads only. A closing may have taken a sale's cash out since: the register then goes below 0.
std::vector<EfectoCaja> EfectoEnCajas(int IdMov);

/// Counter-entry of one cash-register header under `idMovAnulacion` (inside the engine's
/// transaction). Throws zelbo::ErrorBaseDatos.
void AnularMovCaja(int idMovCaja, int idMovAnulacion);
/// Counter-entry of one bank-account header under `idMovAnulacion`. Throws zelbo::ErrorBaseDatos.
void AnularMovCuentas(int idMovCuenta, int idMovAnulacion);

/// Puts back in collection the payments that a payment-document movement had collected or
/// annulled, giving the paid accounts their amounts back after a collection. 0 or an unknown
/// key does nothing.
void RevertirPagoDocumento(int IdMovDocPago);

/// Takes the purchase of `IdMov` out of the weighted average cost of its products (and of one
/// combo per product); call while the purchase is live and its stock still in place. Only for a
/// purchase posted before purchases recorded their cost steps (posting/CambiosCosto.h), and not
/// for the products in `retomados`, whose later writes its annulment took again instead.
void RecalcularCostosCompra(int IdMov, const QSet<int>& retomados = {});

} // namespace zelbo::anulacion
