#pragma once
// Credit and debit notes of clients and suppliers: the one place that writes, changes, deletes
// and spends them.
//
// Every function joins the caller's open transaction, or runs in one of its own, and throws
// zelbo::ErrorBaseDatos on any failure. A refusal the user is to read carries the number
// posteo::kErrorRegla and the message as its description; the caller shows it once its
// transaction has rolled back.
//
// A note that belongs to a larger operation (a return of goods, a client advance, the settlement
// of a credit balance, a route seller's money) is written by that operation's own posting: it
// writes its movement-log row, then calls GuardarNotaCredito or GuardarNotaDebito with that
// `IdMov` inside the same transaction. The note then hangs on the caller's movement (annulling
// the movement annuls the note) and no '27' row of its own is written. The user's choice of
// client and number is made before the transaction opens (ElegirNotaCredito), so no dialog waits
// while it is open.
//
// Number guard: the number of a new or changed note is checked again inside the transaction
// against the other notes of its kind, and unique indexes of the schema refuse what two
// stations store at the same moment; both ways end in the same message ("La nota de crédito
// No. 12\r\nya existe. "), and nothing of the note is stored.
//
// Spending a note (a payment with it, a client note taken out of the credit balance) goes through
// UsarNotaCredito: its `Liquidado` rises only while the note is open and still holds the amount,
// so two stations cannot overdraw it, and a `MovNtCredito` row records the use under the
// operation's `IdMov`; DevolverUsosNotas gives such uses back.

#include "core/Dinero.h"

#include <QDate>
#include <QString>

namespace zelbo::notas {

/// A credit note to store: `tipo` 2 a client's note (`TiposNota`), 1 a supplier's.
struct NotaCredito {
    int tipo = 2;
    int id = 0;         ///< the client or supplier
    qint64 nDoc = 0;
    Dinero monto;
    QString razon;
    QString detalle;    ///< kept in `Valor1`: "quantity~description~amount;" per line; empty for none
};

/// A debit note to store with its receivable (client, `tipo` 2) or payable (supplier, `tipo` 1).
struct NotaDebito {
    int tipo = 2;
    int id = 0;
    qint64 nDoc = 0;
    Dinero monto;
    QString razon;
    QDate fecha;        ///< the receivable's or payable's date
};

/// Why a credit note of `tipo` and owner `id` may not take the number `nDoc`, or empty when it
/// may; `idDoc` is the note itself (0 for a new one), which never conflicts with itself.
QString RevisarNumeroCredito(int tipo, int id, qint64 nDoc, int idDoc = 0);
/// The same for debit notes.
QString RevisarNumeroDebito(int tipo, int id, qint64 nDoc, int idDoc = 0);

/// Stores a new credit note (open, nothing applied) under `idMov`; returns its `IdDoc`. An
/// amount below zero or past the money boxes' range is refused (0 is a note of nothing).
int GuardarNotaCredito(int idMov, const NotaCredito& n);
/// Changes the amount, reason and number of the stored note `idDoc`. Refused when the note is no
/// longer open or has applied more than the new amount ("Monto menor a Liquidado"). A supplier's
/// note may also be spent; its state then follows the amounts (spent when nothing is left).
void CambiarNotaCredito(int idDoc, const NotaCredito& n);
/// Deletes the note `idDoc`, which must be open with nothing applied, logging '12' with
/// `descripcion`; what the note's own movement took from other notes (the credit balance a note
/// was made from) is given back. Returns the log row's `IdMov`.
int EliminarNotaCredito(int idDoc, const QString& descripcion);

/// Stores a new debit note and its receivable or payable (no due date), both under `idMov`;
/// returns the note's `IdDoc`. An amount not above zero or past the money boxes' range is refused.
int GuardarNotaDebito(int idMov, const NotaDebito& n);
/// Deletes the debit note `idDoc` with every receivable or payable of its movement, logging '12'
/// with `descripcion`. Refused while they carry a payment in force (one in collection included):
/// "La Nota de Débito ya ha sido Abonado\rElimine Antes los Abonos". Returns the log row's `IdMov`.
int EliminarNotaDebito(int idDoc, const QString& descripcion);

/// Spends `monto` of the credit note `idDoc` for the operation `idMov`: raises its `Liquidado`
/// (and marks it spent once nothing is left) and records the use. Refused when the note is not
/// open or holds less: "El Monto sobrepasa lo disponible\rNota de Crédito No. " and its number.
void UsarNotaCredito(int idMov, int idDoc, Dinero monto);
/// Gives back to their notes every use recorded under `idMov` and deletes those records.
void DevolverUsosNotas(int idMov);

} // namespace zelbo::notas
