// The commission reports of the sellers' category that need no formula.

#include "reports/Reportes.h"

#include "core/Conexion.h"

namespace zelbo::reportes {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Fecha"), TipoColumna::Fecha},    {q("Monto"), TipoColumna::Dinero},          {q("Descuento"), TipoColumna::Dinero},
    {q("Número"), TipoColumna::Entero},  {q("Valor Comisión"), TipoColumna::Dinero},
};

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
}

} // namespace zelbo::reportes
