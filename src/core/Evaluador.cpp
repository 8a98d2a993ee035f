/*
 * Reads a formula with muParser once, then evaluates it as often as asked. ponerExpresion has the
 * parser call crearVariable for the names it does not know yet, and keeps each slot's address in
 * usadas_ beside the name in capitals. valor fills those slots through variable_ and only then
 * runs Eval.
 */
#include "core/Evaluador.h"

#include <QStringList>
#include <cmath>
#include <muParser.h>

namespace zelbo {

Evaluador::Evaluador() : parser_(std::make_unique<mu::Parser>())
{
    parser_->SetVarFactory(&Evaluador::crearVariable, this);
}

Evaluador::~Evaluador() = default;

double* Evaluador::crearVariable(const char* nombre, void* yo)
{
    auto* e = static_cast<Evaluador*>(yo);
    return &e->espacios_[nombre];
}

void Evaluador::ponerExpresion(const QString& expresion)
{
    expresion_ = expresion;
    usadas_.clear();
    error_ = errorLectura_ = Correcto;
    if (expresion.trimmed().isEmpty()) {
        error_ = errorLectura_ = SinExpresion;
        return;
    }
    try {
        parser_->SetExpr(expresion.toStdString());
        // Reading the used names parses the expression and creates a slot for each.
        for (const auto& [nombre, ptr] : parser_->GetUsedVar())
            usadas_.emplace_back(QString::fromStdString(nombre).toUpper(), ptr);
    } catch (const mu::Parser::exception_type&) {
        usadas_.clear();
        error_ = errorLectura_ = Sintaxis;
    }
}

double Evaluador::valor()
{
    // Starting from the reading error forgets a failure of the previous evaluation, while an
    // unreadable formula stays refused.
    error_ = errorLectura_;
    if (error_ != Correcto) return 0;
    for (auto& [nombre, ptr] : usadas_) {
        double v = 0;
        if (!variable_ || !variable_(nombre, v)) {
            error_ = VariableSinValor;
            return 0;
        }
        *ptr = v;
    }
    try {
        const double r = parser_->Eval();
        if (!std::isfinite(r)) {
            error_ = ResultadoInvalido;
            return 0;
        }
        return r;
    } catch (const mu::Parser::exception_type&) {
        error_ = Sintaxis;
        return 0;
    }
}

QStringList Evaluador::variables() const
{
    QStringList r;
    // "costo" and "Costo" have separate slots but share the name COSTO, which is listed once.
    for (const auto& u : usadas_)
        if (!r.contains(u.first)) r << u.first;
    return r;
}

} // namespace zelbo
