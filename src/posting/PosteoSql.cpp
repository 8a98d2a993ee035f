#include "posting/PosteoSql.h"

#include "core/Globales.h"
#include "core/mdlPrincipal.h"

#include <QDate>
#include <QTime>

namespace zelbo::posteo {

void Rechazar(const QString& mensaje) { throw ErrorBaseDatos(kErrorRegla, mensaje); }

int Ejecutar(const QString& sql, const QVariantList& valores) { return EjecutarComando(sql, valores); }

QVariant Valor(const QString& sql, const QVariantList& valores) { return ValorSql(sql, valores); }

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
