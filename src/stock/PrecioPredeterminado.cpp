/*
 * Reads an item's predetermined price row and turns it into the price of one unit. Preferences are
 * copied out of the globals, their percentages become fractions in the variables, and the
 * variables answer the evaluator by name while a margin formula runs. The caller sets the cost
 * first, and in Pantalla mode the price too, because the formula reads whatever the variables hold
 * at that moment.
 */
#include "stock/PrecioPredeterminado.h"

#include "core/Conexion.h"
#include "core/Evaluador.h"
#include "core/Preferencias.h"
#include "schema/Codigos.h"
#include "search/Precios.h"

#include <QSqlQuery>

namespace zelbo::stock {

PreferenciasPrecio PreferenciasPrecio::actuales()
{
    PreferenciasPrecio p;
    p.formulaPrecio = stFormulaPrecio;
    p.formulaGanancia = stFormulaGanancia;
    // An empty format preference falls back to two decimals.
    p.formatoPrecio = stFormatoPrecio.isEmpty() ? QStringLiteral("0.00") : stFormatoPrecio;
    p.noCentavos = blNoCentavos;
    p.impuestoVentas = cyImpuestoVentas;
    p.costoVentas = cyCostoVentas;
    return p;
}

void VariablesPrecio::desde(const PreferenciasPrecio& pref)
{
    // Preferences hold percentages and formulas expect fractions: 12 becomes 0.12.
    impuesto = pref.impuestoVentas.aDouble() / 100.0;
    costoVentas = pref.costoVentas.aDouble() / 100.0;
}

bool VariablesPrecio::responder(const QString& nombre, double& valor) const
{
    const QString n = nombre.toUpper();
    if (n == QLatin1String("COSTO")) valor = costo;
    else if (n == QLatin1String("GANANCIA")) valor = ganancia;
    else if (n == QLatin1String("PRECIO")) valor = precio;
    else if (n == QLatin1String("IMPUESTO")) valor = impuesto;
    else if (n == QLatin1String("COSTOVENTAS")) valor = costoVentas;
    else return false;
    return true;
}

ResultadoPrecio PrecioPredeterminado(int IdProSer, int IdDerivado, int IdTipo, VariablesPrecio& variables,
                                     PrecioEnFormula modo, const PreferenciasPrecio& pref)
{
    ResultadoPrecio r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Precio, TipoP FROM Precios WHERE IdTipo = ? AND IdProSer = ? "
                                             "AND IdDerivado = ? AND Pred = ? ORDER BY IdPrecio LIMIT 1"),
                              {IdTipo, IdProSer, IdDerivado, codigos::PrecioPredeterminado::Si});
    // Without a row, encontrado stays false, which tells a missing price from a stored price of 0.
    if (!q.next()) return r;
    r.encontrado = true;
    const Dinero guardado = Dinero::desdeVariant(q.value(0));
    r.guardado = guardado.aDouble();
    r.tipoP = q.value(1).toInt();

    Dinero precio;
    switch (r.tipoP) {
    case codigos::TiposPrecio::Ganancia: {
        // Set before the evaluator runs, as the callback reads it: a stored 25 answers GANANCIA
        // with 0.25.
        variables.ganancia = r.guardado / 100.0;
        if (modo == PrecioEnFormula::Guardado) variables.precio = r.guardado;
        Evaluador ev;
        ev.alPedirVariable([&variables](const QString& nombre, double& v) { return variables.responder(nombre, v); });
        ev.ponerExpresion(pref.formulaPrecio);
        // The evaluator's value is used as it comes: 0 when the formula gives none.
        precio = pref.noCentavos ? lista::SinCentavos(ev.valor()) : Dinero::desdeDouble(ev.valor());
        break;
    }
    case codigos::TiposPrecio::Descuento:
        // A predetermined row names no base price: there is nothing to discount from.
        precio = Dinero();
        break;
    default:
        precio = guardado;
        break;
    }
    // Rounding covers all kinds of price, while guardado keeps the row's value unrounded.
    r.precio = precio.redondeado(2);
    return r;
}

} // namespace zelbo::stock
