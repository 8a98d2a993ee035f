// Stand-ins for procedures of the sales screen that other parts of the screen provide (the
// conclusion, the document output, the receipt, the serial capture, the consignment); each
// does nothing here.

#include "sales/frmVentas.h"
#include "sales/TerminalVentas.h"

namespace zelbo {

void frmVentas::btnAceptar_Click(int) {}
bool frmVentas::CapturarSeries(int) { return true; }
void frmVentas::Consignar(int) {}
void frmVentas::CargarConsignacion(int& idRutero) { idRutero = -idRutero; }
void frmVentas::AnularVentaInconclusa() {}
void frmVentas::ImprimirDocumento(int opcion) { terminal_->ImprimirDocumento(opcion); }
void frmVentas::EnviarEmail() { terminal_->EnviarEmail(); }
void frmVentas::ImprimirEncabezado() { terminal_->ImprimirEncabezado(); }
void frmVentas::AnotarSeries() {}
bool frmVentas::PrepararDetalleDoc() { return terminal_->PrepararDetalleDoc(); }
void frmVentas::GuardarSeries(int) {}
void frmVentas::CargarDocumentos(bool) {}
void frmVentas::dcbDocRg_Click(int) {}
void frmVentas::AjustarPantallaDoc() {}
void frmVentas::DatosCliente(int) {}
void frmVentas::btnCotizacion_Click() {}
void frmVentas::LeerFormatoTicket() { terminal_->LeerFormatoTicket(); }

} // namespace zelbo
