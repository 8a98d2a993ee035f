#pragma once
// One stored price row turned into the amount it stands for: a fixed price as stored, a margin
// through the price formula over a cost, a discount off its base's amount. The price grids of
// the catalogue and the combo composition resolve rows alike; what differs between them (where
// the cost comes from, whether a fixed price gets its margin worked out, which formula failures
// are reported) comes in as rules.

#include "core/Dinero.h"
#include "search/Precios.h"

#include <QString>
#include <QVariant>

namespace zelbo::lista {

/// A price row as the price queries read it: the row's own columns and those of its base.
struct PrecioGuardado {
    int idPrecio = 0;
    int tipoP = 0;
    Dinero precio;           ///< the stored Precio: an amount, or a percentage for kinds 2 and 3
    int pred = 0;            ///< as stored: -1 predetermined, else the base's key (0 none)
    QVariant precioBase;     ///< the base row's stored Precio, NULL without a base row
    int tipoPPrecioBase = 0; ///< the base row's kind (0 without a base row)
    int idPrecioBase2 = 0;   ///< the base row's own Pred
};

/// Which formula failures the caller wants to hear of.
enum class FallosFormula {
    Ninguno,           ///< the composition dialog uses the value as it comes
    SalvoSinResultado, ///< the product screen passes over a result that is no finite number
    Todos,             ///< the derived-product screen reports every failure
};

struct ReglasResolucion {
    double costo = 0;
    bool noCentavos = false;
    /// The price grids show the margin of a fixed price beside it.
    bool margenDeFijos = false;
    FallosFormula fallos = FallosFormula::Ninguno;
};

struct PrecioResuelto {
    Dinero precio;          ///< the amount
    Dinero equiv;           ///< the margin or discount in per cent (the margin of a fixed price when asked)
    QString precioBase;     ///< the base's amount as text, "" without a base
    int idPrecioBase = 0;   ///< the base's key, 0 for none (also for a predetermined row)
    int fallosFormula = 0;  ///< formula failures the rules ask to report
};

/// The formulas a resolution evaluates: the price formula and, for the margin of a fixed
/// price, the margin formula as a percentage.
class FormulasPrecio {
public:
    FormulasPrecio(const PreferenciasLista& pref, const QString& formulaGanancia);
    /// Price from cost and margin (per cent). `fallo` is set when the failure must be reported.
    double precio(double costo, double margen, double precioCampo, FallosFormula fallos, bool& fallo);
    /// Margin in per cent from price and cost.
    double ganancia(double costo, double margen, double precioCampo, FallosFormula fallos, bool& fallo);

private:
    static double evaluar(FormulaPrecio& f, double costo, double margen, double precioCampo, FallosFormula fallos,
                          bool& fallo);
    FormulaPrecio precio_;
    FormulaPrecio ganancia_;
};

/// Resolves one stored row. Reads the base of a discount base from the database (bound).
PrecioResuelto ResolverPrecio(const PrecioGuardado& fila, const ReglasResolucion& reglas, FormulasPrecio& formulas);

} // namespace zelbo::lista
