#pragma once
// Reading a long result column by column, without a QVariant made for every value: lists of
// tens of thousands of rows spend more time in those than in the database.

#include <QString>
#include <QVariantList>

struct sqlite3_stmt;
struct pg_result;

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
    pg_result* resultado_ = nullptr; // the server's whole result, read in place
    int fila_ = -1;
    int filasResultado_ = 0;
};

} // namespace zelbo
