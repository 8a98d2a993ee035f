/*
 * Finds a user by log-in name and decides whether the typed password admits them. `BuscarUsuario`
 * copies the row into a `FilaUsuario`, and `DecidirInicio` judges that copy without querying
 * again. `GuardarClave` writes the hash that later attempts are verified against.
 */
#include "shell/Acceso.h"

#include "core/Claves.h"
#include "core/Conexion.h"
#include "core/Registro.h"

#include <QSqlQuery>

namespace zelbo {

bool FilaUsuario::sinClave() const { return !EsHashClave(clave); }

FilaUsuario BuscarUsuario(const QString& usuario)
{
    FilaUsuario f;
    // If a name is repeated, the order makes the lowest IdUsuario win every time.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT IdEmpleado, IdUsuario, Usuario, Clave, Permisos, Estado FROM Usuarios WHERE Usuario = ? "
                       "ORDER BY IdUsuario"),
        {usuario});
    if (!q.next()) return f;
    f.encontrado = true;
    f.rol = q.value(0).toInt();
    f.idUsuario = q.value(1).toInt();
    f.usuario = q.value(2).toString();
    f.clave = q.value(3).toString();
    f.permisos = q.value(4).toString();
    f.estado = q.value(5);
    return f;
}

void GuardarClave(int idUsuario, const QString& clave)
{
    EjecutarComando(QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = ?"), {HashClave(clave), idUsuario});
}

QString ReglaClave(const QString& clave)
{
    return clave.size() < 5 ? QStringLiteral("Clave de 5 caracteres mínimo.") : QString();
}

ResultadoInicio DecidirInicio(const FilaUsuario& fila, const QString& clave)
{
    if (!fila.encontrado) return ResultadoInicio::UsuarioInvalido;
    // Comes before the password check, so an administrator with no stored hash gets `ClaveNueva`
    // whatever was typed.
    if (fila.esAdministrador() && fila.sinClave()) return ResultadoInicio::ClaveNueva;
    if (!VerificarClave(clave, fila.clave)) return ResultadoInicio::ClaveInvalida;
    // A NULL or 0 Estado means disabled, 1 or -1 enabled; the administrator gets in regardless.
    const bool habilitado = !fila.estado.isNull() && fila.estado.toInt() != 0;
    if (!habilitado && !fila.esAdministrador()) return ResultadoInicio::Denegado;
    return ResultadoInicio::Admitido;
}

bool EsProgramador(const QString& usuario, const QString& clave)
{
    const QString nombre = LeerRegistro(QStringLiteral("Programador"), 2);
    const QString hash = LeerRegistro(QStringLiteral("ProgramadorClave"), 2);
    // The name must match exactly, case included.
    if (nombre.isEmpty() || hash.isEmpty() || usuario != nombre) return false;
    return VerificarClave(clave, hash);
}

} // namespace zelbo
