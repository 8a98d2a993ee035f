#pragma once
// The shared database's tables: creation on a new database, upgrade of an older one, and the
// optional structures the program adds later on demand.

#include <QString>
#include <QStringList>

namespace zelbo::esquema {

/// The schema version this program creates and upgrades to.
constexpr int kVersionActual = 27;

/// True when the current database already holds tables of this program.
bool TieneTablasZelbo();

/// On a database without tables of this program: creates every table, key, index and trigger,
/// the initial rows and the views, and records the schema version, in one transaction.
/// On a database that has them it never overwrites anything: it upgrades in place
/// (`ActualizarEsquema`). Throws zelbo::ErrorBaseDatos.
void CrearBaseDatos();

/// The recorded schema version; 0 when none is recorded.
int VersionEsquema();

/// Brings an older schema up to `kVersionActual` in place (missing tables, indexes, triggers and
/// initial rows; existing rows are kept) and rebuilds the views. Does nothing on a current
/// schema; refuses a schema newer than this program. Throws zelbo::ErrorBaseDatos.
void ActualizarEsquema();

/// The statement that raises the highest number stored under the document `documento` to
/// `numero` (SQL expressions: bound values, or a trigger's NEW columns); a lower one leaves it.
QString ElevarNumeroMaximo(const QString& documento, const QString& numero);

/// Optional structures, by name: "Tr_Datos", "Tr_Descripcion", "Tr_DetalleDatos",
/// "ServiciosOrdenS" (its columns IdTipo and IdDerivado), "OrdenesServicio" (its column
/// IdPVenta), "Imagenes". Creates the structure without testing for it first; an unknown name
/// or a structure that exists raises zelbo::ErrorBaseDatos.
void CrearEstructura(const QString& nombre);
/// The existence test of an optional structure (for "ServiciosOrdenS", only IdTipo is tested).
bool ExisteEstructura(const QString& nombre);
/// Creates the optional structures that are missing: the workshop ones only when the workshop
/// preference is on, the picture table always. Errors reach the caller; a structure after the
/// failing one is tested again next time.
void CrearEstructurasFaltantes(bool taller);

/// The work table of imported reports: one text column per caption of an imported report.
bool ExisteTablaReportes();
void CrearTablaReportes();
void BorrarTablaReportes();
bool ExisteColumnaReportes(const QString& nombre);
/// The report table's columns, as stored (letter case included).
QStringList ColumnasReportes();
/// Adds a text column named after a caption read from a file (`largo` 100, or 30 for a room).
void AgregarColumnaReportes(const QString& nombre, int largo = 100);
/// The name the database keeps for a column added as `nombre`: PostgreSQL keeps the first 63
/// bytes of it (whole characters), SQLite all of it.
QString NombreColumnaReportes(const QString& nombre);
/// A caption as a column name safe to write into SQL text, whatever characters it holds.
QString ColumnaReportes(const QString& nombre);

} // namespace zelbo::esquema
