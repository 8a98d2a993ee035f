#pragma once
// Statements the posting services run once per line: prepared once per connection and reused,
// so that PostgreSQL parses and plans them once instead of once per row.

#include "core/Conexion.h"

#include <QSqlQuery>

namespace zelbo::posteo {

/// Binds and runs a kept statement; read its rows before running the same text again.
inline QSqlQuery& preparada(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) LanzarErrorSql(q.lastError(), sql);
    return q;
}

/// Runs a kept statement and returns the rows it changed.
inline int ejecutar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = preparada(sql, valores);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

/// First column of the first row of a kept statement, invalid when there is no row.
inline QVariant valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& q = preparada(sql, valores);
    QVariant r = q.next() ? q.value(0) : QVariant();
    q.finish();
    return r;
}

} // namespace zelbo::posteo
