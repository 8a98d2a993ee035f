#pragma once
// What the sales folder registers at start-up so that earlier folders can open its screens.

namespace zelbo {

/// Registers the payment dialog for the main window's form capture.
void RegistrarPantallasVentas();

} // namespace zelbo
