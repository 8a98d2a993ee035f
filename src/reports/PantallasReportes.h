#pragma once
// The report screen, registered at start-up under the name the menu opens.

namespace zelbo::reportes {

void RegistrarPantallasReportes();

} // namespace zelbo::reportes
