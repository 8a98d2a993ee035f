#pragma once
// The preference values the search list reads, gathered in one place so that the list does
// not depend on how start-up keeps them. Start-up (or a test) fills them through
// `PreferenciasLista::actuales()` or installs a source that reads the loaded preferences.

#include "core/Dinero.h"

#include <QString>
#include <functional>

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
    /// A cost text in the letter code of `CodigoCosto`; unset, the trimmed text unchanged.
    std::function<QString(const QString&)> costoEnCodigo;

    /// The values the next load uses: those of the installed source, else the kept ones.
    static PreferenciasLista actuales();
    /// The kept values (changed in place by tests or by start-up).
    static PreferenciasLista& guardadas();
    /// A source that reads the loaded preferences at every load; nullptr returns to the kept ones.
    static void instalarFuente(std::function<PreferenciasLista()> fuente);

    QString enCodigo(const QString& costo) const
    {
        return costoEnCodigo ? costoEnCodigo(costo) : costo.trimmed();
    }
};

} // namespace zelbo::lista
