#pragma once
// Start-up registration of the stock movement screen behind its menu item.

namespace zelbo::conciliacion {

void RegistrarPantallasConciliacion();

} // namespace zelbo::conciliacion
