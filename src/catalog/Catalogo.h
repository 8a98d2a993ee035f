#pragma once
// What start-up registers of the catalogue: the product screen under its menu item and the
// creation of a product that the purchase and receipt screens ask for.

namespace zelbo::catalogo {

void RegistrarPantallasCatalogo();

} // namespace zelbo::catalogo
