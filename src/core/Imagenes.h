#pragma once
// Pictures kept in the database, and costs shown in the letter code of the preferences.

#include <QString>

class QImage;

namespace mdlPrincipal {

/// Stores Imagen as JPEG bytes in a new row of Imagenes for an entity and a picture kind;
/// an earlier picture of the same entity and kind stays. False after an error, which it has
/// shown; inside a transaction it shows nothing and marks the operation failed instead.
bool GuardarImagen(int IdEntidad, int Tipo, const QImage& Imagen);

/// A cost text in the letter code of the preference CodigoCosto, one letter per digit; "."
/// and any other character stay as they are. The trimmed text itself when no code is set.
QString CostoEnCodigo(const QString& Texto);

} // namespace mdlPrincipal
