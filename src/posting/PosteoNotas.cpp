/*
 * Stores, changes, spends and deletes credit and debit notes of clients and suppliers in SQL
 * tables, keeping the spent amount, the state and the matching account row in step. Public calls
 * wrap a single-attempt function that opens its own transaction and confirms it last, so a
 * rejection on the way leaves nothing confirmed. Rules that another station can upset are put into
 * the WHERE clause of the write, and the count of rows changed tells whether they held. Spending a
 * credit note also records the use under a movement, and those records are what later lets the
 * same movement give the credit back.
 */
#include "posting/PosteoNotas.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/NumeroDocumento.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "posting/Sentencias.h"
#include "posting/Unicidad.h"
#include "schema/Codigos.h"


namespace zelbo::notas {

using namespace codigos;
using posteo::Rechazar;

namespace {

// Only the supplier type is tested; whatever other type a note has is handled as a client's.
bool deProveedor(int tipo) { return tipo == TiposNota::Proveedor; }

// Empty text is bound as a typed NULL, so the column holds NULL and not an empty string.
QVariant textoONulo(const QString& t) { return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t); }

/// A credit note may be of nothing (one made for a caller whose total is 0), never below zero
/// nor past the money boxes' range.
void revisarCredito(const NotaCredito& n) { posteo::RevisarMonto(n.monto, QStringLiteral("Monto"), true); }

} // namespace

// Returns the message to show, or an empty string when the number is free. The row `idDoc` is left
// out of the search, so a note that keeps its own number while being changed does not collide with
// itself.
QString RevisarNumeroCredito(int tipo, int id, qint64 nDoc, int idDoc)
{
    // A note's number is always typed: 0 or a number out of range is no number to store.
    if (nDoc < 1 || nDoc > kNumeroDocumentoMaximo) return TextoNumeroInvalido(QString::number(nDoc));
    const QString numero = QStringLiteral("La nota de crédito No. ") + QString::number(nDoc) + QStringLiteral("\r\n");
    // Supplier numbers are unique per supplier: two suppliers may both have a note 15, one
    // supplier may not. The state is not looked at, so an annulled note also blocks its number.
    if (deProveedor(tipo)) {
        if (posteo::valor(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE NDoc = ? AND Id = ? AND Tipo = ? AND IdDoc <> ?"),
                          {nDoc, id, tipo, idDoc})
                .isValid())
            return numero + QStringLiteral("ya existe para este proveedor. ");
        return QString();
    }
    // Client notes share one series: an annulled note keeps its number.
    const QVariant estado = posteo::valor(QStringLiteral("SELECT MAX(CASE WHEN Estado <> ? THEN 1 ELSE 0 END) FROM NotasCredito "
                                                         "WHERE NDoc = ? AND Tipo = ? AND IdDoc <> ?"),
                                          {EstadosNota::Anulada, nDoc, tipo, idDoc});
    // MAX over no rows is NULL, which means nobody holds the number. Otherwise 1 means at least
    // one holder is not annulled and 0 that none was found in force, which picks between the two
    // messages below.
    if (estado.isNull()) return QString();
    return numero + (estado.toInt() == 1 ? QStringLiteral("ya existe. ") : QStringLiteral("esta anulada."));
}

// Same contract as `RevisarNumeroCredito`: empty means free, and `idDoc` is excluded. The state
// plays no part in either search here.
QString RevisarNumeroDebito(int tipo, int id, qint64 nDoc, int idDoc)
{
    if (nDoc < 1 || nDoc > kNumeroDocumentoMaximo) return TextoNumeroInvalido(QString::number(nDoc));
    if (deProveedor(tipo)) {
        if (posteo::valor(QStringLiteral("SELECT IdDoc FROM NotasDebito WHERE NDoc = ? AND Id = ? AND Tipo = ? AND IdDoc <> ?"),
                          {nDoc, id, tipo, idDoc})
                .isValid())
            return QStringLiteral("La Nota de Débito No. ") + QString::number(nDoc) + QStringLiteral("\r\nya existe para este proveedor. ");
        return QString();
    }
    // The party's id is missing from this search on purpose: client notes share one series, so
    // number 15 of one client blocks it for all the others.
    if (posteo::valor(QStringLiteral("SELECT IdDoc FROM NotasDebito WHERE NDoc = ? AND Tipo = ? AND IdDoc <> ?"), {nDoc, tipo, idDoc})
            .isValid())
        return QStringLiteral("La nota de Débito No. ") + QString::number(nDoc) + QStringLiteral("\r\nya existe. ");
    return QString();
}

namespace {

// Runs one attempt at storing a new credit note, nothing spent and open. The number is checked
// first for a clear message, and the same check is handed to `EscribirUnico` together with the
// insert, because another station can take the number between the two.
int guardarCreditoUnaVez(int idMov, const NotaCredito& n)
{
    revisarCredito(n);
    Transaccion t;
    auto revisar = [&n] { return RevisarNumeroCredito(n.tipo, n.id, n.nDoc); };
    if (const QString r = revisar(); !r.isEmpty()) Rechazar(r);
    int idDoc = 0;
    posteo::EscribirUnico(
        [&] {
            // The value list starts at `IdMov`: the key column is named separately, and its value
            // comes back as the result.
            idDoc = posteo::Insertar(QStringLiteral("NotasCredito(IdDoc,IdMov,Id,NDoc,Monto,Liquidado,Estado,Tipo,Razon,Valor1)"),
                                     QStringLiteral("IdDoc"),
                                     {idMov, n.id, n.nDoc, n.monto.aVariant(), 0, EstadosNota::Abierta, n.tipo, n.razon,
                                      textoONulo(n.detalle)});
        },
        revisar);
    t.confirmar();
    return idDoc;
}

} // namespace

int GuardarNotaCredito(int idMov, const NotaCredito& n)
{
    return posteo::Reintentando([&] { return guardarCreditoUnaVez(idMov, n); });
}

namespace {

// Rewrites amount, reason and number only. `Id` and `Tipo` are not updated, yet `n.id` and
// `n.tipo` choose the series to check and the branch below, so they must match the stored row.
void cambiarCreditoUnaVez(int idDoc, const NotaCredito& n)
{
    // Only a screen changes a note, for an amount typed: one of nothing would leave it spent.
    posteo::RevisarMonto(n.monto, QStringLiteral("Monto"));
    Transaccion t;
    auto revisar = [&n, idDoc] { return RevisarNumeroCredito(n.tipo, n.id, n.nDoc, idDoc); };
    if (const QString r = revisar(); !r.isEmpty()) Rechazar(r);
    // What another station applied meanwhile counts: the amount never goes below it.
    int cambiadas = 0;
    posteo::EscribirUnico(
        [&] {
            // With 60 already applied, a supplier note set to 60 becomes spent, one set to 80 is
            // open with 20 left, and one set to 50 matches no row.
            if (n.tipo == TiposNota::Proveedor) {
                // A supplier note's state follows its amounts: spent once nothing is left of it,
                // open again when its amount rises above what was applied.
                cambiadas = posteo::ejecutar(
                    QStringLiteral("UPDATE NotasCredito SET Monto = ?, Razon = ?, NDoc = ?, "
                                   "Estado = CASE WHEN ROUND(COALESCE(Liquidado, 0), 4) >= ? THEN %1 ELSE %2 END "
                                   "WHERE IdDoc = ? AND Estado IN (%2, %1) AND ROUND(COALESCE(Liquidado, 0), 4) <= ?")
                        .arg(EstadosNota::Liquidada)
                        .arg(EstadosNota::Abierta),
                    {n.monto.aVariant(), n.razon, n.nDoc, n.monto.aVariant(), idDoc, n.monto.aVariant()});
                // This leaves only the lambda; the test of `cambiadas` further down still runs for
                // supplier notes.
                return;
            }
            // A client note has to be open to be changed, and its state is left as it is.
            cambiadas = posteo::ejecutar(QStringLiteral("UPDATE NotasCredito SET Monto = ?, Razon = ?, NDoc = ? WHERE IdDoc = ? AND Estado = ? "
                                                        "AND ROUND(COALESCE(Liquidado, 0), 4) <= ?"),
                                         {n.monto.aVariant(), n.razon, n.nDoc, idDoc, EstadosNota::Abierta, n.monto.aVariant()});
        },
        revisar);
    // No row changed has two possible causes. If the note is still in a state that allows changes,
    // the amount must have failed the condition; otherwise the note is gone or closed. This relies
    // on `Rechazar` not returning.
    if (cambiadas != 1) {
        if (posteo::valor(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE IdDoc = ? AND (Estado = ? OR (Estado = ? AND Tipo = ?))"),
                          {idDoc, EstadosNota::Abierta, EstadosNota::Liquidada, TiposNota::Proveedor})
                .isValid())
            Rechazar(QStringLiteral("Monto menor a Liquidado"));
        Rechazar(QStringLiteral("La nota de crédito No. ") + QString::number(n.nDoc) + QStringLiteral(" ya no está abierta."));
    }
    t.confirmar();
}

} // namespace

void CambiarNotaCredito(int idDoc, const NotaCredito& n)
{
    posteo::ReintentarSiChoca([&] { cambiarCreditoUnaVez(idDoc, n); });
}

namespace {

// Deletes an unspent, open note, logs the deletion and returns the log entry's id, not the note's.
int eliminarCreditoUnaVez(int idDoc, const QString& descripcion)
{
    Transaccion t;
    // Read before the delete, since the row is gone afterwards. A note that does not exist gives 0
    // here and is rejected by the delete below.
    const int idMov = posteo::valor(QStringLiteral("SELECT IdMov FROM NotasCredito WHERE IdDoc = ?"), {idDoc}).toInt();
    // Only while nothing of it is spent, also by another station since it was shown.
    if (posteo::ejecutar(QStringLiteral("DELETE FROM NotasCredito WHERE IdDoc = ? AND Estado = ? AND ROUND(COALESCE(Liquidado, 0), 4) = 0"),
                         {idDoc, EstadosNota::Abierta})
        != 1)
        Rechazar(QStringLiteral("La nota de crédito ya fue aplicada o eliminada."));
    const int idLog = posteo::RegistrarMovimiento(QString::fromLatin1(CodigosTablasMov::Bancos), descripcion);
    // The note's own movement may have spent other credit notes; those amounts go back to them
    // before this transaction is confirmed. Movement 0 means there is none to undo.
    if (idMov != 0) DevolverUsosNotas(idMov);
    t.confirmar();
    return idLog;
}

} // namespace

int EliminarNotaCredito(int idDoc, const QString& descripcion)
{
    return posteo::Reintentando([&] { return eliminarCreditoUnaVez(idDoc, descripcion); });
}

namespace {

// Writes the note and its account row together, so neither exists without the other.
int guardarDebitoUnaVez(int idMov, const NotaDebito& n)
{
    // A debit note of nothing would be a receivable or payable of nothing.
    posteo::RevisarMonto(n.monto, QStringLiteral("Monto"));
    Transaccion t;
    auto revisar = [&n] { return RevisarNumeroDebito(n.tipo, n.id, n.nDoc); };
    if (const QString r = revisar(); !r.isEmpty()) Rechazar(r);
    int idDoc = 0;
    posteo::EscribirUnico(
        [&] {
            idDoc = posteo::Insertar(QStringLiteral("NotasDebito(IdDoc,IdMov,Id,NDoc,Monto,Liquidado,Estado,Tipo,Razon)"), QStringLiteral("IdDoc"),
                                     {idMov, n.id, n.nDoc, n.monto.aVariant(), 0, EstadosNota::Abierta, n.tipo, n.razon});
        },
        revisar);
    const bool proveedor = deProveedor(n.tipo);
    // `Saldo` starts equal to `Monto`; deletion later takes a lower balance as a sign of payment.
    // It also finds this row again by movement, party and amount, so these three must match the
    // note's.
    posteo::Insertar(proveedor ? QStringLiteral("CuentasP(IdCuenta,IdMov,IdProveedor,Fecha,Saldo,TipoM,FechaV,Monto)")
                               : QStringLiteral("CuentasC(IdCuenta,IdMov,IdCliente,Fecha,Saldo,TipoM,FechaV,Monto)"),
                     QStringLiteral("IdCuenta"),
                     {idMov, n.id, n.fecha, n.monto.aVariant(), proveedor ? TiposCuenta::PorPagar : TiposCuenta::PorCobrar, FechaVacia(),
                      n.monto.aVariant()});
    t.confirmar();
    return idDoc;
}

} // namespace

int GuardarNotaDebito(int idMov, const NotaDebito& n)
{
    return posteo::Reintentando([&] { return guardarDebitoUnaVez(idMov, n); });
}

namespace {

// Works in a fixed order: find the account row, lock it, look for payments, then delete. Looking
// before locking would let a payment slip in between. Payments whose `TipoM` is 0 or NULL do not
// stop the deletion.
int eliminarDebitoUnaVez(int idDoc, const QString& descripcion)
{
    Transaccion t;
    // An invalid value means the row is missing. The type read here, not one passed by the caller,
    // decides which pair of tables is used.
    const QVariant tipo = posteo::valor(QStringLiteral("SELECT Tipo FROM NotasDebito WHERE IdDoc = ?"), {idDoc});
    if (!tipo.isValid()) Rechazar(QStringLiteral("La Nota de Débito ya fue eliminada."));
    const bool proveedor = deProveedor(tipo.toInt());
    // Table names cannot be bound as SQL parameters, so they are joined into the statements as
    // text.
    const QString cuentas = proveedor ? QStringLiteral("CuentasP") : QStringLiteral("CuentasC");
    const QString abonos = proveedor ? QStringLiteral("AbonosP") : QStringLiteral("AbonosC");
    // The note's own account row: a route settlement writes several notes, and the seller's own
    // charge, under one movement.
    const QVariant idCuenta =
        posteo::valor(QStringLiteral("SELECT c.IdCuenta FROM ") + cuentas + QStringLiteral(" c JOIN NotasDebito n ON n.IdMov = c.IdMov AND n.Id = c.")
                          + (proveedor ? QStringLiteral("IdProveedor") : QStringLiteral("IdCliente"))
                          + QStringLiteral(" AND ROUND(n.Monto, 4) = ROUND(c.Monto, 4) WHERE n.IdDoc = ? ORDER BY c.IdCuenta"),
                      {idDoc});
    // The account's row first: a payment another station posts to it waits until this ends.
    posteo::ejecutar(QStringLiteral("UPDATE ") + cuentas + QStringLiteral(" SET Saldo = Saldo WHERE IdCuenta = ?"), {idCuenta});
    // Any payment in force counts, one still in collection too, not only what lowered the balance.
    if (posteo::valor(QStringLiteral("SELECT 1 FROM ") + cuentas + QStringLiteral(" c WHERE c.IdCuenta = ? AND (ROUND(c.Saldo, 4) < ROUND(c.Monto, 4) "
                                                                                 "OR EXISTS (SELECT 1 FROM ")
                          + abonos + QStringLiteral(" a WHERE a.IdCuenta = c.IdCuenta AND COALESCE(a.TipoM, 0) <> 0))"),
                      {idCuenta})
            .isValid())
        Rechazar(QStringLiteral("La Nota de Débito ya ha sido Abonado\rElimine Antes los Abonos"));
    // Another station may have deleted the note after its type was read; the row count catches
    // that.
    if (posteo::ejecutar(QStringLiteral("DELETE FROM NotasDebito WHERE IdDoc = ?"), {idDoc}) != 1)
        Rechazar(QStringLiteral("La Nota de Débito ya fue eliminada."));
    posteo::ejecutar(QStringLiteral("DELETE FROM ") + cuentas + QStringLiteral(" WHERE IdCuenta = ?"), {idCuenta});
    const int idLog = posteo::RegistrarMovimiento(QString::fromLatin1(CodigosTablasMov::Bancos), descripcion);
    t.confirmar();
    return idLog;
}

} // namespace

int EliminarNotaDebito(int idDoc, const QString& descripcion)
{
    return posteo::Reintentando([&] { return eliminarDebitoUnaVez(idDoc, descripcion); });
}

namespace {

// Takes `monto` from an open note. With an amount of 100 and 70 spent, using 30 brings it to 100
// and marks it spent, while using 31 matches no row and is rejected.
void usarCreditoUnaVez(int idMov, int idDoc, Dinero monto)
{
    Transaccion t;
    // Conditional on what is left, so that a second station spending the same note meanwhile
    // makes this one fail instead of overdrawing it.
    if (posteo::ejecutar(QStringLiteral("UPDATE NotasCredito SET Liquidado = ROUND(COALESCE(Liquidado, 0) + ?, 4), "
                                        "Estado = CASE WHEN ROUND(COALESCE(Liquidado, 0) + ?, 4) >= ROUND(Monto, 4) THEN ? ELSE Estado END "
                                        "WHERE IdDoc = ? AND Estado = ? AND ROUND(Monto - COALESCE(Liquidado, 0), 4) >= ?"),
                         {monto.aVariant(), monto.aVariant(), EstadosNota::Liquidada, idDoc, EstadosNota::Abierta, monto.aVariant()})
        != 1) {
        // Read only to name the note in the message; it shows 0 if the note no longer exists.
        const qint64 nDoc = posteo::valor(QStringLiteral("SELECT NDoc FROM NotasCredito WHERE IdDoc = ?"), {idDoc}).toLongLong();
        Rechazar(QStringLiteral("El Monto sobrepasa lo disponible\rNota de Crédito No. ") + QString::number(nDoc));
    }
    // This row is what `DevolverUsosNotas` adds up later, so it has to be confirmed together with
    // the higher `Liquidado`.
    posteo::Insertar(QStringLiteral("MovNtCredito(IdMovNC,IdMov,IdNtCredito,Monto)"), QStringLiteral("IdMovNC"), {idMov, idDoc, monto.aVariant()});
    t.confirmar();
}

} // namespace

void UsarNotaCredito(int idMov, int idDoc, Dinero monto)
{
    posteo::ReintentarSiChoca([&] { usarCreditoUnaVez(idMov, idDoc, monto); });
}

namespace {

// Undoes every use recorded under one movement. If it took 20 and 15 from a note with 100 spent,
// the sum brings it to 65 and a spent note opens again; any other state stays. The outer IN
// matters: for a note without uses the sum is NULL and would wipe its `Liquidado`.
void devolverUsosUnaVez(int idMov)
{
    Transaccion t;
    posteo::ejecutar(QStringLiteral("UPDATE NotasCredito SET Liquidado = ROUND(COALESCE(Liquidado, 0) - "
                                    "(SELECT SUM(Monto) FROM MovNtCredito WHERE MovNtCredito.IdNtCredito = NotasCredito.IdDoc "
                                    "AND MovNtCredito.IdMov = ?), 4), Estado = CASE WHEN Estado = ? THEN ? ELSE Estado END "
                                    "WHERE IdDoc IN (SELECT IdNtCredito FROM MovNtCredito WHERE IdMov = ?)"),
                     {idMov, EstadosNota::Liquidada, EstadosNota::Abierta, idMov});
    // Must follow the update, whose subqueries read these rows. Once they are gone, a second call
    // for the movement finds nothing and gives nothing back twice.
    posteo::ejecutar(QStringLiteral("DELETE FROM MovNtCredito WHERE IdMov = ?"), {idMov});
    t.confirmar();
}

} // namespace

// A movement that used no notes is accepted and changes nothing.
void DevolverUsosNotas(int idMov)
{
    posteo::ReintentarSiChoca([&] { devolverUsosUnaVez(idMov); });
}

} // namespace zelbo::notas
