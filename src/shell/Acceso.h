#pragma once
// Identifying a user: the log-in and the supervisor authorisation look users up the same way.

#include <QString>
#include <QVariant>

namespace zelbo {

/// The row of `Usuarios` a log-in name finds.
struct FilaUsuario {
    bool encontrado = false;
    int idUsuario = 0;
    int rol = 0;           ///< IdEmpleado
    QString usuario;       ///< as stored
    QString clave;         ///< the stored hash text
    QString permisos;
    QVariant estado;       ///< may be NULL
    bool esAdministrador() const { return usuario == QLatin1String("Administrador"); }
    /// The administrator row of a new database holds no usable password yet.
    bool sinClave() const;
};

/// Looks the log-in name up (first row found). Throws ErrorBaseDatos.
FilaUsuario BuscarUsuario(const QString& usuario);

/// Stores a new password for a user as a hash. Throws ErrorBaseDatos.
void GuardarClave(int idUsuario, const QString& clave);

/// Rules every new password follows: 5 characters at least. Empty text when it passes,
/// otherwise the message to show.
QString ReglaClave(const QString& clave);

enum class ResultadoInicio {
    UsuarioInvalido, ///< "Usuario no válido"
    ClaveInvalida,   ///< "Clave no válida"
    Denegado,        ///< "Acceso Denegado."
    ClaveNueva,      ///< the administrator must choose his first password
    Admitido,
};

/// Decides a log-in attempt on a row already looked up.
ResultadoInicio DecidirInicio(const FilaUsuario& fila, const QString& clave);

/// Developer log-in: name and password hash held in the workstation settings
/// ("Programador", "ProgramadorClave" of section 2); off when either is unset.
bool EsProgramador(const QString& usuario, const QString& clave);

} // namespace zelbo
