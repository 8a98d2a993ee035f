/*
 * Feeds numbers to formulas by answering an evaluator's requests for variables by name.
 * FormulaComision owns its evaluator and keeps the current line's amounts in fields that the
 * callback reads; VariableReporte keeps no state and answers from the row and percentages it is
 * handed.
 */
#include "reports/FormulasReporte.h"

#include <QVariant>

namespace zelbo::reportes {

FormulaComision::FormulaComision(const QString& formula, Dinero impuesto) : impuesto_(impuesto.aDouble() / 100.0)
{
    // The callback holds this, so it reads the fields of this very object; a copied or moved
    // instance would need its own callback.
    evaluador_.alPedirVariable([this](const QString& nombre, double& v) {
        if (nombre == QLatin1String("MONTO")) v = monto_;
        else if (nombre == QLatin1String("COMISION")) v = comision_;
        else if (nombre == QLatin1String("IMPUESTO")) v = impuesto_;
        else if (nombre == QLatin1String("CANTIDAD")) v = cantidad_;
        else return false;
        return true;
    });
    const QString f = formula.trimmed();
    evaluador_.ponerExpresion(f.isEmpty() ? QStringLiteral("monto*comision") : f);
}

bool FormulaComision::invalida()
{
    // Runs on whatever amounts the fields hold, zeros before the first line, so other evaluation
    // errors do not count as an invalid formula.
    evaluador_.valor();
    return evaluador_.error() == Evaluador::Sintaxis || evaluador_.error() == Evaluador::VariableSinValor;
}

std::optional<Dinero> FormulaComision::comision(Dinero monto, double tasa, double cantidad)
{
    // The fields must be set before valor() runs. With the default formula, 200 at 5 per cent
    // gives 200 * 0.05 = 10.
    monto_ = monto.aDouble();
    comision_ = tasa / 100.0;
    cantidad_ = cantidad;
    const double r = evaluador_.valor();
    if (evaluador_.error() != Evaluador::Correcto) return std::nullopt;
    return Dinero::desdeDouble(r);
}

QString MensajeFormulaInvalida() { return QStringLiteral("La fórmula no es válida."); }

bool VariableReporte(const QString& nombre, double& valor, const std::function<QVariant(const QString&)>& campo,
                     Dinero impuesto, Dinero costoVentas)
{
    // Capitals in the name do not matter here; for an unknown name valor is left untouched.
    const QString n = nombre.toUpper();
    if (n == QLatin1String("COSTO")) valor = Dinero::desdeVariant(campo(QStringLiteral("Costo"))).aDouble();
    else if (n == QLatin1String("GANANCIA")) valor = Dinero::desdeVariant(campo(QStringLiteral("Precio"))).aDouble() / 100.0;
    else if (n == QLatin1String("PRECIO")) valor = Dinero::desdeVariant(campo(QStringLiteral("Precio"))).aDouble();
    else if (n == QLatin1String("IMPUESTO")) valor = impuesto.aDouble() / 100.0;
    else if (n == QLatin1String("COSTOVENTAS")) valor = costoVentas.aDouble() / 100.0;
    else return false;
    return true;
}

} // namespace zelbo::reportes
