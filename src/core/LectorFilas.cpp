#include "core/LectorFilas.h"

#include "core/Conexion.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace zelbo {

namespace {

[[noreturn]] void fallo(sqlite3* base, int codigo, const QString& sql)
{
    LanzarErrorSql(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(base)), QSqlError::StatementError,
                             QString::number(codigo)),
                   sql);
}

sqlite3* baseSqlite()
{
    const QVariant h = cnConexion().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

} // namespace

LectorFilas::LectorFilas(const QString& sql, const QVariantList& valores) : sql_(sql)
{
    sqlite3* base = MotorActual() == Motor::SQLite ? baseSqlite() : nullptr;
    if (!base) {
        // The server's driver already holds the whole result as text; it is read from there.
        consulta_.emplace(EjecutarSql(sql, valores));
        return;
    }
    const QByteArray texto = sql.toUtf8();
    int r = sqlite3_prepare_v2(base, texto.constData(), int(texto.size()), &sentencia_, nullptr);
    if (r != SQLITE_OK) fallo(base, r, sql);
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: r = sqlite3_bind_null(sentencia_, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort: r = sqlite3_bind_int64(sentencia_, i + 1, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: r = sqlite3_bind_double(sentencia_, i + 1, v.toDouble()); break;
        default: {
            const QByteArray t = v.toString().toUtf8();
            r = sqlite3_bind_text(sentencia_, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
        if (r != SQLITE_OK) {
            sqlite3_finalize(sentencia_);
            sentencia_ = nullptr;
            fallo(base, r, sql);
        }
    }
}

LectorFilas::~LectorFilas()
{
    if (sentencia_) sqlite3_finalize(sentencia_);
}

bool LectorFilas::siguiente()
{
    if (!sentencia_) return consulta_->next();
    const int r = sqlite3_step(sentencia_);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    fallo(sqlite3_db_handle(sentencia_), r, sql_);
}

bool LectorFilas::nulo(int c) const
{
    if (!sentencia_) return consulta_->isNull(c);
    return sqlite3_column_type(sentencia_, c) == SQLITE_NULL;
}

int LectorFilas::entero(int c) const
{
    if (!sentencia_) return consulta_->value(c).toInt();
    return sqlite3_column_int(sentencia_, c);
}

double LectorFilas::real(int c) const
{
    if (!sentencia_) return consulta_->value(c).toDouble();
    return sqlite3_column_double(sentencia_, c);
}

QString LectorFilas::texto(int c) const
{
    if (!sentencia_) return consulta_->value(c).toString();
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(sentencia_, c));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(sentencia_, c)) : QString();
}

} // namespace zelbo
