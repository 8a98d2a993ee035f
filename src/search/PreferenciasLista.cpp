/*
 * Copies the zelbo preference globals field by field into a returned struct, so a later change to
 * a global does not reach a copy already taken.
 */
#include "search/PreferenciasLista.h"

#include "core/Preferencias.h"

namespace zelbo::lista {

PreferenciasLista PreferenciasLista::actuales()
{
    PreferenciasLista p;
    // Inside this member an unqualified name would mean the struct's own field, hence the zelbo::
    // prefix on the right-hand side.
    p.stFormatoPrecio = zelbo::stFormatoPrecio;
    p.stCodigoCosto = zelbo::stCodigoCosto;
    p.stFormulaPrecio = zelbo::stFormulaPrecio;
    p.cyImpuestoVentas = zelbo::cyImpuestoVentas;
    p.cyCostoVentas = zelbo::cyCostoVentas;
    p.stDescripFamilias = zelbo::stDescripFamilias;
    p.stDescripMarcas = zelbo::stDescripMarcas;
    p.stEtiquetaConsignacion = zelbo::stEtiquetaConsignacion;
    p.blListaPreciosH = zelbo::blListaPreciosH;
    p.blPreciosDescrip = zelbo::blPreciosDescrip;
    p.blUnidades = zelbo::blUnidades;
    p.blNoCentavos = zelbo::blNoCentavos;
    p.blDerivados = zelbo::blDerivados;
    p.blCajaVentas = zelbo::blCajaVentas;
    return p;
}

} // namespace zelbo::lista
