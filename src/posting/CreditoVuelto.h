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
/// With `registro`, each part taken is kept under that movement (a positive `MovNtCredito` row on
/// the balance note) so that undoing it can give the part back with DevolverVueltoRetirado.
Dinero RetirarVuelto(int idMov, const QString& rechazo, std::optional<Dinero> tope = std::nullopt, int registro = 0);

/// Where an undone take-back credits its parts again: the operation the credit came from, and at
/// most how much of it goes there (the last destination takes whatever is left).
struct DestinoVuelto {
    int idMov = 0;
    Dinero tope;
};

/// Undoes, inside the caller's transaction, what RetirarVuelto kept under `registro`: each part is
/// credited again to the client under the destinations in order, and the kept rows go.
/// Nothing is written when `registro` kept nothing.
void DevolverVueltoRetirado(int registro, const QVector<DestinoVuelto>& destinos);

} // namespace zelbo
