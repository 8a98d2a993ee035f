#pragma once
// The menu's transfer and production screens.

namespace zelbo {

void RegistrarPantallasTraspasos();

} // namespace zelbo
