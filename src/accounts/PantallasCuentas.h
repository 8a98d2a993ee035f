#pragma once

namespace zelbo {

/// Registers the screens of receivables, payables, cash, banks and annulment with the menu.
void RegistrarPantallasCuentas();

} // namespace zelbo
