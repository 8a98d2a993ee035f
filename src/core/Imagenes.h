#pragma once
// Costs shown in the letter code of the preferences (the pictures are in ui/Imagenes.h).

#include <QString>

namespace mdlPrincipal {

/// A cost text in the letter code of the preference CodigoCosto, one letter per digit; "."
/// and any other character stay as they are. The trimmed text itself when no code is set.
QString CostoEnCodigo(const QString& Texto);

} // namespace mdlPrincipal
