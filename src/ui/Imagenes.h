#pragma once
// Pictures kept in the database. Here rather than with the data layer because encoding a
// picture needs Qt's image library, which the data layer does without.

class QImage;

namespace mdlPrincipal {

/// Stores Imagen as JPEG bytes in a new row of Imagenes for an entity and a picture kind;
/// an earlier picture of the same entity and kind stays. False after an error, which it has
/// shown; inside a transaction it shows nothing and marks the operation failed instead.
bool GuardarImagen(int IdEntidad, int Tipo, const QImage& Imagen);

} // namespace mdlPrincipal
