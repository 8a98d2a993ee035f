// Stand-ins for what the screen's life provides; replaced when it lands.

#include "sales/frmVentas.h"

namespace zelbo {

void frmVentas::MenuVenta() {}
void frmVentas::MenuRutero() {}
void frmVentas::MenuTerminal() {}

} // namespace zelbo
