#pragma once
// The views of the data model: their catalogue and their rebuild.

#include <QString>
#include <QVector>

namespace zelbo::esquema {

/// One stored CREATE VIEW text. Ids run from 101 without gaps; a view reads only views of
/// lower ids, so creating them in id order always finds its sources.
struct TextoVista {
    int id = 0;
    QString nombre;
    QString sql;
};

/// The catalogue of view texts, in id order.
const QVector<TextoVista>& CatalogoVistas();

/// Drops every view of the current schema whose name begins with "VW" (any letter case),
/// also views that no stored text creates. Errors are thrown (zelbo::ErrorBaseDatos).
void BorrarVistas();
/// Drops the views and creates them again from the catalogue in id order. A text the
/// database refuses stops the rebuild there with one message (number, description and the
/// text); the views of lower ids stay. Returns false when a view could not be created.
bool CrearVistas();

} // namespace zelbo::esquema
