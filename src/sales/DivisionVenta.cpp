#include "sales/DivisionVenta.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "posting/CapturaSeries.h"
#include "posting/DocumentosTomados.h"
#include "posting/Reintento.h"

#include <QHash>
#include <algorithm>

namespace zelbo::ventas {

namespace {

void partir(const std::vector<LineaVenta>& bloque, size_t filas, std::vector<std::vector<LineaVenta>>& partes)
{
    if (bloque.size() + 1 <= filas) {
        if (std::any_of(bloque.begin(), bloque.end(), [](const LineaVenta& l) { return l.esItem(); })) partes.push_back(bloque);
        return;
    }
    // The caption row takes a place in the first block only.
    partir({bloque.begin(), bloque.begin() + std::ptrdiff_t(filas - 1)}, filas, partes);
    for (size_t i = filas - 1; i < bloque.size(); i += filas)
        partir({bloque.begin() + std::ptrdiff_t(i), bloque.begin() + std::ptrdiff_t(std::min(bloque.size(), i + filas))}, filas,
               partes);
}

} // namespace

std::vector<std::vector<LineaVenta>> DividirPorFilas(const std::vector<LineaVenta>& lineas, int filas)
{
    std::vector<std::vector<LineaVenta>> partes;
    // A layout of fewer than two rows holds no line: one line per document is the least.
    partir(lineas, size_t(std::max(filas, 2)), partes);
    return partes;
}

namespace {

/// The captured serials each part sells: the capture holds a row for each unit of the lines, so
/// each part takes, item by item in the order captured, as many as its lines sell.
std::vector<QVector<existencias::SerieCapturada>> seriesDePartes(const QVector<existencias::SerieCapturada>& series,
                                                                 const std::vector<std::vector<LineaVenta>>& partes)
{
    QHash<QPair<int, int>, QVector<existencias::SerieCapturada>> porArticulo;
    for (const existencias::SerieCapturada& s : series) porArticulo[{s.IdProducto, s.IdDerivado}].append(s);
    QHash<QPair<int, int>, int> tomadas;
    std::vector<QVector<existencias::SerieCapturada>> r(partes.size());
    for (size_t i = 0; i < partes.size(); ++i)
        for (const LineaVenta& l : partes[i]) {
            if (!l.esItem() || l.idTipo.numero() != 1) continue;
            const QPair<int, int> articulo{int(l.idProSer.numero()), int(l.idDerivado.numero())};
            const QVector<existencias::SerieCapturada> capturadas = porArticulo.value(articulo);
            int& desde = tomadas[articulo];
            const int hasta = int(std::min<qint64>(capturadas.size(), desde + std::max<qint64>(0, RedondeoBancario(l.cantidad.numero()))));
            for (; desde < hasta; ++desde) r[i].append(capturadas[desde]);
        }
    if (r.empty()) return r;
    // Serials beyond the units sold stay with the first part, as the whole sale would have had them.
    for (auto it = porArticulo.cbegin(); it != porArticulo.cend(); ++it)
        for (int k = tomadas.value(it.key()); k < it.value().size(); ++k) r.front().append(it.value()[k]);
    return r;
}

std::vector<ResultadoVenta> partesUnaVez(PosteoVenta& posteo, const VentaPorGuardar& d,
                                          const std::vector<std::vector<LineaVenta>>& partes)
{
    std::vector<ResultadoVenta> r;
    std::vector<Venta> ventas(partes.size());
    Dinero subtotal;
    for (size_t i = 0; i < partes.size(); ++i) {
        ventas[i].lineas = partes[i];
        ventas[i].lnIdClienteVenta = d.idCliente;
        CalcularTotales(ventas[i]);
        subtotal += ventas[i].totales.subtotal;
    }
    // The sale's discount is spread over the parts by their amounts, in cents, the remainder on
    // the last part, so that the parts add up to the sale's total. A discount already inside
    // the lines' prices has nothing left to spread.
    const Dinero descuento = blDescDistribuido ? Dinero() : d.descuento;
    Dinero repartido;
    // The serials captured for the whole sale are sold once, each by the part that sells its unit.
    existencias::CapturaSeries* captura = posteo.captura;
    const std::vector<QVector<existencias::SerieCapturada>> series =
        captura && captura->CargarProd ? seriesDePartes(captura->Series(), partes) : std::vector<QVector<existencias::SerieCapturada>>();
    struct Soltar {
        existencias::CapturaSeries* c;
        ~Soltar()
        {
            if (c) c->SoloSeries.reset();
        }
    } soltar{series.empty() ? nullptr : captura};
    Transaccion tx;
    for (size_t i = 0; i < partes.size(); ++i) {
        const Venta& parte = ventas[i];
        Dinero suyo;
        if (i + 1 == partes.size()) suyo = descuento - repartido;
        else if (!subtotal.esCero())
            suyo = (descuento * (parte.totales.subtotal.aDouble() / subtotal.aDouble())).redondeado(2);
        repartido += suyo;
        VentaPorGuardar p = d;
        p.monto = parte.totales.subtotal - suyo;
        p.descuento = suyo;
        p.puntos = parte.totales.puntos;
        if (i > 0) {
            // A reopened sale is annulled once, and a workshop order billed once, by the first
            // part; the points asked for are spent once, by the first part too (the others
            // still earn none).
            p.cargadas.clear();
            p.idOrdenServicio = 0;
            p.puntosCanje = 0;
        }
        if (soltar.c) soltar.c->SoloSeries = series[i];
        try {
            r.push_back(posteo.Guardar(p, partes[i]));
            // Every part holds the orders the first one billed: annulling one part while another
            // stands leaves them billed by that one.
            if (i > 0) tomados::CompartirOrdenes(r.front().idMov, r.back().idMov);
        } catch (const ErrorBaseDatos& e) {
            throw ErrorBaseDatos(e.numero, QStringLiteral("No se guardó ninguna parte de la venta: la parte %1 de %2 falló.\r\n")
                                               .arg(i + 1)
                                               .arg(partes.size())
                                               + e.descripcion);
        }
    }
    tx.confirmar();
    return r;
}

} // namespace

std::vector<ResultadoVenta> GuardarPartes(PosteoVenta& posteo, const VentaPorGuardar& d,
                                          const std::vector<std::vector<LineaVenta>>& partes)
{
    return posteo::Reintentando([&] { return partesUnaVez(posteo, d, partes); }, posteo.Reponedor());
}

} // namespace zelbo::ventas
