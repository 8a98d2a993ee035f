#pragma once
// Money paid out to a supplier, as the purchase and the payables screen both pay it: cheques
// drawn on the business's accounts, cash out of a register, and supplier credit notes spent.
// The lines are what the payment dialogs gave; each function writes one line's rows under the
// caller's movement and joins the caller's transaction (throws zelbo::ErrorBaseDatos).
//
// A cheque stays in collection: its account's balance does not move until the cheque is
// settled (DocumentosCobro.h), and its bank line records the balance as it stands. Cash leaves
// the register at once: the balance falls relatively. A cash document's number is taken under
// the type's counter, refused when another document holds a number the user typed, and the
// counter always moves past it.

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QString>

namespace zelbo::pagos {

/// A cash line: 0 cash register, 1 date, 2 number, 3 description, 4 document type, 5 amount.
struct Efectivo {
    int Id = 0, IdCaja = 0;
    QDate Fecha;
    NumeroTecleado Ndoc; ///< as typed in the cash-out dialog; blank takes the next
    int IdDocRg = 0;
    Dinero Monto;
    QString Descrip;
    /// `Ndoc` is the cash-out dialog's proposal for a self-numbering type: taken meanwhile, the
    /// next free number is stored. A typed number is refused instead.
    bool numeroPropuesto = false;
};
/// A cheque line: the account, date, cheque number, payee, reference and amount.
struct Cheque {
    int Id = 0, IdCuenta = 0;
    QDate Fecha;
    qint64 Ndoc = 0;
    QString Paguesea, Descrip;
    Dinero Monto;
    int Moneda = 0;     ///< 1: a dollar account
    int IdDocPago = 0;  ///< the document written for it
};
/// A credit-note line: the note and the part of it applied.
struct NotaCredito {
    int Id = 0, IdNtCredito = 0;
    qint64 Ndoc = 0;
    Dinero Monto;
};
/// An entry of a payment methods list, in the order the user made it.
struct ItemPago {
    QString texto;
    int id = 0; ///< the line's key; 0 for an entry without a line (credit, discount)
};

/// Writes the cheque under `idMov` (bank movement `TipoM` 3 with its line, the document in
/// collection); returns its `IdDocPago`.
int EmitirCheque(int idMov, const Cheque& c);
/// Takes the cash out of its register under `idMov`; returns the number stored. The line records
/// the register's balance after the withdrawal, as read back in the transaction.
qint64 EgresarEfectivo(int idMov, const Efectivo& e);
/// The same under the document and number `e` carries, taken by the caller: a supplier payment's
/// cash-out is the payment's own document.
void EgresarEfectivoNumerado(int idMov, const Efectivo& e);
/// Spends the note's part for `idMov` (the notes posting claims it).
void UsarNota(int idMov, const NotaCredito& n);

/// The six values `ImprimirCheque` takes for a cheque written.
QVariantList DatosImpresion(const Cheque& c);

} // namespace zelbo::pagos
