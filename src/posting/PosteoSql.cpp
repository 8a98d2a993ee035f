#include "posting/PosteoSql.h"

#include "core/Globales.h"
#include "core/mdlPrincipal.h"

#include <QDate>
#include <QTime>

namespace zelbo::posteo {

void Rechazar(const QString& mensaje) { throw ErrorBaseDatos(kErrorRegla, mensaje); }

QString DescripcionMovimiento(int idMov)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Descripcion, Fecha FROM Movimientos WHERE IdMov = ?"), {idMov});
    if (!q.next()) return QStringLiteral("movimiento %1").arg(idMov);
    return QStringLiteral("\"%1\" del %2").arg(q.value(0).toString(), q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")));
}

QSqlQuery& Preparada(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish(); // the kept statement holds nothing of the failed run
        LanzarErrorSql(error, sql);
    }
    return q;
}

int Ejecutar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = Preparada(sql, valores);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void EjecutarJuntas(const std::vector<Sentencia>& sentencias)
{
    QStringList textos;
    for (const Sentencia& s : sentencias) textos << s.sql;
    const QStringList juntas = Dialecto::juntarEscrituras(textos);
    if (juntas.size() == textos.size()) {
        for (const Sentencia& s : sentencias) Ejecutar(s.sql, s.valores);
        return;
    }
    QVariantList valores;
    for (const Sentencia& s : sentencias) valores += s.valores;
    Ejecutar(juntas.front(), valores);
}

QVariant Valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = Preparada(sql, valores);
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
    const int clave = mdlPrincipal::InsertarRegistro(tabla, campo, id, valores);
    if (clave == 0)
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudo guardar el registro en ")
                                                       + tabla.left(tabla.indexOf(QLatin1Char('('))).trimmed());
    return clave;
}

int RegistrarMovimiento(const QString& tablas, const QString& descripcion, int idLlave)
{
    return Insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"), QStringLiteral("IdMov"),
                    {idLlave, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm")), tablas,
                     descripcion});
}

} // namespace zelbo::posteo
