#pragma once
// The database items of "Herramientas": backup, export to a chosen file, import at restart.

namespace zelbo {

/// "Copia de seguridad": backup to the dated default file.
void CopiaSeguridad();
/// "Exportar Base de Datos": backup to a file the user chooses.
void ExportarBaseDatos();
/// "Importar Base de Datos": the chosen file is restored by the session close.
void ImportarBaseDatos();

} // namespace zelbo
