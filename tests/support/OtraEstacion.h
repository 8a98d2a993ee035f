#pragma once
// A second station on the test's database: its own connection, opened in the thread that uses
// it, for races against the shared connection.

#include "core/Conexion.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace prueba {

/// Opens connection `nombre` on the same database (and PostgreSQL schema) as `datos`.
/// False when it could not be opened.
bool AbrirOtraEstacion(const zelbo::DatosConexion& datos, const QString& nombre, QSqlDatabase& db);
/// PostgreSQL: waits (up to 20 s) until some statement waits for a lock, so that the other
/// station commits only once the shared connection is queued behind it. SQLite: true at once.
bool EsperarBloqueo(const zelbo::DatosConexion& datos, QSqlQuery& q);

} // namespace prueba
