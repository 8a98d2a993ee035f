#include "sales/CodigoVenta.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::ventas {

namespace {

bool habilitado(const QVariant& estado)
{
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
        const QString barras = q.value(2).toString().remove(QLatin1Char('#'));
        const QString codigo = q.value(3).toString();
        if (barras.size() != 6 || barras != codigo) continue;
        const int id = q.value(0).toInt();
        const Dinero precio = Dinero::desdeVariant(ValorSql(
            QStringLiteral("SELECT Precio FROM Precios WHERE IdProSer = ? AND Pred = -1 AND TipoP = 1 ORDER BY IdPrecio"), {id}));
        r.id = id;
        r.codigo = codigo;
        if (precio <= Dinero()) {
            r.tipo = CodigoHallado::SinPrecio;
            return true;
        }
        r.cantidad = Val(t.mid(7, 4)) / (precio.aDouble() * 100.0);
        return true;
    }
    return false;
}

} // namespace

CodigoHallado BuscarCodigo(const QString& texto, bool etiquetas)
{
    CodigoHallado r;
    QString t = texto;
    if (etiquetas && t.size() == 12 && etiqueta(t, r)) {
        if (r.tipo == CodigoHallado::SinPrecio) return r;
        t = r.codigo;
    }
    // Every scan runs these: kept prepared, and each finished once read so that no read stays open.
    QSqlQuery& p = posteo::Preparada(QStringLiteral("SELECT IdProducto, Estado, IdTipo FROM Productos WHERE Codigo = ? OR CodBar = ? "
                                                    "ORDER BY IdProducto"),
                                     {t, t});
    if (p.next()) {
        r.tipo = CodigoHallado::Producto;
        r.id = p.value(0).toInt();
        r.habilitado = habilitado(p.value(1));
        r.idTipo = p.value(2).toInt();
        r.codigo = t;
        p.finish();
        return r;
    }
    p.finish();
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
    QSqlQuery& s = posteo::Preparada(QStringLiteral("SELECT IdServicio, Estado FROM Servicios WHERE Codigo = ? ORDER BY IdServicio"), {t});
    if (s.next()) {
        r.tipo = CodigoHallado::Servicio;
        r.id = s.value(0).toInt();
        r.habilitado = habilitado(s.value(1));
        s.finish();
        return r;
    }
    s.finish();
    r.cantidad = 0;
    r.tipo = CodigoHallado::Ninguno;
    return r;
}

} // namespace zelbo::ventas
