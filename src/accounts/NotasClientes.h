#pragma once
// What the client credit-note and debit-note screens decide without their widgets: the number
// they propose, the detail rows of a credit note, and the checks before a note is stored.

#include "core/Dinero.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zelbo::notas {

/// The number a new client note proposes: the highest number of the client notes of `tabla`
/// ("NotasCredito" or "NotasDebito"), annulled ones included, plus one; 1 when there is none.
qint64 ProponerNumero(const QString& tabla);

/// The rows of a credit note's detail ("quantity~description~amount;" per row), three fields
/// each; an empty detail gives one empty row. Any number of rows.
QVector<QStringList> FilasDetalle(const QString& detalle);

/// The first failed check: the message as shown and the control that takes the focus.
struct FallaNota {
    QString mensaje;
    int estilo = 32;
    QString titulo;
    QString foco; ///< control name; empty leaves the focus where it is
    explicit operator bool() const { return !mensaje.isEmpty(); }
};

/// What the checks of a client note read from its screen.
struct DatosNota {
    QString cliente;         ///< cleaned in place (trimmed, apostrophes as grave accents)
    int idCliente = 0;
    qint64 nDoc = 0;
    int idDoc = 0;           ///< the note being edited, 0 for a new one
    QString razon;           ///< cleaned in place
    Dinero monto;
    Dinero liquidado;
    Dinero saldoAFavor;      ///< 0 = no limit
    bool segundoPlano = false;
};

/// The checks of a client credit note, in their order: client, number taken ("ya existe. ") or
/// annulled ("esta anulada."), reason, amount (not 0 but in background use, never below zero nor
/// past the money boxes' range), amount below what is applied, amount above the credit balance
/// it comes from.
FallaNota ValidarNotaCredito(DatosNota& d);
/// The checks of a client debit note: client, number taken by any client debit note, reason,
/// amount (not 0, never below zero nor past the money boxes' range).
FallaNota ValidarNotaDebito(DatosNota& d);

} // namespace zelbo::notas
