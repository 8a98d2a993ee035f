#include "support/OtraEstacion.h"

#include <exception>
#include <future>
#include <memory>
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

/// Whether the server's connection `pid` waits for a lock that the connection `de` holds; false
/// with `error` set when the look failed. The server's lock table is read as it is now.
bool esperaA(QSqlQuery& q, int pid, int de, std::string& error)
{
    q.prepare(QStringLiteral("SELECT CAST(? AS integer) = ANY(pg_blocking_pids(?))"));
    q.addBindValue(de);
    q.addBindValue(pid);
    if (q.exec() && q.next()) return q.value(0).toBool();
    error = "no se pudo ver quién espera a la otra estación: " + q.lastError().text().toStdString();
    return false;
}

/// A station that holds `ultima` from its start, on a thread of its own, for `Choque`: asked to,
/// it asks for `primera` too, and ends its transaction when let go.
class Cierre {
public:
    Cierre(const zelbo::DatosConexion& datos, const QString& primera, const QString& ultima, int k)
    {
        std::promise<std::string> tomada;
        std::future<std::string> lista = tomada.get_future();
        hilo_ = std::thread([this, &datos, primera, ultima, k, &tomada] {
            const QString nombre = QStringLiteral("cierre_%1").arg(k);
            OtraEstacion e(datos, nombre);
            // This side looks for the deadlock long after `accion` has: found here, it would abort
            // this side instead, which then says so. Only a superuser may set it; otherwise both
            // wait the server's time.
            if (e.error.empty() && !e.ejecutar(QStringLiteral("SET deadlock_timeout = '1min'"))) e.error.clear();
            QSqlQuery q(QSqlDatabase::database(nombre, false));
            if (e.error.empty() && q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next()) pid = q.value(0).toInt();
            const bool ok = pid != 0 && e.ejecutar(QStringLiteral("BEGIN")) && e.ejecutar(ultima);
            tomada.set_value(ok ? std::string() : e.error.empty() ? q.lastError().text().toStdString() : e.error);
            if (ok && pedir_.get_future().get()) {
                const bool tiene = e.ejecutar(primera);
                pedida = true;
                pedida_.set_value(tiene ? std::string() : e.error);
            }
            soltar_.get_future().wait();
            e.ejecutar(QStringLiteral("ROLLBACK"));
        });
        falla = lista.get();
    }
    ~Cierre()
    {
        if (!pidio_) pedir_.set_value(false);
        soltar_.set_value();
        hilo_.join();
    }
    Cierre(const Cierre&) = delete;
    Cierre& operator=(const Cierre&) = delete;

    void pedir()
    {
        pidio_ = true;
        pedir_.set_value(true);
    }
    /// Once the request for `primera` has ended: its failure, empty when it has the rows.
    std::string tenerPrimera() { return pedida_.get_future().get(); }

    int pid = 0;
    /// Its failure to hold `ultima`, empty when none.
    std::string falla;
    /// The request for `primera` has ended.
    std::atomic<bool> pedida{false};

private:
    std::promise<bool> pedir_;
    std::promise<std::string> pedida_;
    std::promise<void> soltar_;
    bool pidio_ = false;
    std::thread hilo_;
};

/// The deadlocks that `ChocaOtraEstacion` makes, one a round. In each, a relief station and a
/// closing one (a `Cierre`) hold `ultima` in share mode, the relief first, so that `accion`,
/// which waits for each holder in turn in that order, waits for the relief. The closing station
/// then asks for `primera` and, once it waits for `accion`, the relief lets go: `accion` waits
/// anew, now for a station that waits for it, and the server, which looks for a deadlock a set
/// time after a wait began, finds it there whenever it gets to look. The next round's two take
/// `ultima` before the closing station lets go, so that `accion`'s next try cannot take it first.
class Choque {
public:
    Choque(const zelbo::DatosConexion& datos, const QString& primera, const QString& ultima, int veces, int pidAccion,
           const std::atomic<bool>& terminada)
        : datos_(datos), primera_(primera), ultima_(ultima), veces_(veces), pidAccion_(pidAccion), terminada_(terminada)
    {
        const QString cola = QStringLiteral(" FOR UPDATE");
        if (ultima_.endsWith(cola, Qt::CaseInsensitive)) ultima_ = ultima_.chopped(cola.size()) + QStringLiteral(" FOR SHARE");
        else falla_ = "ChocaOtraEstacion: `ultima` no termina en FOR UPDATE: " + ultima.toStdString();
    }

    /// Runs the rounds on this thread, telling `tomada` once the first two hold `ultima` (or
    /// failed to); the failure, empty when none.
    std::string rondas(std::promise<void>& tomada)
    {
        // The relief goes first on the way out: a closing station still asking for `primera`
        // gets it once `accion`, let through, clashes with it or ends.
        std::unique_ptr<Cierre> cierre;
        std::unique_ptr<OtraEstacion> relevo;
        if (falla_.empty()) tomar(0, relevo, cierre);
        tomada.set_value();
        for (int k = 0; falla_.empty(); ++k) {
            QSqlQuery q(QSqlDatabase::database(nombreRelevo(k), false));
            if (!esperar(q, pidAccion_, pidRelevo_, terminada_)) {
                // A try that starts again before the closing station got `primera`'s rows (the
                // server lets it take the rows an aborted one left before the station queued for
                // them) meets that station still asking and clashes too: `accion` may be through
                // its tries before the rounds are.
                if (falla_.empty() && k == 0) falla_ = "nadie esperó el bloqueo de la otra estación: la acción terminó sin esperarlo";
                break;
            }
            cierre->pedir();
            if (!esperar(q, cierre->pid, pidAccion_, cierre->pedida)) {
                if (falla_.empty()) falla_ = "la otra estación tomó `primera` sin esperar a la acción: " + cierre->tenerPrimera();
                break;
            }
            relevo->ejecutar(QStringLiteral("ROLLBACK"));
            q = QSqlQuery();
            relevo.reset();
            // It has the rows once the server aborted `accion`'s try.
            falla_ = cierre->tenerPrimera();
            if (!falla_.empty() || k + 1 == veces_) break;
            std::unique_ptr<Cierre> anterior = std::move(cierre);
            tomar(k + 1, relevo, cierre);
        }
        return falla_;
    }

private:
    static QString nombreRelevo(int k) { return QStringLiteral("relevo_%1").arg(k); }

    /// Round `k`'s stations take `ultima`, the relief first.
    void tomar(int k, std::unique_ptr<OtraEstacion>& relevo, std::unique_ptr<Cierre>& cierre)
    {
        relevo = std::make_unique<OtraEstacion>(datos_, nombreRelevo(k));
        QSqlQuery q(QSqlDatabase::database(nombreRelevo(k), false));
        if (relevo->error.empty() && q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next()) pidRelevo_ = q.value(0).toInt();
        if (!relevo->error.empty() || !pidRelevo_ || !relevo->ejecutar(QStringLiteral("BEGIN")) || !relevo->ejecutar(ultima_)) {
            falla_ = relevo->error.empty() ? q.lastError().text().toStdString() : relevo->error;
            return;
        }
        cierre = std::make_unique<Cierre>(datos_, primera_, ultima_, k);
        falla_ = cierre->falla;
    }

    /// Until `pid` waits for `de` (true), or `fin` was set before a look that saw no such wait
    /// (false), or a look failed (false, `falla_` set). Nothing else ends it, however long a
    /// busy machine takes.
    bool esperar(QSqlQuery& q, int pid, int de, const std::atomic<bool>& fin)
    {
        for (;;) {
            const bool acabada = fin.load();
            if (esperaA(q, pid, de, falla_)) return true;
            if (acabada || !falla_.empty()) return false;
            QThread::yieldCurrentThread();
        }
    }

    const zelbo::DatosConexion& datos_;
    const QString& primera_;
    QString ultima_;
    int veces_;
    int pidAccion_;
    const std::atomic<bool>& terminada_;
    int pidRelevo_ = 0;
    std::string falla_;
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
    const int pidAccion = zelbo::ValorSql(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    std::promise<void> tomada;
    std::future<void> listo = tomada.get_future();
    std::atomic<bool> terminada{false};
    Choque c(datos, primera, ultima, veces, pidAccion, terminada);
    std::string falla;
    std::thread otra([&] { falla = c.rondas(tomada); });
    try {
        correr(listo, accion, terminada, otra);
    } catch (...) {
        ajustar(QStringLiteral("RESET deadlock_timeout"));
        throw;
    }
    ajustar(QStringLiteral("RESET deadlock_timeout"));
    return falla;
}

} // namespace prueba
