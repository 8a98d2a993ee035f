#pragma once
// A second station on the test's database, for races: a connection of its own, opened, used and
// closed on one thread.

#include "core/Conexion.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace prueba {

class OtraEstacion {
public:
    explicit OtraEstacion(const zelbo::DatosConexion& datos, const QString& nombre = QStringLiteral("otra_estacion"));
    ~OtraEstacion();
    OtraEstacion(const OtraEstacion&) = delete;
    OtraEstacion& operator=(const OtraEstacion&) = delete;

    /// Runs one statement; false (and `error` set) on failure.
    bool ejecutar(const QString& sql);
    /// PostgreSQL: waits, at most 20 s, until a statement of another connection waits for a lock
    /// this station holds (another test's waits on the same server do not count). SQLite serialises writers, so there is nothing to wait for.
    bool esperarBloqueo();

    std::string error;

private:
    QString nombre_;
    zelbo::Motor motor_;
};

/// A race another station wins: it opens a transaction and runs `sentencias` (taking their rows),
/// then `accion` runs on this thread while the other station waits until `accion` waits for its
/// locks, runs `luego` and commits. Returns the other station's failure, empty when it had none.
std::string GanaOtraEstacion(const zelbo::DatosConexion& datos, const QStringList& sentencias, const std::function<void()>& accion,
                             const QStringList& luego = {});

/// A deadlock another station makes `veces` times running (PostgreSQL): it takes the rows of
/// `ultima`, which `accion` takes last, and each time `accion` waits for them it asks for those of
/// `primera`, which `accion` took before; once the server has aborted `accion`'s transaction it
/// lets `primera` go again, and at the end everything. `accion` runs on this thread, on the shared
/// connection, which is made to find the deadlock first so that it is the one aborted. Returns the
/// other station's failure, empty when it had none.
std::string ChocaOtraEstacion(const zelbo::DatosConexion& datos, const QString& primera, const QString& ultima, int veces,
                              const std::function<void()>& accion);

} // namespace prueba
