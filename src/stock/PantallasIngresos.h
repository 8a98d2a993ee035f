#pragma once
// The menu's receipt and serial-history screens, registered at start-up.

namespace zelbo::stock {

void RegistrarPantallasIngresos();

} // namespace zelbo::stock
