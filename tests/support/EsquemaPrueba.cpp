/*
 * Hands the schema's CrearBaseDatos to the base fixture through plantilla_.
 */
#include "support/EsquemaPrueba.h"

#include "schema/Esquema.h"

namespace prueba {

PruebaEsquema::PruebaEsquema() { plantilla_ = &zelbo::esquema::CrearBaseDatos; }

} // namespace prueba
