#include "schema/Vistas.h"

namespace zelbo::esquema {

// The catalogue of views is filled in with the views themselves.
void BorrarVistas() {}
bool CrearVistas() { return true; }

} // namespace zelbo::esquema
