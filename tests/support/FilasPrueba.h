#pragma once
// The rows of a query as texts a test compares whole: "a|b|c" per row, NULL as "NULL", numbers
// (also those a driver returns as text) without trailing zeros, so that both databases read alike.

#include "core/Conexion.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace prueba {

inline QStringList FilasTexto(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = zelbo::EjecutarSql(sql, valores);
    QStringList r;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) c << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::QString) {
                bool ok = false;
                const double n = v.toString().toDouble(&ok);
                c << (ok ? QString::number(n, 'g', 12) : v.toString());
            } else if (v.canConvert<double>() && v.typeId() != QMetaType::QDate) c << QString::number(v.toDouble(), 'g', 12);
            else c << v.toString();
        }
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace prueba
