/*
 * Works out the amount of a stored price row in two stages. ResolverPrecio first puts the base's
 * amount into text, then computes the row's own amount by its kind, and a discount reads that text
 * back. FormulasPrecio evaluates the price and margin formulas for it and turns a missing result
 * into 0 plus a failure flag. PrecioDeLista is the narrower way in: it filters the kinds, runs
 * ResolverPrecio with default rules and hands back just the amount.
 */
#include "search/ResolverPrecio.h"
#include "search/PrecioLista.h"

#include "core/mdlPrincipal.h"

namespace zelbo::lista {

namespace {

PreferenciasLista conFormula(PreferenciasLista pref, const QString& formula)
{
    pref.stFormulaPrecio = formula;
    return pref;
}

QString dosDecimales(Dinero v) { return v.redondeado(2).aTexto(2); }

} // namespace

// The parentheses make the factor apply to the whole margin formula: PRECIO/COSTO-1 with price 125
// and cost 100 gives 25, where PRECIO/COSTO-1*100 would give -98.75.
FormulasPrecio::FormulasPrecio(const PreferenciasLista& pref, const QString& formulaGanancia)
    : precio_(pref),
      ganancia_(conFormula(pref, QStringLiteral("(") + formulaGanancia + QStringLiteral(")*100")))
{
}

double FormulasPrecio::evaluar(FormulaPrecio& f, double costo, double margen, double precioCampo, FallosFormula fallos,
                               bool& fallo)
{
    fallo = false;
    // Past this line there is no number. SalvoSinResultado flags just an empty or unreadable
    // formula, so a readable one without a result returns 0 with fallo false.
    if (auto r = f.precio(costo, margen, precioCampo)) return *r;
    // The evaluator gives 0 on a failure, and that is what the row keeps.
    if (fallos == FallosFormula::Todos) fallo = true;
    else if (fallos == FallosFormula::SalvoSinResultado) fallo = f.vacia() || f.invalida();
    return 0;
}

double FormulasPrecio::precio(double costo, double margen, double precioCampo, FallosFormula fallos, bool& fallo)
{
    return evaluar(precio_, costo, margen, precioCampo, fallos, fallo);
}

double FormulasPrecio::ganancia(double costo, double margen, double precioCampo, FallosFormula fallos, bool& fallo)
{
    return evaluar(ganancia_, costo, margen, precioCampo, fallos, fallo);
}

PrecioResuelto ResolverPrecio(const PrecioGuardado& fila, const ReglasResolucion& reglas, FormulasPrecio& formulas)
{
    PrecioResuelto r;
    r.idPrecioBase = (fila.pred == -1 || fila.pred == 0) ? 0 : fila.pred;
    auto cortado = [&](double v) { return reglas.noCentavos ? SinCentavos(v) : Dinero::desdeDouble(v); };
    bool fallo = false;

    // The base's amount, one level down: a base that is itself a discount takes its own base's
    // stored amount.
    if (r.idPrecioBase != 0 && !fila.precioBase.isNull()) {
        const Dinero guardadoBase = Dinero::desdeVariant(fila.precioBase);
        if (fila.tipoPPrecioBase == 1) {
            r.precioBase = dosDecimales(guardadoBase);
        } else if (fila.tipoPPrecioBase == 2) {
            const double v = formulas.precio(reglas.costo, guardadoBase.aDouble(), 0, FallosFormula::Ninguno, fallo);
            r.precioBase = reglas.noCentavos ? dosDecimales(SinCentavos(v)) : dosDecimales(Dinero::desdeDouble(v));
        } else if (fila.tipoPPrecioBase == 3) {
            // The second base's stored figure is used as it is, whatever its kind: 200 there and a
            // base discount of 10 give 180.00.
            const Dinero a = Dinero::desdeTexto(mdlPrincipal::ObtenerDato(
                QStringLiteral("Precios"), QStringLiteral("Precio"), QStringLiteral("IdPrecio = ?"), {fila.idPrecioBase2}));
            const Dinero x = a - a * (guardadoBase.aDouble() / 100.0);
            r.precioBase = dosDecimales(reglas.noCentavos ? mdlPrincipal::RedondearCincoCentavos(x) : x);
        }
    }

    switch (fila.tipoP) {
    case 1:
        r.precio = fila.precio;
        if (reglas.margenDeFijos) {
            r.equiv = Dinero::desdeDouble(
                formulas.ganancia(reglas.costo, 0, fila.precio.aDouble(), reglas.fallos, fallo));
            // The flag counts as 0 or 1; a failed margin leaves the fixed price itself untouched.
            r.fallosFormula += fallo;
        }
        break;
    case 2:
        r.equiv = fila.precio;
        r.precio = cortado(formulas.precio(reglas.costo, fila.precio.aDouble(), 0, reglas.fallos, fallo));
        r.fallosFormula += fallo;
        break;
    case 3: {
        r.equiv = fila.precio;
        // The discount works from the base already rounded to two decimals: 200.00 with 15 stored
        // gives 170.00.
        const Dinero b = Dinero::desdeTexto(r.precioBase);
        const double x = b.aDouble() - b.aDouble() * fila.precio.aDouble() / 100.0;
        r.precio = reglas.noCentavos ? SinCentavos(x) : b - b * (fila.precio.aDouble() / 100.0);
        break;
    }
    default:
        r.precio = fila.precio;
        break;
    }
    return r;
}

std::optional<Dinero> PrecioDeLista(const PrecioGuardado& fila, Dinero costo, bool noCentavos, bool descuentos,
                                    FormulasPrecio& formulas)
{
    const int tipo = fila.tipoP;
    if (tipo != 1 && tipo != 2 && !(descuentos && tipo == 3)) return std::nullopt;
    ReglasResolucion reglas;
    reglas.costo = costo.aDouble();
    reglas.noCentavos = noCentavos;
    const PrecioResuelto r = ResolverPrecio(fila, reglas, formulas);
    // Integer division drops the digits after the cents without raising to five: 12.3456 is 123456
    // ten-thousandths, becomes 123400 and returns as 12.34.
    if (tipo == 1 && noCentavos) return Dinero::desdeDiezmilesimas(r.precio.diezmilesimas() / 100 * 100);
    return r.precio;
}

} // namespace zelbo::lista
