#pragma once
// Posting of a payment received: cash, payment documents, the client's credit notes, bank
// deposits, the change and, for a sale, the unpaid rest on credit. The payment dialogs gather
// the values; this writes them in one transaction (the caller's, or its own).

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace zelbo {

/// `Pagos.IdPago`.
namespace FormasPago {
inline constexpr int Efectivo = 1;
inline constexpr int DocumentoPorCobrar = 3;
inline constexpr int Deposito = 5;
inline constexpr int NotaCredito = 6;
inline constexpr int Tarjeta = 8;
}

struct LineaDocumentoPago {
    int idPago = 0;
    int idEmisor = 0;
    qint64 nDoc = 0;
    QDate fechaV;
    Dinero monto;
    int idDocPago = 0; ///< filled by the posting
};

/// Part of a payment deposited into a bank account.
struct DepositoPago {
    int idCuenta = 0;
    qint64 nDoc = 0;
    QDate fechaV;
    Dinero monto;
};

struct Pago {
    bool venta = true;        ///< a sale (the rest may go on credit) or a payment on account
    int idCliente = 0;
    QDate fechaVenta;
    Dinero totalAPagar;       ///< lowered to the unpaid remainder
    int idMov = 0;
    QDate fechaPago;          ///< due date of a rest left on credit (invalid: none)
    Dinero totalPref;         ///< documents to collect
    bool abonarDif = false;   ///< the excess is credited to the client (by the caller)
    bool noVuelto = false;    ///< the excess cash stays in the register for the client
    Dinero efectivo;
    int idCaja = 0;
    int idDocRg = 1;
    NumeroTecleado nDoc;      ///< the receipt number typed or proposed; receives the number stored
    /// `nDoc` is the dialog's proposal for a self-numbering type: taken meanwhile, the receipt
    /// is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha;
    QString descripcion;
    QVector<LineaDocumentoPago> lineas;
    QVector<DepositoPago> depositos;
};

struct ResultadoPago {
    Dinero vuelto;            ///< change to show once the caller has committed (0: none)
    int idMovCaja = 0;
};

/// Posts an accepted payment; `idMovCaja` is the key wished for the cash header (0 = new).
/// Refused with the message to show after the rollback (ErrorBaseDatos with number
/// posteo::kErrorRegla): an amount the boxes do not take (cash below zero on what is owed,
/// a line or deposit not above zero, anything past the boxes' range), a payment on account of
/// nothing, a credit note that no longer pays (annulled, spent meanwhile, unknown). The
/// register's balance moves by exactly the lines written under it.
ResultadoPago PostearPago(Pago& pago, int idMovCaja = 0);

/// The refusal of a credit-note line, or empty when note `nDoc` of the client still pays `monto`.
QString RevisarNotaCredito(int idCliente, qint64 nDoc, Dinero monto);

/// The refusal of the cash typed against `debido`, or empty: cash is never below zero on an
/// amount owed, nor past the boxes' range; 0 is no cash.
QString RechazoEfectivo(Dinero efectivo, Dinero debido);

struct PagoEfectivo {
    Dinero total;             ///< what the register gains
    Dinero totalAPagar;       ///< lowered by the cash posted
    Dinero efectivo;
    int idCaja = 0;
    int idMov = 0;
    QDate fecha;
    QString descripcion;
};

/// Posts a cash-only payment: nothing when the total is 0. Returns the `MovCaja` key used
/// (`idMovCaja` when not 0), or `idMovCaja` unchanged when nothing was written. Cash the boxes
/// do not take is refused as `PostearPago` refuses it.
int PostearPagoEfectivo(PagoEfectivo& pago, int idMovCaja = 0);

/// An amount in the currency form of messages ("Q 1,250.00").
QString TextoMoneda(Dinero monto);
/// "VUELTO:  " and the change, the text the caller shows after its commit.
QString TextoVuelto(Dinero vuelto);

} // namespace zelbo
