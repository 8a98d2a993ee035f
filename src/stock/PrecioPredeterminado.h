#pragma once
// The predetermined sale price of an item as the stock screens show it on a line, and the
// answers to the price formulas' variables. The receipt screen and the stock movement screen
// share it; what differs between them is a parameter.

#include "core/Dinero.h"

#include <QString>

namespace zelbo::stock {

/// Preference values the price arithmetic reads.
struct PreferenciasPrecio {
    QString formulaPrecio;
    QString formulaGanancia;
    QString formatoPrecio = QStringLiteral("0.00");
    bool noCentavos = false;
    Dinero impuestoVentas;
    Dinero costoVentas;

    /// The loaded preferences.
    static PreferenciasPrecio actuales();
};

/// Values of the five formula variables.
struct VariablesPrecio {
    double costo = 0;     ///< COSTO
    double ganancia = 0;  ///< GANANCIA, a fraction (a margin of 25 % is 0.25)
    double precio = 0;    ///< PRECIO
    double impuesto = 0;  ///< IMPUESTO, a fraction
    double costoVentas = 0; ///< COSTOVENTAS, a fraction

    /// Takes IMPUESTO and COSTOVENTAS from the preferences.
    void desde(const PreferenciasPrecio& pref);
    /// The evaluator's variable request: the name in any letter case; false, and the value
    /// untouched, for any other name.
    bool responder(const QString& nombre, double& valor) const;
};

/// What PRECIO stands for while the price formula runs.
enum class PrecioEnFormula {
    Guardado,  ///< the price row's stored value (stock movement screen)
    Pantalla,  ///< `VariablesPrecio::precio` as the screen holds it (receipt screen)
};

struct ResultadoPrecio {
    Dinero precio;          ///< value of one line unit, to two decimals; 0 without a price
    bool encontrado = false;
    int tipoP = 0;
    double guardado = 0;    ///< the row's stored value (an amount or a percentage)
};

/// The item's predetermined price (Pred -1) for `IdTipo` 1 (product or presentation) or 2
/// (service); `IdDerivado` 0 for the product itself. With several predetermined rows (one per
/// client type) the one of the lowest key counts. A fixed price is taken as stored; a margin
/// runs the price formula with COSTO = `variables.costo` and GANANCIA = the stored margin / 100;
/// a discount kind has no base price to discount from and gives 0. With NoCentavos a computed
/// price is cut to two decimals and raised to the next five cents.
/// `variables.ganancia` (and `precio` in mode Guardado) are left as the formula saw them.
ResultadoPrecio PrecioPredeterminado(int IdProSer, int IdDerivado, int IdTipo, VariablesPrecio& variables,
                                     PrecioEnFormula modo, const PreferenciasPrecio& pref);

} // namespace zelbo::stock
