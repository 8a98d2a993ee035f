/*
 * Reads and writes the catalogue rows that products, services and presentations share, above all
 * prices and costs. EscribirPrecios stores a price buffer, and for a price already stored it uses
 * PrecioEnCombos to pass the change on to the combos; EscribirCosto does the same for a cost.
 * Failures leave as exceptions, so the caller needs an open transaction around these writes and
 * has to restore its own buffers.
 */
#include "catalog/EscrituraCatalogo.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/CambiosCosto.h"
#include "posting/OrdenTomas.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace zelbo::catalogo {

// Each pair holds the raw price with its base, ready for ResolverPrecio, and the remaining columns
// as a buffer row. The LEFT JOIN keeps prices that have no base; their base price stays a null
// QVariant. The condition must prefix its columns with p., since Precios appears twice.
std::vector<std::pair<lista::PrecioGuardado, FilaPrecio>> LeerPrecios(const QString& condicion, const QVariantList& valores)
{
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT p.IdPrecio, p.Precio, p.IdProSer, p.IdDerivado, p.IdTipoC, p.IdTipo, p.TipoP, p.CMinima, "
                       "p.Estado, p.Descripcion, p.Pred, p.TipoPago, b.Precio, b.TipoP, b.Pred "
                       "FROM Precios p LEFT JOIN Precios b ON p.Pred = b.IdPrecio WHERE ")
            + condicion + QStringLiteral(" ORDER BY p.IdPrecio"),
        valores);
    std::vector<std::pair<lista::PrecioGuardado, FilaPrecio>> filas;
    while (q.next()) {
        lista::PrecioGuardado g;
        g.idPrecio = q.value(0).toInt();
        g.precio = Dinero::desdeVariant(q.value(1));
        g.tipoP = q.value(6).toInt();
        g.pred = q.value(10).toInt();
        g.precioBase = q.value(12);
        g.tipoPPrecioBase = q.value(13).toInt();
        g.idPrecioBase2 = q.value(14).toInt();
        FilaPrecio f;
        f.IdProSer = q.value(2).toInt();
        f.IdDerivado = q.value(3).toInt();
        f.IdTipoC = q.value(4).toInt();
        f.IdTipo = q.value(5).toInt();
        f.CMin = q.value(7).toDouble();
        f.Estado = q.value(8).toInt();
        f.Descripcion = q.value(9).toString();
        f.TipoPago = q.value(11).toInt();
        filas.emplace_back(g, f);
    }
    return filas;
}

// The first column named in tabla is the key, which valores leaves out. A key of 0 means the
// insert failed and becomes an exception, so no caller goes on with it. The message keeps the text
// before the parenthesis: "Precios(IdPrecio,...)" gives "Precios".
int Insertar(const QString& tabla, const QString& campo, const QVariantList& valores)
{
    const int clave = mdlPrincipal::InsertarRegistro(tabla, campo, 0, valores);
    if (clave == 0) throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudo guardar en ") + tabla.section(QLatin1Char('('), 0, 0).trimmed());
    return clave;
}

// Loads the links between items and combos with one query, so that de can answer for many items
// without going back to the database. In DetalleCombo, IdProducto is the combo and IdProSer the
// item in it.
FilasDeItems::FilasDeItems()
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.IdProducto, d.IdProSer, d.IdDerivado, d.IdTipo, p.IdProSer, p.IdDerivado, p.IdTipo "
                                             "FROM DetalleCombo d LEFT JOIN Precios p ON p.IdPrecio = d.Precio"));
    while (q.next()) {
        const int combo = q.value(0).toInt();
        // As `EscribirCosto` finds the combos whose cost follows a product's or a service's.
        if (q.value(2).toInt() == 0) combos_.emplace(std::tuple{q.value(1).toInt(), 0, q.value(3).toInt() == 2 ? 2 : 1}, combo);
        // A line is also filed under the owner of the price it uses: a price of presentation 7 of
        // product 3 files the combo under (3, 7, 1). Lines whose price no longer exists come back
        // null and are skipped.
        if (!q.value(4).isNull()) combos_.emplace(std::tuple{q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt()}, combo);
    }
}

// Returns the product itself, unless the item is a service, followed by the combos that depend on
// it. Keys can repeat: for a plain product of type 1 both lookups use the same tuple.
QList<int> FilasDeItems::de(int idProSer, int idDerivado, int idTipo) const
{
    const bool servicio = idTipo == 2;
    QList<int> productos;
    if (!servicio) productos << idProSer;
    for (const auto& clave : {std::tuple{idProSer, 0, servicio ? 2 : 1}, std::tuple{idProSer, idDerivado, idTipo}}) {
        // A presentation's change doesn't reach the combos that hold the plain product, so that
        // lookup is left out.
        if (clave == std::tuple{idProSer, 0, 1} && idDerivado != 0) continue;
        for (auto [i, fin] = combos_.equal_range(clave); i != fin; ++i) productos << i->second;
    }
    return productos;
}

// Stores a new cost, moves the combos that contain the item by the difference, and returns the
// cost that was stored before.
Dinero EscribirCosto(int idProSer, bool servicio, Dinero costo, std::optional<Dinero> cargado)
{
    const QString tabla = servicio ? QStringLiteral("Servicios") : QStringLiteral("Productos");
    const QString clave = servicio ? QStringLiteral("IdServicio") : QStringLiteral("IdProducto");
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Cantidad FROM DetalleCombo WHERE IdProSer = ? AND IdDerivado = 0 AND ")
                                  + (servicio ? QStringLiteral("IdTipo = 2") : QStringLiteral("IdTipo <> 2")),
                              {idProSer});
    std::vector<std::pair<int, double>> filas;
    QList<int> productos;
    while (q.next()) {
        filas.emplace_back(q.value(0).toInt(), q.value(1).toDouble());
        productos << filas.back().first;
    }
    // The product and the combos whose cost follows it, by key, before any is read.
    if (!servicio) productos << idProSer;
    orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), productos);
    // Read after the rows are taken, so the difference starts from the cost stored at this moment.
    const Dinero anterior = Dinero::desdeVariant(
        ValorSql(QStringLiteral("SELECT Costo FROM ") + tabla + QStringLiteral(" WHERE ") + clave + QStringLiteral(" = ?"), {idProSer}));
    // Nothing is written when the cost is already stored, or when it equals the one the caller
    // loaded: the user didn't change it, and writing it could undo a cost stored meanwhile.
    if (anterior == costo || (cargado && *cargado == costo)) return anterior;
    for (const auto& [combo, cantidad] : filas) {
        const Dinero suyo = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {combo}));
        // Only the difference is applied, which keeps the rest of the combo's cost: an item going
        // from 10 to 12, with 3 units in a combo that costs 50, gives 50 + (36 - 30) = 56.
        costos::FijarCosto(combo, suyo + (costo * cantidad - anterior * cantidad));
    }
    if (servicio) EjecutarComando(QStringLiteral("UPDATE Servicios SET Costo = ? WHERE IdServicio = ?"), {costo.aVariant(), idProSer});
    else costos::FijarCosto(idProSer, costo);
    return anterior;
}

// Each use is a table with a condition that has exactly one placeholder, bound to clave. The first
// one that finds a row throws.
void RechazarSiUsado(std::initializer_list<const char*> usos, int clave, const QString& mensaje)
{
    for (const char* uso : usos)
        if (ValorSql(QStringLiteral("SELECT 1 FROM ") + QLatin1String(uso), {clave}).isValid()) throw RechazoCatalogo(mensaje);
}

void RegistrarMovimiento(int idLlave, const QString& tablas, const QString& texto)
{
    Insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"), QStringLiteral("IdMov"),
             {idLlave, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm")), tablas, texto});
}

// Has to be built before the price's row is updated, because it works out the old amount from the
// stored row and the old cost. A price no combo uses skips that work.
PrecioEnCombos::PrecioEnCombos(int idPrecio, Dinero costoAnterior)
    : idPrecio_(idPrecio),
      usado_(mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("Precio = ?"), {idPrecio}))
{
    if (usado_) anterior_ = Importe(costoAnterior).value_or(Dinero());
}

// Resolves the price as stored, formula included, against the given cost; empty when the row no
// longer exists.
std::optional<Dinero> PrecioEnCombos::Importe(Dinero costo) const
{
    const auto filas = LeerPrecios(QStringLiteral("p.IdPrecio = ?"), {idPrecio_});
    if (filas.empty()) return std::nullopt;
    const ReglasPrecio reglas = ReglasPrecio::actuales();
    const auto formulas = reglas.formulas();
    lista::ReglasResolucion r;
    r.costo = costo.aDouble();
    r.noCentavos = reglas.noCentavos;
    return lista::ResolverPrecio(filas.front().first, r, *formulas).precio;
}

void PrecioEnCombos::Corregir(Dinero nuevo) const
{
    if (!usado_ || anterior_ == nuevo) return;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPrecio, Cantidad FROM DetalleCombo WHERE Precio = ? AND IdPrecio > 0"), {idPrecio_});
    std::vector<std::pair<int, double>> lineas;
    while (q.next()) lineas.emplace_back(q.value(0).toInt(), q.value(1).toDouble());
    // The combo's own price moves by the difference times the quantity: a member price going from
    // 10 to 11.50 in a line of 4 adds 6. The sum is done in the UPDATE, so several lines under the
    // same combo price add up.
    for (const auto& [combo, cantidad] : lineas)
        EjecutarComando(QStringLiteral("UPDATE Precios SET Precio = ROUND(Precio + ?, 4) WHERE IdPrecio = ?"),
                        {(nuevo * cantidad - anterior_ * cantidad).aVariant(), combo});
}

// Makes the stored prices of one item match the buffer: new rows are inserted, known ones updated,
// and those no longer in the buffer deleted. It changes the buffer as it goes, with real keys and
// the owner's data.
void EscribirPrecios(BufferPrecios& buffer, const DestinoPrecios& destino)
{
    std::vector<int> claves;
    for (int i : buffer.ordenEscritura()) {
        FilaPrecio& f = buffer.filas[size_t(i)];
        f.IdProSer = destino.idProSer;
        f.IdDerivado = destino.idDerivado;
        f.IdTipo = destino.idTipo;
        if (f.Pred == 1) f.Pred = -1;
        // A base must be written before the prices that depend on it. A base key still negative at
        // this point has no row to refer to, so the save stops.
        if (!f.predeterminado() && f.IdPrecioBase < 0)
            throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Precio base sin guardar: ") + f.Descripcion);
        const QVariantList columnas{f.IdTipoC, f.IdTipo, f.TipoP, f.precioGuardado().aVariant(), f.CMin, f.Estado,
                                    f.Descripcion, f.predGuardado(), f.TipoPago};
        // Negative keys are temporary ones for rows not stored yet. After the insert, rows based
        // on the temporary key follow the new one: if -2 becomes 57, an IdPrecioBase of -2 becomes
        // 57 too.
        if (f.IdPrecio < 0) {
            const int temporal = f.IdPrecio;
            f.IdPrecio = Insertar(
                QStringLiteral("Precios(IdPrecio,IdProSer,IdDerivado,IdTipoC,IdTipo,TipoP,Precio,CMinima,Estado,Descripcion,Pred,TipoPago)"),
                QStringLiteral("IdPrecio"), QVariantList{f.IdProSer, f.IdDerivado} + columnas);
            for (FilaPrecio& otra : buffer.filas)
                if (otra.IdPrecioBase == temporal) otra.IdPrecioBase = f.IdPrecio;
        } else {
            // Its place before the UPDATE matters: afterwards the old formula and amount could no
            // longer be read.
            const PrecioEnCombos combos(f.IdPrecio, destino.costoAnterior);
            EjecutarComando(QStringLiteral("UPDATE Precios SET IdTipoC = ?, IdTipo = ?, TipoP = ?, Precio = ?, CMinima = ?, "
                                           "Estado = ?, Descripcion = ?, Pred = ?, TipoPago = ? WHERE IdPrecio = ?"),
                            columnas + QVariantList{f.IdPrecio});
            combos.Corregir(f.Precio);
        }
        claves.push_back(f.IdPrecio);
        if (destino.agregarNombres
            && !mdlPrincipal::ExisteRegistro(QStringLiteral("PreciosDescrip"), QStringLiteral("Descripcion = ?"), {f.Descripcion}))
            Insertar(QStringLiteral("PreciosDescrip(IdPrecioDescrip,Descripcion)"), QStringLiteral("IdPrecioDescrip"), {f.Descripcion});
    }
    // With no keys the list would be NOT IN (), which isn't valid SQL; an empty buffer therefore
    // deletes nothing.
    if (claves.empty()) return;
    // A product's own prices are those of every product type (a product turned into a combo
    // leaves none of its former type behind); a presentation's are of type 1; a service's of
    // type 2, never a product's that shares its key.
    QString sql = QStringLiteral("DELETE FROM Precios WHERE IdProSer = ? AND IdDerivado = ? AND ")
                  + (destino.idTipo == 2        ? QStringLiteral("IdTipo = 2")
                     : destino.idDerivado == 0 ? QStringLiteral("IdTipo <> 2")
                                               : QStringLiteral("IdTipo = 1"))
                  + QStringLiteral(" AND IdPrecio NOT IN (");
    QVariantList valores{destino.idProSer, destino.idDerivado};
    // One placeholder for each key kept, after the two that name the owner; the values must follow
    // that same order.
    for (size_t i = 0; i < claves.size(); ++i) {
        sql += i ? QStringLiteral(",?") : QStringLiteral("?");
        valores << claves[i];
    }
    EjecutarComando(sql + QLatin1Char(')'), valores);
}

} // namespace zelbo::catalogo
