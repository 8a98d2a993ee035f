#pragma once

namespace zelbo::ruta {

/// The sellers, points-of-sale, commission, goods and money settlement and dispatch screens, registered with the menu at start-up.
void RegistrarPantallasRuta();

} // namespace zelbo::ruta
