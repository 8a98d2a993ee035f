#pragma once
// What the sales folder registers at start-up so that earlier folders can open its screens.

namespace zelbo {

/// Registers the sales screen with the menu, the payment dialog for the main window's form
/// capture and the quick client dialog behind BuscarCliente; called after the search list has
/// registered its stand-in.
void RegistrarPantallasVentas();

} // namespace zelbo
