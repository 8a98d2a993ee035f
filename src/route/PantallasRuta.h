#pragma once

namespace zelbo::ruta {

/// The sellers, points-of-sale and commission screens, registered with the menu at start-up.
void RegistrarPantallasRuta();

} // namespace zelbo::ruta
