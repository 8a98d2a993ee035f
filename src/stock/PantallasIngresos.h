#pragma once
// The menu's receipt and serial-history screens, registered at start-up, and the title line they
// share.

class QLabel;

namespace zelbo::stock {

void RegistrarPantallasIngresos();

/// The company name of the settings in the title label and its shadow, the letter made smaller
/// until the name fits the title line.
void PonerNombreEmpresa(QLabel* nombre, QLabel* sombra);

} // namespace zelbo::stock
