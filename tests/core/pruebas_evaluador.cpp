/*
 * Checks the formula evaluator from outside: an expression is set, valor() computes it and error()
 * then tells how that went. Variable values come from a callback over a table the test owns, so
 * editing the table changes the next result.
 */
#include "core/Evaluador.h"

#include <gtest/gtest.h>
#include <map>

using zelbo::Evaluador;

namespace {

// Answers from a table; records every name asked for.
struct Variables {
    std::map<QString, double> valores;
    QStringList pedidas;
    // The callback holds a pointer to this object, so the object has to outlive every evaluation
    // that uses it. Lookups are exact, which is why the keys are upper case.
    Evaluador::Variable respuesta()
    {
        return [this](const QString& nombre, double& v) {
            pedidas << nombre;
            auto it = valores.find(nombre);
            if (it == valores.end()) return false;
            v = it->second;
            return true;
        };
    }
};

struct Caso {
    const char* expresion;
    double esperado;
    int error;
};

} // namespace

TEST(Evaluador, CasosDeFormulas)
{
    Variables vars;
    // DESCUENTO has no entry, so the callback returns false for it. With COSTO at 10, costo-10 is
    // a division by zero, and (13/10-1)*100 gives 30.
    vars.valores = {{"COSTO", 10}, {"GANANCIA", 0.3}, {"PRECIO", 13}, {"IMPUESTO", 0.12}, {"COSTOVENTAS", 0.05}};
    Evaluador e;
    e.alPedirVariable(vars.respuesta());
    const Caso casos[] = {
        {zelbo::kFormulaPrecioPredeterminada, 13, Evaluador::Correcto},
        {"COSTO*(1+GANANCIA)", 13, Evaluador::Correcto},           // names in any case
        {"Costo*(1+Impuesto)*(1+costoventas)", 10 * 1.12 * 1.05, Evaluador::Correcto},
        {"(precio/costo-1)*100", 30, Evaluador::Correcto},          // the margin formula as screens use it
        {"costo*(1+ganancia", 0, Evaluador::Sintaxis},
        {"costo*descuento", 0, Evaluador::VariableSinValor},
        {"precio/(costo-10)", 0, Evaluador::ResultadoInvalido},
        {"   ", 0, Evaluador::SinExpresion},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.expresion);
        e.ponerExpresion(QString::fromUtf8(c.expresion));
        // valor() runs before error() is read; failed cases are expected to yield 0.
        EXPECT_NEAR(e.valor(), c.esperado, 1e-9);
        EXPECT_EQ(e.error(), c.error);
    }
}

TEST(Evaluador, PideCadaVariableEnCadaEvaluacion)
{
    Variables vars;
    vars.valores = {{"COSTO", 10}, {"GANANCIA", 0.3}};
    Evaluador e;
    e.alPedirVariable(vars.respuesta());
    // Costo*0 adds nothing to 10*1.3, but brings in a second spelling that must also be requested
    // as COSTO.
    e.ponerExpresion(QStringLiteral("costo*(1+ganancia)+Costo*0"));
    EXPECT_DOUBLE_EQ(e.valor(), 13);
    // The current row changes between evaluations: the new values are asked for again.
    vars.valores["COSTO"] = 20;
    // The expression is not set again: 20*1.3 is 26.
    EXPECT_DOUBLE_EQ(e.valor(), 26);
    EXPECT_EQ(e.error(), Evaluador::Correcto);
    EXPECT_TRUE(vars.pedidas.contains(QStringLiteral("COSTO")));
    EXPECT_FALSE(vars.pedidas.contains(QStringLiteral("Costo")));
    // A good expression after a bad one works again.
    e.ponerExpresion(QStringLiteral("costo*("));
    e.valor();
    EXPECT_EQ(e.error(), Evaluador::Sintaxis);
    e.ponerExpresion(QStringLiteral("costo"));
    EXPECT_DOUBLE_EQ(e.valor(), 20);
    EXPECT_EQ(e.error(), Evaluador::Correcto);
}
