#include "support/OtraEstacion.h"

#include <exception>
#include <future>
#include <thread>

#include <QElapsedTimer>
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
    error = q.lastError().text().toStdString() + " (la otra estación: " + sql.toStdString() + ")";
    return false;
}

bool OtraEstacion::esperarBloqueo()
{
    if (motor_ == zelbo::Motor::SQLite) return true;
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    QElapsedTimer reloj;
    reloj.start();
    QString ultimo;
    while (reloj.elapsed() < 20000) {
        // Inside this station's open transaction the server keeps the activity it showed first:
        // a connection that began waiting (or connecting) after that look would never appear.
        if (!q.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"))) {
            ultimo = q.lastError().text();
        } else if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))"))
                   || !q.next()) {
            ultimo = q.lastError().text();
        } else if (q.value(0).toInt() > 0) {
            return true;
        }
        QThread::yieldCurrentThread();
    }
    error = "nadie esperó el bloqueo de la otra estación en 20 s";
    if (!ultimo.isEmpty()) error += " (la última consulta falló: " + ultimo.toStdString() + ")";
    return false;
}

std::string GanaOtraEstacion(const zelbo::DatosConexion& datos, const QStringList& sentencias, const std::function<void()>& accion,
                             const QStringList& luego)
{
    std::promise<void> tomada;
    std::future<void> listo = tomada.get_future();
    std::string falla;
    std::thread otra([&] {
        OtraEstacion e(datos);
        bool ok = e.error.empty()
                  && e.ejecutar(datos.motor == zelbo::Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        for (const QString& s : sentencias) ok = ok && e.ejecutar(s);
        tomada.set_value();
        ok = ok && e.esperarBloqueo();
        for (const QString& s : luego) ok = ok && e.ejecutar(s);
        ok = ok && e.ejecutar(QStringLiteral("COMMIT"));
        if (!ok) falla = e.error;
    });
    listo.wait();
    accion();
    otra.join();
    return falla;
}

std::string ChocaOtraEstacion(const zelbo::DatosConexion& datos, const QString& primera, const QString& ultima, int veces,
                              const std::function<void()>& accion)
{
    // The server looks for a deadlock once, when a wait reaches the time-out: this connection's
    // look must come after the other station has closed the circle, and before the other's own
    // look. Only a superuser may set it; otherwise both wait the server's time and this
    // connection, waiting first, is still the first to look.
    const auto ajustar = [](const QString& sql) {
        try {
            zelbo::EjecutarSql(sql);
        } catch (const zelbo::ErrorBaseDatos&) {
        }
    };
    ajustar(QStringLiteral("SET deadlock_timeout = '300ms'"));
    std::promise<void> tomada;
    std::future<void> listo = tomada.get_future();
    std::string falla;
    std::thread otra([&] {
        OtraEstacion e(datos);
        if (e.error.empty() && !e.ejecutar(QStringLiteral("SET deadlock_timeout = '10s'"))) e.error.clear();
        bool ok = e.error.empty() && e.ejecutar(QStringLiteral("BEGIN")) && e.ejecutar(ultima);
        tomada.set_value();
        for (int i = 0; ok && i < veces; ++i)
            ok = e.esperarBloqueo() && e.ejecutar(QStringLiteral("SAVEPOINT choque")) && e.ejecutar(primera)
                 && e.ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT choque"));
        e.ejecutar(QStringLiteral("ROLLBACK"));
        if (!ok) falla = e.error;
    });
    listo.wait();
    std::exception_ptr error;
    try {
        accion();
    } catch (...) {
        error = std::current_exception();
    }
    otra.join();
    ajustar(QStringLiteral("RESET deadlock_timeout"));
    if (error) std::rethrow_exception(error);
    return falla;
}

} // namespace prueba
