#pragma once
// What the receivables screen posts besides the client's notes: a payment spread over the open
// receivables, the annulment and the collection of the payment documents still in collection,
// and the client's temporary credit.
//
// Every function joins the caller's transaction or opens its own, and throws
// zelbo::ErrorBaseDatos. A refusal the user is to read carries posteo::kErrorRegla; the caller
// shows it after the rollback and reloads, since what it listed is no longer so.

#include "core/Dinero.h"
#include "posting/DocumentosCobro.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace zelbo::abonos {

/// Refusal of a payment computed from figures another station changed meanwhile.
inline const QString kCuentaCambio =
    QStringLiteral("El saldo de una cuenta cambió en otra estación. Las cuentas se cargan de nuevo.");

/// An open receivable as the screen listed it, in the grid's order.
struct CuentaAbono {
    int idCuenta = 0;
    QString documento;
    QString nDoc;
    Dinero saldo;     ///< balance as listed
    Dinero enCobro;   ///< of it, paid by documents still in collection
    bool seleccion = false;
};

/// An amount to spread: cash and any means that is not a document (marker 1), or a document in
/// collection (its `IdDocPago`, never 1).
struct MedioAbono {
    Dinero monto;
    int marca = 1;
};

/// One payment row: `fila` is the receivable's position in the list.
struct Aplicado {
    int fila = 0;
    Dinero abono;
    int tipoM = 1;
    int marca = 1;
};

/// Spreads the means in order over the receivables taking part (all with `todo`, else the ticked
/// ones), each means continuing on the receivable where the one before stopped; only what is
/// open (balance less what is in collection) is taken. A document's rows stay in collection while
/// `docsEnCobro`. What no receivable takes is left unapplied: an overpayment is the caller's.
QVector<Aplicado> Repartir(const QVector<CuentaAbono>& cuentas, bool todo, const QVector<MedioAbono>& medios, bool docsEnCobro);

struct PagoCuentas {
    int idMov = 0;            ///< the payment's log row, already written
    QString cliente;          ///< the client's name as shown
    QDate fecha;
    int idDocRg = 1;
    qint64 nDoc = 0;
    Dinero recibido;          ///< everything received, for the description
    bool todo = false;
    bool docsEnCobro = true;
    QString etiquetaConsignacion;
    QVector<CuentaAbono> cuentas;
    QVector<MedioAbono> medios; ///< cash first, then each document in the dialog's order
};

/// Writes the payment rows, lowers the balances of what is paid, completes consignment sales and
/// describes the log row. Each receivable reached is taken and its open amount read again: when
/// it is not what the list showed, the payment is refused with kCuentaCambio. Nothing received,
/// or more than the boxes take, is refused as the payment dialog refuses it.
void AplicarPago(const PagoCuentas& p);

/// A payment document in collection as the "Detalle" grid listed it.
struct DocumentoEnCobro {
    int idDocPago = 0;
    int idPago = 0;
    Dinero monto;
    int origen = 0;   ///< `OrigenesDocPago`; any other has no register or account line
    int idOrigen = 0;
    int estado = 0;   ///< the document's state as listed
    QString nDoc;     ///< named in a refusal
};

/// Annuls the documents: one log row '10', a cash header per register (its balance lowered by
/// each document), a bank header per account (balance unchanged), the documents annulled and the
/// client payments made with them annulled. Returns the log row's `IdMov`.
int AnularDocumentos(const QVector<DocumentoEnCobro>& docs, const QString& cliente, const QDate& fecha);

/// Collects the documents: two log rows '10', per document in a register a pair of headers
/// (out for collection, collected), a bank header per account whose balance rises by documents
/// in clearing, the client payments made with them paid and their receivables lowered, the
/// documents collected. Returns the second log row's `IdMov`.
int CobrarDocumentos(const QVector<DocumentoEnCobro>& docs, const QString& cliente, const QDate& fecha);

/// Refusal of temporary credit for a client no longer stored.
inline const QString kClienteBorrado = QStringLiteral("El cliente ya no existe: fue eliminado en otra estación.");

/// Puts the client in temporary credit; refused with kClienteBorrado when nothing was written.
void HabilitarCreditoTemporal(int idCliente);

} // namespace zelbo::abonos
