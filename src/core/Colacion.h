#pragma once
// The order in which a Spanish reader expects names: accented letters with their letter, Ñ
// after N, letter case ignored. Lists sorted in the program use it; SQL lists get the same
// order through Dialecto::ordenTexto.

#include <QCollatorSortKey>
#include <QString>

namespace zelbo {

/// Negative, 0 or positive as `a` sorts before, with or after `b`.
int CompararNombres(QStringView a, QStringView b);
/// A key in the order of CompararNombres (without its tie-break): for sorting many names, each
/// key is made once.
QCollatorSortKey ClaveOrden(const QString& nombre);

} // namespace zelbo
