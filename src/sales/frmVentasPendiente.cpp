// The option menus of the sales screen's modes, which the room and seller lists call on Esc;
// the screen's life builds them. Until then leaving a list leaves the sale as it is.

#include "sales/frmVentas.h"

namespace zelbo {

void frmVentas::MenuVenta() {}
void frmVentas::MenuRutero() {}
void frmVentas::MenuTerminal() {}

} // namespace zelbo
