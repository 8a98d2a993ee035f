#pragma once
// The files of the open SQLite database. SQLite's locks are POSIX locks, which the kernel drops
// when the process closes any descriptor of the file: nothing but SQLite may open these while
// the connection lives.

#include <QString>

namespace zelbo {

/// The file `ruta` (a relative one from the working folder) reaches as the system walks it: each
/// link followed where it stands and each ".." taken from the folder actually reached, never from
/// the letters written before it; a last name that is not there yet (or a link's missing target)
/// is the file a write would create. Empty when nothing can be reached (a loop of links). Opens
/// no file, only the folders on the way (each name is looked up in the folder reached, so a
/// folder whose full name is past the system's limit is walked all the same). A writer that names its file again (a temporary file renamed, Qt's QSaveFile, which
/// cleans a link's target by its letters) writes to this path, the one that was checked.
QString RutaResuelta(const QString& ruta);
/// The real folder the last name of `ruta` lies in, reached as RutaResuelta does.
QString CarpetaResuelta(const QString& ruta);
/// That folder with the last name as written: a link there stays the link (empty when the folder
/// cannot be reached).
QString RutaConCarpetaResuelta(const QString& ruta);

/// The folder of the open SQLite database file (empty for a server or a database in memory).
QString CarpetaBaseAbierta();
/// Whether `ruta` is the open SQLite database or one of its companion files (-wal, -shm,
/// -journal) under any name: a symbolic or hard link from any folder, a path through linked
/// folders, a relative path (from the working folder), a link to a companion file that does not
/// exist yet, any of these through folders however deep. A file that is there is known by what
/// the kernel reaches by the path as given; one that is not, by the folder RutaResuelta's walk
/// reaches and its name. Opens no file.
bool EsArchivoDeBaseAbierta(const QString& ruta);

} // namespace zelbo
