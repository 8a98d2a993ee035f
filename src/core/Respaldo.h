#pragma once
// Database list of multi-database mode, and backup and restore of the whole database.

#include <QDate>
#include <QString>

namespace zelbo {

/// Fills stClavesSincro with the sub-keys of "…\Sincro" and varBasesDatos from position 0.
int ListarBasesDatos();

/// The database's own name as backups carry it: `stBaseDatos` ("Zelbo7" when empty), or the
/// file's name without folder and extension when it names an SQLite file.
QString NombreRespaldo();
/// The workstation's "Backup" folder, under the data folder: `stRutaDatos` + "Backup/".
QString CarpetaRespaldos();
/// CarpetaRespaldos() + NombreRespaldo() + ddmmyy + ".BAK" ("…/Backup/Zelbo7241219.BAK").
QString ArchivoRespaldoPorOmision(const QDate& fecha = QDate::currentDate());

/// Backs the open database up into Archivo (or the default dated file), replacing an older
/// backup of the same name only once the new one is complete, then shows
/// "Copia de seguridad realizada con éxito.". Throws ErrorBaseDatos when it fails.
void RespaldarBaseDatos(const QString& Archivo = QString());

/// Replaces the current database with the backup Archivo (or "Backup/ZELBO7.BAK" under the
/// program folder). The file is checked before anything is replaced: an SQLite file must be as
/// long as its header says, pass the integrity check, hold a schema version from 1 to
/// VersionMaxima and read in every table and view; an archive of the server must list whole and
/// hold the program's tables. The shared connection is closed for the restore and opened again
/// when it was open. Throws ErrorBaseDatos on failure, the live database untouched.
void RestaurarBaseDatos(const QString& Archivo, int VersionMaxima);

} // namespace zelbo
