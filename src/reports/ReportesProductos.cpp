// The catalogue and price reports of the categories Productos and Servicios. Prices are worked
// out here, row by row, the way a sale works them out, never by a formula inside SQL.

#include "reports/Reportes.h"

#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "search/Precios.h"
#include "search/PreferenciasLista.h"
#include "search/PrecioLista.h"
#include "search/ResolverPrecio.h"

#include <map>
#include <optional>

namespace zelbo::reportes {

namespace {

// Shared by the registrations below, so that they all land in the same category.
const QString kProductos = QStringLiteral("Productos");

QString q(const char* s) { return QString::fromUtf8(s); }

QString pesoTexto(const QVariant& v)
{
    if (v.isNull()) return {};
    return QString::number(Dinero::desdeVariant(v).aDouble(), 'g', 12) + QStringLiteral(" Lbs.");
}

// The weight column is shown as text; both databases hand the stored number in their own form.
void conPeso(TablaReporte& t, const QString& sql)
{
    // The weight is taken to be the last column and its position is read from the first row. Any
    // SELECT passed here must therefore end with Peso; a column added after it would be turned
    // into text in its place.
    int col = -1;
    CopiarFilas(t, {sql, {}}, [&](std::vector<QVariant>& fila) {
        if (col < 0) col = int(fila.size()) - 1;
        const QVariant v = fila[size_t(col)];
        // A missing weight stays a null cell, apart from a weight of zero, which is shown as "0
        // Lbs.".
        fila[size_t(col)] = v.isNull() ? QVariant() : QVariant(pesoTexto(v));
    });
}

// Has no ORDER BY, because the result is wrapped by conOrden or joined to the presentations first.
QString productos(bool peso)
{
    QString s = q("SELECT VWProductos.Codigo AS \"Código\", VWProductos.CodBar AS \"CodBar\", VWProductos.Producto AS \"Producto\", "
                  "VWProductos.Costo AS \"Costo\", ") + FamiliaMarca(QStringLiteral("VWProductos"));
    if (peso) s += q(", PesoProductos.Peso AS \"Peso\"");
    s += q(" FROM VWProductos");
    // The weight row with IdDerivado 0 is that of the product itself. The condition belongs in the
    // ON part: in a WHERE it would drop the products that have no weight.
    if (peso)
        s += q(" LEFT JOIN PesoProductos ON PesoProductos.IdProducto = VWProductos.IdProducto AND PesoProductos.IdDerivado = 0");
    return s;
}

// The presentations in the columns of the products, to follow them in one list.
QString derivadosComoProductos(bool peso)
{
    // The columns must match those of productos() in number and order, since UNION ALL pairs them
    // by position. The derivative's name goes under Producto, and its cost is divided by UBase: 24
    // with a base of 12 is listed as 2. A zero base leaves the cost empty.
    QString s = q("SELECT VWDerivados.Codigo AS \"Código\", VWDerivados.CodBar AS \"CodBar\", VWDerivados.Derivado AS \"Producto\", "
                  "ROUND(VWDerivados.Costo * 1.0 / NULLIF(VWDerivados.UBase, 0), 4) AS \"Costo\", ") +
                FamiliaMarca(QStringLiteral("VWDerivados"));
    if (peso) s += q(", PesoProductos.Peso AS \"Peso\"");
    s += q(" FROM VWDerivados");
    if (peso)
        s += q(" LEFT JOIN PesoProductos ON PesoProductos.IdProducto = VWDerivados.IdProducto "
               "AND PesoProductos.IdDerivado = VWDerivados.IdDerivado");
    // The WHERE comes after the optional join, and with the weight condition kept in the ON part a
    // derivative without a weight row is still listed.
    return s + q(" WHERE VWDerivados.Pred = -1");
}

// Unlike the two above it brings its own ORDER BY, so it is run as it is and not passed through
// conOrden. Here the product and its derivative have separate columns.
QString soloDerivados(bool peso)
{
    QString s = q("SELECT VWDerivados.Producto AS \"Producto\", VWDerivados.UBase AS \"Base\", VWDerivados.Codigo AS \"Código\", "
                  "VWDerivados.Derivado AS \"Derivado\", VWDerivados.Cantidad AS \"CantidadBase\", "
                  "ROUND(VWDerivados.Costo * 1.0 / NULLIF(VWDerivados.UBase, 0), 4) AS \"Costo\", ") +
                FamiliaMarca(QStringLiteral("VWDerivados"));
    if (peso) s += q(", PesoProductos.Peso AS \"Peso\"");
    s += q(" FROM VWDerivados");
    if (peso)
        s += q(" LEFT JOIN PesoProductos ON PesoProductos.IdProducto = VWDerivados.IdProducto "
               "AND PesoProductos.IdDerivado = VWDerivados.IdDerivado");
    return s + q(" WHERE VWDerivados.Pred = -1 ORDER BY ") + Dialecto::ordenTexto(q("VWDerivados.Producto")) +
           q(", VWDerivados.Codigo");
}

// Wrapping the query lets the order use the output captions and apply to a whole UNION. The order
// text must refer to the alias t, as in t."Producto".
QString conOrden(const QString& sql, const QString& orden)
{
    return q("SELECT * FROM (") + sql + q(") t ORDER BY ") + orden;
}

// ---- price lists

struct FilaPrecioLista {
    // An idDerivado of 0 stands for the product itself, as in the filters and keys below.
    int idProducto = 0, idDerivado = 0, idTipo = 0;
    // Two fields easily confused: descripcion is the name of the price, which tablaPrecios matches
    // with its columns, while descrip is the text shown in that table's last column.
    QString codigo, producto, descrip, familia, marca, pago, cliente, descripcion;
    Dinero costo;
    // The stored price together with the row it is based on, in the form PrecioDeLista takes.
    lista::PrecioGuardado guardado;
};

// The price rows with their base rows, every value bound.
std::vector<FilaPrecioLista> leerPrecios(const QString& condicion, const QVariantList& valores)
{
    // The view is joined to itself: Pred holds the IdPrecio of the row a price is based on, and b
    // is that row. The LEFT JOIN keeps prices that have none. Both sides have the same column
    // names, so a condition passed in must use the p. prefix.
    const QString sql =
        q("SELECT p.IdProSer, p.IdDerivado, p.IdTipo, p.IdPrecio, p.Codigo, p.Producto, p.Descrip, p.Costo, p.Precio, p.TipoP, "
          "p.Pred, p.Familia, p.Marca, p.pago, p.Cliente, p.Descripcion, b.Precio, b.TipoP, b.Pred "
          "FROM VWPreciosProdDerSer p LEFT JOIN VWPreciosProdDerSer b ON b.IdPrecio = p.Pred") +
        (condicion.isEmpty() ? QString() : q(" WHERE ") + condicion) + q(" ORDER BY ") + Dialecto::ordenTexto(q("p.Producto")) +
        q(", p.Codigo, p.IdPrecio");
    std::vector<FilaPrecioLista> r;
    // Columns are read by position, because Precio, TipoP and Pred each occur twice. Adding one to
    // the SELECT means renumbering what follows.
    QSqlQuery c = EjecutarSql(sql, valores);
    while (c.next()) {
        FilaPrecioLista f;
        f.idProducto = c.value(0).toInt();
        f.idDerivado = c.value(1).toInt();
        f.idTipo = c.value(2).toInt();
        f.guardado.idPrecio = c.value(3).toInt();
        f.codigo = c.value(4).toString();
        f.producto = c.value(5).toString();
        f.descrip = c.value(6).toString();
        f.costo = Dinero::desdeVariant(c.value(7));
        f.guardado.precio = Dinero::desdeVariant(c.value(8));
        f.guardado.tipoP = c.value(9).toInt();
        f.guardado.pred = c.value(10).toInt();
        f.familia = c.value(11).toString();
        f.marca = c.value(12).toString();
        f.pago = c.value(13).toString();
        f.cliente = c.value(14).toString();
        f.descripcion = c.value(15).toString();
        // A missing base price stays null and so differs from a base price of zero. The two fields
        // after it become 0 in that case.
        f.guardado.precioBase = c.value(16).isNull() ? QVariant() : QVariant(Dinero::desdeVariant(c.value(16)).aDouble());
        f.guardado.tipoPPrecioBase = c.value(17).toInt();
        f.guardado.idPrecioBase2 = c.value(18).toInt();
        r.push_back(std::move(f));
    }
    return r;
}

// The one place where the lists get a price, so they share the same treatment of cents. An empty
// result means that no price could be worked out, and callers must handle it. The formulas object
// is passed by reference so that one serves all the rows of a report.
std::optional<Dinero> precioDe(const FilaPrecioLista& f, bool descuentos, lista::FormulasPrecio& formulas)
{
    return lista::PrecioDeLista(f.guardado, f.costo, blNoCentavos, descuentos, formulas);
}

// The flag should be the one given to precioDe for the same row. Without discounts type 3 has no
// label, and unknown types leave the cell empty.
QVariant tipoTexto(int tipoP, bool descuentos)
{
    switch (tipoP) {
    case 1: return q("Directo");
    case 2: return q("%Ganancia");
    case 3: return descuentos ? QVariant(q("%Descuento")) : QVariant();
    default: return {};
    }
}

// Keeps a price that could not be worked out as an empty cell and not as 0.
QVariant num(const std::optional<Dinero>& d) { return d ? QVariant(d->aDouble()) : QVariant(); }

// Takes the preferences in force when the report runs; each report calls this once, before its
// loop.
lista::FormulasPrecio formulas() { return lista::FormulasPrecio(lista::PreferenciasLista::actuales(), QString()); }

// Only rows with Pred -1 are read, and discounts are off both for the price and for its label. The
// cells of each row must follow the order of the captions.
void listaPred(ContextoReporte&, TablaReporte& t)
{
    auto f = formulas();
    t.columnas({q("Código"), q("Producto"), q("Costo"), q("Precio"), q("Tipo"), stDescripFamilias, stDescripMarcas,
                q("Tipo Pago"), q("Tipo Cliente")});
    for (const FilaPrecioLista& p : leerPrecios(q("p.Pred = -1"), {})) {
        t.fila({p.codigo, p.producto, p.costo.aDouble(), num(precioDe(p, false, f)), tipoTexto(p.guardado.tipoP, false),
                p.familia, p.marca, p.pago, p.cliente});
    }
}

// Every price row is listed, with discounts applied, so a product appears once for each of its
// prices and Descripcion tells them apart.
void listaGeneral(ContextoReporte&, TablaReporte& t)
{
    auto f = formulas();
    t.columnas({q("Código"), q("Producto"), q("Costo"), q("Precio"), q("Tipo"), q("Descripcion"), stDescripFamilias,
                stDescripMarcas, q("Tipo Pago"), q("Tipo Cliente")});
    for (const FilaPrecioLista& p : leerPrecios({}, {})) {
        t.fila({p.codigo, p.producto, p.costo.aDouble(), num(precioDe(p, true, f)), tipoTexto(p.guardado.tipoP, true),
                p.descripcion, p.familia, p.marca, p.pago, p.cliente});
    }
}

// Stock of every product over all its points of sale, in base units.
std::map<int, Dinero> existenciasPorProducto()
{
    // A product without stock rows is absent from the map, which the caller treats differently
    // from a stock of zero.
    std::map<int, Dinero> r;
    QSqlQuery c = EjecutarSql(q("SELECT IdProducto, SUM(Existencia) FROM VWExistenciaPVenta GROUP BY IdProducto"));
    while (c.next()) r[c.value(0).toInt()] = Dinero::desdeVariant(c.value(1));
    return r;
}

// Turns base units into full units: 30 with a base of 12 is 2.5. A zero base gives 0 instead of a
// division by zero.
double porUnidad(Dinero cantidad, const QVariant& uBase)
{
    const double u = Dinero::desdeVariant(uBase).aDouble();
    return u == 0 ? 0 : cantidad.aDouble() / u;
}

void existenciasYPrecios(ContextoReporte&, TablaReporte& t)
{
    auto f = formulas();
    // Stock and bases are loaded whole before the loop, which saves two queries for each price
    // row.
    const std::map<int, Dinero> existencias = existenciasPorProducto();
    std::map<int, QVariant> ubase;
    QSqlQuery u = EjecutarSql(q("SELECT IdProducto, UBase FROM Productos"));
    while (u.next()) ubase[u.value(0).toInt()] = u.value(1);
    // The totals given at registration add up columns 5 and 6, Inversion and Inversion Venta, so a
    // column inserted before them shifts those numbers.
    t.columnas({q("Código"), q("Producto"), q("Costo"), q("Precio"), q("Existencia"), q("Inversion"), q("Inversion Venta"),
                stDescripFamilias, stDescripMarcas, q("Tipo Pago"), q("Tipo Cliente")});
    // Limited to the product itself, without its derivatives, and to its Pred -1 rows. A second
    // such row for a product would count its stock twice in the totals.
    for (const FilaPrecioLista& p : leerPrecios(q("p.IdTipo = 1 AND p.IdDerivado = 0 AND p.Pred = -1"), {})) {
        const auto e = existencias.find(p.idProducto);
        // Products with no stock row are left out, while those whose stock adds up to zero are
        // still listed.
        if (e == existencias.end()) continue;
        const std::optional<Dinero> precio = precioDe(p, false, f);
        const double unidades = porUnidad(e->second, ubase[p.idProducto]);
        // With 30 base units, a base of 12, a cost of 24 and a price of 30, there are 2.5 units,
        // worth 60 at cost and 75 at sale. The unrounded units are multiplied, and only the
        // results are converted to Dinero. Without a price the sale value stays empty.
        const Dinero inversion = Dinero::desdeDouble(unidades * p.costo.aDouble());
        t.fila({p.codigo, p.producto, p.costo.aDouble(), num(precio), Dinero::desdeDouble(unidades).aDouble(),
                inversion.aDouble(), precio ? QVariant(Dinero::desdeDouble(unidades * precio->aDouble()).aDouble()) : QVariant(),
                p.familia, p.marca, p.pago, p.cliente});
    }
}

// One price column per client type or per price name; combos and unnamed prices left out.
void tablaPrecios(TablaReporte& t, bool porTipoCliente)
{
    auto f = formulas();
    // The position of a name in this list is also the index of its price in Item::precios and the
    // order of its column, so the list must not change after this query.
    QStringList nombres;
    QSqlQuery n = EjecutarSql(porTipoCliente ? q("SELECT Cliente FROM TipoClientes ORDER BY IdTipoC")
                                             : q("SELECT Descripcion FROM PreciosDescrip ORDER BY IdPrecioDescrip"));
    while (n.next()) nombres << n.value(0).toString();

    struct Item {
        QString codigo, producto, familia, marca, descrip;
        Dinero existencia, uBase;
        std::vector<std::optional<Dinero>> precios;
    };
    // Either preference adds the Fracción column; the captions and the cells below both depend on
    // this flag and must agree.
    const bool fraccion = blDerivados || blUnidades;
    std::map<std::pair<int, int>, Item> items;
    // The map sorts by id, so the alphabetical order of the query is kept apart in this list of
    // keys.
    std::vector<std::pair<int, int>> orden;
    // Stock is added up per product and derivative. MIN picks one text where the grouped rows
    // differ, which avoids grouping by the texts and splitting the stock. With blUnidades only the
    // products themselves are read, as their stock is shown in units and fraction.
    QSqlQuery e = EjecutarSql(
        q("SELECT IdProducto, IdDerivado, MIN(Codigo), MIN(Producto), MIN(Familia), MIN(Marca), SUM(Existencia), UBase "
          "FROM VWProdDerExisPrecio") +
        (blUnidades ? q(" WHERE IdDerivado = 0") : QString()) +
        q(" GROUP BY IdProducto, IdDerivado, UBase ORDER BY ") + Dialecto::ordenTexto(q("MIN(Producto)")) +
        q(", IdProducto, IdDerivado"));
    while (e.next()) {
        const std::pair<int, int> k{e.value(0).toInt(), e.value(1).toInt()};
        // UBase is part of the grouping, so a key could come back with another base; the first row
        // is kept and the key enters the order once.
        if (items.count(k)) continue;
        Item it;
        it.codigo = e.value(2).toString();
        it.producto = e.value(3).toString();
        it.familia = e.value(4).toString();
        it.marca = e.value(5).toString();
        it.existencia = Dinero::desdeVariant(e.value(6));
        it.uBase = Dinero::desdeVariant(e.value(7));
        // One empty slot for each price column, so the index found later is always within range.
        it.precios.resize(size_t(nombres.size()));
        items.emplace(k, std::move(it));
        orden.push_back(k);
    }
    for (const FilaPrecioLista& p : leerPrecios(q("p.IdTipo = 1"), {})) {
        // The name of the price decides this even when the columns are client types.
        if (p.descripcion.isEmpty() || p.descripcion.contains(q("combo"), Qt::CaseInsensitive)) continue;
        const auto it = items.find({p.idProducto, p.idDerivado});
        if (it == items.end()) continue;
        // Taken before the column is looked up, so a price that fits no column can still supply
        // the description. The first one that is not empty stays.
        if (it->second.descrip.isEmpty()) it->second.descrip = p.descrip;
        // The match is exact, upper and lower case included; a price whose name or client type is
        // not among the columns is ignored.
        const int i = nombres.indexOf(porTipoCliente ? p.cliente : p.descripcion);
        if (i < 0) continue;
        const std::optional<Dinero> precio = precioDe(p, true, f);
        if (!precio) continue;
        std::optional<Dinero>& actual = it->second.precios[size_t(i)];
        // When several prices fall in the same cell the lowest one stays: 12.50 followed by 11.00
        // leaves 11.00.
        if (!actual || *precio < *actual) actual = precio;
    }

    QStringList cols = {q("IdProducto"), q("IdDerivado"), q("Código"), q("Producto"), stDescripFamilias, stDescripMarcas,
                        q("Existencia")};
    if (fraccion) cols << q("Fracción");
    // The number of columns depends on the data, with the description always last. Each row below
    // adds its cells in this same order.
    cols << nombres << q("Descripción");
    t.columnas(cols);
    for (const auto& k : orden) {
        const Item& it = items.at(k);
        std::vector<QVariant> fila = {k.first, k.second, it.codigo, it.producto, it.familia, it.marca};
        // The split is done on whole ten-thousandths, which avoids the rounding of doubles. 30
        // with a base of 12 is 300000 / 120000 = 2 units, and 300000 - 240000 = 60000 leaves a
        // fraction of 6. Integer division cuts toward zero, so a stock of -30 gives -2 and -6.
        const qint64 base = it.uBase.diezmilesimas();
        if (fraccion && base > 0) {
            const qint64 enteras = it.existencia.diezmilesimas() / base;
            fila.push_back(double(enteras));
            fila.push_back(Dinero::desdeDiezmilesimas(it.existencia.diezmilesimas() - enteras * base).aDouble());
        } else {
            // Without the split the stock is shown as a decimal, such as 2.5. With a base of zero
            // or less the fraction cell is still filled, with 0, or the prices would slide one
            // column to the left.
            fila.push_back(porUnidad(it.existencia, it.uBase.aDouble()));
            if (fraccion) fila.push_back(0.0);
        }
        for (const auto& pr : it.precios) fila.push_back(num(pr));
        fila.push_back(it.descrip);
        t.fila(std::move(fila));
    }
}

// Matched by caption. "Inversion" is written without an accent in these lists, unlike in the stock
// reports, and must stay the same in the captions, here and in the cost columns.
const std::vector<std::pair<QString, TipoColumna>> kTiposPrecio = {
    {q("Costo"), TipoColumna::Dinero},     {q("Precio"), TipoColumna::Dinero},
    {q("Existencia"), TipoColumna::Cantidad}, {q("Fracción"), TipoColumna::Cantidad},
    {q("Inversion"), TipoColumna::Dinero}, {q("Inversion Venta"), TipoColumna::Dinero},
};

} // namespace

void RegistrarReportesProductos()
{
    // Shared by the three catalogue reports; Base and CantidadBase occur only in the one for
    // derivatives.
    const std::vector<std::pair<QString, TipoColumna>> tiposCatalogo = {{q("Costo"), TipoColumna::Dinero},
                                                                       {q("Base"), TipoColumna::Cantidad},
                                                                       {q("CantidadBase"), TipoColumna::Cantidad}};
    RegistrarReporte({
        .titulo = "Productos",
        .categorias = {kProductos},
        .filas = [](ContextoReporte&, TablaReporte& t) {
            // The captions are those of the wrapped query, so they are quoted and take the alias t
            // that conOrden gives.
            const QString orden = Dialecto::ordenTexto(q("t.\"Producto\"")) + q(", t.\"Código\"");
            // The preference is read when the report runs, not at registration, so a change takes
            // effect the next time it is opened.
            if (blPesoDeProductos) conPeso(t, conOrden(productos(true), orden));
            else CopiarFilas(t, {conOrden(productos(false), orden), {}});
        },
        .totales = PlanTotales::cuenta(q("Total de Productos")),
        .fechas = Fechas::Reiniciar,
        .tipos = tiposCatalogo,
        .costos = {q("Costo")},
    });
    RegistrarReporte({
        .titulo = "Derivados",
        .categorias = {kProductos},
        .filas = [](ContextoReporte&, TablaReporte& t) {
            // The query already ends in its own order, so it goes straight to the copy.
            if (blPesoDeProductos) conPeso(t, soloDerivados(true));
            else CopiarFilas(t, {soloDerivados(false), {}});
        },
        .fechas = Fechas::Reiniciar,
        .tipos = tiposCatalogo,
        .costos = {q("Costo")},
    });
    RegistrarReporte({
        .titulo = "Productos y Derivados",
        .categorias = {kProductos},
        .filas = [](ContextoReporte&, TablaReporte& t) {
            // Read once, so that both halves of the UNION get the weight column or neither does; a
            // different number of columns would make the query fail.
            const bool peso = blPesoDeProductos;
            const QString sql = conOrden(productos(peso) + q(" UNION ALL ") + derivadosComoProductos(peso),
                                         Dialecto::ordenTexto(q("t.\"Producto\"")) + q(", t.\"Código\""));
            if (peso) conPeso(t, sql);
            else CopiarFilas(t, {sql, {}});
        },
        .fechas = Fechas::Reiniciar,
        .tipos = tiposCatalogo,
        .costos = {q("Costo")},
    });
    // The price lists: worked out by the formula, so they need one.
    const auto precios = [](const char* titulo, std::function<void(ContextoReporte&, TablaReporte&)> filas, bool reiniciar,
                            PlanTotales totales = {}) {
        // Sets what the price reports have in common, the need for a formula among it.
        // Fechas::Fechado is used when reiniciar is false, as for the two tables with one column
        // per price.
        RegistrarReporte({
            .titulo = titulo,
            .categorias = {kProductos},
            .filas = std::move(filas),
            .totales = std::move(totales),
            .fechas = reiniciar ? Fechas::Reiniciar : Fechas::Fechado,
            .tipos = kTiposPrecio,
            .costos = {q("Costo"), q("Inversion")},
            .formulaPrecio = true,
        });
    };
    precios("Listado de Precios Pred.", listaPred, true);
    precios("Listado General de Precios", listaGeneral, true);
    // Columns 5 and 6 are the value at cost and at sale, counted from zero in the captions of
    // existenciasYPrecios.
    precios("Existencias y Precios Globales", existenciasYPrecios, true,
            PlanTotales::dosSumas(5, q("InversiónCosto"), 6, q("InversiónVenta")));
    precios("Listado de Precios por Descripción", [](ContextoReporte&, TablaReporte& t) { tablaPrecios(t, false); }, false);
    precios("Listado de Precios por Tipo de Cliente", [](ContextoReporte&, TablaReporte& t) { tablaPrecios(t, true); }, false);
    // Items puts products, as IdDerivado 0, and derivatives in one list, so a serial number finds
    // its name through the pair of ids. A derivative is shown with the code of its product. The
    // joins are inner ones, so a serial without a matching item or point is not listed. Estado 0
    // is left out, and any state not named in the CASE reads 'Comprometido'.
    RegistrarReporte({
        .titulo = "Números de Serie",
        .categorias = {kProductos},
        .sentencia = [](ContextoReporte&) -> Sentencia { return {
            q("SELECT Items.Codigo AS \"Codigo\", Items.Producto AS \"Producto\", NSerie.NSerie AS \"NSerie\", "
              "NSerie.NSerieFin AS \"NSerieFin\", CASE NSerie.Estado WHEN 101 THEN 'Vendido' WHEN 102 THEN 'Garantía de Proveedores' "
              "WHEN 99 THEN 'RMA Externo' WHEN 104 THEN 'Salida de Bodega' WHEN 1 THEN 'En Bodega' WHEN 2 THEN 'RMA Local' "
              "ELSE 'Comprometido' END AS \"Estado\", PVentas.PVenta AS \"Bodega/Sala de Ventas\" "
              "FROM NSerie JOIN PVentas ON PVentas.IdPVenta = NSerie.IdPVenta "
              "JOIN (SELECT Codigo, IdProducto, Producto, 0 AS IdDerivado FROM Productos UNION ALL "
              "SELECT Productos.Codigo, Derivados.IdProducto, Derivados.Derivado, Derivados.IdDerivado FROM Derivados "
              "JOIN Productos ON Productos.IdProducto = Derivados.IdProducto) Items "
              "ON Items.IdProducto = NSerie.IdProducto AND Items.IdDerivado = NSerie.IdDerivado "
              "WHERE NSerie.Estado <> 0 ORDER BY ") +
            Dialecto::ordenTexto(q("Items.Producto")) + q(", NSerie.NSerie, NSerie.NSerieFin"), {}}; },
    });
    // The price is shown as VWServicios gives it, with no formula applied, so this report does not
    // set formulaPrecio.
    RegistrarReporte({
        .titulo = "Listado de Servicios",
        .categorias = {q("Servicios")},
        .sentencia = [](ContextoReporte&) -> Sentencia {
            return {q("SELECT Codigo AS \"Codigo\", Servicio AS \"Servicio\", Precio AS \"Precio\" FROM VWServicios ORDER BY ") +
                        Dialecto::ordenTexto(q("Servicio")) + q(", Codigo"), {}};
        },
        .fechas = Fechas::Reiniciar,
        .tipos = {{q("Precio"), TipoColumna::Dinero}},
    });
}

} // namespace zelbo::reportes
