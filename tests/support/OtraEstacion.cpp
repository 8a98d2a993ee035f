#include "support/OtraEstacion.h"

#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace prueba {

OtraEstacion::OtraEstacion(const zelbo::DatosConexion& datos, const QString& nombre) : nombre_(nombre), motor_(datos.motor)
{
    QSqlDatabase db;
    if (datos.motor == zelbo::Motor::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(datos.archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=120000"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(datos.servidor);
        db.setPort(datos.puerto);
        db.setDatabaseName(datos.baseDatos);
        db.setUserName(datos.usuario);
        db.setConnectOptions(datos.opciones);
    }
    if (!db.open()) error = db.lastError().text().toStdString();
    else if (datos.motor == zelbo::Motor::PostgreSQL) ejecutar(QStringLiteral("SET search_path TO ") + datos.esquema);
}

OtraEstacion::~OtraEstacion()
{
    QSqlDatabase::database(nombre_, false).close();
    QSqlDatabase::removeDatabase(nombre_);
}

bool OtraEstacion::ejecutar(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    if (q.exec(sql)) return true;
    codigo = q.lastError().nativeErrorCode();
    error = q.lastError().text().toStdString() + " (la otra estación: " + sql.toStdString() + ")";
    return false;
}

namespace {

/// Whether a connection of the server waits for a lock this one holds; false with `error` set
/// when the look failed.
bool esperanAEsta(QSqlQuery& q, QString& error)
{
    // Inside this station's open transaction the server keeps the activity it showed first:
    // a connection that began waiting (or connecting) after that look would never appear.
    if (q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"))
        && q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))")) && q.next())
        return q.value(0).toInt() > 0;
    error = q.lastError().text();
    return false;
}

} // namespace

bool OtraEstacion::esperarBloqueo(const std::atomic<bool>& terminada)
{
    if (motor_ == zelbo::Motor::SQLite) return true;
    if (esperadoAntesDelFin(terminada)) return true;
    if (error.empty()) error = "nadie esperó el bloqueo de la otra estación: la acción terminó sin esperarlo";
    return false;
}

bool OtraEstacion::esperadoAntesDelFin(const std::atomic<bool>& terminada)
{
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    for (;;) {
        // Read before the look: an action that had ended before a look found no waiter never waited.
        const bool fin = terminada.load();
        QString fallo;
        if (esperanAEsta(q, fallo)) return true;
        if (!fallo.isEmpty()) {
            error = "no se pudo ver quién espera el bloqueo de la otra estación: " + fallo.toStdString();
            return false;
        }
        if (fin) return false;
        QThread::yieldCurrentThread();
    }
}

namespace {

/// Runs `accion` on this thread once `listo` is ready, tells the other side it ended and waits
/// for `otra`; an exception of `accion` leaves once the other side has finished.
void correr(std::future<void>& listo, const std::function<void()>& accion, std::atomic<bool>& terminada, std::thread& otra)
{
    listo.wait();
    std::exception_ptr error;
    try {
        accion();
    } catch (...) {
        error = std::current_exception();
    }
    terminada = true;
    otra.join();
    if (error) std::rethrow_exception(error);
}

/// The other station of a race: opens a transaction and runs `sentencias`; `accion` then runs on
/// this thread, after that station's commit when `antes`, else while `mientras` watches it (its
/// failure, empty when none); then that station runs `luego` and commits. The failures, empty
/// when none.
std::string carrera(const zelbo::DatosConexion& datos, const QStringList& sentencias, const std::function<void()>& accion,
                    const QStringList& luego, bool antes,
                    const std::function<std::string(OtraEstacion&, const std::atomic<bool>&)>& mientras)
{
    std::promise<void> tomada;
    std::future<void> listo = tomada.get_future();
    std::atomic<bool> terminada{false};
    std::string falla;
    std::thread otra([&] {
        OtraEstacion e(datos);
        bool ok = e.error.empty()
                  && e.ejecutar(datos.motor == zelbo::Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        for (const QString& s : sentencias) ok = ok && e.ejecutar(s);
        if (!antes) {
            tomada.set_value();
            if (ok) falla = mientras(e, terminada);
        }
        // Run after a failure as well: what `luego` meets shows what `accion` held meanwhile.
        for (const QString& s : luego) ok = ok && e.ejecutar(s);
        ok = ok && e.ejecutar(QStringLiteral("COMMIT"));
        if (antes) tomada.set_value();
        if (!ok) falla += (falla.empty() ? "" : "; ") + e.error;
    });
    correr(listo, accion, terminada, otra);
    return falla;
}

/// `e`'s failure, taken off it.
std::string tomarError(OtraEstacion& e)
{
    std::string r;
    r.swap(e.error);
    return r;
}

} // namespace

std::string GanaOtraEstacion(const zelbo::DatosConexion& datos, const QStringList& sentencias, const std::function<void()>& accion,
                             const QStringList& luego, EnSqlite enSqlite)
{
    const bool antes = datos.motor == zelbo::Motor::SQLite && enSqlite == EnSqlite::ConfirmaAntes;
    return carrera(datos, sentencias, accion, luego, antes, [](OtraEstacion& e, const std::atomic<bool>& terminada) {
        return e.esperarBloqueo(terminada) ? std::string() : tomarError(e);
    });
}

std::string NoEsperaOtraEstacion(const zelbo::DatosConexion& datos, const QStringList& sentencias, const std::function<void()>& accion,
                                 const QStringList& luego)
{
    return carrera(datos, sentencias, accion, luego, datos.motor == zelbo::Motor::SQLite,
                   [](OtraEstacion& e, const std::atomic<bool>& terminada) {
                       return e.esperadoAntesDelFin(terminada) ? std::string("la acción esperó lo que tenía la otra estación") : tomarError(e);
                   });
}

namespace {

/// The stations of a deadlock that `ChocaOtraEstacion` makes, one for each time. Each holds
/// `ultima` while `accion` waits for it, then closes the circle by asking for `primera`; once
/// `accion` has been aborted it holds `primera` too, so `accion`'s next try waits for it while the
/// next station takes `ultima`, and only then lets both go. `ultima` is held in share mode, so
/// that the next station takes it while this one still holds it: were the rows free for a
/// moment, `accion`'s next try could take them first.
class Choque {
public:
    Choque(const zelbo::DatosConexion& datos, const QString& primera, const QString& ultima, int veces, const std::atomic<bool>& terminada)
        : datos_(datos), primera_(primera), ultima_(ultima), veces_(veces), terminada_(terminada)
    {
        const QString cola = QStringLiteral(" FOR UPDATE");
        if (ultima_.endsWith(cola, Qt::CaseInsensitive)) ultima_ = ultima_.chopped(cola.size()) + QStringLiteral(" FOR SHARE");
        else falla = "ChocaOtraEstacion: `ultima` no termina en FOR UPDATE: " + ultima.toStdString();
    }

    /// Station `k`, which tells `tomada` once it holds `ultima` (or failed to).
    void estacion(int k, std::promise<void>& tomada)
    {
        const QString nombre = QStringLiteral("choque_%1").arg(k);
        OtraEstacion e(datos_, nombre);
        // This side looks for the deadlock long after `accion` has: found here, it would abort
        // this side instead, which then says so. Only a superuser may set it; otherwise both
        // wait the server's time.
        if (e.error.empty() && !e.ejecutar(QStringLiteral("SET deadlock_timeout = '1min'"))) e.error.clear();
        // `ultima` is held under a savepoint: `accion` then waits for the savepoint's own
        // transaction, and once that ends, for the whole one's, anew.
        bool ok = falla.empty() && e.error.empty() && e.ejecutar(QStringLiteral("BEGIN")) && e.ejecutar(QStringLiteral("SAVEPOINT relevo"))
                  && e.ejecutar(ultima_);
        tomada.set_value();
        ok = ok && e.esperarBloqueo(terminada_);
        // The server looks for a deadlock once per wait, a set time after it began. Released,
        // the savepoint makes `accion` wait anew, and the request for `primera` in the same
        // message closes the circle before that wait's look, however late this side got here.
        ok = ok && e.ejecutar(QStringLiteral("RELEASE SAVEPOINT relevo; ") + primera_);
        std::thread siguiente;
        if (ok && k + 1 < veces_) {
            std::promise<void> suya;
            std::future<void> lista = suya.get_future();
            siguiente = std::thread([this, k, &suya] { estacion(k + 1, suya); });
            lista.wait();
        }
        e.ejecutar(QStringLiteral("ROLLBACK"));
        if (!ok) fallo(e.error);
        if (siguiente.joinable()) siguiente.join();
    }

    std::string falla;

private:
    void fallo(const std::string& e)
    {
        const std::lock_guard<std::mutex> l(cerrojo_);
        if (falla.empty()) falla = e;
    }

    const zelbo::DatosConexion& datos_;
    const QString& primera_;
    QString ultima_;
    int veces_;
    const std::atomic<bool>& terminada_;
    std::mutex cerrojo_;
};

} // namespace

std::string ChocaOtraEstacion(const zelbo::DatosConexion& datos, const QString& primera, const QString& ultima, int veces,
                              const std::function<void()>& accion)
{
    // Short, so that each try's deadlock is found soon; the other side's waits look far later.
    const auto ajustar = [](const QString& sql) {
        try {
            zelbo::EjecutarSql(sql);
        } catch (const zelbo::ErrorBaseDatos&) {
        }
    };
    ajustar(QStringLiteral("SET deadlock_timeout = '300ms'"));
    std::promise<void> tomada;
    std::future<void> listo = tomada.get_future();
    std::atomic<bool> terminada{false};
    Choque c(datos, primera, ultima, veces, terminada);
    std::thread otra([&] { c.estacion(0, tomada); });
    try {
        correr(listo, accion, terminada, otra);
    } catch (...) {
        ajustar(QStringLiteral("RESET deadlock_timeout"));
        throw;
    }
    ajustar(QStringLiteral("RESET deadlock_timeout"));
    return c.falla;
}

} // namespace prueba
