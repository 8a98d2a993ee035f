#pragma once
// The synchronisation screen, registered at start-up under the name the menu opens.

namespace zelbo::sincro {

void RegistrarPantallasSincronizacion();

} // namespace zelbo::sincro
