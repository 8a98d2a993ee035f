#pragma once
// The serial checks and storage run the same few statements hundreds of times in one movement:
// they are prepared once per connection and run with bound values.

#include "core/Conexion.h"

namespace zelbo::series {

/// Runs a kept prepared statement; the caller reads it before running the same text again.
inline QSqlQuery& Preparada(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) {
        const ErrorBaseDatos e(q.lastError(), sql);
        q.finish();
        throw e;
    }
    return q;
}

/// First column of the first row of a kept statement, invalid when there is none.
inline QVariant ValorPreparado(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery& q = Preparada(sql, valores);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

/// Rows a kept statement changed.
inline int ComandoPreparado(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery& q = Preparada(sql, valores);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

} // namespace zelbo::series
