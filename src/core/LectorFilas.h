#pragma once
// Reading a long result column by column, without a QVariant made for every value: lists of
// tens of thousands of rows spend more time in those than in the database.

#include <QString>
#include <QVariantList>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;
struct pg_result;

namespace zelbo {

/// A query run on the shared connection, read forward. Throws ErrorBaseDatos as EjecutarSql does.
class LectorFilas {
public:
    explicit LectorFilas(const QString& sql, const QVariantList& valores = {});
    /// For a one-row lookup run over and over (a scan, a price): the statement is prepared once
    /// and kept for the connection, and only the columns asked for are read.
    struct Guardada {};
    LectorFilas(Guardada, const QString& sql, const QVariantList& valores = {});
    ~LectorFilas();
    LectorFilas(const LectorFilas&) = delete;
    LectorFilas& operator=(const LectorFilas&) = delete;

    /// Moves to the next row; false after the last.
    bool siguiente();
    bool nulo(int columna) const;
    int entero(int columna) const;
    double real(int columna) const;
    QString texto(int columna) const;
    /// The value as the general query gives it (a number, a text, or null).
    QVariant valor(int columna) const;

private:
    void abrir(const QVariantList& valores);
    void enlazar(sqlite3* base, const QVariantList& valores);
    void soltar();

    QString sql_;
    sqlite3_stmt* sentencia_ = nullptr;
    pg_result* resultado_ = nullptr; // the server's whole result, read in place
    QSqlQuery* consulta_ = nullptr;  // a kept statement on the server
    unsigned generacion_ = 0;        // of the connection a kept SQLite statement belongs to
    bool guardada_ = false;
    int fila_ = -1;
    int filasResultado_ = 0;
};

} // namespace zelbo
