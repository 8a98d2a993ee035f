#include "support/OtraEstacion.h"

#include <QElapsedTimer>
#include <QThread>

namespace prueba {

using zelbo::Motor;

bool AbrirOtraEstacion(const zelbo::DatosConexion& datos, const QString& nombre, QSqlDatabase& db)
{
    if (datos.motor == Motor::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(datos.archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(datos.servidor);
        db.setPort(datos.puerto);
        db.setDatabaseName(datos.baseDatos);
        db.setUserName(datos.usuario);
        db.setConnectOptions(datos.opciones);
    }
    if (!db.open()) return false;
    QSqlQuery q(db);
    return datos.motor == Motor::SQLite || q.exec(QStringLiteral("SET search_path TO ") + datos.esquema);
}

bool EsperarBloqueo(const zelbo::DatosConexion& datos, QSqlQuery& q)
{
    if (datos.motor == Motor::SQLite) return true;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 20000) {
        q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted"));
        if (q.next() && q.value(0).toInt() > 0) return true;
        QThread::yieldCurrentThread();
    }
    return false;
}

} // namespace prueba
