#pragma once
// The formulas the reports evaluate per row in C++ (never inside SQL): the commission formula,
// the checks the run makes before a report that needs a formula, and the answers the screen's
// evaluator gives from a row of the result.

#include "core/Dinero.h"
#include "core/Evaluador.h"

#include <QString>
#include <functional>
#include <optional>

namespace zelbo::reportes {

/// The commission formula of the preferences: MONTO the amount, COMISION the rate / 100,
/// IMPUESTO the sales tax / 100, CANTIDAD the quantity. An empty formula counts as
/// "monto*comision".
class FormulaComision {
public:
    explicit FormulaComision(const QString& formula, Dinero impuesto);
    /// The formula cannot be read, or names a variable it is not given.
    bool invalida();
    /// The commission of a line with `tasa` per cent; nothing when the formula gives no number.
    std::optional<Dinero> comision(Dinero monto, double tasa, double cantidad);

private:
    Evaluador evaluador_;
    double impuesto_ = 0;
    double monto_ = 0, comision_ = 0, cantidad_ = 0;
};

/// "La fórmula no es válida.": a formula that cannot be read.
QString MensajeFormulaInvalida();

/// The variable requests of the screen's evaluator, answered from a row of the result and from
/// the preferences: COSTO the row's "Costo", GANANCIA its "Precio" / 100, PRECIO its "Precio",
/// IMPUESTO and COSTOVENTAS the preferences' percentages / 100. `campo` gives a value of the row
/// by column name. False for any other name.
bool VariableReporte(const QString& nombre, double& valor, const std::function<QVariant(const QString&)>& campo,
                     Dinero impuesto, Dinero costoVentas);

} // namespace zelbo::reportes
