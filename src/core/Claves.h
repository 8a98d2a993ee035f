#pragma once
// Password hashing: salted PBKDF2-SHA256. A stored hash carries its own algorithm, iteration
// count and salt, so a later change of the count still verifies the older hashes.

#include <QString>

namespace zelbo {

/// "pbkdf2-sha256$iterations$salt$hash" (salt and hash in base 64).
QString HashClave(const QString& clave);
/// True when `clave` gives `guardado`; false for an empty or foreign stored text.
bool VerificarClave(const QString& clave, const QString& guardado);
/// True when the stored text is a hash of HashClave's form (a row that holds none has no
/// usable password yet).
bool EsHashClave(const QString& guardado);
/// The iteration count of the hashes HashClave makes from now on; 0 restores the program's own.
/// The test programs lower it, where every log-in of a test hashes a password; a stored hash
/// keeps the count it was made with either way.
void FijarIteracionesClave(int iteraciones);

} // namespace zelbo
