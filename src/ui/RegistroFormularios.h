#pragma once
// Which data a screen offers to the document designer: each control that offers data carries
// a tag of entries "kind,type,caption,index" separated by ";" (kind 1 = a single field, any
// other = a column of a list), held in the widget property "Tag".

#include <QString>

class QWidget;

namespace zelbo {

inline constexpr const char* kPropiedadTag = "Tag";

QString TagDe(const QWidget* w);
void FijarTag(QWidget* w, const QString& tag);

/// Rebuilds the screen's rows in Forms, DatosR and ListasR from its controls' tags (trimming
/// each tag on the control). A screen without tagged controls loses its Forms row and the
/// user is told. A malformed tag throws ErrorBaseDatos and leaves the earlier registration.
void RegistrarFormulario(QWidget* Formulario);

} // namespace zelbo
