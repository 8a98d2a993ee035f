#pragma once
// A second station on the test's database, for races: a connection of its own, opened, used and
// closed on one thread.

#include "core/Conexion.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <string>

namespace prueba {

class OtraEstacion {
public:
    explicit OtraEstacion(const zelbo::DatosConexion& datos, const QString& nombre = QStringLiteral("otra_estacion"));
    ~OtraEstacion();
    OtraEstacion(const OtraEstacion&) = delete;
    OtraEstacion& operator=(const OtraEstacion&) = delete;

    /// Runs one statement, or several sent together in one message; false (and `error` set,
    /// `codigo` the server's code) on failure.
    bool ejecutar(const QString& sql);
    /// PostgreSQL: waits until a statement of another connection waits for a lock this station
    /// holds (another test's waits on the same server do not count), or until `terminada`: the
    /// action it waits for ended without waiting, which is the failure. Nothing but those two
    /// events ends the wait, however long a busy machine takes to get there. SQLite serialises
    /// writers, so there is nothing to wait for.
    bool esperarBloqueo(const std::atomic<bool>& terminada);
    /// The same, for an action that should not wait: false once it ended without waiting (and
    /// `error` empty), or when the look failed (`error` set).
    bool esperadoAntesDelFin(const std::atomic<bool>& terminada);

    std::string error;
    QString codigo;

private:
    QString nombre_;
    zelbo::Motor motor_;
};

/// How a race another station wins runs on SQLite, where a writer never waits for a row.
enum class EnSqlite {
    Espera,        ///< the action runs while the other holds the write lock, and waits for its commit
    ConfirmaAntes, ///< the other commits before the action starts
};

/// A race another station wins: it opens a transaction and runs `sentencias` (taking their rows),
/// then `accion` runs on this thread while the other station waits until `accion` waits for its
/// locks, runs `luego` and commits. Returns the other station's failure, empty when it had none;
/// an `accion` that ends without waiting is one.
std::string GanaOtraEstacion(const zelbo::DatosConexion& datos, const QStringList& sentencias, const std::function<void()>& accion,
                             const QStringList& luego = {}, EnSqlite enSqlite = EnSqlite::Espera);

/// Another station holds the rows of `sentencias` (its transaction left open) while `accion` runs on
/// this thread, which must not wait for them. Once `accion` has ended, or has waited for them after
/// all (the failure), the other station runs `luego` (taking what `accion` may hold while it waits)
/// and commits, which lets a waiting `accion` go. Returns the failures, empty when none. On SQLite,
/// which lets one writer in at a time, the other station commits before `accion` starts.
std::string NoEsperaOtraEstacion(const zelbo::DatosConexion& datos, const QStringList& sentencias, const std::function<void()>& accion,
                                 const QStringList& luego = {});

/// A deadlock other stations make with each of `accion`'s first `veces` tries (PostgreSQL): they
/// hold the rows of `ultima` (a SELECT … FOR UPDATE), which `accion` takes last, and once a try
/// waits for them they ask for those of `primera`, which it took before; the server aborts the
/// try. A try that starts again while the rows change hands may clash as well. `accion` runs on
/// this thread, on the shared connection, which is made to find the deadlocks. Every step waits
/// for what the server shows to have happened, never for a time. Returns the stations' failure,
/// empty when none; a first try that never waits for them is one.
std::string ChocaOtraEstacion(const zelbo::DatosConexion& datos, const QString& primera, const QString& ultima, int veces,
                              const std::function<void()>& accion);

} // namespace prueba
