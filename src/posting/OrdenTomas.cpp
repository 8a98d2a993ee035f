/*
 * Takes rows in one fixed key order inside the caller's transaction, so that concurrent postings
 * queue instead of deadlocking. Callers' key lists are sorted and cleared of repeats, turned into
 * markers and bound values, and run through posteo::preparada. The SELECTs lock by the suffix from
 * Dialecto::paraActualizar, while CrearExistencias locks through an upsert. Where that suffix is
 * empty the functions return at once, except TomarPorClave, whose count is still wanted.
 */
#include "posting/OrdenTomas.h"
#include "posting/Sentencias.h"

#include "core/Conexion.h"

#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace zelbo::orden {

namespace {

// For n = 3 this gives "?,?,?". For 0 it gives an empty text, so callers return on an empty list
// before building their IN.
QString marcas(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')); }

// Sorted and without repeats, so that the same sets share one prepared statement.
void ordenar(QList<int>& v)
{
    // std::unique drops only neighbouring repeats, so the sort must come first: 5, 2, 5 becomes 2,
    // 5.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

/// The products' keys (`n` markers) and with `componentes` their combos' components, as one
/// list for the key to serve: an OR of the components beside it would read every row.
QString productosYComponentes(qsizetype n, bool componentes)
{
    // With componentes, arg fills both %1 with the same markers, so the keys must be bound twice:
    // products 7 and 9 need the values 7, 9, 7, 9.
    return componentes ? QStringLiteral("SELECT IdProducto FROM Productos WHERE IdProducto IN (%1) UNION ALL "
                                        "SELECT IdProSer FROM DetalleCombo WHERE IdTipo = 1 AND IdProducto IN (%1)")
                             .arg(marcas(n))
                       : marcas(n);
}

} // namespace

void TomarExistencias(QList<int> puntos, QList<int> productos, bool componentes)
{
    if (Dialecto::paraActualizar().isEmpty() || puntos.isEmpty() || productos.isEmpty()) return;
    ordenar(puntos);
    ordenar(productos);
    const QString lista = productosYComponentes(productos.size(), componentes);
    QVariantList valores;
    for (const int p : std::as_const(puntos)) valores << p;
    // Points are bound first, as their IN comes first in the text; the products follow once for
    // each marker list.
    for (int vez = componentes ? 2 : 1; vez > 0; --vez)
        for (const int p : std::as_const(productos)) valores << p;
    // The query is run for its locks, so the result is never read. Presentation sorts before lot
    // here and in CrearExistencias; changing one order alone would let the two deadlock.
    posteo::preparada(QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta IN (%1) AND IdProducto IN (%2) "
                                     "ORDER BY IdPVenta, IdProducto, IdDerivadoDet, IdLote")
                              .arg(marcas(puntos.size()), lista)
                          + Dialecto::paraActualizar(),
                      valores)
        .finish();
}

void TomarExistenciasDeMovimiento(int idMov)
{
    if (Dialecto::paraActualizar().isEmpty()) return;
    // EXISTS yields each stock row once, even when several lines of the movement name the same
    // product.
    posteo::preparada(QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE EXISTS (SELECT 1 FROM MovPVenta JOIN DetalleMovPVenta "
                                     "ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV WHERE MovPVenta.IdMov = ? "
                                     "AND MovPVenta.IdPVenta = ExistenciaPVenta.IdPVenta AND DetalleMovPVenta.IdProducto = "
                                     "ExistenciaPVenta.IdProducto) ORDER BY IdPVenta, IdProducto, IdDerivadoDet, IdLote")
                          + Dialecto::paraActualizar(),
                      {idMov})
        .finish();
}

void CrearExistencias(QVector<FilaExistencia> filas)
{
    if (Dialecto::paraActualizar().isEmpty() || filas.isEmpty()) return;
    // The key compares presentation before lot, matching the ORDER BY of the statements. The
    // location is left out: two entries differing only in ubicacion count as one, and either
    // location may survive.
    auto clave = [](const FilaExistencia& f) { return std::tie(f.idPVenta, f.idProducto, f.idDerivado, f.idLote); };
    std::sort(filas.begin(), filas.end(), [&](const FilaExistencia& a, const FilaExistencia& b) { return clave(a) < clave(b); });
    // One upsert may touch a row once only.
    filas.erase(std::unique(filas.begin(), filas.end(), [&](const FilaExistencia& a, const FilaExistencia& b) { return clave(a) == clave(b); }),
                filas.end());
    // One statement, its rows in key order: a row found is taken as the no-op update locks it, a
    // missing one is created (and so held) at its place in the order.
    QVariantList valores;
    // Values follow the column list v(p, r, l, u, d), not the key order: the lot comes before the
    // location and the presentation.
    for (const FilaExistencia& f : std::as_const(filas)) valores << f.idPVenta << f.idProducto << f.idLote << f.ubicacion << f.idDerivado;
    // The casts give each parameter a type, since inside VALUES no target column lends it one.
    const QString fila = QStringLiteral("(CAST(? AS INTEGER),CAST(? AS INTEGER),CAST(? AS INTEGER),CAST(? AS TEXT),CAST(? AS INTEGER))");
    // A new row starts with 0 stock; one already there keeps both its stock and its location.
    posteo::preparada(QStringLiteral("INSERT INTO ExistenciaPVenta(IdPVenta,IdProducto,IdLote,Existencia,Ubicacion,IdDerivadoDet) "
                                     "SELECT p, r, l, 0, u, d FROM (VALUES %1) AS v(p, r, l, u, d) ORDER BY p, r, d, l "
                                     "ON CONFLICT (IdPVenta,IdProducto,IdLote,IdDerivadoDet) DO UPDATE "
                                     "SET Existencia = ExistenciaPVenta.Existencia")
                          .arg(QStringList(filas.size(), fila).join(QLatin1Char(','))),
                      valores)
        .finish();
}

QList<int> TomarProductos(QList<int> productos, bool componentes)
{
    if (Dialecto::paraActualizar().isEmpty() || productos.isEmpty()) return {};
    ordenar(productos);
    QVariantList valores;
    for (const int p : std::as_const(productos)) valores << p;
    if (componentes) valores += valores;
    const QString lista = productosYComponentes(productos.size(), componentes);
    // IN matches a product once even if it is both asked for and a component of another, so the
    // keys come back without repeats.
    QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT IdProducto FROM Productos WHERE IdProducto IN (%1) ORDER BY IdProducto").arg(lista)
                                         + Dialecto::paraActualizar(),
                                     valores);
    QList<int> tomados;
    while (q.next()) tomados << q.value(0).toInt();
    q.finish();
    return tomados;
}

// Markers can stand only for values, so tabla and clave go into the SQL text itself and must be
// plain table and column names.
int TomarPorClave(const QString& tabla, const QString& clave, QList<int> claves)
{
    ordenar(claves);
    if (claves.isEmpty()) return 0;
    QVariantList valores;
    for (const int c : std::as_const(claves)) valores << c;
    QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (%3) ORDER BY %2").arg(tabla, clave, marcas(claves.size()))
                                         + Dialecto::paraActualizar(),
                                     valores);
    // Counts distinct keys found: for 4, 2, 4 with only 2 stored the result is 1, and with both
    // stored it is 2, not 3. Compare it with the distinct keys asked for.
    int n = 0;
    while (q.next()) ++n;
    q.finish();
    return n;
}

} // namespace zelbo::orden
