#pragma once
// The lower-case names some posting services still call the statement helpers of PosteoSql.h by.

#include "posting/PosteoSql.h"

namespace zelbo::posteo {

inline QSqlQuery& preparada(const QString& sql, const QVariantList& valores) { return Preparada(sql, valores); }
inline int ejecutar(const QString& sql, const QVariantList& valores) { return Ejecutar(sql, valores); }
inline QVariant valor(const QString& sql, const QVariantList& valores) { return Valor(sql, valores); }

} // namespace zelbo::posteo
