#pragma once
// What the receivables screen reads of one client: the open receivables with their payments,
// the totals, the overdue buckets, the balance in favour, the payment documents in collection,
// the statement with its running balance and the ageing by buckets. Plain reads, no widgets;
// the one write is the change of a due date.
//
// A client key below 0 is a route seller's own client row: while sales are not billed to the
// seller, that scope also takes the clients assigned to him.

#include "core/Dinero.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace zelbo::cobros {

/// The amount text of the statement and ageing: "Q 0.00" for 0, else the currency format.
QString TextoMonto(const Dinero& monto);

/// True when the key's receivables are read in seller scope.
bool AlcanceVendedor(int idCliente);

struct CuentaPendiente {
    int idCuenta = 0;
    QDate fecha;
    QString documento;
    QString nDoc;
    Dinero monto;
    Dinero abonos;
    Dinero saldo;
    QDate fechaV;            ///< invalid when the account has none (stored as 1900)
    std::optional<int> dias; ///< days overdue; none without a due date
    QString descrip;
};

/// Overdue balances by the days since the due date (since the date for accounts without
/// one), as the "Deudas atrasadas" boxes show them: each bucket floored at 0.
struct SaldosVencidos {
    Dinero saldo30;
    Dinero saldo60;
    Dinero saldo90;
    Dinero saldoN;
};

/// A payment document of the client still in collection.
struct DocumentoCobro {
    int idOrigen = 0;
    int origen = 0;
    int idDocPago = 0;
    int idPago = 0;
    int idEmisor = 0;
    QDate fechaV;
    QString nDoc;
    Dinero monto;
    int estado = 0;
    QString banco; ///< the issuer's name
    QString pago;  ///< the payment kind's name
};

/// What the account list shows of a client, read together.
struct CuentasCliente {
    /// The open receivables, sorted by account, date, number and due date. Annulled payments
    /// never count in "Abonos".
    std::vector<CuentaPendiente> cuentas;
    /// What payment documents still in collection hold of them, in total and by account.
    Dinero totalEnCobro;
    QHash<int, Dinero> enCobroPorCuenta;
    std::vector<DocumentoCobro> documentos;
    /// A negative key's buckets take the seller's clients too, even when the list does not
    /// (sales billed to the seller), so "Por pagar" may come out negative.
    SaldosVencidos vencidos;
};
CuentasCliente LeerCuentas(int idCliente);

/// The balance in favour (what is left of the client's row of kind -2) and what is left of
/// every credit note of the client.
struct SaldosFavor {
    Dinero aFavor;
    Dinero notasCredito;
};
SaldosFavor LeerSaldosFavor(int idCliente);

/// Moves an account's due date: the log row '7' and the update in one transaction. Throws,
/// also when the account is gone.
void CambiarFechaPago(int idCuenta, const QString& documento, const QString& nDoc, const QDate& anterior, const QDate& nueva);

/// One line of the statement, in date and movement order, with the running balance after it.
struct FilaHistorial {
    int idMov = 0;
    QDate fecha;
    QString documento;
    QString numero;
    Dinero debe;
    Dinero haber;
    Dinero saldo;
    QString motivo; ///< the cash movement's reason, else the row's description (150 characters)
};
std::vector<FilaHistorial> LeerHistorial(int idCliente);

/// One sale charge dated up to today, its payments and its balance in its age bucket.
struct FilaAntiguedad {
    int idMov = 0;
    QDate fecha;
    QString documento;
    QString numero;
    QDate fechaV;
    Dinero debe;
    Dinero abonos;
    Dinero saldo;
    QString motivo;
    int dias = 0;
    /// 0 "00-15", 1 "16-30", 2 "31-45", 3 "46-60", 4 "+60".
    int cubeta = 0;
};
/// The bucket of a charge aged `dias` (0 or more).
int CubetaAntiguedad(int dias);
std::vector<FilaAntiguedad> LeerAntiguedad(int idCliente);

} // namespace zelbo::cobros
