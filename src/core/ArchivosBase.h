#pragma once
// The files of the open SQLite database. SQLite's locks are POSIX locks, which the kernel drops
// when the process closes any descriptor of the file: nothing but SQLite may open these while
// the connection lives.

#include <QString>

namespace zelbo {

/// The folder of the open SQLite database file (empty for a server or a database in memory).
QString CarpetaBaseAbierta();
/// Whether `ruta` is the open SQLite database or one of its companion files (-wal, -shm,
/// -journal) under any name: a symbolic or hard link from any folder, a relative path (from the
/// working folder), a link to a companion file that does not exist yet. Opens nothing.
bool EsArchivoDeBaseAbierta(const QString& ruta);

} // namespace zelbo
