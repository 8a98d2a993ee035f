// Procedures of the sales screen that the keys and menus already call and that later work
// provides: loading a stored quotation, consignment to a route seller, annulment of an
// unfinished terminal sale. Until then each leaves the sale as it is.

#include "sales/frmVentas.h"

namespace zelbo {

void frmVentas::Consignar(int) {}
void frmVentas::CargarConsignacion(int& idRutero) { idRutero = -idRutero; }
void frmVentas::AnularVentaInconclusa() {}
void frmVentas::GuardarSeries(int) {}
void frmVentas::btnCotizacion_Click() {}

} // namespace zelbo
