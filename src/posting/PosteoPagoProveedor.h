#pragma once
// A payment to a supplier over its open payables, and the settlement or annulment of the
// supplier's cheques in collection.
//
// The payment is one transaction: the log row ('6', with ',12' when cheques were entered and
// ',9' when cash was), the cheques (PagosSalientes.h, in list order), the cash out, the credit
// notes spent, then the discount and the amounts spread over the payables that qualify (the
// marked ones, or all with `todo`) in the order the screen shows them. Cheques are spread
// first, each under its own document and left in collection; cash and notes after them as one
// amount, paid at once. An amount (a dollar cheque at the payables' rates included) that the
// payables cannot take refuses the payment with `kAbonoMayorAlTotal`. The payment's document
// number is taken in the same transaction. Each payable reached is taken and read again in the transaction: one
// whose balance or amount in collection changed since the screen loaded it refuses the whole
// payment with `kCuentasCambiadas`. Nothing is printed here: the cheques written come back to
// be printed once the commit returned.

#include "core/Dinero.h"
#include "posting/PagosSalientes.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace zelbo::pagos {

inline const QString kCuentasCambiadas =
    QStringLiteral("Las cuentas del proveedor cambiaron en otra estación.\rSe cargan de nuevo; revise el abono.");

inline const QString kAbonoMayorAlTotal = QStringLiteral("Abono mayor al Total \rDe los Docs. Seleccionados");
inline const QString kAbonoDistinto = QStringLiteral("El abono no es la suma de las formas de pago.");

/// A payable as the screen shows it.
struct CuentaPagar {
    int idCuenta = 0;
    QString documento;
    qint64 nDoc = 0;
    Dinero saldo;       ///< as loaded, the part in collection included
    Dinero enCobro;     ///< its payments in collection
    double tc = 1;      ///< the purchase's exchange rate
    bool seleccion = false;
};

struct PagoProveedor {
    QString proveedor;  ///< the name, for the log row
    QDate fecha;        ///< the payment's date
    int idDocRg = 1;    ///< the payment's document; 1 carries no number
    NumeroTecleado nDoc; ///< the number typed for a manual document; an automatic one takes its next
    bool todo = false;  ///< every payable qualifies, marked or not
    QVector<ItemPago> lista;        ///< the methods in list order
    QVector<Cheque> cheques;        ///< in entry order
    QVector<Efectivo> efectivo;
    QVector<NotaCredito> notas;
    bool conCheques = false;        ///< a cheque was entered (even if removed again)
    bool conEfectivo = false;
    Dinero descuento;
    Dinero abono;                   ///< cash, cheques and notes listed: refused when it is not their sum
    QVector<CuentaPagar> cuentas;   ///< in the screen's order
};

struct ResultadoPagoProveedor {
    int idMov = 0;
    qint64 nDoc = 0;                ///< the payment's number as stored
    QString descripcion;            ///< the log row's final text
    QVector<QVariantList> cheques;  ///< for `ImprimirCheque`, after the commit
};

/// The payment's lines in local currency, spread as the posting spreads them after the discount:
/// a dollar cheque is worth what each payable's rate makes of it.
struct ValorAbono {
    Dinero local;
    bool sobraDolares = false; ///< part of a dollar cheque no payable can take
};
ValorAbono ValorLocal(const PagoProveedor& p);

/// The number a payment of `idDocRg` is offered: none that another payment of the type holds.
qint64 NumeroAbonoPropuesto(int idDocRg);

/// Posts and commits the payment; throws ErrorBaseDatos (nothing kept).
ResultadoPagoProveedor PostearPagoProveedor(const PagoProveedor& p);

/// A cheque in collection as the "Detalle" page lists it.
struct DocumentoProveedor {
    int idCuenta = 0;   ///< the bank account it stands in
    int idDocPago = 0;
    int idPago = 3;
    Dinero monto;
};

/// The cheques are void: their payments annulled, no balance moves. One log row '10', one bank
/// movement per account. Returns the log row's `IdMov`; throws (nothing kept).
int AnularDocumentosProveedor(const QList<DocumentoProveedor>& docs, const QDate& fecha, const QString& proveedor);
/// The cheques were cashed: the accounts' balances and the payables go down, the payments are
/// paid. Returns the log row's `IdMov`; throws (nothing kept).
int CobrarDocumentosProveedor(const QList<DocumentoProveedor>& docs, const QDate& fecha, const QString& proveedor);

} // namespace zelbo::pagos
