/*
 * Prices the current line of a sale: it picks the price row that fits the item, client type and
 * quantity, then turns that row into an amount, which may be fixed, worked out by formula from the
 * line's cost, or a percentage off another row. ObtenerPrecio does the choosing and leaves the id
 * in the sale, the worked row in rsPrecios and the stored row in elegido_, which PrecioDeLista can
 * then use without another query. Both work on the row that inFila points to, so it must be set
 * first. RecalcularPrecios runs the pair over the lines and ends with the totals.
 */
#include "sales/PrecioVenta.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Evaluador.h"
#include "core/LectorFilas.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "search/PreferenciasLista.h"

#include <QSqlQuery>
#include <algorithm>

namespace zelbo::ventas {

namespace {

lista::PreferenciasLista preferenciasPrecio()
{
    lista::PreferenciasLista p = lista::PreferenciasLista::actuales();
    p.stFormulaPrecio = FormulaPrecioVigente();
    return p;
}

// Pred has two meanings here: -1 marks the predetermined row, a positive value is the id of the
// row this one is based on. The LEFT JOIN keeps rows without a base, whose PrecioBase is then
// null. leer reads the columns by position, so their order must match it, and each caller's
// condition goes straight after WHERE.
const QString kConsultaPrecio = QStringLiteral(
    "SELECT Precios.IdPrecio, Precios.Precio, Precios.IdTipoC, Precios.TipoP, Precios.CMinima, "
    "CASE Precios.Pred WHEN -1 THEN -1 ELSE 0 END, CASE Precios.Pred WHEN -1 THEN -1 ELSE Precios.Pred END, "
    "PreciosBase.PrecioBase, PreciosBase.TipoPPrecioBase, PreciosBase.IdPrecioBase2 "
    "FROM Precios LEFT JOIN (SELECT IdPrecio, Precio AS PrecioBase, TipoP AS TipoPPrecioBase, Pred AS IdPrecioBase2 "
    "FROM Precios) PreciosBase ON Precios.Pred = PreciosBase.IdPrecio WHERE ");

// Predetermined first among equal minimum quantities; the key keeps the rest in one order.
const QString kPorCantidad = QStringLiteral(" ORDER BY Precios.CMinima DESC, CASE Precios.Pred WHEN -1 THEN -1 ELSE 0 END, Precios.IdPrecio");

} // namespace

PrecioVenta::PrecioVenta(Venta& venta) : v_(venta) {}

// Follows inFila: with the wrong row current, formula prices would be worked out from another
// line's cost.
double PrecioVenta::costoLinea() const
{
    return v_.valor(v_.inFila, Col::Costo);
}

std::optional<double> PrecioVenta::formula(double margen, double precio)
{
    // The preferences may have changed since the screen opened.
    const lista::PreferenciasLista p = preferenciasPrecio();
    // The formula object is kept between calls and rebuilt only when its text, the sales tax or
    // the sales cost differs from the values it was built with.
    if (!formula_ || formulaTexto_ != p.stFormulaPrecio || impuesto_ != p.cyImpuestoVentas
        || costoVentas_ != p.cyCostoVentas) {
        formula_ = std::make_unique<lista::FormulaPrecio>(p);
        formulaTexto_ = p.stFormulaPrecio;
        impuesto_ = p.cyImpuestoVentas;
        costoVentas_ = p.cyCostoVentas;
    }
    return formula_->precio(costoLinea(), margen, precio);
}

Dinero PrecioVenta::enFormatoPrecio(double v) const
{
    return EnFormato(Dinero::desdeDouble(v), stFormatoPrecio);
}

// Gives back one row or none, so the ORDER BY inside the condition decides which row wins.
std::vector<FilaPrecioVenta> PrecioVenta::leer(const QString& condicion, const QVariantList& valores)
{
    std::vector<FilaPrecioVenta> r;
    // The conditions are this file's own few texts: kept prepared, finished once read.
    LectorFilas q(LectorFilas::Guardada{}, kConsultaPrecio + condicion, valores);
    if (q.siguiente()) { // the first row is the one used
        FilaPrecioVenta f;
        f.idPrecio = q.entero(0);
        f.precio = Dinero::desdeVariant(q.valor(1)).aDouble();
        f.equiv = f.precio;
        f.idTipoC = q.entero(2);
        f.tipoP = q.entero(3);
        f.cMin = q.real(4);
        f.pred = q.entero(5);
        f.idPrecioBase = q.entero(6);
        // Left unset when there is no base row, which ObtenerPrecio tells apart from a base price
        // of zero.
        if (!q.nulo(7)) f.precioBase = Dinero::desdeVariant(q.valor(7)).aDouble();
        f.tipoPPrecioBase = q.entero(8);
        f.idPrecioBase2 = q.entero(9);
        r.push_back(f);
    }
    return r;
}

// Amount of a price row on the current line, following its bases; a chain of bases that comes
// back on itself is cut there.
std::optional<double> PrecioVenta::importe(int idPrecio, std::vector<int>& vistos)
{
    // A Pred of 0 or -1 ends the chain here too, since neither is the id of a base row.
    if (idPrecio <= 0 || std::find(vistos.begin(), vistos.end(), idPrecio) != vistos.end()) return std::nullopt;
    vistos.push_back(idPrecio);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Precio, TipoP, Pred FROM Precios WHERE IdPrecio = ?"), {idPrecio});
    if (!q.next()) return std::nullopt;
    const double precio = Dinero::desdeVariant(q.value(0)).aDouble();
    const int tipo = q.value(1).toInt();
    const int base = q.value(2).toInt();
    q.finish();
    auto redondeo = [](double x) { return blNoCentavos ? lista::SinCentavos(x).aDouble() : Redondear(x, 2); };
    if (tipo == 2) return redondeo(formula(precio, precio).value_or(0));
    if (tipo == 3) {
        // The base is resolved first, through as many levels as it has: 20 percent off a fixed 100
        // gives 100 - 100 * 20 / 100 = 80. A base that can't be resolved leaves this row without
        // an amount as well.
        const auto b = importe(base, vistos);
        if (!b) return std::nullopt;
        return redondeo(*b - *b * precio / 100.0);
    }
    return precio;
}

// IdPrecio selects the mode: -1 looks for a row matching the directly entered price, 0 chooses
// automatically, and another value asks for that row. CMin and IdDerivado are references, so the
// quantity filled in for a zero CMin and the derivative cleared for a line by amount reach the
// caller.
Dinero PrecioVenta::ObtenerPrecio(int IdProSer, int& IdDerivado, int IdTipo, int IdPrecio, int& CMin)
{
    rsPrecios = FilaPrecioVenta();
    elegido_ = FilaPrecioVenta();
    if (CMin == 0) CMin = int(RedondeoBancario(v_.valor(v_.inFila, Col::Cant)));
    if (v_.texto(v_.inFila, Col::PorMonto) == QLatin1String("1")) IdDerivado = 0;

    std::optional<FilaPrecioVenta> fila;
    if (IdPrecio == -1) {
        // Only fixed prices (TipoP 1) can match. Without a match the entered price stands by
        // itself, with no price row selected.
        auto r = leer(QStringLiteral("Precios.TipoP = 1 AND Precios.IdTipo = ? AND Precios.IdProSer = ? AND "
                                     "Precios.IdDerivado = ? AND ROUND(Precios.Precio, 4) = ?"),
                      {IdTipo, IdProSer, IdDerivado, v_.cyPrecioDirecto.aVariant()});
        if (r.empty()) {
            v_.lnIdPrecioSel = 0;
            return EnFormato(v_.cyPrecioDirecto, stFormatoPrecio);
        }
        fila = r.front();
    } else if (IdPrecio == 0) {
        // A combo is charged either on its head or on its components, as blPrecioComboDetalle
        // says; the side that does not carry the price gets zero here, before any row is looked
        // up.
        const double grupo = v_.valor(v_.inFila, Col::GrupoCombo);
        const bool componente = v_.blComboEnCarga && v_.inNumeroCombo > 0 && grupo >= 0 && !blPrecioComboDetalle;
        const bool cabeza = v_.inNumeroCombo < 0 && blDetalleCombo && blPrecioComboDetalle;
        if (componente || cabeza) return EnFormato(Dinero(), stFormatoPrecio);
    } else {
        // A row for another client type or a larger minimum is refused with a message, and an id
        // that is not found is passed over; in these cases fila stays empty and the automatic
        // choice below takes over.
        auto r = leer(QStringLiteral("Precios.IdPrecio = ?"), {IdPrecio});
        if (!r.empty()) {
            v_.lnPrecioCombo = 0;
            const FilaPrecioVenta& f = r.front();
            if (f.idTipoC != v_.lnIdTipoCliente)
                MostrarMensaje(QStringLiteral("El precio no puede aplicarse\r\na este cliente."), Estilo::Exclamacion);
            else if (f.cMin != 0 && f.cMin > CMin)
                MostrarMensaje(QStringLiteral("El precio no aplica\r\na cantidades menores a ") + TextoNumero(f.cMin),
                               Estilo::Exclamacion);
            else
                fila = f;
        }
    }

    if (!fila) {
        // The largest minimum not above the quantity wins: with rows for 1, 6 and 12 units, a
        // quantity of 8 takes the row for 6. The values are bound in the order of the question
        // marks, CMin last.
        const QString item = QStringLiteral("Precios.IdTipo = ? AND Precios.IdTipoC = ? AND Precios.IdProSer = ? AND Precios.IdDerivado = ?");
        const QVariantList valores{IdTipo, v_.lnIdTipoCliente, IdProSer, IdDerivado, CMin};
        std::vector<FilaPrecioVenta> r;
        if (blPreciosBase)
            r = leer(item + QStringLiteral(" AND Precios.Pred >= 0 AND Precios.CMinima <= ? ORDER BY Precios.CMinima DESC, Precios.IdPrecio"), valores);
        else
            r = leer(item + QStringLiteral(" AND Precios.CMinima <= ?") + kPorCantidad, valores);
        // With blPreciosBase on, the first search leaves out the predetermined row; this one lets
        // it in.
        if (r.empty()) r = leer(item + QStringLiteral(" AND Precios.CMinima <= ? ORDER BY Precios.CMinima DESC, Precios.IdPrecio"), valores);
        // Last resort: the item's predetermined row, whatever its client type or minimum quantity.
        if (r.empty())
            r = leer(QStringLiteral("Precios.IdTipo = ? AND Precios.IdProSer = ? AND Precios.IdDerivado = ? AND Precios.Pred = -1 "
                                    "ORDER BY Precios.IdPrecio"),
                     {IdTipo, IdProSer, IdDerivado});
        if (r.empty()) {
            // An item without any price: the zero row, price 0.
            v_.lnIdPrecioSel = 0;
            return EnFormato(Dinero(), stFormatoPrecio);
        }
        fila = r.front();
    }

    // Worked on as a copy, so fila still holds the stored values when elegido_ is filled at the
    // end.
    FilaPrecioVenta f = *fila;
    v_.lnIdPrecioSel = f.idPrecio;
    // The sale then records the base row's id, and PrecioDeLista called with it gives the base's
    // price, while the amount returned here is still the chosen row's own.
    if (blPreciosBase && f.idPrecioBase > 0) v_.lnIdPrecioSel = f.idPrecioBase;

    // Unlike the rounding in importe, this leaves the decimals alone unless cents are off;
    // enFormatoPrecio formats the result at the end.
    auto redondeo = [](double x) { return blNoCentavos ? lista::SinCentavos(x).aDouble() : x; };
    if (f.idPrecioBase > 0 && f.precioBase) {
        if (f.tipoPPrecioBase == 1) {
            f.precioBase = Redondear(*f.precioBase, 2);
        } else if (f.tipoPPrecioBase == 2) {
            f.equiv = *f.precioBase;
            const double b = formula(f.equiv, f.precio).value_or(0);
            f.precioBase = blNoCentavos ? lista::SinCentavos(b).aDouble() : Redondear(b, 2);
        } else if (f.tipoPPrecioBase == 3) {
            // The row's own id goes in first, so a chain that leads back to it stops instead of
            // looping.
            std::vector<int> vistos{f.idPrecio};
            f.precioBase = importe(f.idPrecioBase, vistos);
        }
    }
    if (f.tipoP == 2) {
        // For a formula row the stored Precio is the margin handed to the formula, not an amount.
        f.precio = redondeo(formula(f.precio, f.precio).value_or(0));
    } else if (f.tipoP == 3) {
        f.equiv = f.precio;
        // A discount without a base has nothing to be taken from: no price.
        const double base = f.precioBase.value_or(0);
        const Dinero b = Dinero::desdeDouble(base);
        // equiv keeps the percentage while precio becomes the amount: 10 percent off a base of 80
        // gives 80 - 8 = 72.
        const Dinero d = b - b * (f.equiv / 100.0);
        f.precio = blNoCentavos ? lista::SinCentavos(d.aDouble()).aDouble() : d.aDouble();
    }
    rsPrecios = f;
    elegido_ = FilaPrecioVenta();
    elegido_.idPrecio = fila->idPrecio;
    elegido_.precio = elegido_.equiv = fila->precio;
    elegido_.tipoP = fila->tipoP;
    return enFormatoPrecio(f.precio);
}

Dinero PrecioVenta::PrecioDeLista(int IdPrecio)
{
    rsPrecios = FilaPrecioVenta();
    if (IdPrecio == 0 || IdPrecio == -1) return Dinero();
    FilaPrecioVenta f;
    if (IdPrecio == elegido_.idPrecio) {
        // The row the selection has just read, as stored: no second read.
        f = elegido_;
        // Good for one use: it is emptied once taken, so asking again for the same id goes to the
        // table.
        elegido_ = FilaPrecioVenta();
    } else {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Precio, TipoP FROM Precios WHERE IdPrecio = ?"), {IdPrecio});
        if (!q.next()) return Dinero();
        f.idPrecio = IdPrecio;
        f.precio = Dinero::desdeVariant(q.value(0)).aDouble();
        f.equiv = f.precio;
        f.tipoP = q.value(1).toInt();
    }
    double precio = f.precio;
    if (f.tipoP == 2) {
        precio = formula(f.equiv, f.precio).value_or(0);
        if (blNoCentavos) precio = lista::SinCentavos(precio).aDouble();
    }
    rsPrecios = f;
    return enFormatoPrecio(precio);
}

QString PrecioVenta::RecalcularPrecios()
{
    rsPrecios = FilaPrecioVenta();
    if (v_.tieneLineas()) {
        const int filas = v_.filas();
        // Row 0 is not priced; lines start at 1.
        for (int r = 1; r < filas; ++r) {
            v_.inFila = r;
            LineaVenta& l = v_.linea(r);
            int derivado = int(l.valor(Col::IdDerivado));
            int cMin = 0;
            // Passing 0 for both the price and the minimum makes each line choose afresh by its
            // own quantity, so a price picked earlier by hand is not kept.
            const Dinero precio = ObtenerPrecio(int(l.valor(Col::IdProSer)), derivado, int(l.valor(Col::IdTipo)), 0, cMin);
            l.precio.poner(precio, stFormatoPrecio);
            l.monto.poner(EnFormato(precio * l.valor(Col::Cant), stFormatoPrecio), stFormatoPrecio);
            // Must come before PrecioDeLista, which overwrites rsPrecios with a row that carries
            // no minimum quantity.
            l.cMin.poner(rsPrecios.cMin);
            l.precioLista.poner(EnFormato(PrecioDeLista(v_.lnIdPrecioSel), QStringLiteral("0.00")), QStringLiteral("0.00"));
        }
        v_.inFila = filas;
    }
    return CalcularTotales(v_);
}

std::vector<lista::FilaPrecio> PrecioVenta::CargarPrecios(int IdTipo, int IdProSer, int IdDerivado)
{
    // Uses the same formula text and current line cost as ObtenerPrecio, so inFila has to be on
    // the line whose prices are listed.
    return lista::ConsultarPrecios(IdTipo, IdProSer, IdDerivado, preferenciasPrecio(), costoLinea());
}

} // namespace zelbo::ventas
