/*
 * Resolves a typed or scanned code to a product, a presentation or a service, in that order, and
 * stops at the first match. A code shared by a product and a service therefore gives the product.
 * A priced label is tried before them: it yields a quantity and swaps the text for the product's
 * own code, and the normal look-up then goes on with that code.
 */
#include "sales/CodigoVenta.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/LectorFilas.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::ventas {

namespace {

bool habilitado(const QVariant& estado)
{
    // NULL counts as disabled; a nonzero state, negative ones included, counts as enabled.
    return !estado.isNull() && estado.toInt() != 0;
}

// A label carries the product's six-character code; only a product whose bar code is that same
// code padded with "#" takes labels.
bool etiqueta(const QString& t, CodigoHallado& r)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Estado, CodBar, Codigo FROM Productos WHERE Codigo = ? "
                                             "ORDER BY IdProducto"),
                              {t.left(6)});
    while (q.next()) {
        // Code "123456" with bar code "123456######" qualifies; a bar code with other digits is
        // passed over and the next row is tried.
        const QString barras = q.value(2).toString().remove(QLatin1Char('#'));
        const QString codigo = q.value(3).toString();
        if (barras.size() != 6 || barras != codigo) continue;
        const int id = q.value(0).toInt();
        const Dinero precio = Dinero::desdeVariant(ValorSql(
            QStringLiteral("SELECT Precio FROM Precios WHERE IdProSer = ? AND Pred = -1 AND TipoP = 1 ORDER BY IdPrecio"), {id}));
        r.id = id;
        r.codigo = codigo;
        // Stops here because the price is the divisor below; true tells BuscarCodigo that the
        // label was recognised.
        if (precio <= Dinero()) {
            r.tipo = CodigoHallado::SinPrecio;
            return true;
        }
        // Characters 8 to 11 hold the amount in hundredths. Label "123456012507" gives 1250, and
        // at a price of 25.00 the quantity is 1250 / (25.00 * 100) = 0.5.
        r.cantidad = Val(t.mid(7, 4)) / (precio.aDouble() * 100.0);
        return true;
    }
    return false;
}

} // namespace

CodigoHallado BuscarCodigo(const QString& texto, bool etiquetas, int idPVenta)
{
    CodigoHallado r;
    QString t = texto;
    // A text that fails as a label leaves r untouched, so all 12 characters are looked up as an
    // ordinary code.
    if (etiquetas && t.size() == 12 && etiqueta(t, r)) {
        if (r.tipo == CodigoHallado::SinPrecio) return r;
        t = r.codigo;
    }
    // Every scan runs these: kept prepared, and each finished once read so that no read stays open.
    // A product's line data and room stock come in the same statement, read column by column
    // (SQLite's general query describes every column again on each run): the line needs them next.
    if (LectorFilas p(LectorFilas::Guardada{},
                  QStringLiteral("SELECT p.IdProducto, p.Estado, p.IdTipo, p.Producto, p.Descripcion, p.Costo, p.UBase, p.Valor1, "
                                 "p.Codigo, w.Peso, (SELECT SUM(COALESCE(e.Existencia, 0)) FROM ExistenciaPVenta e "
                                 "WHERE e.IdPVenta = ? AND e.IdProducto = p.IdProducto) FROM Productos p "
                                 "LEFT JOIN PesoProductos w ON w.IdProducto = p.IdProducto AND w.IdDerivado = 0 "
                                 "WHERE p.Codigo = ? OR p.CodBar = ? ORDER BY p.IdProducto"),
                  {idPVenta, t, t});
        p.siguiente()) {
        r.tipo = CodigoHallado::Producto;
        r.id = p.entero(0);
        r.habilitado = habilitado(p.valor(1));
        r.idTipo = p.entero(2);
        // This is the text searched for, so a scanned bar code stays a bar code; the product's
        // stored code goes into leido.
        r.codigo = t;
        ProductoLeido l;
        l.idProducto = r.id;
        l.idPVenta = idPVenta;
        l.idTipo = r.idTipo;
        l.estado = p.entero(1);
        l.producto = p.texto(3);
        l.descripcion = p.texto(4);
        l.costo = Dinero::desdeVariant(p.valor(5));
        l.uBase = p.real(6);
        l.valorP = p.texto(7);
        l.codigo = p.texto(8);
        l.peso = p.valor(9);
        // SUM over no rows is NULL, which tells a room without stock rows from one whose lots add
        // up to 0.
        l.enSala = !p.nulo(10);
        l.existencia = p.real(10);
        r.leido = std::move(l);
        return r;
    }
    // r.id receives the parent product and idDerivado the presentation; if several match, the
    // lowest IdDerivado wins.
    QSqlQuery& d = posteo::Preparada(QStringLiteral("SELECT IdProducto, IdDerivado, Estado FROM Derivados WHERE Codigo = ? OR CodBar = ? "
                                                    "ORDER BY IdDerivado"),
                                     {t, t});
    if (d.next()) {
        r.tipo = CodigoHallado::Presentacion;
        r.id = d.value(0).toInt();
        r.idDerivado = d.value(1).toInt();
        r.habilitado = habilitado(d.value(2));
        d.finish();
        return r;
    }
    d.finish();
    // Services are matched by code alone, with no bar code.
    QSqlQuery& s = posteo::Preparada(QStringLiteral("SELECT IdServicio, Estado FROM Servicios WHERE Codigo = ? ORDER BY IdServicio"), {t});
    if (s.next()) {
        r.tipo = CodigoHallado::Servicio;
        r.id = s.value(0).toInt();
        r.habilitado = habilitado(s.value(1));
        s.finish();
        return r;
    }
    s.finish();
    // Drops a quantity that a label may have set, so a failed look-up reports none.
    r.cantidad = 0;
    r.tipo = CodigoHallado::Ninguno;
    return r;
}

} // namespace zelbo::ventas
