#pragma once

namespace zelbo {

/// Registers the cash desk ("frmCaja") and the reprint screen ("frmReimpresion") with the menu.
void RegistrarPantallasCajero();

} // namespace zelbo
