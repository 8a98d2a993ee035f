#pragma once
// What start-up registers of the catalogue: the product, price and service screens under their
// menu items and the creation of a product that the purchase and receipt screens ask for.

namespace zelbo::catalogo {

void RegistrarPantallasCatalogo();

} // namespace zelbo::catalogo
