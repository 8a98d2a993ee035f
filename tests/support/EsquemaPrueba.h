#pragma once
// Fixture of tests that need the program's tables: a fresh database (as PruebaBD) holding the
// whole schema, the views and the initial rows, copied from one the test program built once.

#include "support/BaseDatosPrueba.h"

namespace prueba {

class PruebaEsquema : public PruebaBD {
protected:
    PruebaEsquema();
};

} // namespace prueba
