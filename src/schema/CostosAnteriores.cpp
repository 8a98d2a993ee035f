#include "schema/CostosAnteriores.h"

#include "core/Conexion.h"

#include <QString>

namespace zelbo::esquema {

namespace {

// As the postings keep them (posting/CambiosCosto.h, posting/PosteoExistencias.h), which are
// built after this folder: the rules of the two marks written here, and the text a stock line
// that moved no stock carries (written into the statements: a table made from a query takes no
// bound values on PostgreSQL).
constexpr int kMovidaPorClave = 8, kCompraSinPasos = 9;
const QString kMueveExistencia = QStringLiteral("COALESCE(d.Valor1, '') <> 'SinExistencia'");

/// The products whose cost unit is not one base unit: only their figures change unit.
const QString kPorCaja = QStringLiteral("IdProducto IN (SELECT IdProducto FROM Productos WHERE UBase > 0 AND UBase <> 1)");

/// The stock an average met, kept in cost units of six decimals (`e`), back in base units of
/// the product `p`: the figure of fewest decimals that gives it back (2.166667 boxes of 12 were
/// 26 units, not 26.000004).
QString enUnidadesBase()
{
    const QString e = QStringLiteral("CambiosCosto.Existencia"), u = QStringLiteral("p.UBase");
    QString r = QStringLiteral("ROUND(%1 * %2, 6)").arg(e, u);
    for (int d = 5; d >= 0; --d)
        r = QStringLiteral("CASE WHEN ROUND(ROUND(%1 * %2, %3) / %2, 6) = ROUND(%1, 6) THEN ROUND(%1 * %2, %3) ELSE %4 END")
                .arg(e, u)
                .arg(d)
                .arg(r);
    return r;
}

/// What the live stock lines of each movement moved of each product in the warehouses and sales
/// floors, goods in less goods out, in base units (`%1`: the line's movement and product).
const QString kMovido = QStringLiteral(
    "SELECT ROUND(SUM(CASE WHEN h.TipoM = 1 THEN d.Cantidad ELSE -d.Cantidad END), 6) FROM MovPVenta h "
    "JOIN DetalleMovPVenta d ON d.IdMovPV = h.IdMovPV JOIN PVentas v ON v.IdPVenta = h.IdPVenta "
    "WHERE %1 AND v.TipoPv IN (1, 2) AND ") + kMueveExistencia;

} // namespace

void AnotarCostosAnteriores()
{
    // What an operation moved, in base units, from its own stock lines; then the stock each
    // average met, from the cost units it was kept in.
    EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Entrada = COALESCE((")
                    + kMovido.arg(QStringLiteral("h.IdMov = CambiosCosto.IdMov AND d.IdProducto = CambiosCosto.IdProducto"))
                    + QStringLiteral("), 0) WHERE Entrada IS NOT NULL AND IdMov > 0 AND IdPrecio = 0 AND Paso > 0 AND ") + kPorCaja);
    EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Existencia = (SELECT ") + enUnidadesBase()
                + QStringLiteral(" FROM Productos p WHERE p.IdProducto = CambiosCosto.IdProducto) WHERE Existencia IS NOT NULL "
                                 "AND IdPrecio = 0 AND ")
                + kPorCaja);

    // Each live operation that moved a product's counted stock without a step of its cost;
    // a purchase without the row that records its steps wrote the cost unrecorded.
    EjecutarSql(QStringLiteral("CREATE TEMP TABLE MovidoSinMarca AS SELECT h.IdMov, d.IdProducto, "
                               "ROUND(SUM(CASE WHEN h.TipoM = 1 THEN d.Cantidad ELSE -d.Cantidad END), 6) AS Neto, "
                               "CASE WHEN EXISTS (SELECT 1 FROM Compras c WHERE c.IdMov = h.IdMov) AND NOT EXISTS "
                               "(SELECT 1 FROM CambiosCosto k WHERE k.IdMov = h.IdMov AND k.Paso = 0) THEN %1 ELSE %2 END AS Regla "
                               "FROM MovPVenta h JOIN DetalleMovPVenta d ON d.IdMovPV = h.IdMovPV JOIN PVentas v ON v.IdPVenta = h.IdPVenta "
                               "WHERE h.IdMov > 0 AND COALESCE(h.Estado, 1) <> 0 AND v.TipoPv IN (1, 2) AND %3 "
                               "AND EXISTS (SELECT 1 FROM Productos p WHERE p.IdProducto = d.IdProducto) "
                               "AND NOT EXISTS (SELECT 1 FROM CambiosCosto c WHERE c.IdMov = h.IdMov AND c.IdProducto = d.IdProducto "
                               "AND c.IdPrecio = 0 AND c.Paso > 0) "
                               "GROUP BY h.IdMov, d.IdProducto "
                               "HAVING ABS(ROUND(SUM(CASE WHEN h.TipoM = 1 THEN d.Cantidad ELSE -d.Cantidad END), 6)) >= 0.0000005")
                    .arg(kCompraSinPasos)
                    .arg(kMovidaPorClave)
                    .arg(kMueveExistencia));
    // Its place: after the last step of the cost written under a lower movement key (a running
    // maximum over steps and marks in key order), its steps numbered after the operation's own.
    const QString pasos = QStringLiteral("SELECT IdMov, IdProducto, Paso, Orden FROM CambiosCosto WHERE IdPrecio = 0 AND Paso > 0 "
                                         "AND IdProducto IN (SELECT IdProducto FROM MovidoSinMarca)");
    EjecutarSql(QStringLiteral("CREATE TEMP TABLE MarcaAnterior AS SELECT u.IdMov, u.IdProducto, u.Neto, u.Regla, "
                               "COALESCE(u.Despues, 0) AS Despues, COALESCE((SELECT MAX(k.Paso) FROM CambiosCosto k "
                               "WHERE k.IdMov = u.IdMov), 0) + ROW_NUMBER() OVER (PARTITION BY u.IdMov ORDER BY u.IdProducto) AS Paso "
                               "FROM (SELECT IdMov, IdProducto, Neto, Regla, Tipo, MAX(Orden) OVER (PARTITION BY IdProducto "
                               "ORDER BY IdMov, Tipo ROWS UNBOUNDED PRECEDING) AS Despues FROM ("
                               "SELECT IdMov, IdProducto, NULL AS Neto, NULL AS Regla, Orden, 0 AS Tipo FROM (")
                + pasos
                + QStringLiteral(") s WHERE IdMov > 0 UNION ALL SELECT IdMov, IdProducto, Neto, Regla, NULL, 1 FROM MovidoSinMarca) t) u "
                                 "WHERE u.Tipo = 1"));
    // Every step of those costs numbered again with the marks among them, a mark after the step
    // it follows and before the next, marks of one place in key order.
    EjecutarSql(QStringLiteral("CREATE TEMP TABLE OrdenConMarcas AS SELECT IdMov, Paso, ROW_NUMBER() OVER (PARTITION BY IdProducto "
                               "ORDER BY Ancla, Tipo, Clave) AS Orden FROM (SELECT IdMov, Paso, IdProducto, Orden AS Ancla, 0 AS Tipo, "
                               "Orden AS Clave FROM (")
                + pasos
                + QStringLiteral(") s UNION ALL SELECT IdMov, Paso, IdProducto, Despues, 1, IdMov FROM MarcaAnterior) u"));
    EjecutarSql(QStringLiteral("CREATE INDEX ix_OrdenConMarcas ON OrdenConMarcas (IdMov, Paso)"));
    // The order is unique per figure: taken away while the steps move past each other.
    EjecutarSql(QStringLiteral("DROP INDEX IF EXISTS ux_CambiosCosto_Orden"));
    EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Orden = (SELECT o.Orden FROM OrdenConMarcas o WHERE o.IdMov = CambiosCosto.IdMov "
                               "AND o.Paso = CambiosCosto.Paso) WHERE IdPrecio = 0 AND Paso > 0 AND IdProducto IN "
                               "(SELECT IdProducto FROM MovidoSinMarca)"));
    EjecutarSql(QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, Orden, Regla, Entrada) "
                               "SELECT m.IdMov, m.Paso, m.IdProducto, 0, NULL, NULL, o.Orden, m.Regla, m.Neto FROM MarcaAnterior m "
                               "JOIN OrdenConMarcas o ON o.IdMov = m.IdMov AND o.Paso = m.Paso"));
    EjecutarSql(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ux_CambiosCosto_Orden ON CambiosCosto (IdProducto, IdPrecio, Orden) "
                               "WHERE Paso > 0"));
    for (const char* t : {"OrdenConMarcas", "MarcaAnterior", "MovidoSinMarca"})
        EjecutarSql(QStringLiteral("DROP TABLE ") + QLatin1String(t));
}

} // namespace zelbo::esquema
