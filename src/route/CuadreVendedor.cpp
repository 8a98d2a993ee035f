/*
 * Builds the lines of a route seller's goods settlement from the database, prices them, and keeps
 * quantities and amounts consistent as cells are edited. New lines come from consigned and
 * invoiced totals, stored ones from saved settlements; both loaders share one row reader and then
 * price the lines through a single PrecioCuadre, so the client type and preferences are read once
 * per load. The database holds base units, while lines hold units of `uBase`, rounded to six
 * decimals. After loading, RecalcularLinea works on one line in memory and CalcularTotales adds up
 * the amounts the lines already carry.
 */
#include "route/CuadreVendedor.h"

#include "core/Conexion.h"
#include "core/Preferencias.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace zelbo::ruta {

namespace {

// Line quantities are single floats on screen; six decimals hold every base-unit fraction.
double cantidad(double v) { return std::round(v * 1000000.0) / 1000000.0; }
// Half of the last decimal kept by cantidad: a true shortfall is at least 0.000001 and falls past
// it, while floating-point noise around zero does not.
constexpr double kCasiCero = 0.0000005;

// Takes the current list preferences but overrides the price formula and the no-cents switch with
// the values in force at the call.
lista::PreferenciasLista preferencias()
{
    lista::PreferenciasLista p = lista::PreferenciasLista::actuales();
    p.stFormulaPrecio = FormulaPrecioVigente();
    p.blNoCentavos = blNoCentavos;
    return p;
}

// The text is left open so that leerPrecio can append further AND conditions. The LEFT JOIN keeps
// a price row that has no base row; its base columns then come back null.
const QString kPrecio = QStringLiteral(
    "SELECT Precios.IdPrecio, Precios.TipoP, Precios.Precio, Precios.Pred, PreciosBase.PrecioBase, "
    "PreciosBase.TipoPPrecioBase, PreciosBase.IdPrecioBase2 FROM Precios "
    "LEFT JOIN (SELECT IdPrecio, Precio AS PrecioBase, TipoP AS TipoPPrecioBase, Pred AS IdPrecioBase2 FROM Precios) "
    "PreciosBase ON Precios.Pred = PreciosBase.IdPrecio "
    "WHERE Precios.IdTipo = ? AND Precios.IdProSer = ? AND Precios.IdDerivado = ?");
// The highest tier the quantity reaches; the key orders rows of one tier the same way everywhere.
const QString kPorTramo = QStringLiteral(" AND COALESCE(Precios.CMinima, 0) <= ? ORDER BY COALESCE(Precios.CMinima, 0) DESC, "
                                         "Precios.IdPrecio LIMIT 1");

// Values are bound by position: type, item and presentation first, then whatever `condicion` adds,
// in the order of its placeholders.
std::optional<lista::PrecioGuardado> leerPrecio(const QString& condicion, const QVariantList& valores)
{
    QSqlQuery q = EjecutarSql(kPrecio + condicion, valores);
    if (!q.next()) return std::nullopt;
    lista::PrecioGuardado f;
    f.idPrecio = q.value(0).toInt();
    f.tipoP = q.value(1).toInt();
    f.precio = Dinero::desdeVariant(q.value(2));
    f.pred = q.value(3).toInt();
    f.precioBase = q.value(4);
    f.tipoPPrecioBase = q.value(5).toInt();
    f.idPrecioBase2 = q.value(6).toInt();
    return f;
}

// Both loaders must select these eight columns first and in this order. With 30 base units
// consigned and a `uBase` of 12, the line shows 2.5. A null Vendido, from a product with no sales,
// reads as 0.
LineaCuadre lineaLeida(const QSqlQuery& q)
{
    // Columns: IdProducto, IdDerivado, IdTipo, Producto, UBase, Costo, Consignado, Vendido.
    LineaCuadre l;
    l.idProducto = q.value(0).toInt();
    l.idDerivado = q.value(1).toInt();
    l.idTipo = q.value(2).toInt();
    l.producto = q.value(3).toString().trimmed();
    l.uBase = q.value(4).toDouble();
    if (l.uBase <= 0) l.uBase = 1; // a unit size never set counts as one base unit
    l.costo = Dinero::desdeVariant(q.value(5));
    l.consignado = cantidad(q.value(6).toDouble() / l.uBase);
    l.vendidoO = cantidad(q.value(7).toDouble() / l.uBase);
    return l;
}

} // namespace

bool HayCuadres(int idVendedor, const QDate& desde)
{
    return ValorSql(QStringLiteral("SELECT 1 FROM CuadreVendedores WHERE IdVendedor = ? AND Fecha >= ? LIMIT 1"), {idVendedor, desde})
        .isValid();
}

PrecioCuadre::PrecioCuadre(int idVendedor) : pref_(preferencias()), formulas_(pref_, QStringLiteral("0"))
{
    // The seller's own account is the client with his id negated: seller 7 reads client -7.
    llnIdTipoC_ = ValorSql(QStringLiteral("SELECT IdTipoC FROM Clientes WHERE IdCliente = ?"), {-idVendedor}).toInt();
}

Dinero PrecioCuadre::ObtenerPrecio(int IdProSer, int IdDerivado, int IdTipo, double consignado, Dinero costo)
{
    const QVariantList item{IdTipo, IdProSer, IdDerivado};
    const QString cliente = QStringLiteral(" AND Precios.IdTipoC = ?");
    // The first lookup wants rows on a base price or predetermined ones, depending on the
    // preference; the next drops that condition, and the last ignores client type and quantity
    // too. The tier follows the consigned quantity, so editing returns does not move the price:
    // with tiers at 0, 10 and 50, a line of 24 takes the one at 10.
    auto fila = leerPrecio(cliente + (blPreciosBase ? QStringLiteral(" AND Precios.Pred > 0") : QStringLiteral(" AND Precios.Pred = -1"))
                               + kPorTramo,
                           item + QVariantList{llnIdTipoC_, consignado});
    if (!fila) fila = leerPrecio(cliente + kPorTramo, item + QVariantList{llnIdTipoC_, consignado});
    if (!fila) fila = leerPrecio(QStringLiteral(" AND Precios.Pred = -1 ORDER BY Precios.IdPrecio LIMIT 1"), item);
    if (!fila) return Dinero();
    lista::ReglasResolucion reglas;
    reglas.costo = costo.aDouble();
    reglas.noCentavos = pref_.blNoCentavos;
    try {
        return lista::ResolverPrecio(*fila, reglas, formulas_).precio.redondeado(2);
    } catch (const ErrorMonto&) {
        return Dinero(); // a formula far out of range prices the line as one without a price
    }
}

std::vector<LineaCuadre> CargarCuadreNuevo(int idVendedor, const QDate& desde, const QDate& hasta)
{
    std::vector<LineaCuadre> r;
    // Each side is summed before the join, so several sale rows do not multiply the consigned
    // quantity. Goods invoiced but not consigned in the range get no line.
    QSqlQuery q = EjecutarSql(
        QStringLiteral(
            "SELECT C.IdProducto, C.IdDerivadoDet, C.IdTipo, C.Producto, C.UBase, C.Costo, C.Consignado, V.Vendido "
            "FROM (SELECT IdProducto, IdDerivadoDet, IdTipo, Producto, UBase, Costo, SUM(Cantidad) AS Consignado "
            "FROM VWDetalleConsignacion WHERE IdVendedor = ? AND Fecha BETWEEN ? AND ? "
            "GROUP BY IdProducto, IdDerivadoDet, IdTipo, Producto, UBase, Costo) C "
            "LEFT JOIN (SELECT IdProducto, IdDerivado, SUM(Cantidad) AS Vendido FROM VWDetalleVentasXRutero "
            "WHERE Estado = 1 AND IdVendedor = ? AND Fecha BETWEEN ? AND ? GROUP BY IdProducto, IdDerivado) V "
            "ON V.IdProducto = C.IdProducto AND V.IdDerivado = C.IdDerivadoDet "
            "ORDER BY C.Producto, C.IdProducto, C.IdDerivadoDet"),
        {idVendedor, desde, hasta, idVendedor, desde, hasta});
    while (q.next()) {
        LineaCuadre l = lineaLeida(q);
        // Goods invoiced beyond what was consigned in the range propose no negative return.
        l.devolucion = std::max(0.0, cantidad(l.consignado - l.vendidoO));
        // Consigned 10 and invoiced 4 propose a return of 6 and leave 4 sold; invoiced 12 proposes
        // a return of 0 and leaves 10 sold.
        l.vendido = cantidad(l.consignado - l.devolucion);
        r.push_back(l);
    }
    // The reading query is released before the price lookups start running their own.
    q.finish();
    PrecioCuadre precios(idVendedor);
    for (LineaCuadre& l : r) l.precio = precios.ObtenerPrecio(l.idProducto, l.idDerivado, l.idTipo, l.consignado, l.costo);
    return r;
}

std::vector<LineaCuadre> CargarCuadreGuardado(int idVendedor, const QDate& desde, const QDate& hasta, int idVenta)
{
    std::vector<LineaCuadre> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, IdTipo, Producto, UBase, Costo, Consignado, Vendido, "
                                             "Devolucion, Diferencia FROM VWCuadreVendedores "
                                             "WHERE IdVendedor = ? AND Fecha BETWEEN ? AND ? "
                                             "ORDER BY Fecha, IdMov, Producto, IdProducto, IdDerivado"),
                              {idVendedor, desde, hasta});
    while (q.next()) {
        LineaCuadre l = lineaLeida(q);
        l.devolucion = cantidad(q.value(8).toDouble() / l.uBase);
        l.diferencia = cantidad(q.value(9).toDouble() / l.uBase);
        // Sold is derived again from the stored quantities rather than read, so the line satisfies
        // the same equation RecalcularLinea applies.
        l.vendido = cantidad(l.consignado - l.devolucion - l.diferencia);
        r.push_back(l);
    }
    q.finish();
    PrecioCuadre precios(idVendedor);
    for (LineaCuadre& l : r) {
        // The price is looked up afresh, whereas the amount below comes from the stored sale, so
        // the two need not agree once prices have changed.
        l.precio = precios.ObtenerPrecio(l.idProducto, l.idDerivado, l.idTipo, l.consignado, l.costo);
        if (idVenta != 0)
            l.monto = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Monto FROM DetalleVenta WHERE IdVenta = ? AND IdTipo = 1 "
                                                                   "AND IdProSer = ? AND IdDerivado = ? ORDER BY IdDetalleV LIMIT 1"),
                                                    {idVenta, l.idProducto, l.idDerivado}));
    }
    return r;
}

std::pair<int, int> CuadreDelDia(int idVendedor, const QDate& hasta)
{
    // If several settlements share the day, the lowest IdCuadre decides. A movement without a sale
    // gives its IdMov paired with 0.
    const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM CuadreVendedores WHERE IdVendedor = ? AND Fecha = ? "
                                              "ORDER BY IdCuadre LIMIT 1"),
                               {idVendedor, hasta})
                          .toInt();
    if (idMov == 0) return {0, 0};
    return {idMov, ValorSql(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdMov = ? ORDER BY IdVenta LIMIT 1"), {idMov}).toInt()};
}

// Needs `precio` already set. With 10 consigned and 4 returned, typing 8 as the difference would
// leave -2 sold, so the difference goes back to 0, sold becomes 6 and the answer is false. Another
// column resets nothing but still answers false.
bool RecalcularLinea(LineaCuadre& l, int columna)
{
    bool bien = true;
    l.vendido = cantidad(l.consignado - l.devolucion - l.diferencia);
    if (l.vendido < -kCasiCero) {
        if (columna == ColCuadre::Devolucion) l.devolucion = 0;
        else if (columna == ColCuadre::Diferencia) l.diferencia = 0;
        l.vendido = cantidad(l.consignado - l.devolucion - l.diferencia);
        bien = false;
    }
    // Only what is not yet invoiced is charged: 6 sold, 4 of them invoiced, at 2.50 gives 5.00.
    // Selling less than was invoiced makes the amount negative.
    l.monto = (l.precio * cantidad(l.vendido - l.vendidoO)).redondeado(2);
    return bien;
}

TotalesCuadre CalcularTotales(const std::vector<LineaCuadre>& lineas)
{
    TotalesCuadre t;
    for (const LineaCuadre& l : lineas) {
        // Rounding each line first makes the total match the cents of the lines: three lines of
        // 0.333 at 1.00 add up to 0.99, not 1.00.
        t.diferencia += (l.precio * l.diferencia).redondeado(2);
        t.vendido += l.monto;
    }
    return t;
}

} // namespace zelbo::ruta
