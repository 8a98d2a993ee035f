#include "posting/Numeracion.h"

#include "core/Conexion.h"
#include "core/NumeroDocumento.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"
#include "schema/Esquema.h"

#include <QSqlQuery>

namespace zelbo {

using posteo::Ejecutar;
using posteo::Valor;

Numeracion::Numeracion(int idDocRg, Modo modo) : idDocRg_(idDocRg), modo_(std::move(modo))
{
    if (!Transaccion::enCurso())
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("La numeración necesita una transacción abierta."));
    // A write on the row is the claim: PostgreSQL locks it, SQLite already holds the write lock.
    // The row comes back in the same round trip.
    QSqlQuery& q = posteo::Preparada(QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc WHERE IdDocRg = ? RETURNING NDoc, NAuto"),
                                     {idDocRg});
    if (!q.next()) {
        q.finish();
        posteo::Rechazar(QStringLiteral("No existe el tipo de documento."));
    }
    contador_ = q.value(0).toLongLong();
    nAuto_ = q.value(1).toInt() != 0;
    q.finish();
}

bool Numeracion::Usado(qint64 numero) const
{
    const posteo::Sentencia s = sondeoBajoContador(numero);
    return !s.sql.isEmpty() && Valor(s.sql, s.valores).isValid();
}

bool Numeracion::Automatico(int idDocRg)
{
    return Valor(QStringLiteral("SELECT NAuto FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).toInt() != 0;
}

namespace {

/// Where each probe looks: the table and what makes one of its rows hold no number. An annulled
/// sale's number is free again, and so are the annulled stock headers under it (its own and the
/// annulment's counter-header); an annulled header of any other document keeps its number.
struct Tabla {
    Numeracion::Sondeo sondeo;
    const char* nombre;
    QString vivas;
    const char* clase; ///< what its rows are, for a holder whose operation left no description
};

const std::vector<Tabla>& tablas()
{
    using namespace codigos;
    static const std::vector<Tabla> t{
        {Numeracion::Ventas, "Ventas", QStringLiteral(" AND Estado <> %1").arg(EstadosVenta::Anulada), "una venta"},
        // %1 names the annulled sale by the header's number.
        {Numeracion::EncabezadosExistencias, "MovPVenta",
         QStringLiteral(" AND NOT (Estado = %2 AND EXISTS (SELECT 1 FROM Ventas a WHERE a.IdDocRg = MovPVenta.IdDocRg "
                        "AND a.NDoc = %1 AND a.Estado = %3))")
             .arg(QStringLiteral("%1"), QString::number(EstadosMovPVenta::Anulado), QString::number(EstadosVenta::Anulada)),
         "un movimiento de existencias"},
        {Numeracion::RecibosCaja, "MovCaja", QString(), "un movimiento de caja"},
        {Numeracion::AbonosProveedor, "AbonosP", QString(), "un abono a proveedor"},
        {Numeracion::AbonosCliente, "AbonosC", QString(), "un abono de cliente"},
        {Numeracion::OrdenesServicio, "OrdenesServicio", QString(), "una orden de servicio"},
        {Numeracion::ComprasProveedor, "Compras", QStringLiteral(" AND IdProveedor = ? AND Estado <> %1").arg(EstadosCompra::Anulada),
         "una compra"},
    };
    return t;
}

/// The conditions every probed row meets beyond the document (and the number `numero`, when
/// given), with their values.
QString filtro(const Tabla& t, const Numeracion::Modo& modo, QVariantList& valores, qint64 numero = 0)
{
    QString sql = t.vivas;
    if (t.sondeo == Numeracion::EncabezadosExistencias) {
        // Named as a value, the sale is found by its index; compared with the header's number
        // cast to text, every annulled sale was read.
        if (numero > 0) {
            sql = sql.arg(QStringLiteral("?"));
            valores << QString::number(numero);
        } else {
            sql = sql.arg(QStringLiteral("CAST(MovPVenta.NDoc AS TEXT)"));
        }
    }
    if (t.sondeo == Numeracion::ComprasProveedor) valores << modo.idProveedor;
    if (modo.idMovPropio != 0) {
        sql += QStringLiteral(" AND COALESCE(IdMov, 0) <> ?");
        valores << modo.idMovPropio;
    }
    return sql;
}

} // namespace

posteo::Sentencia Numeracion::SentenciaSondeo(int idDocRg, const Modo& modo, qint64 numero)
{
    // One round trip for every table of the series.
    posteo::Sentencia s;
    for (const Tabla& t : tablas()) {
        if (!(modo.sondeos & t.sondeo)) continue;
        if (!s.sql.isEmpty()) s.sql += QStringLiteral(" UNION ALL ");
        s.sql += QStringLiteral("SELECT 1 FROM %1 WHERE IdDocRg = ? AND NDoc = ?").arg(QLatin1String(t.nombre));
        // A sale's number is text.
        s.valores << idDocRg << (t.sondeo == Ventas ? QVariant(QString::number(numero)) : QVariant(numero));
        // Rows of no document (a sale's cash line) may fill a table: said outright, PostgreSQL
        // keeps one plan for the probe, on the index, instead of planning it anew at every claim.
        if (idDocRg > 1) s.sql += QStringLiteral(" AND IdDocRg > 1");
        s.sql += filtro(t, modo, s.valores, numero);
    }
    return s;
}

posteo::Sentencia Numeracion::sondeoBajoContador(qint64 numero) const
{
    // A number below the counter may have been taken earlier in this transaction, whose rows
    // are marked only at its commit on PostgreSQL: it is probed.
    if (idDocRg_ <= 1 || numero < contador_) return SentenciaSondeo(idDocRg_, modo_, numero);
    // This claim holds off every other claim, so the mark read here, after the claim, stands
    // for every other station. Read with the claim, PostgreSQL would read it as it stood before
    // the claim waited.
    return sondeoMarcado(idDocRg_, modo_, numero);
}

posteo::Sentencia Numeracion::sondeoMarcado(int idDocRg, const Modo& modo, qint64 numero)
{
    if (idDocRg <= 1) return SentenciaSondeo(idDocRg, modo, numero);
    Modo serie = modo, resto = modo;
    serie.sondeos &= Serie;
    resto.sondeos &= ~Serie;
    posteo::Sentencia s = SentenciaSondeo(idDocRg, serie, numero);
    // Every writer of the series' tables keeps the document's highest number: past that number
    // no table is read. Under CASE, as a plain condition beside it PostgreSQL ran the probe first.
    if (!s.sql.isEmpty()) {
        s.sql = QStringLiteral("SELECT 1 FROM NumerosDocumento WHERE IdDocRg = ? AND CASE WHEN NDocMaximo >= ? THEN EXISTS (%1) END").arg(s.sql);
        s.valores = QVariantList{idDocRg, numero} + s.valores;
    }
    const posteo::Sentencia otras = SentenciaSondeo(idDocRg, resto, numero);
    if (!otras.sql.isEmpty()) {
        s.sql += (s.sql.isEmpty() ? QString() : QStringLiteral(" UNION ALL ")) + otras.sql;
        s.valores += otras.valores;
    }
    return s;
}

bool Numeracion::Usado(int idDocRg, const Modo& modo, qint64 numero)
{
    const posteo::Sentencia s = SentenciaSondeo(idDocRg, modo, numero);
    return !s.sql.isEmpty() && Valor(s.sql, s.valores).isValid();
}

bool Numeracion::UsadoAntesDeTomar(int idDocRg, const Modo& modo, qint64 numero)
{
    const posteo::Sentencia s = sondeoMarcado(idDocRg, modo, numero);
    return !s.sql.isEmpty() && Valor(s.sql, s.valores).isValid();
}

QString Numeracion::Tenedor(int idDocRg, const Modo& modo, qint64 numero)
{
    for (const Tabla& t : tablas()) {
        if (!(modo.sondeos & t.sondeo)) continue;
        QVariantList valores{idDocRg, t.sondeo == Ventas ? QVariant(QString::number(numero)) : QVariant(numero)};
        // The operation, where the log has it; else what kind of row holds the number.
        const QString sql = QStringLiteral("SELECT COALESCE((SELECT m.IdMov FROM Movimientos m WHERE m.IdMov = %1.IdMov), 0) FROM %1 "
                                           "WHERE IdDocRg = ? AND NDoc = ?")
                                .arg(QLatin1String(t.nombre))
                            + filtro(t, modo, valores, numero) + QStringLiteral(" LIMIT 1");
        const QVariant idMov = Valor(sql, valores);
        if (!idMov.isValid()) continue;
        return TextoTenedor(idMov.toInt(), QString::fromUtf8(t.clase));
    }
    return {};
}

QString Numeracion::MensajeUsado(const QString& mensaje, int idDocRg, const Modo& modo, qint64 numero)
{
    const QString quien = Tenedor(idDocRg, modo, numero);
    return quien.isEmpty() ? mensaje : mensaje + QLatin1Char('\r') + quien;
}

qint64 Numeracion::Propuesta(int idDocRg, const Modo& modo)
{
    qint64 numero = std::max<qint64>(Valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).toLongLong(), 1);
    if (!Usado(idDocRg, modo, numero)) return numero;
    // A manual type's counter stays where it was: past the highest number in use rather than
    // one probe for every number of a long run.
    for (const Tabla& t : tablas()) {
        if (!(modo.sondeos & t.sondeo) || t.sondeo == Ventas) continue;
        QVariantList valores{idDocRg};
        const QString sql = QStringLiteral("SELECT MAX(NDoc) FROM %1 WHERE IdDocRg = ?").arg(QLatin1String(t.nombre)) + filtro(t, modo, valores);
        numero = std::max(numero, Valor(sql, valores).toLongLong() + 1);
    }
    // Sale numbers are text: they are stepped over one by one.
    while (Usado(idDocRg, modo, numero)) ++numero;
    return numero;
}

bool PropuestaNumero::Es(int idDoc, qint64 n) const
{
    return idDoc > 0 && idDoc == idDocRg && n == numero && Numeracion::Automatico(idDoc);
}

QString AvisoNumeroTomado(const QString& quien, qint64 mostrado, qint64 guardado)
{
    if (mostrado == guardado || mostrado <= 0) return {};
    return QStringLiteral("%1 se guardó con el No. %2: el No. %3 ya lo había tomado otro documento.").arg(quien).arg(guardado).arg(mostrado);
}

QString TextoTenedor(int idMov, const QString& clase)
{
    return QStringLiteral("Lo tiene %1.").arg(idMov > 0 ? posteo::DescripcionMovimiento(idMov) : clase);
}

QString ConArticulo(const QString& documento)
{
    const QString nombre = documento.trimmed();
    const QString primera = nombre.section(QLatin1Char(' '), 0, 0).toLower();
    // Spanish nouns in -a, -ión, -dad and a few others are feminine; the rest are taken as masculine.
    const bool femenina = (primera.endsWith(QLatin1Char('a')) && primera != QLatin1String("día"))
                          || primera.endsWith(QStringLiteral("ión")) || primera.endsWith(QStringLiteral("dad"))
                          || primera == QLatin1String("orden");
    return (femenina ? QStringLiteral("La ") : QStringLiteral("El ")) + nombre;
}

namespace {

/// 0 is "nothing typed"; anything else below or past the range is no number to store.
void fueraDeRango(qint64 propuesto)
{
    if (propuesto < 0 || propuesto > kNumeroDocumentoMaximo) posteo::Rechazar(TextoNumeroInvalido(QString::number(propuesto)));
}

} // namespace

qint64 Numeracion::siguiente(qint64 usado, qint64 propuesto) const
{
    // Nobody typed the counter's number: refusing it would leave the user nothing to correct.
    if (!modo_.tomarSiguiente && propuesto > 0) posteo::Rechazar(MensajeUsado(modo_.mensajeUsado, idDocRg_, modo_, usado));
    // A counter that every posting of the document moves stands past the highest number used:
    // a proposal that other stations took meanwhile goes straight to it, not up one by one
    // while this station holds the counter.
    return (modo_.avanzarSiempre || nAuto_) ? std::max(usado + 1, contador_) : usado + 1;
}

qint64 Numeracion::Elegir(qint64 propuesto) const
{
    fueraDeRango(propuesto);
    // A type made without a counter (NULL or 0) starts at 1: no document is stored as number 0.
    qint64 numero = propuesto > 0 ? propuesto : std::max<qint64>(contador_, 1);
    // A typed number is judged by what holds it under the claim: its holder seen before the
    // claim may have been annulled while this station waited, and then the number is free.
    bool usado = (propuesto > 0 && modo_.propuestoUsado && modo_.tomarSiguiente) || Usado(numero);
    while (usado) {
        numero = siguiente(numero, propuesto);
        usado = Usado(numero);
    }
    return numero;
}

qint64 Numeracion::Tomar(qint64 propuesto) { return Tomar(propuesto, nullptr); }

qint64 Numeracion::Tomar(qint64 propuesto, const Renumeracion& renumerar)
{
    fueraDeRango(propuesto);
    // A proposal that may be refused is probed alone: a refusal leaves nothing written.
    if (!modo_.tomarSiguiente && propuesto > 0) {
        const qint64 numero = Elegir(propuesto);
        Avanzar(numero, renumerar ? renumerar(propuesto, numero) : std::vector<posteo::Sentencia>{});
        return numero;
    }
    // Otherwise each number tried is probed in the round trip that moves the counter and the
    // rows to it: a number found used leaves the counter past it, which it may, and the rows
    // move on to the next.
    qint64 numero = propuesto > 0 ? propuesto : std::max<qint64>(contador_, 1);
    qint64 escrito = propuesto;
    bool usado = propuesto > 0 && modo_.propuestoUsado;
    for (;;) {
        if (usado) numero = siguiente(numero, propuesto);
        std::vector<posteo::Sentencia> junto = renumerar ? renumerar(escrito, numero) : std::vector<posteo::Sentencia>{};
        escrito = numero;
        const posteo::Sentencia sondeo = sondeoBajoContador(numero);
        avance(numero, junto);
        if (sondeo.sql.isEmpty()) {
            posteo::EjecutarJuntas(junto);
            return numero;
        }
        usado = posteo::ValorConEscrituras(sondeo, junto).isValid();
        if (!usado) return numero;
    }
}

void Numeracion::avance(qint64 usado, std::vector<posteo::Sentencia>& junto)
{
    if (modo_.avanzarSiempre || nAuto_) {
        // The counter past the number is its mark for a later claim of this transaction.
        junto.push_back({QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = ? AND (NDoc IS NULL OR NDoc < ?)"),
                         {usado + 1, idDocRg_, usado + 1}});
        contador_ = std::max(contador_, usado + 1);
    } else if (idDocRg_ > 1) {
        // Marked now, not at the commit as the rows' own marks are on PostgreSQL: a later claim
        // of this transaction sees the number.
        junto.push_back({esquema::ElevarNumeroMaximo(QStringLiteral("?"), QStringLiteral("?")), {idDocRg_, usado}});
    }
}

void Numeracion::Avanzar(qint64 usado, std::vector<posteo::Sentencia> junto)
{
    avance(usado, junto);
    posteo::EjecutarJuntas(junto);
}

} // namespace zelbo
