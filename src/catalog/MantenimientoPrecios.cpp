/*
 * Loads catalogue items with their costs and prices, and saves price changes for one item or
 * several at once. GuardarPrecios wraps guardar, which in one transaction takes the product rows,
 * notes the old costs, writes the current item's row and then the prices: through EscribirPrecios
 * for one selected item, through escribirPorNombre for each of several. The old costs must be read
 * before any write, because the combo corrections are worked out from the change. The buffer's
 * rows are rewritten along the way and put back if the save fails.
 */
#include "catalog/MantenimientoPrecios.h"

#include "catalog/EscrituraCatalogo.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "posting/OrdenTomas.h"
#include "posting/Sentencias.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <map>

namespace zelbo::catalogo {

namespace {

// Columns of every item query, in ItemPrecio's order. A presentation's cost is its share of
// the product's; a product without base units gives no cost rather than a failed query.
const char* const kItemsProductos =
    "SELECT p.IdProducto, 0 AS IdDerivado, p.Codigo, p.CodBar, p.Producto, p.Estado, p.UBase, p.Costo, p.IdFamilia, "
    "p.IdMarca, p.Descripcion, p.Valor1, p.IdTipo FROM Productos p";
// A product costing 100 with 10 base units gives a presentation of 2.5 units a cost of 25. The
// factor 1.0 keeps two whole numbers from being divided as integers.
const char* const kItemsDerivados =
    "SELECT d.IdProducto, d.IdDerivado, d.Codigo, d.CodBar, d.Derivado, d.Estado, d.Cantidad, "
    "ROUND(d.Costo * 1.0 / NULLIF(d.UBase, 0) * d.Cantidad, 4), d.IdFamilia, d.IdMarca, d.Descripcion, d.Valor1, d.IdTipo "
    "FROM VWDerivados d";
// Services lack some of these columns: the code stands in for the bar code, 1 for the units and 0
// for family and brand, so the column count matches the other two queries.
const char* const kItemsServicios =
    "SELECT s.IdServicio, 0, s.Codigo, s.Codigo, s.Servicio, s.Estado, 1, s.Costo, 0, 0, s.Descripcion, s.Valor1, s.IdTipo "
    "FROM Servicios s";

// Reads by position, so a column added to or moved in one of the three queries must change in all
// of them and here.
ItemPrecio leerItem(const QSqlQuery& q)
{
    ItemPrecio i;
    i.IdProducto = q.value(0).toInt();
    i.IdDerivado = q.value(1).toInt();
    i.Codigo = q.value(2).toString();
    i.CodBar = q.value(3).toString();
    i.Producto = q.value(4).toString();
    i.Estado = q.value(5).toInt();
    i.UBase = q.value(6).toDouble();
    i.Costo = Dinero::desdeVariant(q.value(7)).redondeado(4);
    // Keeps the cost as loaded. EscribirCosto later compares it with Costo to tell an edited cost
    // from one left alone.
    i.CostoAnterior = i.Costo;
    i.IdFamilia = q.value(8).toInt();
    i.IdMarca = q.value(9).toInt();
    i.Descripcion = q.value(10).toString();
    i.Valor1 = q.value(11).toString();
    i.IdTipo = q.value(12).toInt();
    return i;
}

/// The item's cost as stored, before this save writes it.
Dinero costoGuardado(const ItemPrecio& i)
{
    // A presentation has no cost read from its own row; it is worked out from the product's, so a
    // call after EscribirCosto already gives the new share.
    QVariant v;
    if (i.esServicio()) v = ValorSql(QStringLiteral("SELECT Costo FROM Servicios WHERE IdServicio = ?"), {i.IdProducto});
    else if (i.IdDerivado == 0) v = ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {i.IdProducto});
    else
        v = ValorSql(QStringLiteral("SELECT ROUND(p.Costo * 1.0 / NULLIF(p.UBase, 0) * d.Cantidad, 4) FROM Derivados d "
                                    "JOIN Productos p ON p.IdProducto = d.IdProducto WHERE d.IdDerivado = ?"),
                     {i.IdDerivado});
    return Dinero::desdeVariant(v);
}

/// The item's own catalogue row, as edited in the item grid. Returns the log's key and table.
std::pair<int, QString> escribirItem(const ItemPrecio& a)
{
    if (a.esServicio()) {
        // Runs before the UPDATE, which also sets Costo: the other way round, the stored cost
        // would already be the new one and the combos would see no change.
        EscribirCosto(a.IdProducto, true, a.Costo);
        EjecutarComando(QStringLiteral("UPDATE Servicios SET Codigo = ?, Servicio = ?, Costo = ?, Descripcion = ? WHERE IdServicio = ?"),
                        {a.Codigo, a.Producto, a.Costo.aVariant(), a.Descripcion, a.IdProducto});
        return {a.IdProducto, QStringLiteral("16")};
    }
    if (a.IdDerivado == 0) {
        // The loaded cost goes along so that an untouched cost is not written. For the same reason
        // the UPDATE below leaves Costo out, as it would overwrite a newer cost from another
        // station.
        EscribirCosto(a.IdProducto, false, a.Costo, a.CostoAnterior);
        EjecutarComando(QStringLiteral("UPDATE Productos SET IdFamilia = ?, IdMarca = ?, Codigo = ?, Producto = ?, Descripcion = ?, "
                                       "CodBar = ? WHERE IdProducto = ?"),
                        {a.IdFamilia, a.IdMarca, a.Codigo, a.Producto, a.Descripcion, a.CodBar, a.IdProducto});
        return {a.IdProducto, QStringLiteral("14")};
    }
    // A presentation's cost follows from its product's.
    EjecutarComando(QStringLiteral("UPDATE Derivados SET Codigo = ?, Derivado = ?, CodBar = ? WHERE IdDerivado = ?"),
                    {a.Codigo, a.Producto, a.CodBar, a.IdDerivado});
    return {a.IdDerivado, QStringLiteral("18")};
}

/// The buffer's rows written to one of several items, matched by price name. Bases are taken
/// from this item's own rows, so every item's discounts follow its own base price.
std::map<int, int> escribirPorNombre(BufferPrecios& buffer, const ItemPrecio& item, bool ultimo)
{
    std::map<int, int> claves; // buffer key → this item's key
    // Tells whether another row of the buffer is based on key k, in which case this item's key for
    // that row has to be known.
    auto esBase = [&buffer](int k) {
        for (const FilaPrecio& f : buffer.filas)
            if (!f.predeterminado() && f.IdPrecioBase == k) return true;
        return false;
    };
    QVariantList nombres;
    // Bases come first in this order, so the key of a base is already in `claves` when a row that
    // names it is written.
    for (int i : buffer.ordenEscritura()) {
        FilaPrecio& f = buffer.filas[size_t(i)];
        f.IdProSer = item.IdProducto;
        f.IdDerivado = item.IdDerivado;
        f.IdTipo = item.IdTipo;
        if (f.Pred == 1) f.Pred = -1;
        int pred = -1;
        // Pred holds -1 for a default row and the key of the base for the others. If the buffer's
        // base 12 was stored for this item under 40, a row based on 12 is written with 40. A base
        // not in the map keeps its own key, and a negative one becomes 0.
        if (!f.predeterminado()) {
            const auto b = claves.find(f.IdPrecioBase);
            pred = b != claves.end() ? b->second : std::max(0, f.IdPrecioBase);
        }
        // The values that pick the row, in the order of the placeholders in both WHERE clauses.
        const QVariantList item4{item.IdProducto, item.IdDerivado, item.IdTipo, f.Descripcion};
        // The kind is matched, not written: rewriting an indexed column costs SQLite an index
        // update per row. The name is written again, as matching ignores its case.
        const int cambiadas = posteo::ejecutar(
            QStringLiteral("UPDATE Precios SET Precio = ?, TipoP = ?, IdTipoC = ?, CMinima = ?, Descripcion = ?, Pred = ?, "
                           "TipoPago = ? WHERE IdProSer = ? AND IdDerivado = ? AND IdTipo = ? AND Descripcion = ?"),
            QVariantList{f.precioGuardado().aVariant(), f.TipoP, f.IdTipoC, f.CMin, f.Descripcion, pred, f.TipoPago} + item4);
        int clave = 0;
        // No row of that name was updated, so the item does not have this price yet and it is
        // inserted.
        if (cambiadas == 0) {
            clave = Insertar(QStringLiteral("Precios(IdPrecio,IdProSer,IdDerivado,IdTipoC,IdTipo,TipoP,Precio,CMinima,Estado,Descripcion,Pred,TipoPago)"),
                             QStringLiteral("IdPrecio"),
                             {item.IdProducto, item.IdDerivado, f.IdTipoC, item.IdTipo, f.TipoP, f.precioGuardado().aVariant(), f.CMin,
                              f.Estado, f.Descripcion, pred, f.TipoPago});
        } else if (ultimo || esBase(f.IdPrecio)) {
            // Only a base's key is needed here, and the last item's keys for the buffer.
            clave = posteo::valor(QStringLiteral("SELECT MIN(IdPrecio) FROM Precios WHERE IdProSer = ? AND IdDerivado = ? AND IdTipo = ? "
                                                 "AND Descripcion = ?"),
                                  item4)
                        .toInt();
        }
        // Stays 0 for a row that was updated but is neither a base nor on the last item, since its
        // key is not looked up.
        claves[f.IdPrecio] = clave;
        nombres << f.Descripcion;
    }
    // Leaves the stored prices alone when the buffer is empty; the name list below would otherwise
    // have no placeholders.
    if (nombres.isEmpty()) return claves;
    // Removes this item's prices whose names are not in the buffer. Two names give "NOT IN (?,?)",
    // with the values bound in the same order after the three item keys.
    QString sql = QStringLiteral("DELETE FROM Precios WHERE IdProSer = ? AND IdDerivado = ? AND IdTipo = ? AND Descripcion NOT IN (");
    for (int i = 0; i < nombres.size(); ++i) sql += i ? QStringLiteral(",?") : QStringLiteral("?");
    posteo::ejecutar(sql + QLatin1Char(')'), QVariantList{item.IdProducto, item.IdDerivado, item.IdTipo} + nombres);
    return claves;
}

/// The price rows that combos use as member prices, by item: read once for a save over several
/// items, which then looks only at these.
std::map<std::tuple<int, int, int>, std::vector<int>> preciosEnCombos()
{
    // The key is product, presentation and type, the same tuple guardar builds for each selected
    // item. DISTINCT keeps a price used by several combos from being listed, and so corrected,
    // twice.
    std::map<std::tuple<int, int, int>, std::vector<int>> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT DISTINCT p.IdPrecio, p.IdProSer, p.IdDerivado, p.IdTipo FROM Precios p "
                                             "JOIN DetalleCombo d ON d.Precio = p.IdPrecio"));
    while (q.next()) r[std::tuple{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}].push_back(q.value(0).toInt());
    return r;
}

void guardar(BufferPrecios& buffer, const GuardadoPrecios& g)
{
    Transaccion t;
    const size_t n = g.seleccion.size();
    // Every product whose cost or prices this save writes, by key, before any is written: the
    // items come in the user's order.
    QList<int> productos;
    // Reads the combos once for the whole save, as the rows to take include the combos that follow
    // a cost or hold a price.
    const FilasDeItems filas;
    for (const ItemPrecio& s : g.seleccion) productos << filas.de(s.IdProducto, s.IdDerivado, s.IdTipo);
    if (g.actual && g.privilegio) productos << filas.de(g.actual->IdProducto, g.actual->IdDerivado, g.actual->IdTipo);
    orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), productos);
    // These values go to the log when no catalogue row of the current item is written.
    int llave = 0;
    QString tablas = QStringLiteral("0");
    // Read before the current item's row is written: the old amounts of formula prices in combos.
    std::vector<Dinero> anteriores;
    for (const ItemPrecio& s : g.seleccion) anteriores.push_back(costoGuardado(s));
    // Passed on only when a single item is selected; otherwise the zero amount is not used.
    const Dinero anterior = n == 1 ? anteriores.front() : Dinero();
    if (g.actual && g.privilegio) std::tie(llave, tablas) = escribirItem(*g.actual);

    QString nombre = g.actual ? g.actual->Producto : QString();
    if (n == 1) {
        const ItemPrecio& s = g.seleccion.front();
        // An empty buffer skips the call, so the stored prices of the item stay as they are.
        if (!buffer.filas.empty()) EscribirPrecios(buffer, {s.IdProducto, s.IdDerivado, s.IdTipo, true, anterior});
        nombre = s.Producto;
    } else if (n > 1) {
        std::map<int, int> claves;
        const auto enCombos = preciosEnCombos();
        for (size_t k = 0; k < n; ++k) {
            const ItemPrecio& s = g.seleccion[k];
            // Presentations are passed over because their cost follows the product's. A service
            // goes without a loaded cost, so its cost is written even if unchanged.
            if (g.privilegio && !s.esDerivado())
                EscribirCosto(s.IdProducto, s.esServicio(), s.Costo, s.esServicio() ? std::nullopt : std::optional(s.CostoAnterior));
            // Built before escribirPorNombre, because each object notes the old amount of its
            // price, and that amount is gone once the row is updated.
            std::vector<PrecioEnCombos> combos;
            const auto usados = enCombos.find(std::tuple{s.IdProducto, s.IdDerivado, s.IdTipo});
            if (usados != enCombos.end())
                for (int idPrecio : usados->second) combos.emplace_back(idPrecio, anteriores[k]);
            claves = escribirPorNombre(buffer, s, k + 1 == n);
            if (!combos.empty()) {
                // Read again after the writes, so formula prices are worked out with the new cost.
                // A price deleted by escribirPorNombre has no amount and is skipped. With 3 units
                // in a combo, a change from 10 to 12 adds 6 to the combo's price.
                const Dinero costo = costoGuardado(s);
                for (const PrecioEnCombos& c : combos)
                    if (const auto nuevo = c.Importe(costo)) c.Corregir(*nuevo);
            }
            nombre = s.Producto;
            // Percentage of items finished: with three items it reports 33, 67 and 100.
            if (g.progreso) g.progreso(int(RedondeoBancario(double(k + 1) * 100.0 / double(n))));
        }
        // The buffer goes on as the last item's rows.
        for (FilaPrecio& f : buffer.filas) {
            // `claves` is looked up by the buffer's own keys, which therefore stay unchanged until
            // the last item is written. A base that is not in the map keeps its key.
            if (f.IdPrecioBase != 0 && claves.count(f.IdPrecioBase)) f.IdPrecioBase = claves[f.IdPrecioBase];
        }
        for (FilaPrecio& f : buffer.filas) f.IdPrecio = claves[f.IdPrecio];
        // Adds price names that are not on the list yet; for a single item, the `true` passed to
        // EscribirPrecios asks for the same.
        for (const FilaPrecio& f : buffer.filas)
            if (!mdlPrincipal::ExisteRegistro(QStringLiteral("PreciosDescrip"), QStringLiteral("Descripcion = ?"), {f.Descripcion}))
                Insertar(QStringLiteral("PreciosDescrip(IdPrecioDescrip,Descripcion)"), QStringLiteral("IdPrecioDescrip"), {f.Descripcion});
    }
    // The log names the last selected item, or the current one when nothing is selected.
    RegistrarMovimiento(llave, tablas, QStringLiteral("Modificación de Precios ") + nombre);
    t.confirmar();
}

} // namespace

QString ConsultaItemsMenu()
{
    // A UNION takes its column names from the first query, so the products must stay in front:
    // Estado, Producto and IdDerivado in the outer query are names set there. Products and
    // presentations with equal names are then ordered by their keys.
    return QStringLiteral("SELECT * FROM (") + QLatin1String(kItemsProductos) + QStringLiteral(" UNION ") + QLatin1String(kItemsDerivados)
           + QStringLiteral(" UNION ") + QLatin1String(kItemsServicios)
           + QStringLiteral(") TBL WHERE Estado = 1 ORDER BY Producto, IdProducto, IdDerivado");
}

std::vector<ItemPrecio> LeerItemsMenu()
{
    QSqlQuery q = EjecutarSql(ConsultaItemsMenu());
    std::vector<ItemPrecio> r;
    while (q.next()) r.push_back(leerItem(q));
    return r;
}

// Lists the items of a purchase in line order, with the purchase's costs. When an item is on
// several lines, the first one found sets its cost.
std::vector<ItemPrecio> LeerItemsCompra(const std::vector<LineaCompra>& lineas)
{
    std::vector<ItemPrecio> r;
    for (const LineaCompra& l : lineas) {
        if (l.IdProducto <= 0) continue;
        bool listado = false;
        // Compares both keys, so a product and its presentations are listed separately.
        for (const ItemPrecio& i : r) listado = listado || (i.IdProducto == l.IdProducto && i.IdDerivado == l.IdDerivado);
        if (listado) continue;
        QSqlQuery q = l.IdDerivado == 0
                          ? EjecutarSql(QLatin1String(kItemsProductos) + QStringLiteral(" WHERE p.IdProducto = ?"), {l.IdProducto})
                          : EjecutarSql(QLatin1String(kItemsDerivados) + QStringLiteral(" WHERE d.IdProducto = ? AND d.IdDerivado = ? LIMIT 1"),
                                        {l.IdProducto, l.IdDerivado});
        // A line whose item is not in the catalogue is left out without an error.
        if (!q.next()) continue;
        ItemPrecio i = leerItem(q);
        // Only Costo takes the purchase's value. CostoAnterior keeps the stored one, so a save can
        // see that the cost has changed.
        i.Costo = l.Costo;
        r.push_back(i);
    }
    return r;
}

void CargarPreciosItem(BufferPrecios& buffer, const ItemPrecio& item)
{
    // Set before the rows are loaded, so the buffer already holds this item's cost and not the
    // previous item's.
    buffer.costo = item.Costo;
    buffer.cargar(LeerPrecios(QStringLiteral("p.IdTipo = ? AND p.IdProSer = ? AND p.IdDerivado = ?"),
                              {item.IdTipo, item.IdProducto, item.IdDerivado}),
                  lista::FallosFormula::Ninguno);
}

bool PrivilegioCostos(int idUsuario)
{
    return Val(mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("IdEmpleado"), QStringLiteral("IdUsuario = ?"),
                                         {idUsuario}))
           == 1;
}

std::vector<FilaPanel> UltimasCompras(const ItemPrecio& item, bool unidades)
{
    std::vector<FilaPanel> r;
    // Other types give an empty panel without a query.
    if (item.IdTipo != 1) return r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Fecha, Proveedor, Documento, NDoc, IdProducto, IdDerivado, Cantidad, MontoDetalle, "
                                             "UBase, TC FROM VWDetalleCompra WHERE IdProducto = ? AND IdDerivado = ? "
                                             "ORDER BY Fecha DESC, IdDetalleC DESC LIMIT 5"),
                              {item.IdProducto, item.IdDerivado});
    while (q.next()) {
        const double cantidad = q.value(6).toDouble();
        const Dinero monto = Dinero::desdeVariant(q.value(7));
        // A divisor of 1 leaves the figures as bought; with `unidades` they are restated in groups
        // of UBase.
        const double ubase = unidades ? q.value(8).toDouble() : 1.0;
        const double tc = q.value(9).toDouble();
        // A zero quantity, exchange rate or unit count leaves its cells empty.
        QVariant enUnidades, unitario, dolares;
        if (ubase != 0) enUnidades = cantidad / ubase;
        if (cantidad != 0 && ubase != 0) {
            // With a quantity of 24, UBase 12, an amount of 240 and TC 30, enUnidades is 2,
            // unitario is 240 × 12 / 24 = 120 and dolares is 240 × 12 / 720 = 4.
            unitario = (monto * (ubase / cantidad)).aTexto(2);
            if (tc != 0) dolares = (monto * (ubase / (cantidad * tc))).aTexto(2);
        }
        r.push_back({item.IdProducto, item.IdDerivado, q.value(0), q.value(1), q.value(2), q.value(3), enUnidades, unitario,
                     q.value(9), dolares});
    }
    return r;
}

std::vector<FilaPanel> ExistenciasItem(const ItemPrecio& item, bool unidades)
{
    std::vector<FilaPanel> r;
    if (item.IdTipo != 1) return r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT PVenta, COALESCE(SUM(Existencia), 0), UBase FROM VWProdDerExisPrecio "
                                             "WHERE IdProducto = ? AND IdDerivado = ? AND (TipoPV = 1 OR TipoPV = 2) "
                                             "GROUP BY IdPVenta, PVenta, UBase ORDER BY IdPVenta"),
                              {item.IdProducto, item.IdDerivado});
    while (q.next()) {
        const double total = q.value(1).toDouble();
        const double ubase = q.value(2).toDouble();
        QVariant existencia, fraccion;
        // A total of 30 with UBase 12 gives 2.5 and, with `unidades`, a remainder of 6. For -30
        // the whole part is -2, so the remainder is -6 and keeps the sign of the stock. A zero
        // UBase leaves both cells empty.
        if (ubase != 0) {
            existencia = total / ubase;
            // The whole part is cut toward zero on both databases alike.
            if (unidades) fraccion = total - ubase * std::trunc(total / ubase);
        }
        r.push_back({q.value(0), existencia, fraccion});
    }
    return r;
}

void GuardarPrecios(BufferPrecios& buffer, const GuardadoPrecios& g)
{
    // The save changes item keys, price keys and bases in the rows as it goes. Putting the copy
    // back keeps the buffer from naming rows that were rolled back, so the user can save again.
    const std::vector<FilaPrecio> antes = buffer.filas;
    try {
        guardar(buffer, g);
    } catch (...) {
        buffer.filas = antes;
        throw;
    }
}

} // namespace zelbo::catalogo
