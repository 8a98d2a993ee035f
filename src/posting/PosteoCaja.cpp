/*
 * Posts cash movements: it moves a register's balance in Cajas, writes headers in MovCaja and
 * lines in DetalleMovCaja, and numbers receipts through Numeracion. A header must exist before its
 * lines, which carry its key, and each line is given the balance that results from its own move.
 * Numbering, checking and proposing a receipt number share one set of rules, built in modoRecibo.
 */
#include "posting/PosteoCaja.h"

#include "core/Conexion.h"
#include "posting/Numeracion.h"
#include "posting/PosteoSql.h"

namespace zelbo {

using namespace posteo;

void RechazarCajaRutero(int idCaja)
{
    // Route seller N's register is -N; no other register has a negative key.
    if (idCaja < 0) Rechazar(kCajaRutero);
}

PosteoCaja::PosteoCaja() = default;

namespace {
/// The register's balance a statement that moved it returned; no row: the register is not there.
Dinero balanceMovido(QSqlQuery& q, int idCaja)
{
    // The value is copied out before finish() releases the result, and finish() comes before the
    // refusal, so the statement is not left open when Rechazar throws.
    const bool hay = q.next();
    const Dinero balance = hay ? Dinero::desdeVariant(q.value(0)).redondeado(4) : Dinero();
    q.finish();
    if (!hay) Rechazar(QStringLiteral("No existe la caja %1.").arg(idCaja));
    return balance;
}
} // namespace

Dinero PosteoCaja::MoverBalance(int idCaja, Dinero delta)
{
    // The update returns the new balance itself, so no second read is needed, and an unknown
    // register shows up as an empty result.
    return balanceMovido(Preparada(QStringLiteral("UPDATE Cajas SET Balance = ROUND(COALESCE(Balance, 0) + ?, 4) WHERE IdCaja = ? "
                                                  "RETURNING Balance"),
                                   {delta.aVariant(), idCaja}),
                         idCaja);
}

Dinero PosteoCaja::Balance(int idCaja)
{
    return ValorDinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {idCaja});
}

namespace {
// The one place where receipt numbering is configured. Tomar, Usado and Propuesta must get the
// same rules, or a number proposed or checked as free could be judged differently when it is
// stored.
Numeracion::Modo modoRecibo(bool tomarSiguiente)
{
    Numeracion::Modo modo;
    modo.tomarSiguiente = tomarSiguiente;
    modo.mensajeUsado = kNumeroCajaUsado;
    modo.avanzarSiempre = true;
    return modo;
}
} // namespace

qint64 PosteoCaja::NumerarRecibo(int idDocRg, qint64 propuesto, bool tomarSiguiente)
{
    return Numeracion(idDocRg, modoRecibo(tomarSiguiente)).Tomar(propuesto);
}

QString PosteoCaja::RechazoRecibo(int idDocRg, qint64 numero, const QString& mensaje)
{
    const Numeracion::Modo modo = modoRecibo(false);
    // Document types up to 1 and numbers up to 0 are never refused here, and the order of the
    // tests spares them the query.
    if (idDocRg <= 1 || numero <= 0 || !Numeracion::Usado(idDocRg, modo, numero)) return {};
    return Numeracion::MensajeUsado(mensaje, idDocRg, modo, numero);
}

qint64 PosteoCaja::PropuestaRecibo(int idDocRg) { return Numeracion::Propuesta(idDocRg, modoRecibo(true)); }

QString AvisoNumeroEgreso(qint64 mostrado, qint64 guardado)
{
    return AvisoNumeroTomado(QStringLiteral("El Egreso de Caja"), mostrado, guardado);
}

int PosteoCaja::AbrirMovimiento(const EncabezadoCaja& e, int idMovCaja)
{
    return Insertar(QStringLiteral("MovCaja(IdMovCaja,IdMov,IdCaja,IdDocRg,NDoc,Fecha,Motivo,TipoM,Estado)"),
                    QStringLiteral("IdMovCaja"),
                    {e.idMov, e.idCaja, e.idDocRg, e.nDoc, e.fecha, e.motivo, e.tipoM, e.estado}, idMovCaja);
}

void PosteoCaja::AgregarLinea(int idMovCaja, int idDocPago, int idPago, Dinero monto, Dinero saldo, int estadoDoc)
{
    Ejecutar(QStringLiteral("INSERT INTO DetalleMovCaja(IdMovCaja,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) VALUES(?,?,?,?,?,?)"),
             {idMovCaja, idDocPago, idPago, monto.aVariant(), saldo.aVariant(), estadoDoc});
}

// delta carries the sign and monto is stored as given: with 500 in the register, a delta of -20
// and a monto of 20 leave a line with Monto 20 and Saldo 480. In the single statement the line is
// selected from the updated row, so an unknown register inserts no line, returns no row and is
// refused by balanceMovido. The casts give the bound values their column types, which a bare
// parameter in a SELECT list does not state.
Dinero PosteoCaja::MoverBalanceConLinea(int idCaja, Dinero delta, int idMovCaja, int idDocPago, int idPago, Dinero monto,
                                        int estadoDoc)
{
    // SQLite has no writing WITH: two statements there.
    if (MotorActual() == Motor::SQLite) {
        // The balance moves first because the line stores the result; an unknown register throws
        // here, before any line is written.
        const Dinero balance = MoverBalance(idCaja, delta);
        AgregarLinea(idMovCaja, idDocPago, idPago, monto, balance, estadoDoc);
        return balance;
    }
    // One round trip: a sale pays after it has taken its stock rows, which other tills wait on.
    return balanceMovido(Preparada(QStringLiteral("WITH b AS (UPDATE Cajas SET Balance = ROUND(COALESCE(Balance, 0) + ?, 4) "
                                                  "WHERE IdCaja = ? RETURNING Balance) INSERT INTO DetalleMovCaja(IdMovCaja,IdDocPago,"
                                                  "IdPago,Monto,Saldo,EstadoDoc) SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), "
                                                  "CAST(? AS INTEGER), CAST(? AS NUMERIC), Balance, CAST(? AS SMALLINT) FROM b "
                                                  "RETURNING Saldo"),
                                   {delta.aVariant(), idCaja, idMovCaja, idDocPago, idPago, monto.aVariant(), estadoDoc}),
                         idCaja);
}

} // namespace zelbo
