#pragma once
// Reading a long result column by column, without a QVariant made for every value: lists of
// tens of thousands of rows spend more time in those than in the database.

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

struct sqlite3_stmt;

namespace zelbo {

/// A query run on the shared connection, read forward. Throws ErrorBaseDatos as EjecutarSql does.
class LectorFilas {
public:
    explicit LectorFilas(const QString& sql, const QVariantList& valores = {});
    ~LectorFilas();
    LectorFilas(const LectorFilas&) = delete;
    LectorFilas& operator=(const LectorFilas&) = delete;

    /// Moves to the next row; false after the last.
    bool siguiente();
    bool nulo(int columna) const;
    int entero(int columna) const;
    double real(int columna) const;
    QString texto(int columna) const;

private:
    QString sql_;
    sqlite3_stmt* sentencia_ = nullptr;
    std::optional<QSqlQuery> consulta_;
};

} // namespace zelbo
