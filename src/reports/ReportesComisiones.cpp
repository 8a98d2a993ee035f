// The commission reports of the sellers' category. Commissions are worked out per line in C++
// with the preferences' formula, as the sale itself would; no formula enters SQL.

#include "reports/Reportes.h"

#include "core/Colacion.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "reports/FormulasReporte.h"

#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace zelbo::reportes {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Fecha"), TipoColumna::Fecha},    {q("Monto"), TipoColumna::Dinero},          {q("Descuento"), TipoColumna::Dinero},
    {q("Número"), TipoColumna::Entero},  {q("Valor Comisión"), TipoColumna::Dinero}, {q("Cantidad"), TipoColumna::Cantidad},
    {q("Con Iva"), TipoColumna::Dinero}, {q("Sin Iva"), TipoColumna::Dinero},        {q("Ventas"), TipoColumna::Dinero},
    {q("Comisión"), TipoColumna::Dinero}, {q("Total Venta"), TipoColumna::Dinero},   {q("Total Comisión"), TipoColumna::Dinero},
};

// A line earns its commission when its cash sale is in the period, or when its receivable was
// paid off in the period (by its due date, for the product and family reports).
QString periodoComision(bool aTiempo, const QString& estado)
{
    return q("((Fecha BETWEEN ? AND ? AND ") + estado + q(" AND IdCuenta IS NULL) OR (Saldo = 0 AND FechaAbono BETWEEN ? AND ? ") +
           (aTiempo ? q("AND FechaAbono <= FechaV ") : QString()) + q("AND ") + estado + q(" AND IdCuenta IS NOT NULL))");
}

QVariantList valoresPeriodo(const ContextoReporte& c)
{
    return {c.idVendedor, c.FechaDel, c.FechaAl, c.FechaDel, c.FechaAl};
}

// An amount without the sales tax.
Dinero sinImpuesto(Dinero monto) { return monto / (cyImpuestoVentas.aDouble() / 100.0 + 1.0); }

// "Comisión por Productos" and by family: one row per sale and product (or family) with its
// plan's rate and kind, or the seller's own percentage when commission plans are off.
void comisionPorLinea(ContextoReporte& c, TablaReporte& t, bool porFamilia)
{
    if (c.idVendedor <= 0) return;
    const bool plan = blComision;
    QString columnas, grupo, orden;
    if (porFamilia) {
        columnas = q("Familia AS \"Familia\", ");
        grupo = q("Familia, ");
        orden = Dialecto::ordenTexto(q("Familia"));
    } else {
        columnas = q("IdProducto AS \"IdProducto\", IdDerivado AS \"IdDerivado\", IdTipo AS \"IdTipo\", Codigo AS \"Codigo\", "
                     "Producto AS \"Producto\", ");
        grupo = q("IdProducto, IdDerivado, IdTipo, Codigo, Producto, ");
        orden = q("Codigo, IdDerivado, IdTipo");
    }
    columnas += q("ROUND(SUM(Cantidad), 4) AS \"Cantidad\", ROUND(SUM(Monto), 4) AS \"Monto\", ");
    if (plan) {
        columnas += q("Comision AS \"Comision\", TipoC AS \"Tipo\", IdComision AS \"IdComision\", IdVendedor AS \"IdVendedor\"");
        grupo += q("Comision, TipoC, IdComision, IdVendedor, EstadoV");
        orden += q(", TipoC, Comision");
    } else {
        columnas += q("IdVendedor AS \"IdVendedor\"");
        grupo += q("IdVendedor, EstadoV");
    }
    if (!porFamilia) {
        columnas += plan ? q(", Cliente AS \"Cliente\"") : q(", COALESCE(Nombres, '') || ' ' || COALESCE(Apellidos, '') AS \"Cliente\"");
        grupo += plan ? q(", Cliente") : q(", Nombres, Apellidos");
    }
    const QString vista = porFamilia ? (plan ? q("VWComisionesRuteroFamilia") : q("VWDetVentaRutero"))
                                     : (plan ? q("VWComisionesRutero") : q("VWDetVentaRutero"));
    QSqlQuery r = EjecutarSql(q("SELECT Fecha AS \"Fecha\", Documento AS \"Documento\", ") + Dialecto::aEntero(q("NDoc")) +
                                  q(" AS \"Número\", ") + columnas + q(" FROM ") + vista + q(" WHERE IdVendedor = ? AND ") +
                                  periodoComision(true, q("Estado = 1")) + (plan ? q(" AND TipoC IN (0, 1)") : QString()) +
                                  q(" GROUP BY Fecha, Documento, NDoc, Saldo, FechaV, ") + grupo +
                                  q(" ORDER BY Fecha, Documento, NDoc, ") + orden,
                              valoresPeriodo(c));

    QStringList cols = ColumnasDe(r);
    const int iCantidad = int(cols.indexOf(q("Cantidad"))), iMonto = int(cols.indexOf(q("Monto")));
    const int iComision = iMonto + 1, iTipo = iMonto + 2;
    if (porFamilia) cols[cols.indexOf(q("Familia"))] = stDescripFamilias;
    // Without plans every line is a percentage line at the seller's own rate.
    if (!plan) {
        cols.insert(iComision, q("Comision"));
        cols.insert(iTipo, q("Tipo"));
    }
    cols << q("Valor Comisión");
    t.columnas(cols);
    while (r.next()) {
        std::vector<QVariant> fila;
        for (int i = 0; i < r.record().count(); ++i) fila.push_back(r.value(i));
        const double cantidad = r.value(iCantidad).toDouble();
        Dinero tasa = c.cyComisionVendedor;
        bool fija = false;
        if (plan) {
            tasa = Dinero::desdeVariant(r.value(iComision));
            fija = r.value(iTipo).toInt() == 0;
            fila[size_t(iTipo)] = fija ? q("Fija") : q("Porcentaje");
        } else {
            fila.insert(fila.begin() + iComision, {tasa.aVariant(), q("Porcentaje")});
        }
        if (fija) { // an amount per unit sold
            fila.push_back((tasa * cantidad).aVariant());
        } else {
            const auto v = c.formulaComision->comision(Dinero::desdeVariant(r.value(iMonto)), tasa.aDouble(), cantidad);
            fila.push_back(v ? v->aVariant() : QVariant());
        }
        t.fila(std::move(fila));
    }
}

// The brand report: per seller, kind of sale and brand, the amounts with and without tax and the
// commission; a "TOTAL" row after each seller's rows and a last "GRAN TOTAL". Every seller is listed.
void comisionPorMarca(ContextoReporte& c, TablaReporte& t)
{
    if (c.idVendedor <= 0) return;
    struct Suma {
        double conIva = 0, sinIva = 0, comision = 0;
        void sumar(const Suma& o) { conIva += o.conIva, sinIva += o.sinIva, comision += o.comision; }
    };
    using Clave = std::tuple<int, QString, QString, QString>; // seller id, seller, brand, kind
    std::map<Clave, Suma> detalle;
    std::map<int, Suma> porVendedor;
    Suma gran;
    const double sinIva = 100.0 / (cyImpuestoVentas.aDouble() + 100.0);
    // The plan row is the one of the line's own kind: a family or price-name row whose number
    // happens to equal the product's must not count again.
    QSqlQuery r = EjecutarSql(q("SELECT x.IdVendedor, x.Vendedor, Marcas.Marca, DetalleVenta.IdDerivado, DetalleVenta.Cantidad, "
                                "DetalleVenta.Monto, DetalleComision.Comision FROM VWVentasXVendedor x "
                                "JOIN Ventas ON Ventas.IdVenta = x.IdVenta "
                                "JOIN DetalleVenta ON DetalleVenta.IdVenta = x.IdVenta "
                                "JOIN vwAllProdDer p ON p.IdProducto = DetalleVenta.IdProSer AND p.IdDerivado = DetalleVenta.IdDerivado "
                                "JOIN Marcas ON Marcas.IdMarca = p.IdMarca "
                                "JOIN DetalleComision ON DetalleComision.IdComision = x.IdComision AND DetalleComision.IdEntidad = p.IdProducto "
                                "AND DetalleComision.IdDerivado = p.IdDerivado AND DetalleComision.IdTipo = DetalleVenta.IdTipo "
                                "WHERE DetalleVenta.IdTipo = 1 AND Ventas.Estado IN (1, 3, 6) AND Ventas.Fecha BETWEEN ? AND ?"),
                              {c.FechaDel, c.FechaAl});
    while (r.next()) {
        const double cantidad = r.value(4).toDouble();
        const QString tipo = r.value(3).toInt() != 0 ? q("Detalle") : cantidad >= 25 ? q("Mayorista") : q("Semimayorista");
        Suma s;
        s.conIva = Dinero::desdeVariant(r.value(5)).aDouble();
        s.sinIva = s.conIva * sinIva;
        s.comision = s.sinIva * Dinero::desdeVariant(r.value(6)).aDouble() / 100.0;
        const int id = r.value(0).toInt();
        detalle[{id, r.value(1).toString(), r.value(2).toString(), tipo}].sumar(s);
        porVendedor[id].sumar(s);
        gran.sumar(s);
    }

    t.columnas({q("IdVendedor"), q("Vendedor"), q("Tipo Cliente"), stDescripMarcas, q("Con Iva"), q("Sin Iva"), q("Comision")});
    auto fila = [&](const QVariant& id, const QVariant& vendedor, const QVariant& tipo, const QString& marca, const Suma& s) {
        t.fila({id, vendedor, tipo, marca, Dinero::desdeDouble(s.conIva).aVariant(), Dinero::desdeDouble(s.sinIva).aVariant(),
                Dinero::desdeDouble(s.comision).aVariant()});
    };
    std::vector<std::pair<Clave, Suma>> filas(detalle.begin(), detalle.end());
    // Seller id, then seller and brand, all descending.
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) {
        const auto& [ia, va, ma, ta] = a.first;
        const auto& [ib, vb, mb, tb] = b.first;
        if (ia != ib) return ia > ib;
        if (const int cv = va.compare(vb); cv != 0) return cv > 0;
        if (const int cm = ma.compare(mb); cm != 0) return cm > 0;
        return ta < tb;
    });
    for (auto it = filas.begin(); it != filas.end();) {
        const int id = std::get<0>(it->first);
        for (; it != filas.end() && std::get<0>(it->first) == id; ++it)
            fila(id, std::get<1>(it->first), std::get<3>(it->first), std::get<2>(it->first), it->second);
        fila(id, QVariant(), QVariant(), q("TOTAL"), porVendedor[id]);
    }
    if (!filas.empty()) fila(QVariant(), QVariant(), QVariant(), q("GRAN TOTAL"), gran);
}

// The sum of some lines' amounts and commissions; a line the formula cannot price leaves the
// commission empty.
struct VentaComision {
    Dinero monto;
    std::optional<Dinero> comision = Dinero();
    void sumar(ContextoReporte& c, const QSqlQuery& r, int desde)
    {
        const Dinero m = Dinero::desdeVariant(r.value(desde));
        monto += m;
        const auto v = c.formulaComision->comision(m, Dinero::desdeVariant(r.value(desde + 1)).aDouble(), r.value(desde + 2).toDouble());
        comision = comision && v ? std::optional(*comision + *v) : std::nullopt;
    }
};

// The seller's lines of the period sold at a price name that carries a commission in his own
// plan: the given columns, then amount, rate and quantity.
QSqlQuery lineasPorPrecio(const ContextoReporte& c, const QString& columnas)
{
    return EjecutarSql(q("SELECT ") + columnas +
                           q(", VWDetVentaRutero.Monto, DetalleComision.Comision, VWDetVentaRutero.Cantidad FROM VWDetVentaRutero "
                             "JOIN DetalleComision ON DetalleComision.IdEntidad = VWDetVentaRutero.IdPrecio "
                             "JOIN Vendedores ON Vendedores.IdVendedor = VWDetVentaRutero.IdVendedor "
                             "AND Vendedores.IdComision = DetalleComision.IdComision "
                             "JOIN PreciosDescrip ON PreciosDescrip.IdPrecioDescrip = VWDetVentaRutero.IdPrecio "
                             "JOIN Clientes ON Clientes.IdCliente = VWDetVentaRutero.IdCliente "
                             "WHERE DetalleComision.IdTipo = 20 AND VWDetVentaRutero.IdVendedor = ? AND ") +
                           periodoComision(false, q("(VWDetVentaRutero.Estado = 1 OR VWDetVentaRutero.Estado = 6)")),
                       valoresPeriodo(c));
}

// "Comisión por Precios": per client, the sale without tax and the commission under each price name.
void comisionPorPrecios(ContextoReporte& c, TablaReporte& t)
{
    struct Cliente {
        QVariant codigo, nombre;
        std::map<QString, VentaComision> porPrecio;
    };
    std::map<int, Cliente> clientes;
    QStringList precios;
    if (c.idVendedor > 0) {
        QSqlQuery r = lineasPorPrecio(c, q("VWDetVentaRutero.IdCliente, Clientes.Codigo, Clientes.Nombres, PreciosDescrip.Descripcion"));
        while (r.next()) {
            Cliente& cl = clientes[r.value(0).toInt()];
            cl.codigo = r.value(1);
            cl.nombre = r.value(2);
            const QString d = r.value(3).toString();
            if (!precios.contains(d)) precios << d;
            cl.porPrecio[d].sumar(c, r, 4);
        }
    }
    std::sort(precios.begin(), precios.end(), [](const QString& a, const QString& b) { return CompararNombres(a, b) < 0; });

    QStringList cols = {q("Codigo"), q("Cliente")};
    for (const QString& d : precios) {
        cols << d + q(" Venta") << d + q(" Comisión");
        c.tipos.push_back({d + q(" Venta"), TipoColumna::Dinero});
        c.tipos.push_back({d + q(" Comisión"), TipoColumna::Dinero});
    }
    cols << q("Total Venta") << q("Total Comisión");
    t.columnas(cols);
    for (const auto& [id, cl] : clientes) {
        std::vector<QVariant> fila{cl.codigo, cl.nombre};
        Dinero totalVenta, totalComision;
        for (const QString& d : precios) {
            const auto p = cl.porPrecio.find(d);
            if (p == cl.porPrecio.end()) {
                fila.insert(fila.end(), {QVariant(), QVariant()});
                continue;
            }
            const Dinero venta = sinImpuesto(p->second.monto);
            totalVenta += venta;
            totalComision += p->second.comision.value_or(Dinero());
            fila.push_back(venta.aVariant());
            fila.push_back(p->second.comision ? p->second.comision->aVariant() : QVariant());
        }
        fila.push_back(totalVenta.aVariant());
        fila.push_back(totalComision.aVariant());
        t.fila(std::move(fila));
    }
}

// "Resumen Comisión por Precios": per route (a client code up to its first "-"), the sale without
// tax and the commission. Each route is one row, in the routes' order.
void resumenComisionPorPrecios(ContextoReporte& c, TablaReporte& t)
{
    t.columnas({q("Ruta"), q("Ventas"), q("Comisión")});
    if (c.idVendedor <= 0) return;
    std::map<QString, VentaComision, bool (*)(const QString&, const QString&)> rutas(
        [](const QString& a, const QString& b) { return CompararNombres(a, b) < 0 || (CompararNombres(a, b) == 0 && a < b); });
    QSqlQuery r = lineasPorPrecio(c, q("Clientes.Codigo"));
    while (r.next()) rutas[r.value(0).toString().section(QLatin1Char('-'), 0, 0)].sumar(c, r, 1);
    for (const auto& [ruta, s] : rutas)
        t.fila({ruta, sinImpuesto(s.monto).aVariant(), s.comision ? s.comision->aVariant() : QVariant()});
}

} // namespace

void RegistrarReportesComisiones()
{
    // The sales-room sales of the chosen seller or of the sellers he supervises, each at its own
    // seller's rate; with "(Todos)" nothing is listed.
    RegistrarReporte({
        .titulo = "Comisión por Ventas",
        .filas = [](ContextoReporte& c, TablaReporte& t) {
            if (c.idVendedor <= 0) return;
            CopiarFilas(t, {q("SELECT VWVentas.Fecha AS \"Fecha\", COALESCE(VWVentas.Nombres, '') || ' ' || COALESCE(VWVentas.Apellidos, '') AS \"Cliente\", "
                              "VWVentas.Documento AS \"Documento\", ") +
                                Dialecto::aEntero(q("VWVentas.NDoc")) +
                                q(" AS \"Número\", VWVentas.Monto AS \"Monto\", VWVentas.Descuento AS \"Descuento\", VWVentas.PVenta AS \"Sala de Venta\", "
                                  "x.Comision AS \"Comision\", ROUND(VWVentas.Monto * x.Comision / 100, 4) AS \"Valor Comisión\" FROM VWVentas "
                                  "JOIN VWVentasXVendedor x ON VWVentas.IdVenta = x.IdVenta AND VWVentas.IdVendedor = x.IdVendedor "
                                  "WHERE (x.IdVendedor = ? OR x.IdRuta = ?) AND VWVentas.Fecha BETWEEN ? AND ? AND VWVentas.Estado = 1 "
                                  "AND VWVentas.TipoPv = 2 ORDER BY 1, 3, VWVentas.NDoc, VWVentas.IdVenta, x.IdVendedor"),
                            {c.idVendedor, c.idVendedor, c.FechaDel, c.FechaAl}});
        },
        .tipos = kTipos,
    });

    RegistrarReporte({
        .titulo = "Comisión por Productos",
        .filas = [](ContextoReporte& c, TablaReporte& t) { comisionPorLinea(c, t, false); },
        .tipos = kTipos,
        .formulaComision = true,
    });
    RegistrarReporte({
        .titulo = TituloReporteDef([](const PreferenciasReportes& p) { return q("Comisión por ") + p.stDescripFamilias; }),
        .filas = [](ContextoReporte& c, TablaReporte& t) { comisionPorLinea(c, t, true); },
        .tipos = kTipos,
        .formulaComision = true,
    });
    RegistrarReporte({
        .titulo = TituloReporteDef([](const PreferenciasReportes& p) { return q("Comisión por ") + p.stDescripMarcas; }),
        .filas = comisionPorMarca,
        .tipos = kTipos,
    });
    RegistrarReporte({
        .titulo = "Comisión por Precios",
        .filas = comisionPorPrecios,
        .tipos = kTipos,
        .formulaComision = true,
    });
    RegistrarReporte({
        .titulo = "Resumen Comisión por Precios",
        .filas = resumenComisionPorPrecios,
        .tipos = kTipos,
        .formulaComision = true,
    });
}

} // namespace zelbo::reportes
