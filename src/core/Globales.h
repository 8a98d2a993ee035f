#pragma once
// Shared settings that start-up fills and every screen reads (the session's own data lives
// with the log-in).

#include <QString>
#include <QStringList>
#include <array>

namespace zelbo {

inline QString stRutaApp;        ///< program folder, ending in the path separator
inline QString stRutaDatos;      ///< this workstation's data folder (embedded databases, backups), ending in "/"
inline QString stBaseDatos;      ///< database name ("Zelbo7" when the setting is empty)
inline QString stServidor;       ///< database server; empty for the embedded database
inline QString stEntradaBD;      ///< entry chosen in multi-database mode
inline QString stSQLPath;        ///< server data folder, when known
inline QString stVersionWindows; ///< platform version text
inline bool blMultiDB = false;
inline bool blKiosco = false;
inline bool bl800x600 = false;
inline int inDecimalesCosto = 4;
inline int inCaja = 0;           ///< this workstation's cash register
inline long lnDocVenta = 0;      ///< this workstation's default sale document
inline bool blImpresoraPOS = false;
inline bool blImpresoraGen = false;
inline bool blCashDrawerPOS = false;
inline bool blCashDrawerGen = false;
inline bool blWinsockActivo = false;

/// The logged-in user (filled by the log-in): key, log-in name and role
/// (0 "Usuario", 1 "Supervisor", 2 "Limitado").
inline int sgIdUsuario = 0;
inline QString stUsuario;
inline int inRolUsuario = 0;

/// Names of the multi-database entries: positions 1..n (0 empty) and the fixed list of 21.
inline QStringList stClavesSincro;
inline std::array<QString, 21> varBasesDatos;

} // namespace zelbo
