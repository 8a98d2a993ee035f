/*
 * Gives the posting services one way to run SQL: bind by position, execute, and turn a failure
 * into a thrown error. Reads and writes meet in `Preparada`, which hands out a shared kept query;
 * the helpers take what they need from it and then finish it, so the same text can run again.
 * Set-wise writes are cut into parts by `EnPartes` and bound row after row. Writes that can share
 * a round trip go through the dialect's joining, with one-by-one execution where it joins nothing.
 */
#include "posting/PosteoSql.h"

#include "core/Globales.h"
#include "core/MontoTecleado.h"
#include "core/mdlPrincipal.h"

#include <QDate>
#include <QTime>

namespace zelbo::posteo {

void Rechazar(const QString& mensaje) { throw ErrorBaseDatos(kErrorRegla, mensaje); }

// An empty text from `RechazoMonto` means the amount passes.
void RevisarMonto(Dinero monto, const QString& nombre, bool ceroAdmitido)
{
    if (const QString rechazo = RechazoMonto(monto, nombre, ceroAdmitido); !rechazo.isEmpty()) Rechazar(rechazo);
}

// An id the log does not hold still gets a name, such as "movimiento 57", so a refusal can be
// worded anyway.
QString DescripcionMovimiento(int idMov)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Descripcion, Fecha FROM Movimientos WHERE IdMov = ?"), {idMov});
    if (!q.next()) return QStringLiteral("movimiento %1").arg(idMov);
    return QStringLiteral("\"%1\" del %2").arg(q.value(0).toString(), q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// The reference is to the kept statement itself, not a copy: the caller reads its rows and then
// calls `finish()`.
QSqlQuery& Preparada(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) {
        // Copied first, because `finish()` can clear the query's last error.
        const QSqlError error = q.lastError();
        q.finish(); // the kept statement holds nothing of the failed run
        LanzarErrorSql(error, sql);
    }
    return q;
}

int Ejecutar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = Preparada(sql, valores);
    // Read while the query is still active; after `finish()` Qt answers -1.
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void EjecutarJuntas(const std::vector<Sentencia>& sentencias)
{
    QStringList textos;
    for (const Sentencia& s : sentencias) textos << s.sql;
    const QStringList juntas = Dialecto::juntarEscrituras(textos);
    // As many texts back as went in means nothing was joined: each runs alone, in the given order.
    if (juntas.size() == textos.size()) {
        for (const Sentencia& s : sentencias) Ejecutar(s.sql, s.valores);
        return;
    }
    // The joined text keeps the placeholders of its parts in order, so the values are chained in
    // that same order.
    QVariantList valores;
    for (const Sentencia& s : sentencias) valores += s.valores;
    Ejecutar(juntas.front(), valores);
}

namespace {
// Past a few hundred rows a statement, the server's work outweighs the round trip saved; SQLite
// has no round trip, and compiles each size once at a cost that grows with it.
qsizetype filasPorSentencia() { return MotorActual() == Motor::PostgreSQL ? 256 : 64; }
// SQLite's bound-variable limit (Debian's build); PostgreSQL's is higher.
constexpr qsizetype kMaxValores = 32766;

/// `filas[desde, desde + n)` bound in order.
QVariantList valoresDe(const QVector<QVariantList>& filas, qsizetype desde, qsizetype n)
{
    QVariantList v;
    for (qsizetype i = desde; i < desde + n; ++i) v += filas[i];
    return v;
}
} // namespace

// With parts of at most 64 rows, 100 rows go as 64, 32 and 4. Rows of 600 values would need 38400
// at 64 rows, over the limit, so the largest part drops to 32. A total of 0 calls `parte` not
// once.
void EnPartes(qsizetype total, qsizetype valoresPorFila, const std::function<void(qsizetype, qsizetype)>& parte)
{
    qsizetype mayor = filasPorSentencia();
    while (mayor > 1 && mayor * valoresPorFila > kMaxValores) mayor /= 2;
    for (qsizetype i = 0; i < total;) {
        qsizetype n = mayor;
        while (n > total - i) n /= 2;
        parte(i, n);
        i += n;
    }
}

// The rows become a source `v` with columns k, c0, c1 and so on, joined to the table by key; two
// columns make each row `(?,?,?)`. A key the table lacks changes nothing and raises no error, as
// the row count is not checked.
void ActualizarPorClave(const QString& tabla, const QString& clave, const QVector<ColumnaTipada>& columnas,
                        const QVector<QVariantList>& filas)
{
    QStringList nombres{QStringLiteral("k")}, asignaciones;
    for (qsizetype c = 0; c < columnas.size(); ++c) {
        nombres << QStringLiteral("c%1").arg(c);
        asignaciones << QStringLiteral("%1 = CAST(v.c%2 AS %3)").arg(columnas[c].nombre).arg(c).arg(columnas[c].tipo);
    }
    const QString fila = QLatin1Char('(') + QStringList(nombres.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    EnPartes(filas.size(), nombres.size(), [&](qsizetype desde, qsizetype n) {
        Ejecutar(QStringLiteral("WITH v(%1) AS (VALUES %2) UPDATE %3 SET %4 FROM v WHERE %3.%5 = CAST(v.k AS INTEGER)")
                     .arg(nombres.join(QLatin1Char(',')), QStringList(n, fila).join(QLatin1Char(',')), tabla,
                          asignaciones.join(QStringLiteral(", ")), clave),
                 valoresDe(filas, desde, n));
    });
}

void InsertarFilas(const QString& tabla, const QString& columnas, const QVector<QVariantList>& filas)
{
    // Must precede `front()`, whose size sets the placeholders of every row: all rows need that
    // same width.
    if (filas.isEmpty()) return;
    const QString fila = QLatin1Char('(') + QStringList(filas.front().size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    EnPartes(filas.size(), filas.front().size(), [&](qsizetype desde, qsizetype n) {
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(tabla, columnas, QStringList(n, fila).join(QLatin1Char(','))),
                 valoresDe(filas, desde, n));
    });
}

// `SET LOCAL` lasts until the transaction ends, so this belongs after its start and before the
// statements it is to affect.
void PlanesFijos()
{
    // A setting is no statement a server prepares: it goes as plain text.
    if (MotorActual() == Motor::PostgreSQL) EjecutarSql(QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan"));
}

QVariant Valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = Preparada(sql, valores);
    // The value is copied out before `finish()` releases the row.
    QVariant r = q.next() ? q.value(0) : QVariant();
    q.finish();
    return r;
}

QVariant ValorConEscrituras(const Sentencia& consulta, const std::vector<Sentencia>& escrituras)
{
    QStringList textos;
    for (const Sentencia& s : escrituras) textos << s.sql;
    textos << consulta.sql;
    const QStringList juntas = Dialecto::juntarEscrituras(textos);
    if (juntas.size() == textos.size()) {
        // Run ahead of the writes, so that it sees none of them, as in the joined form.
        QVariant r = Valor(consulta.sql, consulta.valores);
        EjecutarJuntas(escrituras);
        return r;
    }
    // One statement reads with one snapshot: the writes before the query are not seen by it.
    QVariantList valores;
    for (const Sentencia& s : escrituras) valores += s.valores;
    return Valor(juntas.front(), valores + consulta.valores);
}

Dinero ValorDinero(const QString& sql, const QVariantList& valores)
{
    return Dinero::desdeVariant(Valor(sql, valores)).redondeado(4);
}

int Insertar(const QString& tabla, const QString& campo, const QVariantList& valores, int id)
{
    // A key of 0 is the sign of a failed insert. The message names only the table, cutting
    // "Movimientos(IdMov,..." at the parenthesis.
    const int clave = mdlPrincipal::InsertarRegistro(tabla, campo, id, valores);
    if (clave == 0)
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudo guardar el registro en ")
                                                       + tabla.left(tabla.indexOf(QLatin1Char('('))).trimmed());
    return clave;
}

// The values start at `IdLLave`: `IdMov` is left to `Insertar`, whose default id of 0 asks for a
// new key.
int RegistrarMovimiento(const QString& tablas, const QString& descripcion, int idLlave)
{
    return Insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"), QStringLiteral("IdMov"),
                    {idLlave, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm")), tablas,
                     descripcion});
}

} // namespace zelbo::posteo
