#pragma once
// The preference values the search list reads, taken from the loaded preferences at every
// load so that one list is built from one consistent set.

#include "core/Dinero.h"

#include <QString>

namespace zelbo::lista {

struct PreferenciasLista {
    QString stFormatoPrecio = QStringLiteral("0.00");
    QString stCodigoCosto;
    QString stFormulaPrecio;
    Dinero cyImpuestoVentas;
    Dinero cyCostoVentas;
    QString stDescripFamilias = QStringLiteral("Familia");
    QString stDescripMarcas = QStringLiteral("Marca");
    QString stEtiquetaConsignacion;
    bool blListaPreciosH = false;
    bool blPreciosDescrip = false;
    bool blUnidades = false;
    bool blNoCentavos = false;
    bool blDerivados = false;
    bool blCajaVentas = false;

    /// The loaded preferences.
    static PreferenciasLista actuales();
};

} // namespace zelbo::lista
