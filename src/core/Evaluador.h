#pragma once
// Evaluator of the formulas the preferences hold (price from cost and margin, margin from
// price and cost). The caller answers the variables a formula names; names match in any
// letter case and reach the caller in capitals.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mu { class Parser; }

namespace zelbo {

/// Default formula texts of the preferences screen.
inline constexpr const char* kFormulaPrecioPredeterminada = "costo*(1+ganancia)";
inline constexpr const char* kFormulaGananciaPredeterminada = "precio/costo-1";

class Evaluador {
public:
    /// Error codes of the last evaluation.
    enum Codigo {
        Correcto = 0,
        SinExpresion = 1,     ///< the expression is empty
        Sintaxis = 2,         ///< the expression cannot be read
        VariableSinValor = 3, ///< a variable that the caller did not answer
        ResultadoInvalido = 9 ///< no finite result (division by zero and the like)
    };

    /// Answers one variable: receives the name in capitals, sets the value and returns true
    /// when it knows the name.
    using Variable = std::function<bool(const QString& nombre, double& valor)>;

    Evaluador();
    ~Evaluador();
    Evaluador(const Evaluador&) = delete;
    Evaluador& operator=(const Evaluador&) = delete;

    void alPedirVariable(Variable v) { variable_ = std::move(v); }
    /// Sets the expression; it is read at once, so that a later `valor` only evaluates.
    void ponerExpresion(const QString& expresion);
    QString expresion() const { return expresion_; }
    /// Evaluates the expression, asking the caller for every variable it names (once each,
    /// before computing). Returns 0 on any error; `error` tells which.
    double valor();
    int error() const { return error_; }
    /// Names the expression uses, in capitals (empty when it cannot be read).
    QStringList variables() const;

private:
    static double* crearVariable(const char* nombre, void* yo);

    std::unique_ptr<mu::Parser> parser_;
    std::map<std::string, double> espacios_; // node addresses stay put: the parser keeps pointers
    std::vector<std::pair<QString, double*>> usadas_;
    Variable variable_;
    QString expresion_;
    int errorLectura_ = SinExpresion;
    int error_ = SinExpresion;
};

} // namespace zelbo
