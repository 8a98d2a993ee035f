#pragma once
// The search list's row filter: one condition per filter cell, by the type of its column.

#include "search/ModeloLista.h"

#include <QStringList>
#include <vector>

namespace zelbo::lista {

/// Conditions of the filter cells (one text per column, in column order). A number column
/// takes a number or a comparison ("<=5", ">2", "<>0"), a date column a date, a text column
/// matches the text anywhere in the value; anything else adds no condition.
std::vector<CondicionFiltro> ArmarFiltro(const QStringList& celdas, const std::vector<Columna>& columnas);

} // namespace zelbo::lista
