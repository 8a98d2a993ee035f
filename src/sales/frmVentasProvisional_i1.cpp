// Stand-ins for procedures of the sales screen that other parts of it provide: the client
// entry and the option menus. Each does nothing until its own part replaces it.

#include "sales/frmVentas.h"

namespace zelbo {

void frmVentas::DatosCliente(int IdCliente) { venta_.lnIdClienteVenta = IdCliente; }
void frmVentas::MenuVenta() {}
void frmVentas::MenuRutero() {}
bool frmVentas::MenuTerminal() { return false; }

} // namespace zelbo
