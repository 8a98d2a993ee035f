#pragma once

namespace zelbo {

/// Registers the bank screens with the menu, and the cheque dialog and cheque printing.
void RegistrarPantallasBancos();

} // namespace zelbo
