#pragma once
// The one shared database connection of the process, the statements run through it, the
// transaction guard and the few places where SQLite and PostgreSQL speak differently.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

namespace zelbo {

enum class Motor { SQLite, PostgreSQL };

struct DatosConexion {
    Motor motor = Motor::SQLite;
    QString archivo;      ///< SQLite: the database file
    QString servidor;     ///< PostgreSQL: host
    int puerto = 5432;
    QString baseDatos;
    QString usuario;      ///< the password, if any, comes from libpq's password file
    QString opciones;     ///< further libpq options ("sslmode=disable;...")
    QString esquema;      ///< PostgreSQL schema put first in the search path (tests use one each)

    /// libpq keyword form: "host=127.0.0.1 port=5433 dbname=zelbo user=zelbo".
    static DatosConexion desdeCadenaPg(const QString& cadena);
};

/// A database error that reaches the caller: the driver's number and its description.
class ErrorBaseDatos : public std::runtime_error {
public:
    ErrorBaseDatos(const QString& numero, const QString& descripcion, const QString& sql = QString());
    explicit ErrorBaseDatos(const QSqlError& e, const QString& sql = QString());
    QString numero;
    QString descripcion;
    QString sql;
    /// "number\r\ndescription", the two-line form in which database errors are shown.
    QString textoDosLineas() const;
    /// True when the error is a violated unique or primary key.
    bool esClaveDuplicada() const;
    /// True when the server aborted the transaction for a deadlock or a serialization failure
    /// (SQLSTATE 40P01, 40001): the same operation run again whole may well succeed.
    bool esConflicto() const;
};

/// The shared connection (`cnConexion` of every screen).
QSqlDatabase cnConexion();
/// Opens the shared connection, closing any earlier one. Throws ErrorBaseDatos on failure.
/// SQLite runs in WAL mode with synchronous=FULL and a 120 s busy timeout; PostgreSQL with a
/// 120 s statement time-out.
void AbrirConexion(const DatosConexion& datos);
void CerrarConexion();
bool ConexionAbierta();
/// What every SQLite connection of the program needs besides the file: the LIKE that folds
/// every letter and the Spanish collation of Dialecto::ordenTexto. Call once it is open.
void PrepararConexionSqlite(const QSqlDatabase& db);
Motor MotorActual();
const DatosConexion& DatosConexionActual();

/// Runs a statement with bound values; throws ErrorBaseDatos on failure. Placeholders are "?".
/// A statement that fails while a guard is open marks the operation failed (see Transaccion).
QSqlQuery EjecutarSql(const QString& sql, const QVariantList& valores = {});
/// Runs a statement and returns the number of rows it changed.
int EjecutarComando(const QString& sql, const QVariantList& valores = {});
/// First column of the first row, or an invalid QVariant when there is no row.
QVariant ValorSql(const QString& sql, const QVariantList& valores = {});
/// A prepared statement kept for the life of the connection; bind with addBindValue and exec.
/// Not for statements that might run again while the returned query is still being read.
QSqlQuery& SentenciaPreparada(const QString& sql);

/// Throws the error of a statement run outside EjecutarSql (a query of the caller's own), marking
/// the open operation failed first, as EjecutarSql does.
[[noreturn]] void LanzarErrorSql(const QSqlError& e, const QString& sql = QString());

/// Guard for one business operation: begins a transaction, rolls it back when destroyed
/// without `confirmar`. A guard opened while another is open joins it: its commit does
/// nothing and its rollback makes the outer commit fail.
///
/// A statement that fails while any guard is open marks the whole operation failed, on both
/// databases alike (PostgreSQL would refuse the rest of the transaction and answer COMMIT with a
/// rollback; SQLite would keep the other statements): `confirmar` then rolls back and throws
/// the first failure. Writers therefore show no message while a guard is open; they mark the
/// operation failed (or throw) and the caller shows the error once the guard has rolled back.
/// A statement that is expected to fail now and then (a probe) runs under a `PuntoRetorno`.
class Transaccion {
public:
    Transaccion();
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    /// Commits (outermost guard only). Throws ErrorBaseDatos, after rolling back, when a statement
    /// of the operation failed, when an inner guard gave up or when the commit itself fails. An
    /// inner guard throws the same when the operation is already marked failed.
    void confirmar();
    /// Rolls back now (outermost) or marks the whole operation as failed (inner).
    void deshacer();
    bool esExterna() const { return externa_; }
    /// True while any guard is open on the shared connection.
    static bool enCurso();
    /// Marks the open operation failed with `e` (the first failure is the one reported);
    /// nothing happens when no guard is open.
    static void marcarFallida(const ErrorBaseDatos& e);
    /// True when the open operation is marked failed.
    static bool fallida();
    /// How many outermost operations were rolled back because the server aborted them for a
    /// conflict (ErrorBaseDatos::esConflicto), whatever their code then did with the error. A
    /// caller compares it before and after an operation.
    static unsigned revertidasPorConflicto();

private:
    bool externa_ = false;
    bool terminada_ = false;
};

/// A savepoint for a statement that may fail while the operation goes on (a probe): when the
/// point is left without `liberar`, what ran since it was set is undone and a failure it saw no
/// longer marks the operation. Outside a guard it does nothing.
class PuntoRetorno {
public:
    PuntoRetorno();
    ~PuntoRetorno();
    PuntoRetorno(const PuntoRetorno&) = delete;
    PuntoRetorno& operator=(const PuntoRetorno&) = delete;
    /// Keeps what ran since the point was set.
    void liberar();

private:
    QString nombre_;
    bool activo_ = false;
};

/// SQL fragments that differ between the two databases. Everything else is written once.
namespace Dialecto {
/// `fecha` plus `dias` days (both SQL expressions), as a date.
QString sumarDias(const QString& fecha, const QString& dias);
/// Whole days from `desde` to `hasta` (hasta - desde).
QString diasEntre(const QString& desde, const QString& hasta);
QString anio(const QString& fecha);
QString mes(const QString& fecha);
QString dia(const QString& fecha);
/// A date as "dd/mm/yyyy" text.
QString fechaTexto(const QString& fecha);
/// Today's date and the current date and time.
QString hoy();
QString ahora();
/// Text comparison that ignores letter case, whatever the columns' types: a LIKE b.
QString como(const QString& a, const QString& b);
/// A text expression for ORDER BY in the order a Spanish reader expects (core/Colacion.h):
/// accents with their letter, Ñ after N, case ignored. Not for a bare output alias (PostgreSQL
/// takes an alias in ORDER BY only alone): give the expression itself.
QString ordenTexto(const QString& expr);
/// Column definition of an identity key (the database numbers the rows).
QString columnaIdentidad(const QString& nombre);
QString tipoBlob();
/// Text column type that compares without regard to case; `largo` 0 for unbounded.
QString tipoTexto(int largo = 0);
/// Casts an expression to a whole number / to text.
QString aEntero(const QString& expr);
QString aTexto(const QString& expr);
/// Existence tests on the current database (tables and views; columns of a table).
bool existeTabla(const QString& tabla);
bool existeVista(const QString& vista);
bool existeColumna(const QString& tabla, const QString& columna);
/// Names of the columns of a table of the current schema, as stored, in their order.
QStringList columnas(const QString& tabla);
/// Names of the views of the current database.
QStringList vistas();
/// Names of the tables of the current database (its own schema on PostgreSQL).
QStringList tablas();
/// Statements that create, or replace, trigger `nombre`: `cuerpo`, an INSERT … SELECT of NEW.column values with no FROM,
/// copies each row inserted into `tabla` for which `condicion` holds, in the order inserted (PostgreSQL: once per statement).
QStringList disparadorInsercion(const QString& nombre, const QString& tabla, const QString& condicion,
                                const QString& cuerpo);
/// Statements that create, or replace, trigger `nombre`: `cuerpo`, one statement on NEW.column
/// values, runs for each row inserted into `tabla`, or updated in one of `columnas`, for which
/// `condicion` holds. PostgreSQL runs it at the commit, so that rows it writes are locked last
/// and only for the commit; SQLite, which holds the write lock throughout, at the write.
QStringList disparadorAlConfirmar(const QString& nombre, const QString& tabla, const QString& columnas,
                                  const QString& condicion, const QString& cuerpo);
/// Inside an open transaction, holds off every other station's writes to `tabla` until it ends,
/// so that a read-then-insert claim is made once. SQLite's transactions already hold the write
/// lock from their start.
void bloquearTabla(const QString& tabla);
/// Ends a SELECT whose rows the transaction writes after reading them: PostgreSQL holds them
/// (FOR UPDATE) until it ends, in the order read; SQLite already holds the write lock.
QString paraActualizar();
/// Runs statements in order with as few round trips as the database allows (no bound values).
void ejecutarGuion(const QStringList& sentencias);
/// Writes (INSERT/UPDATE/DELETE on different tables, none reading another's rows) as few
/// statements as the database allows: PostgreSQL takes them as one, SQLite as they are. Their
/// bound values follow in the same order.
QStringList juntarEscrituras(const QStringList& sentencias);
/// Statements that make case-insensitive text available (PostgreSQL: citext when missing).
QStringList prepararTextoSinMayusculas();
}

} // namespace zelbo
