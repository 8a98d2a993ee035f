#pragma once
// Change a client leaves with the business: it becomes the client's credit balance (one note
// of kind -2 per client) and a use of that note under the paying movement.

#include "core/Dinero.h"

#include <QString>
#include <QVector>

#include <optional>

namespace zelbo {

/// Credits the change of a payment to the client inside the caller's transaction.
/// `diferencia` is the payment's difference, negative when there is change (total − paid);
/// nothing is written when it is not negative. Returns the note's `IdDoc` (0: nothing written).
/// With `registrarNota` a new balance note hangs on a log row of its own ("Movimiento interno del
/// sistema"), as the receivables' payments keep it; otherwise it gets `IdMov` 0.
/// Throws ErrorBaseDatos.
int AcreditarVuelto(int idCliente, int idMov, Dinero diferencia, bool registrarNota = false);

/// Takes back, inside the caller's transaction, what AcreditarVuelto credited under `idMov`, at
/// most `tope` when one is given: the balance note's `Monto` goes down by it and the use record
/// goes (or shrinks). Refused with `rechazo` (posteo::kErrorRegla) when the note no longer holds
/// that much: the credit was spent. Returns what was taken back.
/// `idNota`, when given, receives the balance note it took from.
Dinero RetirarVuelto(int idMov, const QString& rechazo, std::optional<Dinero> tope = std::nullopt, int* idNota = nullptr);

/// Keeps under `registro` (an annulment of payment documents), inside the caller's transaction,
/// what RetirarVuelto took back from note `idNota`: one row per document with a line under
/// `registro`, in the order of their keys, and within it per operation the document passed
/// through before, in theirs (0 where nothing was taken). Nothing is kept when nothing was taken.
void GuardarVueltoRetirado(int registro, int idNota, const QVector<Dinero>& partes);

/// Undoes what GuardarVueltoRetirado kept under `registro`: each row is credited to the client
/// again under its operation in `origenes` (the same walk, read again), and the rows go. Refused
/// when the walk no longer matches the rows. Nothing is written when nothing was kept.
void DevolverVueltoRetirado(int registro, const QVector<int>& origenes);

} // namespace zelbo
