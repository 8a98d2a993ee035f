#pragma once
// The amount a price list shows for a stored price row: what the report lists and the
// distributors' catalogue share.

#include "search/ResolverPrecio.h"

#include <optional>

namespace zelbo::lista {

/// Fixed, margin and (when `descuentos`) discount rows; nothing for the others. With the cents
/// rule a computed price goes up to the next five cents and a fixed one is only cut to two
/// decimals.
std::optional<Dinero> PrecioDeLista(const PrecioGuardado& fila, Dinero costo, bool noCentavos, bool descuentos,
                                    FormulasPrecio& formulas);

} // namespace zelbo::lista
