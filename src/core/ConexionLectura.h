#pragma once
// A second connection for reading on another thread, so that a long list can be read while the
// window that shows it already takes typing.

#include "core/Conexion.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3_stmt;

namespace zelbo {

/// A reading connection of its own for the thread that makes it, to the database given (the
/// shared connection's, copied before the thread starts). While it lives, LectorFilas on that
/// thread reads through it, and its failures do not mark the shared connection's operation.
class ConexionLectura {
public:
    explicit ConexionLectura(const DatosConexion& datos);
    ~ConexionLectura();
    ConexionLectura(const ConexionLectura&) = delete;
    ConexionLectura& operator=(const ConexionLectura&) = delete;
    /// False when it could not open; LectorFilas then fails on that thread.
    bool abierta() const { return abierta_; }
    /// Whether it still reads what the shared connection would: the same database, and that
    /// connection not closed or opened again since (a restored backup is another file).
    bool vigente(const DatosConexion& datos) const;
    /// Whether a database can be read from a second connection (not one held only in memory).
    static bool posible(const DatosConexion& datos);

private:
    QString nombre_;
    DatosConexion datos_;
    unsigned generacion_ = 0;
    bool abierta_ = false;
};
/// The connection LectorFilas reads from on the calling thread: its ConexionLectura, or the
/// shared one.
QSqlDatabase ConexionDelHilo();
/// True on a thread that reads through a ConexionLectura.
bool EnHiloDeLectura();
/// What that thread's ConexionLectura reads (nullptr on any other thread): a second reader
/// opens the same.
const DatosConexion* DatosDeLectura();

/// The shared SQLite connection's kept statement for `sql`, taken out for one reader (nullptr
/// when none is kept); `generacion` notes the connection it belongs to.
sqlite3_stmt* TomarSentenciaSqlite(const QString& sql, unsigned& generacion);
/// Gives a statement back, reset, to be kept until the connection closes (finalized when that
/// connection is gone or a copy is already kept).
void DevolverSentenciaSqlite(const QString& sql, sqlite3_stmt* s, unsigned generacion);

/// A thread that runs one reading task after another, its ConexionLectura kept open between
/// them: a server connection costs tens of milliseconds to open.
class HiloLectura {
public:
    HiloLectura() = default;
    /// Waits for the task under way; the connection closes with the thread.
    ~HiloLectura();
    HiloLectura(const HiloLectura&) = delete;
    HiloLectura& operator=(const HiloLectura&) = delete;
    /// Runs `tarea` on the thread with its connection to `datos` (`conectada` false when it
    /// could not open). The future ends with the task, holding what it threw.
    std::future<void> ejecutar(const DatosConexion& datos, std::function<void(bool conectada)> tarea);

private:
    void correr();
    struct Pedido {
        DatosConexion datos;
        std::function<void(bool)> tarea;
        std::promise<void> fin;
    };
    std::mutex mutex_;
    std::condition_variable hay_;
    std::optional<Pedido> pedido_;
    bool terminar_ = false;
    std::thread hilo_;
};

} // namespace zelbo
