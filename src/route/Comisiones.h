#pragma once
// Commission plans and product points without their screen: the lists the screen edits (rules
// of a plan by family, item or price name, and the points of every product and presentation),
// the plan name check, and the saves and the deletion, each one transaction with its
// movement-log row.

#include "route/Falla.h"

#include <QString>

namespace zelbo::lista {
class ModeloLista;
}

namespace zelbo::ruta {

/// The kinds of entity a plan's rules are listed by.
enum class Entidad { Familias, Productos, Precios };

/// Fills `m` with the rules of plan `idComision` (0 = a plan not stored yet) for one kind of
/// entity: every family, item or price name, with this plan's rule or empty rule columns.
/// The family and brand columns take the given captions.
void CargarListaComision(lista::ModeloLista& m, Entidad entidad, int idComision, const QString& familia, const QString& marca);
/// Fills `m` with every product and presentation and its points (0 where it has none).
void CargarListaPuntos(lista::ModeloLista& m, const QString& familia);

/// Apostrophes become grave accents and the name is trimmed in place; refuses an empty name
/// and the name of another plan (trimmed, whatever the letters' case).
Falla ValidarComision(QString& nombre, int idComision);

/// Stores the plan (a new one when `idComision` is 0) with its name, its log row and the rules
/// of the list, in one transaction; returns the plan's key. Throws zelbo::ErrorBaseDatos.
int GuardarComision(int idComision, const QString& nombre, const lista::ModeloLista& reglas);
/// Writes the points of every row of the list and the log row, in one transaction.
void GuardarPuntos(const lista::ModeloLista& puntos);
/// Deletes a plan that no seller and no rule names, and logs it. Empty text when done, else
/// the refusal or the database's error.
QString EliminarComision(int idComision, const QString& nombre);

} // namespace zelbo::ruta
