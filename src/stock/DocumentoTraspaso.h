#pragma once
// The printed transfer: descriptions and serial texts broken into extra grid rows as wide as
// the layout's description column, so that they print under their line.

#include "ui/GridLineas.h"

#include <QString>

namespace zelbo::traspasos {

/// The layout's description column of the line grid.
struct ElementoDescripcion {
    QString fuente;
    double puntos = 0;
    bool negrita = false;
    double ancho = 0;      ///< layout units, 3.8 to the millimetre
    bool ajustar = false;  ///< the style asks for wrapping
};

/// The element whose text is "Descripción" and whose control is `control`; false (and no
/// wrapping) when the file has none or cannot be read.
bool LeerElementoDescripcion(const QString& archivo, const QString& control, ElementoDescripcion& e);

/// Breaks each line's description (with `descripcionPS`) and serial text into rows below it.
/// `soloDescripcion` puts the first piece of the description in place of the name. A width of
/// 0 or less does not wrap.
void AjustarDescripciones(QVector<LineaGrid>& lineas, const ElementoDescripcion& e, bool descripcionPS, bool soloDescripcion);

} // namespace zelbo::traspasos
