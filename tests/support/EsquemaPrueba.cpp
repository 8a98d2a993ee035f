#include "support/EsquemaPrueba.h"

#include "schema/Esquema.h"

namespace prueba {

void PruebaEsquema::SetUp()
{
    PruebaBD::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    try {
        zelbo::esquema::CrearBaseDatos();
    } catch (const zelbo::ErrorBaseDatos& e) {
        FAIL() << "CrearBaseDatos: " << e.what();
    }
}

} // namespace prueba
