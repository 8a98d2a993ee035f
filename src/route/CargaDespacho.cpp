/*
 * Reads the sales waiting for dispatch and turns them into rows of text cells, indexed by
 * ColDespacho, for a dispatch load. A list of pending sales comes first; a chosen sale can then be
 * detailed line by line, with its combos opened into components, or several sales can be added up
 * into one load of whole units and presentations. A dispatch already posted is read back by its
 * movement. The functions only run SELECT statements and share no state, so they can be called in
 * any order. A row is identified by product, presentation and type together.
 */
#include "route/CargaDespacho.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <map>

namespace zelbo::ruta {

namespace {

// Half of the sixth decimal, the last one cantidadTexto keeps: a smaller positive quantity would
// print as 0. It serves both as the test for zero and as the tolerance when dividing into whole
// pieces.
constexpr double kCasiCero = 0.0000005;

QString cantidadTexto(double v) { return QString::number(std::round(v * 1000000.0) / 1000000.0, 'g', 15); }
QString dosDecimales(double v) { return QString::number(v, 'f', 2); }

LineaDespacho lineaVacia() { return LineaDespacho(ColDespacho::Total); }

} // namespace

QVector<VentaPendiente> ListarVentasPendientes(const QDate& desde, const QDate& hasta)
{
    // The cells are read by position below, so the column order must match. The subqueries with
    // LIMIT 1 and the IN test keep a sale with several sellers or waiting movements on one row.
    // Numbers are text, so sorting by length first puts 9 before 10 within a date. The LEFT JOIN
    // keeps sales without a document type.
    QSqlQuery q = EjecutarSql(
        QStringLiteral(
            "SELECT v.IdVenta, v.IdMov, v.IdCliente, COALESCE(c.Nombres, '') || ' ' || COALESCE(c.Apellidos, '') AS Cliente, "
            "v.Monto, v.Descuento, v.Valor1 AS NotasG, "
            "(SELECT COALESCE(d.Nombres, '') || ' ' || COALESCE(d.Apellidos, '') FROM VentasVendedor vv "
            "JOIN Vendedores d ON d.IdVendedor = vv.IdVendedor WHERE vv.IdVenta = v.IdVenta ORDER BY vv.IdVendedor LIMIT 1) AS Vendedor, "
            "c.Direccion, c.Tel, g.Documento, v.NDoc, "
            "(SELECT m.NDoc FROM MovPVenta m WHERE m.IdMov = v.IdMov AND m.Estado = %1 ORDER BY m.IdMovPV LIMIT 1) "
            "FROM Ventas v JOIN Clientes c ON c.IdCliente = v.IdCliente LEFT JOIN DocumentosRg g ON g.IdDocRg = v.IdDocRg "
            "WHERE v.Fecha BETWEEN ? AND ? AND v.IdMov IN (SELECT m.IdMov FROM MovPVenta m WHERE m.Estado = %1) "
            "ORDER BY v.Fecha, LENGTH(COALESCE(v.NDoc, '')), v.NDoc, v.IdVenta")
            // The state written out, not bound: the index of waiting rows serves only that value.
            .arg(codigos::EstadosMovPVenta::Pendiente),
        {desde, hasta});
    QVector<VentaPendiente> r;
    while (q.next()) {
        VentaPendiente p;
        p.idVenta = q.value(0).toInt();
        p.idMov = q.value(1).toInt();
        p.idCliente = q.value(2).toInt();
        p.cliente = q.value(3).toString();
        // Amount and discount are taken as text rather than through a double, which could alter
        // their decimals.
        p.monto = q.value(4).toString();
        p.descuento = q.value(5).toString();
        p.notas = q.value(6).toString();
        p.vendedor = q.value(7).toString();
        p.direccion = q.value(8).toString();
        p.telefono = q.value(9).toString();
        p.documento = q.value(10).toString();
        p.numero = q.value(11).toString();
        p.numeroEnvio = q.value(12).toString();
        r.push_back(p);
    }
    return r;
}

// Gives nullopt when the movement does not exist, has no sale, is not in the Aplicado state or
// belongs to a document whose TipoD is not 4. Without a matching log row the dispatch is still
// returned, with an empty user.
std::optional<EnvioPosteado> LeerEnvio(int idMovPV)
{
    // The dispatcher is the user of the dispatch's own log row (table text '2'); a sale's
    // movement may carry other log rows, and a later one wins should it be dispatched again.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT m.IdPVenta, m.IdDocRg, m.NDoc, m.Fecha, v.IdVenta, v.IdCliente, v.Valor1, v.Descuento, "
                       "(SELECT u.Usuario FROM Movimientos g JOIN Usuarios u ON u.IdUsuario = g.IdUsuario "
                       "WHERE g.IdLLave = m.IdMov AND g.Tablas = '2' ORDER BY g.IdMov DESC LIMIT 1) "
                       "FROM MovPVenta m JOIN Ventas v ON v.IdMov = m.IdMov JOIN DocumentosRg d ON d.IdDocRg = m.IdDocRg "
                       "WHERE m.IdMovPV = ? AND m.Estado = ? AND d.TipoD = 4"),
        {idMovPV, codigos::EstadosMovPVenta::Aplicado});
    if (!q.next()) return std::nullopt;
    EnvioPosteado e;
    e.idMovPV = idMovPV;
    e.idPVenta = q.value(0).toInt();
    e.idDocRg = q.value(1).toInt();
    e.nDoc = q.value(2).toLongLong();
    e.fecha = q.value(3).toDate();
    e.idVenta = q.value(4).toInt();
    e.idCliente = q.value(5).toInt();
    e.notas = q.value(6).toString();
    e.descuento = q.value(7).toString();
    e.usuario = q.value(8).toString();
    return e;
}

// Type 2, the services, weighs "0" without a query. For other types an empty text means no weight
// is recorded, which differs from a recorded weight of zero.
QString PesoUnitario(int idProSer, int idDerivado, int idTipo)
{
    if (idTipo == 2) return QStringLiteral("0");
    const QVariant v = ValorSql(QStringLiteral("SELECT Peso FROM PesoProductos WHERE IdProducto = ? AND IdDerivado = ?"), {idProSer, idDerivado});
    return v.isNull() || !v.isValid() ? QString() : FormatoNumero(v.toDouble(), QStringLiteral("###,###,###0.00"));
}

QVector<LineaDespacho> LineasDeVenta(int idVenta, const OpcionesCarga& op)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Valor1, Codigo, Descrip, UBase, "
                                             "Descripcion FROM VWDetalleVentas WHERE IdVenta = ? ORDER BY IdDetalleV"),
                              {idVenta});
    QVector<LineaDespacho> r;
    while (q.next()) {
        LineaDespacho l = lineaVacia();
        const int tipo = q.value(0).toInt();
        const double cantidad = q.value(3).toDouble();
        const double uBase = q.value(8).toDouble();
        // A quantity or a size of 0 shows the price 0.00 instead of dividing by it.
        double mostrada = cantidad;
        // With a quantity of 24, a UBase of 12 and an amount of 60, the option shows 2 at 30.00;
        // without it the line shows 24 at 2.50.
        if (op.unidades) mostrada = std::fabs(uBase) > kCasiCero ? cantidad / uBase : 0;
        const double monto = q.value(4).toDouble();
        l[ColDespacho::Cantidad] = cantidadTexto(mostrada);
        l[ColDespacho::Codigo] = l[ColDespacho::CodigoSimple] = q.value(6).toString();
        l[ColDespacho::IdProSer] = q.value(1).toString();
        l[ColDespacho::IdDerivado] = q.value(2).toString();
        l[ColDespacho::IdTipo] = QString::number(tipo);
        l[ColDespacho::Descrip] = q.value(7).toString();
        // The price is derived from the line's amount and the quantity shown, so it follows the
        // chosen unit while Monto stays the same. Being rounded to two decimals, it may not
        // multiply back exactly.
        l[ColDespacho::Precio] = dosDecimales(std::fabs(mostrada) > kCasiCero ? monto / mostrada : 0);
        l[ColDespacho::Monto] = dosDecimales(monto);
        l[ColDespacho::Descripcion] = q.value(9).toString();
        l[ColDespacho::Notas] = q.value(5).toString();
        l[ColDespacho::Peso] = PesoUnitario(q.value(1).toInt(), q.value(2).toInt(), tipo);
        r.push_back(l);
        // Components follow their combo's line. They are counted from the quantity sold, not the
        // one shown, and for whole combos only: 2.7 opens as 2. Their amounts are 0.00, so the
        // rows still add up to the sale.
        if (op.detalleCombo && tipo == 3) r += LineasDeCombo(q.value(1).toInt(), std::trunc(cantidad));
    }
    return r;
}

// Opens one level: a component that is itself a combo gives a single line and is not opened
// further.
QVector<LineaDespacho> LineasDeCombo(int idProducto, double cantidad)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProSer, IdTipo, IdDerivado, Cantidad FROM DetalleCombo WHERE IdProducto = ? ORDER BY Orden"),
                              {idProducto});
    QVector<LineaDespacho> r;
    while (q.next()) {
        const int idProSer = q.value(0).toInt(), tipo = q.value(1).toInt(), idDerivado = q.value(2).toInt();
        // The three queries return id, name, description and code in the same order, so the code
        // below reads them alike. Type is tested first because a service is looked up by IdProSer
        // whatever its IdDerivado.
        QSqlQuery item = tipo == 2
                             ? EjecutarSql(QStringLiteral("SELECT IdServicio, Servicio, Descripcion, Codigo FROM Servicios WHERE IdServicio = ?"), {idProSer})
                         : idDerivado == 0
                             ? EjecutarSql(QStringLiteral("SELECT IdProducto, Producto, Descripcion, Codigo FROM Productos WHERE IdProducto = ?"), {idProSer})
                             : EjecutarSql(QStringLiteral("SELECT d.IdProducto, d.Derivado, p.Descripcion, d.Codigo FROM Derivados d "
                                                          "JOIN Productos p ON p.IdProducto = d.IdProducto WHERE d.IdDerivado = ?"),
                                           {idDerivado});
        const bool hay = item.next();
        LineaDespacho l = lineaVacia();
        // A component missing from its table still gets a line, with the id stored in the combo
        // and empty texts. For a presentation, the id becomes that of the product it belongs to.
        const int id = hay ? item.value(0).toInt() : idProSer;
        // Rounded to a whole number, halves upward: 0.5 per combo in 3 combos is 1.5 and shows as
        // 2.
        l[ColDespacho::Cantidad] = cantidadTexto(std::round(q.value(3).toDouble() * cantidad));
        // The leading spaces indent the component under its combo. CodigoSimple holds the same
        // code without them, for use as a plain value.
        l[ColDespacho::Codigo] = QStringLiteral("  ") + item.value(3).toString();
        l[ColDespacho::CodigoSimple] = item.value(3).toString();
        l[ColDespacho::IdProSer] = QString::number(id);
        l[ColDespacho::IdDerivado] = QString::number(idDerivado);
        l[ColDespacho::IdTipo] = QString::number(tipo);
        l[ColDespacho::Descrip] = QStringLiteral("     ") + item.value(1).toString();
        l[ColDespacho::Precio] = l[ColDespacho::Monto] = QStringLiteral("0.00");
        l[ColDespacho::Descripcion] = item.value(2).toString();
        l[ColDespacho::Peso] = PesoUnitario(id, idDerivado, tipo);
        r.push_back(l);
    }
    return r;
}

// Returns the first row with the same product, presentation and type, or -1. An empty cell reads
// as 0, so an empty IdDerivado matches a line without presentation.
int BuscarLinea(const QVector<LineaDespacho>& lineas, int idProSer, int idDerivado, int idTipo)
{
    for (int i = 0; i < lineas.size(); ++i)
        if (lineas[i][ColDespacho::IdProSer].toInt() == idProSer && lineas[i][ColDespacho::IdDerivado].toInt() == idDerivado
            && lineas[i][ColDespacho::IdTipo].toInt() == idTipo)
            return i;
    return -1;
}

QVector<LineaDespacho> ConsolidarVentas(const QVector<int>& ventas)
{
    // Without sales the IN list below would have no marks, so the query is not run.
    if (ventas.isEmpty()) return {};
    QStringList marcas;
    // The state goes first because its mark stands before the IN list. Three sales make three more
    // marks and four values in all; the order of both must stay the same.
    QVariantList valores{codigos::EstadosMovPVenta::Pendiente};
    for (int v : ventas) {
        marcas << QStringLiteral("?");
        valores << v;
    }
    // Quantities are summed per product over all the chosen sales before being divided into units.
    // Two sales of 7 and 5 with a UBase of 12 thus load as one whole unit instead of loose pieces.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.IdProducto, SUM(d.Cantidad), p.UBase, p.Producto, p.Descripcion, p.Codigo "
                                             "FROM DetalleMovPVenta d JOIN MovPVenta m ON m.IdMovPV = d.IdMovPV "
                                             "JOIN Ventas v ON v.IdMov = m.IdMov JOIN Productos p ON p.IdProducto = d.IdProducto "
                                             "WHERE m.Estado = ? AND v.IdVenta IN (")
                                  + marcas.join(QLatin1Char(','))
                                  + QStringLiteral(") GROUP BY d.IdProducto, p.UBase, p.Producto, p.Descripcion, p.Codigo"),
                              valores);
    struct Pieza {
        QString codigo;
        LineaDespacho linea;
    };
    std::vector<Pieza> piezas;
    // Adds one piece to the load. Presentation 0 is the product's own unit line, and the type is
    // fixed at 1, which the final merge relies on. Prices are 0.00 because the load carries goods,
    // not amounts.
    auto agregar = [&](int idProducto, int idDerivado, double n, const QString& codigo, const QString& descrip, const QString& descripcion) {
        LineaDespacho l = lineaVacia();
        l[ColDespacho::Cantidad] = cantidadTexto(n);
        l[ColDespacho::Codigo] = l[ColDespacho::CodigoSimple] = codigo;
        l[ColDespacho::IdProSer] = QString::number(idProducto);
        l[ColDespacho::IdDerivado] = QString::number(idDerivado);
        l[ColDespacho::IdTipo] = QStringLiteral("1");
        l[ColDespacho::Descrip] = descrip;
        l[ColDespacho::Precio] = l[ColDespacho::Monto] = QStringLiteral("0.00");
        l[ColDespacho::Descripcion] = descripcion;
        l[ColDespacho::Peso] = PesoUnitario(idProducto, idDerivado, 1);
        piezas.push_back({codigo, l});
    };
    while (q.next()) {
        const int idProducto = q.value(0).toInt();
        double resto = q.value(1).toDouble();
        // A size of 0 or less is never a divisor: such a product counts in base units.
        const double u = q.value(2).toDouble() > kCasiCero ? q.value(2).toDouble() : 1;
        // The small addition guards against division just below a whole number: 0.3 / 0.1 gives
        // 2.9999999999999996, which floor alone would cut to 2.
        const double enteras = std::floor(resto / u + kCasiCero);
        resto -= enteras * u;
        // Marks where this product's pieces begin, so the rotation below moves its unit line
        // without touching earlier products.
        const std::size_t antes = piezas.size();
        if (resto > kCasiCero) {
            // Largest presentation first, so the remainder takes few pieces; IdDerivado settles
            // ties. For 31 with a UBase of 12, two units leave 7, and presentations of 6 and 1
            // then take one piece each.
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Codigo, Derivado, Cantidad FROM Derivados WHERE IdProducto = ? "
                                                     "ORDER BY Cantidad DESC, IdDerivado"),
                                      {idProducto});
            while (resto > kCasiCero && d.next()) {
                const double p = d.value(3).toDouble();
                // A presentation of size 0 or less cannot be a divisor and is passed over.
                if (p <= kCasiCero) continue;
                const double n = std::floor(resto / p + kCasiCero);
                if (n < 1) continue;
                agregar(idProducto, d.value(0).toInt(), n, d.value(1).toString(), d.value(2).toString(), d.value(2).toString());
                resto -= n * p;
            }
        }
        // Base units no presentation takes stay on the unit line, so no goods go missing.
        const double unidades = enteras + (resto > kCasiCero ? resto / u : 0);
        // If 7 remain and the sole presentation holds 6, the last 1 returns as a fraction: two
        // whole units of 12 become 2.083333. A product fully covered by presentations gets no unit
        // line.
        if (unidades > kCasiCero) {
            agregar(idProducto, 0, unidades, q.value(5).toString(), q.value(3).toString(), q.value(4).toString());
            // The unit line goes before its presentations.
            std::rotate(piezas.begin() + qsizetype(antes), piezas.end() - 1, piezas.end());
        }
    }
    // Codes are compared as text, so 10 sorts before 9. The stable sort keeps pieces with equal
    // codes in the order they were added, the unit line still ahead of its presentations.
    std::stable_sort(piezas.begin(), piezas.end(), [](const Pieza& a, const Pieza& b) { return a.codigo < b.codigo; });
    QVector<LineaDespacho> r;
    for (const Pieza& p : piezas) {
        // Pieces with the same product and presentation merge into the first one, which keeps its
        // place and texts while the quantities add up.
        const int i = BuscarLinea(r, p.linea[ColDespacho::IdProSer].toInt(), p.linea[ColDespacho::IdDerivado].toInt(), 1);
        if (i < 0) r.push_back(p.linea);
        else r[i][ColDespacho::Cantidad] = cantidadTexto(r[i][ColDespacho::Cantidad].toDouble() + p.linea[ColDespacho::Cantidad].toDouble());
    }
    return r;
}

} // namespace zelbo::ruta
