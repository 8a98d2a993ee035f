/*
 * Turns one catalogue category into rows of a list model and writes such a model out as a
 * synchronisation file. Most categories are a single SELECT whose aliases are the captions the
 * importer looks up, so renaming one here breaks the import there. Distribuidores is instead
 * priced row by row in code. The writer runs no query: it sends what the model holds, so the model
 * must be generated first and the category passed to both steps must agree.
 */
#include "sync/CatalogoSincro.h"

#include "core/Conexion.h"
#include "reports/ArchivoSincronizacion.h"
#include "search/Precios.h"
#include "search/PrecioLista.h"
#include "sync/ArchivoSincro.h"

#include <QSqlQuery>

namespace zelbo::sincro {

namespace {

// The literals hold accented captions such as "Código", so their bytes must be read as UTF-8.
QString q(const char* s) { return QString::fromUtf8(s); }

// Changed items, by the journal: a bound subquery, so a long range costs one statement.
QString filtroModificados(const PedidoCatalogo& p, const QString& clave, const QString& tabla, QVariantList& valores)
{
    // With the flag off neither text nor values are added, which keeps placeholders and bound
    // values in step. With it on, Productos binds "14", del, al in that order, and BETWEEN
    // includes both end dates.
    if (!p.modificados) return {};
    valores << tabla << p.del << p.al;
    return q(" AND ") + clave + q(" IN (SELECT IdLLave FROM Movimientos WHERE Tablas = ? AND IdLLave > 0 AND Fecha BETWEEN ? AND ?)");
}

// Only -1, the predetermined price, becomes 'x'. A discount's Pred holds the id of its base price,
// which means nothing at another site, so it leaves as 'o' and the importer looks the base up
// again.
const QString kPred = QStringLiteral("CASE WHEN Pred = -1 THEN 'x' ELSE 'o' END AS \"Pred\"");

// Each price is joined to the one whose id its Pred holds; without a match the row stays and
// columns 13 to 15 are null. Values are read by position, so the SELECT list and the indexes below
// must change together.
void distribuidores(lista::ModeloLista& modelo, const lista::PreferenciasLista& pref)
{
    // Normal products only, and no price meant for combos.
    QSqlQuery c = EjecutarSql(
        q("SELECT p.CodBar, p.Codigo, p.Producto, p.Familia, p.Marca, p.Descripcion, p.Costo, p.IdPrecio, p.TipoP, p.Precio, "
          "p.Pred, p.\"Nombre Precio\", p.Cliente, b.Precio, b.TipoP, b.Pred "
          "FROM VWProductosPrecios p LEFT JOIN Precios b ON b.IdPrecio = p.Pred "
          "WHERE p.Estado = 1 AND p.IdTipo = 1 AND NOT UPPER(p.\"Nombre Precio\") LIKE '%COMBO%' ORDER BY ") +
        Dialecto::ordenTexto(q("p.Producto")) + q(", p.IdPrecio"));
    lista::FormulasPrecio formulas(pref, QString());
    std::vector<lista::Columna> cols;
    for (const char* n : {"Código de Barras", "Código", "Producto", "Familia", "Marca", "Descripción"})
        cols.push_back(lista::Columna::de(q(n), lista::TipoCampo::Texto));
    cols.push_back(lista::Columna::de(q("Precio"), lista::TipoCampo::Numero));
    cols.push_back(lista::Columna::de(q("Nombre Precio"), lista::TipoCampo::Texto));
    cols.push_back(lista::Columna::de(q("Cliente"), lista::TipoCampo::Texto));
    // These nine columns must keep the order in which agregarFila receives its values: the
    // computed price is the seventh.
    modelo.definir(std::move(cols));
    while (c.next()) {
        lista::PrecioGuardado g;
        g.idPrecio = c.value(7).toInt();
        g.tipoP = c.value(8).toInt();
        g.precio = Dinero::desdeVariant(c.value(9));
        g.pred = c.value(10).toInt();
        // A missing base price stays null, so it can be told from a base price of 0.
        g.precioBase = c.value(13).isNull() ? QVariant() : QVariant(Dinero::desdeVariant(c.value(13)).aDouble());
        g.tipoPPrecioBase = c.value(14).toInt();
        g.idPrecioBase2 = c.value(15).toInt();
        // The importer stores this computed price as the receiving site's product cost.
        const auto precio = lista::PrecioDeLista(g, Dinero::desdeVariant(c.value(6)), pref.blNoCentavos, true, formulas);
        modelo.agregarFila({c.value(0), c.value(1), c.value(2), c.value(3), c.value(4), c.value(5),
                            precio ? QVariant(precio->aDouble()) : QVariant(), c.value(11), c.value(12)});
    }
    modelo.terminarCarga();
}

} // namespace

// Must match the "Costo" alias below. When a product or service file lacks that column, the
// importer leaves the costs of existing items alone.
QStringList ColumnasCosto() { return {QStringLiteral("Costo")}; }

QString NombreCatalogo(const QString& categoria, const QDate& hoy)
{
    // For example, Productos on 5 March 2024 gives "Productos_050324".
    return categoria + QLatin1Char('_') + hoy.toString(QStringLiteral("ddMMyy"));
}

Generado GenerarCatalogo(const PedidoCatalogo& p, lista::ModeloLista& modelo, const lista::PreferenciasLista& pref)
{
    // Emptied before any check, so an early return cannot leave the previous category's rows
    // behind.
    modelo.vaciar();
    QString sql;
    QVariantList v;
    const QString& cat = p.categoria;
    if (cat == kDerivados) {
        sql = q("SELECT CodigoP AS \"Código Producto\", Producto AS \"Producto\", CodBar AS \"Código de Barras\", Codigo AS \"Código\", "
                "Derivado AS \"Derivado\", Descripcion AS \"Descripción\", Cantidad AS \"UBase\", Costo AS \"Costo\", \"Tipo Precio\", "
                "Precio AS \"Precio\", \"Nombre Precio\", CMin AS \"CMin\", ") +
              kPred + q(", Cliente AS \"Cliente\", ValorD AS \"VR\" FROM VWDerivados WHERE Estado = 1") +
              filtroModificados(p, q("IdDerivado"), q("18"), v) + q(" ORDER BY ") + Dialecto::ordenTexto(q("Producto")) + q(", ") +
              Dialecto::ordenTexto(q("Derivado")) + q(", Codigo, TipoP");
    } else if (cat == kProductos) {
        // Proveedor is selected only where this database has suppliers on products; naming an
        // absent column would fail the whole statement.
        const bool proveedor = Dialecto::existeColumna(q("Productos"), q("IdProveedor"));
        // TipoP sorts last so that a product's discounts (3) follow its fixed (1) and margin (2)
        // prices: the importer finds a discount's base only among prices already stored.
        sql = q("SELECT CodBar AS \"Código de Barras\", Codigo AS \"Código\", Producto AS \"Producto\", Familia AS \"Familia\", "
                "Marca AS \"Marca\", Descripcion AS \"Descripción\", UBase AS \"UBase\", Costo AS \"Costo\", \"Tipo Precio\", "
                "Precio AS \"Precio\", \"Nombre Precio\", CMin AS \"CMin\", ") +
              kPred + q(", Cliente AS \"Cliente\", ") + (proveedor ? q("Proveedor AS \"Proveedor\", ") : QString()) +
              q("Valor1 AS \"VR\", CASE WHEN IdTipo = 1 THEN 'PD' WHEN IdTipo = 3 THEN 'CB' ELSE 'CL' END AS \"Tipo\" "
                "FROM VWProductosPrecios WHERE Estado = 1") +
              filtroModificados(p, q("IdProducto"), q("14"), v) + q(" ORDER BY ") + Dialecto::ordenTexto(q("Producto")) +
              q(", Codigo, TipoP");
    } else if (cat == kServicios) {
        sql = q("SELECT Codigo AS \"Código\", Servicio AS \"Servicio\", Descripcion AS \"Descripción\", Costo AS \"Costo\", "
                "\"Tipo Precio\", Precio AS \"Precio\", \"Nombre Precio\", CMin AS \"CMin\", ") +
              kPred + q(", Cliente AS \"Cliente\" FROM VWServicios WHERE Estado = 1") + filtroModificados(p, q("IdServicio"), q("16"), v) +
              q(" ORDER BY ") + Dialecto::ordenTexto(q("Servicio"));
    } else if (cat == kClientes) {
        // IdCliente settles the order among clients of the same type.
        sql = q("SELECT Codigo AS \"Código\", Nombres AS \"Nombres\", Apellidos AS \"Apellidos\", Direccion AS \"Dirección\", "
                "Tel AS \"Tel\", Nit AS \"Nit\", Cliente AS \"Cliente\", CreditoMax AS \"Crédito máximo\", NDias AS \"Dias crédito\" "
                "FROM VWClientes WHERE Estado = 1 AND IdCliente > 0 ORDER BY ") +
              Dialecto::ordenTexto(q("Cliente")) + q(", IdCliente");
    } else if (cat == kProveedores) {
        sql = q("SELECT Codigo AS \"Código\", Proveedor AS \"Proveedor\", Direccion AS \"Dirección\", Tel AS \"Tel\", "
                "Contacto AS \"Contacto\" FROM Proveedores WHERE Estado = 1 ORDER BY ") +
              Dialecto::ordenTexto(q("Proveedor"));
    } else if (cat == kDetalleCombo) {
        // A combo's rows stay together even when two combos share a name: the import clears a
        // combo's details at its first row.
        sql = q("SELECT CodigoBase AS \"Código Base\", Base AS \"Producto Base\", Codigo AS \"Código\", Producto AS \"Producto\", "
                "Cantidad AS \"Cantidad\", Precio AS \"Precio\", Orden AS \"Orden\", "
                "CASE WHEN IdTipo = 1 AND IdDerivado = 0 THEN 'PD' WHEN IdTipo = 1 AND IdDerivado <> 0 THEN 'DV' "
                "WHEN IdTipo = 2 THEN 'SV' WHEN IdTipo = 4 THEN 'CL' END AS \"Tipo\" FROM VWDetalleCombo ORDER BY ") +
              Dialecto::ordenTexto(q("Base")) + q(", CodigoBase, Orden");
    } else if (cat == kDistribuidores) {
        if (lista::FormulaPrecio(pref).vacia()) return Generado::SinFormula;
        distribuidores(modelo, pref);
        return Generado::Abierto;
    } else {
        // An empty or unknown category ends here, before any query.
        return Generado::Nada;
    }
    QSqlQuery c = EjecutarSql(sql, v);
    modelo.cargar(c);
    return Generado::Abierto;
}

void EscribirCatalogo(const lista::ModeloLista& modelo, const QList<int>& columnas, const QString& ruta, const QString& categoria,
                      const QDate& del, const QDate& al, const std::function<void(qint64, qint64)>& avance)
{
    // Titles and row values walk the same index list, so each value falls under its own caption.
    QStringList titulos;
    for (int c : columnas) titulos << modelo.columnas().at(size_t(c)).campo;
    reportes::EscritorSincronizacion archivo(ruta);
    archivo.encabezado(QStringLiteral("Sincro"), categoria, del, al);
    archivo.columnas(titulos);
    const qint64 n = modelo.filas();
    QVariantList valores;
    for (int f = 0; f < n; ++f) {
        valores.clear();
        for (int c : columnas) valores << modelo.valor(f, c);
        archivo.fila(valores);
        // With three rows the calls are (1, 3), (2, 3) and (3, 3); an empty model makes none.
        if (avance) avance(f + 1, n);
    }
    // Must follow the last row. An exception thrown earlier, even by avance, skips this call and
    // the file is not completed.
    archivo.terminar();
}

} // namespace zelbo::sincro
