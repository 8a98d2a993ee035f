#pragma once

namespace zelbo {

/// The cash screens and the cash-withdrawal dialog's entry point.
void RegistrarPantallasCaja();

} // namespace zelbo
