#pragma once
// Workstation settings, kept where the platform keeps them (the registry on Windows, an INI
// file elsewhere), under the same keys, sub-keys and value names on every platform.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zelbo {

/// Top-level key of the plain routines.
enum class RaizRegistro { Maquina, Usuario };

namespace Registro {
/// Root of the section routines.
inline constexpr const char* kRaiz = "SOFTWARE\\Palvek";
/// Sends every read and write to an INI file (tests, or the `--settings` option); an
/// empty path returns to the platform's own store.
void usarArchivo(const QString& ruta);
QString archivoActual();
/// Path of the key of section 1..5 below the root.
QString rutaSeccion(int seccion, const QString& subclave);
}

/// Reads a value of a section; empty text when the value or key is missing, or the value is
/// neither text nor a number. `Raiz` replaces "SOFTWARE\Palvek" (section 5 only).
QString LeerRegistro(const QString& Valor, int Seccion, const QString& Subclave = QString(),
                     const QString& Raiz = QString());
/// Writes a text value of section 1..4, creating the key when it does not exist.
void GuardarRegistro(const QString& Valor, const QString& Dato, int Seccion, const QString& Subclave = QString());

QString LeerValorRegistro(RaizRegistro hKey, const QString& Clave, const QString& Subclave,
                          const QString& Valor, const QString& PorOmision = QString());
/// Tipo 0 or 1 writes text, 4 a 32-bit number, 3 binary bytes.
void EscribirValorRegistro(RaizRegistro hKey, const QString& Clave, const QString& Subclave,
                           const QString& Valor, const QVariant& Dato, int Tipo = 0);
bool BorrarValorRegistro(RaizRegistro hKey, const QString& Clave, const QString& Subclave, const QString& Valor);
/// Fails (false) when the key is missing or still has sub-keys.
bool BorrarClaveRegistro(RaizRegistro hKey, const QString& Clave);
/// Sub-key names of the machine-wide key Clave at positions 1..n; position 0 is empty.
/// False, with only position 0, when the key does not exist.
bool ListarSubclaves(QStringList& Nombres, const QString& Clave);

} // namespace zelbo
