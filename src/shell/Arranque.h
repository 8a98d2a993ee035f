#pragma once
// Start-up: the workstation settings, one running copy, the kiosk lock, the database chooser,
// the first-run database and views, the shared connection, the preferences, this station's
// register, sale document and devices, and then the log-in window. It runs when the program
// starts and again, in the same process, after every session close.

#include "core/Conexion.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zelbo {

enum class ResultadoArranque {
    Listo,     ///< the log-in window is shown
    OtraCopia, ///< another copy runs; the program ends
    Cancelado, ///< the database choice was cancelled; the program ends
    Error      ///< the database could not be opened or prepared (shown); the program ends
};

/// The steps start-up takes: until InstalarPasosArranque replaces them (tests do), the
/// program's own (the schema's tables and views, the log-in window).
struct PasosArranque {
    /// The database holds the program's tables; creates them on a new database.
    std::function<bool()> tieneTablas;
    std::function<void()> crearBaseDatos;
    /// Drops the program's views and creates them again (the rebuild reports its own failures).
    std::function<void()> borrarVistas;
    std::function<bool()> crearVistas;
    /// The option chooser over the database entries: the chosen position, or -1 when cancelled.
    /// The shared option chooser `frmMenu` unless another is installed.
    std::function<int(const QStringList& entradas)> elegirBaseDatos;
    /// The kiosk lock beyond `blKiosco`, which the main window follows; nothing when not installed.
    std::function<void(bool activo)> modoKiosco;
    /// Shows the log-in window without waiting.
    std::function<void()> frmInicio;
};

/// Replaces the steps every later run of `Main` uses.
void InstalarPasosArranque(PasosArranque pasos);

/// Command-line choices: a database name or SQLite file that replaces the setting "DataBase".
void FijarBaseDatosArranque(const QString& baseDatos);
/// Folder of the embedded databases and of the running-copy lock (a writable data folder of
/// the user unless set).
void FijarCarpetaDatos(const QString& carpeta);
QString CarpetaDatos();
/// Folder of the embedded databases: "BaseDatos" under the data folder, where no file dialog of
/// the program starts (layouts, backups and exported files stay in the data folder).
QString CarpetaBasesDatos();

/// Runs start-up. Any result but Listo means the program ends: when an event loop runs (a
/// restart) it is told to quit; otherwise the caller returns `CodigoSalida`.
ResultadoArranque Main();
int CodigoSalida(ResultadoArranque r);

/// Multi-database mode: offers the first six entries under "Sincro" and takes the chosen
/// one's database and server. False when the choice was cancelled.
bool ElegirBaseDatos();

/// The shared connection that the settings name: SQLite in CarpetaBasesDatos() unless a server is
/// set (section 2: "Source" host, "Puerto", "Usuario", "Esquema"; the password comes from
/// libpq's own password file, never from the settings).
DatosConexion DatosConexionArranque();

} // namespace zelbo
