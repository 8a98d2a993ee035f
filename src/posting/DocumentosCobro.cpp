/*
 * Claims payment documents and carries their payments between in collection, paid and other
 * states, with the same SQL for clients and suppliers. tablasDe picks the tables and state codes
 * of one party, and each function puts them into its statements. LiquidarAbonos saves each
 * payment's balance in `SaldosEnCobro` before changing it, and DevolverAbonos reads it back from
 * there. The payment functions take the documents as a condition that follows the `Estado` column,
 * with its bound values passed separately.
 */
#include "posting/DocumentosCobro.h"

#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <algorithm>

namespace zelbo::cobro {

using namespace posteo;

namespace {

// Documents claimed per statement: well below the bound values either database accepts.
constexpr int kLoteCobro = 400;

// What differs between the two parties: table names, the in-collection `TipoM` and the key under
// which their balances are kept.
struct Tablas {
    QString abonos, cuentas;
    int enCobro;
    int parte; ///< `SaldosEnCobro.Parte`
};

Tablas tablasDe(Parte p)
{
    if (p == Parte::Clientes)
        return {QStringLiteral("AbonosC"), QStringLiteral("CuentasC"), codigos::EstadosAbonoCliente::EnCobro, codigos::TiposCuenta::PorCobrar};
    return {QStringLiteral("AbonosP"), QStringLiteral("CuentasP"), codigos::EstadosAbonoProveedor::EnCobro, codigos::TiposCuenta::PorPagar};
}

// Builds the placeholders of an IN list: 3 gives "?,?,?".
QString marcasCobro(qsizetype n)
{
    QString r;
    for (qsizetype i = 0; i < n; ++i) r += i ? QStringLiteral(",?") : QStringLiteral("?");
    return r;
}

} // namespace

// Works in batches, so a refusal can come after earlier batches have already changed; the caller's
// rollback must undo those. An empty list runs no statement and is not refused.
void ReclamarDocumentos(const QList<int>& idsDocPago, const QList<int>& estados, int estadoNuevo, const Lugar& lugar,
                        const QString& condicion, const QString& rechazo)
{
    QVariantList previos;
    for (int e : estados) previos << e;
    for (qsizetype i = 0; i < idsDocPago.size(); i += kLoteCobro) {
        // The last batch takes what is left: 1000 documents go as 400, 400 and 200.
        const qsizetype n = std::min<qsizetype>(kLoteCobro, idsDocPago.size() - i);
        // The values follow the order of the placeholders: new state, accepted states, document
        // keys, then the place.
        QVariantList v{estadoNuevo};
        v += previos;
        for (qsizetype k = i; k < i + n; ++k) v << idsDocPago.at(k);
        v << lugar.origen << lugar.idOrigen;
        const int cambiados = Ejecutar(
            QStringLiteral("UPDATE DocPago SET Estado = ? WHERE Estado IN (") + marcasCobro(previos.size())
                + QStringLiteral(") AND IdDocPago IN (") + marcasCobro(n) + QStringLiteral(")") + condicion
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM MovDocPago m WHERE m.IdDocPago = DocPago.IdDocPago AND m.Origen = ?"
                                 " AND m.IdOrigen = ? AND m.IdMovDocPago = (SELECT MAX(x.IdMovDocPago) FROM MovDocPago x"
                                 " WHERE x.IdDocPago = DocPago.IdDocPago))"),
            v);
        // The count of changed rows is the whole check. A key given twice in a batch is also
        // refused, because its row changes only once.
        if (cambiados != n) Rechazar(rechazo);
    }
}

// The order of the statements matters: the old balances are saved first, the payments' balances
// are worked out from the reduced accounts, and `TipoM` changes last because every earlier
// statement finds its rows by it.
void LiquidarAbonos(Parte p, const QString& documentos, const QVariantList& valores)
{
    const Tablas t = tablasDe(p);
    // The first arg fills in the state and leaves %2 for the table or alias. For clients with
    // alias a and condition "= ?", the text "a%2" ends up as "a.TipoM = 3 AND a.Estado = ?".
    const QString enLote = QStringLiteral(".TipoM = %1 AND %2.Estado ").arg(t.enCobro) + documentos;
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    // What each payment showed in collection, for the collection's annulment to show it again.
    Ejecutar(QStringLiteral("INSERT INTO SaldosEnCobro (Parte, IdAbono, Saldo) SELECT ?, a.IdAbono, a.Saldo FROM %1 a WHERE a%2 "
                            "ON CONFLICT (Parte, IdAbono) DO UPDATE SET Saldo = EXCLUDED.Saldo")
                 .arg(t.abonos, enLote.arg(a)),
             QVariantList{t.parte} + valores);
    // Three statements, so that no statement reads the rows it changes (SQLite would see its own
    // writes): the accounts, then each payment's balance, then its state.
    Ejecutar(QStringLiteral("UPDATE %1 SET Saldo = ROUND(COALESCE(Saldo, 0) - (SELECT SUM(a.Abono) FROM %2 a WHERE a.IdCuenta = %1.IdCuenta "
                            "AND a%3), 4) WHERE IdCuenta IN (SELECT a.IdCuenta FROM %2 a WHERE a%3)")
                 .arg(t.cuentas, t.abonos, enLote.arg(a)),
             valores + valores);
    // Adds to the account's new balance the payments of this batch that come after the row. An
    // account of 100 with payments of 30 and 20 is now at 50, so the first payment shows 70 and
    // the second 50. The condition appears twice, hence the doubled values.
    Ejecutar(QStringLiteral("UPDATE %1 SET Saldo = ROUND((SELECT c.Saldo FROM %2 c WHERE c.IdCuenta = %1.IdCuenta) + COALESCE((SELECT SUM(b.Abono) "
                            "FROM %1 b WHERE b.IdCuenta = %1.IdCuenta AND b.IdAbono > %1.IdAbono AND b%3), 0), 4) WHERE %1%4")
                 .arg(t.abonos, t.cuentas, enLote.arg(b), enLote.arg(t.abonos)),
             valores + valores);
    Ejecutar(QStringLiteral("UPDATE %1 SET TipoM = ? WHERE %1%2").arg(t.abonos, enLote.arg(t.abonos)),
             QVariantList{p == Parte::Clientes ? codigos::EstadosAbonoCliente::Cancelado : codigos::EstadosAbonoProveedor::Cancelado}
                 + valores);
}

// Finds payments by document alone, whatever their `TipoM`, so it fits only a document whose
// payments LiquidarAbonos has settled; otherwise the accounts would rise by amounts never taken
// off.
void DevolverAbonos(Parte p, int idDocPago)
{
    const Tablas t = tablasDe(p);
    Ejecutar(QStringLiteral("UPDATE %1 SET Saldo = ROUND(COALESCE(Saldo, 0) + (SELECT SUM(a.Abono) FROM %2 a WHERE a.IdCuenta = %1.IdCuenta "
                            "AND a.Estado = ?), 4) WHERE IdCuenta IN (SELECT a.IdCuenta FROM %2 a WHERE a.Estado = ?)")
                 .arg(t.cuentas, t.abonos),
             {idDocPago, idDocPago});
    // A payment collected before its balance in collection was kept keeps the one it has.
    Ejecutar(QStringLiteral("UPDATE %1 SET TipoM = ?, Saldo = COALESCE((SELECT s.Saldo FROM SaldosEnCobro s WHERE s.Parte = ? "
                            "AND s.IdAbono = %1.IdAbono), Saldo) WHERE Estado = ?")
                 .arg(t.abonos),
             {t.enCobro, t.parte, idDocPago});
    // Comes last because the statement above still reads these saved balances.
    Ejecutar(QStringLiteral("DELETE FROM SaldosEnCobro WHERE Parte = ? AND IdAbono IN (SELECT IdAbono FROM %1 WHERE Estado = ?)").arg(t.abonos),
             {t.parte, idDocPago});
}

// The filter on the in-collection state leaves payments already paid or annulled as they are, even
// when their document matches.
void CambiarAbonos(Parte p, int tipoM, const QString& documentos, const QVariantList& valores)
{
    const Tablas t = tablasDe(p);
    Ejecutar(QStringLiteral("UPDATE %1 SET TipoM = ? WHERE TipoM = ? AND Estado ").arg(t.abonos) + documentos,
             QVariantList{tipoM, t.enCobro} + valores);
}

// Only `TipoM` changes here; account and payment balances keep their values.
void ReabrirAbonos(Parte p, const QString& documentos, const QVariantList& valores)
{
    const Tablas t = tablasDe(p);
    // Paid and annulled payments stay as they are; only documents' payments count.
    Ejecutar(QStringLiteral("UPDATE %1 SET TipoM = ? WHERE TipoM NOT IN (0, 1) AND Estado <> ? AND Estado ").arg(t.abonos) + documentos,
             QVariantList{t.enCobro, codigos::AbonoEstado::PagoDirecto} + valores);
}

// UNION drops repeats, so an operation that touched both a register and an account counts once.
// With operations 12, 15 and 20, an `antesDe` of 20 gives 12 and 15; 0 gives all three. The
// ascending order lets a caller repeat the walk and get the same positions.
QVector<int> MovimientosDelDocumento(int idDocPago, int antesDe)
{
    QVector<int> r;
    QSqlQuery& q = Preparada(QStringLiteral("SELECT MovCaja.IdMov FROM DetalleMovCaja JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja "
                                            "WHERE DetalleMovCaja.IdDocPago = ? UNION SELECT MovCuentas.IdMov FROM DetalleMovCuenta "
                                            "JOIN MovCuentas ON MovCuentas.IdMovCuenta = DetalleMovCuenta.IdMovCuenta "
                                            "WHERE DetalleMovCuenta.IdDocPago = ? "
                                            "UNION SELECT IdMov FROM AbonosC WHERE Estado = ? ORDER BY 1"),
                             {idDocPago, idDocPago, idDocPago});
    while (q.next())
        if (antesDe == 0 || q.value(0).toInt() < antesDe) r.append(q.value(0).toInt());
    q.finish();
    return r;
}

} // namespace zelbo::cobro
