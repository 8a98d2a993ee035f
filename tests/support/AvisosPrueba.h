#pragma once
// Station notices of the test programs: on 127.0.0.1 only, on a port of the run's own.

namespace prueba {

/// Refuses every other address and writes the loopback address and the run's port into the
/// current settings; a fixture that switches to a settings file of its own calls it again.
void AjustarAvisosLocales();

} // namespace prueba
