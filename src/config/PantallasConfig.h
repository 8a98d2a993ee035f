#pragma once

namespace zelbo::config {

/// Registers the configuration screens with the menu and the documents screen behind its entry
/// point (ui/Documentacion.h). Start-up calls it.
void RegistrarPantallasConfig();

} // namespace zelbo::config
