#pragma once
// Statement helpers the posting services share. A failure marks the open operation failed and is
// thrown, so that the caller's transaction rolls back the whole operation and the screen shows
// the error afterwards. Statements run prepared and kept for the connection: their texts are the
// program's own fragments, a small set, and PostgreSQL then parses each once (`PlanesFijos` for
// planning each once).

#include "core/Conexion.h"
#include "core/Dinero.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <vector>

namespace zelbo::posteo {

/// Number of the errors by which a posting refuses a business rule (the text is the message).
inline const QString kErrorRegla = QStringLiteral("2000");

/// Throws the refusal of a business rule with the text the user is to see.
[[noreturn]] void Rechazar(const QString& mensaje);

/// Refuses (`Rechazar`) an amount typed in the box `nombre` that `RechazoMonto` refuses: the
/// posting checks what it stores, whatever the dialog let through.
void RevisarMonto(Dinero monto, const QString& nombre, bool ceroAdmitido = false);

/// An operation as a refusal names it: ""Venta Factura No. 12 a Ana" del 17/12/2026".
QString DescripcionMovimiento(int idMov);

/// What a screen shows of a failure: a refusal (a clash that outlasted its tries among them) is
/// the text alone; a database error keeps its number, which is what support asks for.
inline QString TextoError(const ErrorBaseDatos& e) { return e.numero == kErrorRegla ? e.descripcion : e.textoDosLineas(); }

/// Binds and runs a kept statement; read its rows before running the same text again.
QSqlQuery& Preparada(const QString& sql, const QVariantList& valores = {});
/// Runs a statement; returns the rows it changed.
int Ejecutar(const QString& sql, const QVariantList& valores = {});
/// A statement and its bound values.
struct Sentencia {
    QString sql;
    QVariantList valores;
};
/// Runs writes on different tables, none reading what another writes, in as few round trips as
/// the database allows.
void EjecutarJuntas(const std::vector<Sentencia>& sentencias);
/// A column `ActualizarPorClave` writes, and the SQL type its bound values are read as (a
/// multi-row source leaves PostgreSQL no column to take the type from).
struct ColumnaTipada {
    QString nombre, tipo;
    bool operator==(const ColumnaTipada&) const = default;
};
/// Many rows of a set-wise statement go as a few statements of a power of two rows each, so that
/// their texts are few: `parte(desde, n)` for each part of [0, total) in order, within the
/// bound-variable limit for rows of `valoresPorFila`.
void EnPartes(qsizetype total, qsizetype valoresPorFila, const std::function<void(qsizetype desde, qsizetype n)>& parte);
/// Writes `columnas` of many rows of `tabla` by its whole-number key `clave`: each of `filas` is
/// the key, then a value a column. Each key at most once. A few statements whatever their number.
void ActualizarPorClave(const QString& tabla, const QString& clave, const QVector<ColumnaTipada>& columnas,
                        const QVector<QVariantList>& filas);
/// Inserts many rows of `columnas` (a list, a value of each in every row) into `tabla`, a few
/// statements whatever their number.
void InsertarFilas(const QString& tabla, const QString& columnas, const QVector<QVariantList>& filas);
/// First column of the first row, invalid when there is none.
QVariant Valor(const QString& sql, const QVariantList& valores = {});
/// `Valor` of `consulta`, and the writes, in one round trip where the database allows: the query
/// sees none of them, as if it ran first.
QVariant ValorConEscrituras(const Sentencia& consulta, const std::vector<Sentencia>& escrituras);
/// Money read back from a column, rounded to four decimals.
Dinero ValorDinero(const QString& sql, const QVariantList& valores);
/// Inserts under a new key (or `id` when not 0) and returns the key; a failure is thrown.
int Insertar(const QString& tabla, const QString& campo, const QVariantList& valores, int id = 0);

/// The rest of the open operation runs each statement on one plan per connection, made at its
/// first run. PostgreSQL otherwise plans a kept statement anew at each of its first five runs on
/// a connection (and again after its tables' statistics change); an operation that holds rows
/// other stations wait on would make them wait for that planning too. Nothing on SQLite.
void PlanesFijos();

/// Writes a movement-log row for the logged-in user, today and now; returns IdMov.
int RegistrarMovimiento(const QString& tablas, const QString& descripcion, int idLlave = 0);

} // namespace zelbo::posteo
