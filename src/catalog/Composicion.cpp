/*
 * Holds the lines of a combo in memory, with the cost and price of each, and moves them to and
 * from DetalleCombo. The table keeps only item keys, quantity, order and the key of the chosen
 * price; names, costs and amounts are read again by agregar on every load, so a loaded combo
 * reflects current prices. cargar replaces the lines and remembers the price key they came from,
 * and guardar uses that key to clear the old rows before writing the current ones.
 */
#include "catalog/Composicion.h"

#include "catalog/EscrituraCatalogo.h"
#include "core/Conexion.h"

#include <QSqlQuery>

namespace zelbo::catalogo {

Composicion::Composicion(const ReglasPrecio& reglas) : reglas_(reglas) {}

// `condicion` is placed in the query as SQL and names its columns through the alias `p`; values go
// separately as parameters. `costo` must be the cost of the very item whose prices are read,
// because the resolver works the amounts out from it.
std::vector<PrecioItem> Composicion::resolver(const QString& condicion, const QVariantList& valores, Dinero costo) const
{
    const auto formulas = reglas_.formulas();
    lista::ReglasResolucion r;
    r.costo = costo.aDouble();
    r.noCentavos = reglas_.noCentavos;
    std::vector<PrecioItem> precios;
    for (const auto& [g, f] : LeerPrecios(condicion, valores)) {
        PrecioItem p;
        p.IdPrecio = g.idPrecio;
        p.Precio = lista::ResolverPrecio(g, r, *formulas).precio;
        p.Descripcion = f.Descripcion;
        p.CMin = f.CMin;
        precios.push_back(p);
    }
    return precios;
}

// Reads the item, resolves its price and appends the line. An empty result means success;
// otherwise it is the message to show, `titulo` receives its caption when given, and `lineas` is
// unchanged. For a derived product `id` is the derived key alone, and the product's key is read
// from the row.
QString Composicion::agregar(ClaseItem clase, int id, double cantidad, int idPrecio, QString* titulo)
{
    LineaCombo l;
    l.Cantidad = cantidad;
    QString predeterminado;
    QVariantList valores;
    if (clase == ClaseItem::Producto) {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Producto, Descripcion, Costo, UBase, IdTipo FROM Productos "
                                                 "WHERE IdProducto = ?"), {id});
        if (!q.next()) {
            if (titulo) *titulo = QStringLiteral("Productos");
            return QStringLiteral("Producto no existe.");
        }
        l.IdProducto = q.value(0).toInt();
        l.Producto = q.value(1).toString();
        l.Descripcion = q.value(2).toString();
        l.Costo = Dinero::desdeVariant(q.value(3));
        l.UBase = q.value(4).toDouble();
        l.IdTipo = q.value(5).toInt();
        // Used below only when no particular price was asked for or the one asked for is not
        // found.
        predeterminado = QStringLiteral("p.IdTipo = ? AND p.IdProSer = ? AND p.IdDerivado = 0 AND p.Pred = -1");
        valores = {l.IdTipo, l.IdProducto};
    } else if (clase == ClaseItem::Derivado) {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.IdProducto, d.IdDerivado, d.Derivado, p.Descripcion, d.Cantidad, p.Costo, "
                                                 "p.UBase FROM Derivados d JOIN Productos p ON p.IdProducto = d.IdProducto "
                                                 "WHERE d.IdDerivado = ?"), {id});
        if (!q.next()) {
            if (titulo) *titulo = QStringLiteral("Productos");
            return QStringLiteral("Producto no existe.");
        }
        l.IdProducto = q.value(0).toInt();
        l.IdDerivado = q.value(1).toInt();
        l.Producto = q.value(2).toString();
        l.Descripcion = q.value(3).toString();
        // The presentation's share of the product's base units sets its cost: a product costing 24
        // with 12 base units gives a presentation of 6 units a cost of 12.
        l.UBase = q.value(4).toDouble();
        const double ubaseProducto = q.value(6).toDouble();
        // A product without base units gives its presentations no cost rather than a division by 0.
        l.Costo = ubaseProducto == 0 ? Dinero() : Dinero::desdeVariant(q.value(5)) * (l.UBase / ubaseProducto);
        l.IdTipo = 1;
        predeterminado = QStringLiteral("p.IdTipo = 1 AND p.IdProSer = ? AND p.IdDerivado = ? AND p.Pred = -1");
        valores = {l.IdProducto, l.IdDerivado};
    } else {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdServicio, Servicio, Descripcion, Costo FROM Servicios WHERE IdServicio = ?"), {id});
        if (!q.next()) {
            if (titulo) *titulo = QStringLiteral("Servicios");
            return QStringLiteral("No existe el Servicio.");
        }
        l.IdProducto = q.value(0).toInt();
        l.Producto = q.value(1).toString();
        l.Descripcion = q.value(2).toString();
        l.Costo = Dinero::desdeVariant(q.value(3));
        // A service has no base units, so it counts as one.
        l.UBase = 1;
        l.IdTipo = 2;
        predeterminado = QStringLiteral("p.IdTipo = 2 AND p.IdProSer = ? AND p.IdDerivado = 0 AND p.Pred = -1");
        valores = {l.IdProducto};
    }
    std::vector<PrecioItem> precio;
    if (idPrecio > 0) precio = resolver(QStringLiteral("p.IdPrecio = ?"), {idPrecio}, l.Costo);
    // A saved price key may no longer exist; the line then falls back to the item's predetermined
    // price instead of failing.
    if (precio.empty()) precio = resolver(predeterminado, valores, l.Costo);
    // An item without any price still enters, at 0, so that its cost counts.
    if (!precio.empty()) {
        l.Precio = precio.front().Precio;
        l.CMin = precio.front().CMin;
        l.IdPrecio = precio.front().IdPrecio;
    }
    l.Monto = l.Precio * l.Cantidad;
    lineas.push_back(l);
    return {};
}

// Returns one message for each item that no longer exists. Such an item is left out of `lineas`,
// so a later guardar does not write it again.
QStringList Composicion::cargar(int idCombo, int idPrecio, bool porPrecio)
{
    lineas.clear();
    // Kept for guardar, which must clear the rows under this price even if the combo is saved
    // under another one.
    idPrecioCargado = porPrecio ? idPrecio : 0;
    QStringList faltan;
    if (idCombo == 0) return faltan;
    QSqlQuery q = porPrecio
        ? EjecutarSql(QStringLiteral("SELECT IdProSer, IdTipo, IdDerivado, Cantidad, Precio FROM DetalleCombo "
                                     "WHERE IdProducto = ? AND IdPrecio = ? ORDER BY Orden"), {idCombo, idPrecio})
        : EjecutarSql(QStringLiteral("SELECT IdProSer, IdTipo, IdDerivado, Cantidad, Precio FROM DetalleCombo "
                                     "WHERE IdProducto = ? ORDER BY Orden"), {idCombo});
    struct Guardada { int idProSer, idTipo, idDerivado; double cantidad; int precio; };
    // All rows are fetched before agregar starts running its own queries.
    std::vector<Guardada> guardadas;
    // The `Precio` column holds the key of a price, not an amount. Without prices per combo
    // guardar stores 0 there, which makes agregar take the predetermined price.
    while (q.next())
        guardadas.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble(), q.value(4).toInt()});
    for (const Guardada& g : guardadas) {
        // Kinds 1 and 4 are products, split by whether a derived key is present; any other kind is
        // looked up as a service.
        const ClaseItem clase = (g.idTipo == 1 || g.idTipo == 4)
                                    ? (g.idDerivado == 0 ? ClaseItem::Producto : ClaseItem::Derivado)
                                    : ClaseItem::Servicio;
        const QString m = agregar(clase, clase == ClaseItem::Derivado ? g.idDerivado : g.idProSer, g.cantidad, g.precio);
        if (!m.isEmpty()) faltan << m;
    }
    return faltan;
}

// Has to follow a change of quantity or price, because total adds up the stored `Monto`. A
// quantity of 0 or less becomes 1. `linea` is not checked and must be a valid index.
void Composicion::recalcularLinea(int linea)
{
    LineaCombo& l = lineas[size_t(linea)];
    if (l.Cantidad <= 0) l.Cantidad = 1;
    l.Monto = l.Precio * l.Cantidad;
}

// Covers all prices stored for the line's item, each resolved against the cost the line already
// holds. `linea` must be a valid index here too.
std::vector<PrecioItem> Composicion::preciosItem(int linea) const
{
    const LineaCombo& l = lineas[size_t(linea)];
    return resolver(QStringLiteral("p.IdTipo = ? AND p.IdProSer = ? AND p.IdDerivado = ?"),
                    {l.IdTipo, l.IdProducto, l.IdDerivado}, l.Costo);
}

Dinero Composicion::total() const
{
    Dinero t;
    for (const LineaCombo& l : lineas) t += l.Monto;
    return t;
}

// Multiplies on the spot, so unlike total it follows a new quantity even before recalcularLinea
// has run.
Dinero Composicion::costo() const
{
    Dinero t;
    for (const LineaCombo& l : lineas) t += l.Costo * l.Cantidad;
    return t;
}

// Replaces the stored rows as a whole; with no lines, the composition is simply deleted. It opens
// no transaction itself, so a failure after the delete is undone only if the caller holds one.
void Composicion::guardar(int idCombo, int idPrecio, bool porPrecio) const
{
    // Moving a combo loaded under price 7 to price 9 clears both, so no rows stay behind under 7
    // and none are doubled under 9.
    if (porPrecio)
        EjecutarComando(QStringLiteral("DELETE FROM DetalleCombo WHERE IdProducto = ? AND IdPrecio IN (?, ?)"),
                        {idCombo, idPrecioCargado, idPrecio});
    else
        EjecutarComando(QStringLiteral("DELETE FROM DetalleCombo WHERE IdProducto = ?"), {idCombo});
    // The numbering starts at 1 and is what cargar sorts by, so the lines come back in their
    // present order.
    int orden = 0;
    for (const LineaCombo& l : lineas)
        EjecutarComando(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, "
                                       "Precio, Orden) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {idCombo, idPrecio, l.IdProducto, l.IdTipo, l.IdDerivado, l.Cantidad, porPrecio ? l.IdPrecio : 0, ++orden});
}

} // namespace zelbo::catalogo
