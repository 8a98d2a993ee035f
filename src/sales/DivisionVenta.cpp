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

/// Makes the parts' figures add up to the sale's `total`, the one its screen showed: what they
/// lack goes to the first part, what they hold beyond it comes off the first parts, none below
/// zero. Returns what the first part took beyond its own.
qint64 cuadrar(std::vector<qint64>& partes, qint64 total)
{
    qint64 resto = std::max<qint64>(total, 0);
    for (const qint64 p : partes) resto -= p;
    const qint64 demas = std::max<qint64>(resto, 0);
    for (qint64& p : partes) {
        const qint64 suyo = std::max(-p, resto);
        p += suyo;
        resto -= suyo;
    }
    return demas;
}

std::vector<ResultadoVenta> partesUnaVez(PosteoVenta& posteo, const VentaPorGuardar& d,
                                          const std::vector<std::vector<LineaVenta>>& partes)
{
    std::vector<ResultadoVenta> r;
    std::vector<Venta> ventas(partes.size());
    Dinero subtotal;
    for (size_t i = 0; i < partes.size(); ++i) {
        ventas[i].lineas = partes[i];
        CalcularTotales(ventas[i]);
        subtotal += ventas[i].totales.subtotal;
    }
    // Each part spends and earns the points of its own goods, counted on from the parts before
    // it as the screen counted the whole sale, so that a part's annulment takes back its own.
    Venta toda;
    toda.lnIdClienteVenta = d.idCliente;
    toda.blCanjePuntos = d.canjePuntos;
    toda.sgFactorPuntos = d.factorPuntos;
    std::vector<qint64> canje, ganados;
    for (const PuntosTramo& t : PuntosPorTramos(toda, partes)) {
        canje.push_back(t.canje);
        ganados.push_back(t.ganados);
    }
    // Points spent that no line carries go with the first part and are held by every part.
    const qint64 sinLinea = cuadrar(canje, d.canjePuntos ? d.puntosCanje : 0);
    cuadrar(ganados, d.canjePuntos ? 0 : d.puntos);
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
        p.puntos = ganados[i];
        p.puntosCanje = canje[i];
        if (i > 0) {
            // A reopened sale is annulled once, and a workshop order billed once, by the first part.
            p.cargadas.clear();
            p.idOrdenServicio = 0;
            // Nobody typed a later part's number: it moves past the parts before it.
            p.numeroPropuesto = true;
            // A return of any part counts the points of the goods of all of them together.
            p.idMovEntera = r.front().idMov;
        }
        if (soltar.c) soltar.c->SoloSeries = series[i];
        try {
            r.push_back(posteo.Guardar(p, partes[i]));
            // Every part holds the orders the first one billed: annulling one part while another
            // stands leaves them billed by that one.
            if (i > 0) tomados::CompartirOrdenes(r.front().idMov, r.back().idMov);
            if (sinLinea > 0 && partes.size() > 1)
                tomados::Anotar(r.back().idMov, tomados::Toma::Puntos, r.front().idMov, i == 0 ? double(sinLinea) : 0.0);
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
