#pragma once
// The classes a document type (`DocumentosRg.TipoD`) is made in, under the names the screens
// give them: the class list of "Datos Varios" and the search list of document types.

#include "schema/Codigos.h"

namespace zelbo::codigos::TiposDocumento {

struct Clase {
    const char* nombre;
    int codigo;
};
/// The classes a user chooses from, sorted by name.
inline constexpr Clase kClases[] = {{"Caja", Caja},       {"Compras", Compras}, {"Consignaciones", Consignaciones},
                                    {"Cotizaciones", Cotizaciones}, {"Egresos", Egresos}, {"Ingresos", Ingresos},
                                    {"Pedidos", Pedidos}, {"Taller", Taller},   {"Ventas", Ventas}};

} // namespace zelbo::codigos::TiposDocumento
