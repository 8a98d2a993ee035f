#pragma once
// Documents in collection and the payments they made, for clients and suppliers alike: the one
// place that claims a payment document and settles or annuls the payments behind it.
//
// A client or supplier payment made with a payment document (a cheque received or issued, a
// card slip, a deposit) is stored in collection: its `AbonosC`/`AbonosP` rows carry the
// document's `IdDocPago` in `Estado` and the party's in-collection `TipoM` (clients 3,
// suppliers 4), and the receivable or payable keeps its balance. When the document is settled
// (collected, or cashed at the bank) `LiquidarAbonos` pays those rows down; when it is annulled
// or rejected `CambiarAbonos` gives them another state. Only rows still in collection are
// touched: cash, discounts and credit-note uses (`Estado` 1) never are, and neither is a payment
// annulled before.
//
// `ReclamarDocumentos` takes documents out of the state the screen listed them in, still lying
// where it listed them (their newest `MovDocPago` row at that register or bank account). Two
// stations settling the same document: one claims it, the other's whole operation is refused
// with `kDocumentoMovido`.
//
// All of them join the caller's transaction (they write nothing of their own: no log row, no
// cash or bank line) and throw zelbo::ErrorBaseDatos; the caller's guard rolls back.

#include "core/Dinero.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace zelbo::cobro {

enum class Parte { Clientes, Proveedores };

/// Where a document lies: a cash register (1) or a bank account (2), as `MovDocPago.Origen`.
struct Lugar {
    int origen = 2;
    int idOrigen = 0;
};

/// Text of the refusal when a document is no longer where the list found it.
inline const QString kDocumentoMovido =
    QStringLiteral("Un documento seleccionado cambió de estado o de lugar en otra estación.");

/// Moves each document of `idsDocPago` from one of `estados` to `estadoNuevo`, provided its
/// newest place is `lugar`; `condicion` (the program's own text, may be empty) narrows further
/// (" AND IdEmisor = 0"). Any document not claimed refuses the whole operation with `rechazo`.
void ReclamarDocumentos(const QList<int>& idsDocPago, const QList<int>& estados, int estadoNuevo, const Lugar& lugar,
                        const QString& condicion = QString(), const QString& rechazo = kDocumentoMovido);

/// The payments still in collection whose `Estado` satisfies `documentos` (a condition of the
/// program's own, such as "= ?" or "IN (SELECT IdDocPago FROM DetalleMovCuenta WHERE
/// IdMovCuenta = ?)", with its `valores`) are paid: each receivable or payable goes down by its
/// payments, and each payment takes the balance its account was left with after it (in row
/// order) and counts as paid.
void LiquidarAbonos(Parte p, const QString& documentos, const QVariantList& valores);
/// Undoes `LiquidarAbonos` for the payments of one document: each receivable or payable gets its
/// payments back and each payment is in collection again with the balance it showed there.
void DevolverAbonos(Parte p, int idDocPago);
/// The payments still in collection of those documents take `tipoM` (annulled 0, or back in
/// collection); no balance moves.
void CambiarAbonos(Parte p, int tipoM, const QString& documentos, const QVariantList& valores);
/// The operations the document passed through (its register and account lines, the client
/// payments it made), by key; with `antesDe`, only those before that operation.
QVector<int> MovimientosDelDocumento(int idDocPago, int antesDe = 0);
/// Payments of those documents that were in collection once and now are not (blocked or rejected
/// documents) go back in collection.
void ReabrirAbonos(Parte p, const QString& documentos, const QVariantList& valores);

} // namespace zelbo::cobro
