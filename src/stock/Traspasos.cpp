/*
 * Posts stock transfers between two points of sale and prepares the grid rows around them. An
 * attempt claims the number, opens the movement with its origin header, takes the stock rows,
 * claims the service order if there is one, moves the lines, stores the serials and confirms last.
 * The destination header is opened by the first line that needs it, and a destination of type
 * Sucursal gets none. The remaining functions work on plain data: they check the input, lay out
 * serial rows and split loaded quantities into product and presentations.
 */
#include "stock/Traspasos.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "posting/CambioOrden.h"
#include "posting/Numeracion.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <cmath>

namespace zelbo::traspasos {

namespace {

// Limit for a serial row's Unidades cell, which counts serial numbers there: a row below it takes
// another text, a row at it is full.
constexpr int kUnidadesPorFila = 4;

QString celda(const LineaGrid& l, int c) { return l.celdas.value(c); }
double numero(const LineaGrid& l, int c) { return Val(celda(l, c)); }

} // namespace

QVector<ColumnaLinea> EsquemaTraspaso(bool lotes)
{
    const auto izq = Qt::AlignLeft | Qt::AlignVCenter;
    const auto der = Qt::AlignRight | Qt::AlignVCenter;
    const auto cen = Qt::AlignCenter;
    QVector<ColumnaLinea> e(col::Total);
    e[col::Cantidad] = {QStringLiteral("Cantidad"), 80, cen, EditorColumna::Numero};
    e[col::Descripcion] = {QStringLiteral("Producto"), 287, izq};
    e[col::Costo] = {QStringLiteral("Costo"), 87, der};
    e[col::Importe] = {QStringLiteral("Importe"), 87, der};
    // Width 0 hides the lot columns without shifting the indexes of the others.
    e[col::Lote] = {QStringLiteral("Lote"), lotes ? 67 : 0, cen};
    e[col::FechaV] = {QStringLiteral("Fecha V."), lotes ? 87 : 0, izq};
    return e;
}

Revision RevisarTraspaso(const QString& motivo, const QString& origen, const QString& destino, int idDocRg, const NumeroTecleado& nDoc)
{
    if (motivo.trimmed().isEmpty())
        return {Revision::Rechazo, QStringLiteral("Motivo de Egreso."), Estilo::Pregunta, QStringLiteral("Punto de Venta"), true};
    // Compared by name and ahead of the empty check, so two empty names are reported as the same
    // origin.
    if (destino == origen)
        return {Revision::Rechazo, QStringLiteral("El traspaso no puede realizarse \r\nhacia el mismo Origen. "), Estilo::Critico,
                QStringLiteral("Error")};
    if (destino.isEmpty()) return {Revision::Rechazo, QStringLiteral("Eliga el destino."), Estilo::Exclamacion, QString()};
    if (!nDoc.Leido())
        return {Revision::Rechazo, TextoNumeroInvalido(nDoc.Texto()), Estilo::Exclamacion, QStringLiteral("Punto de Venta")};
    // Asked after the refusals, so the user confirms only a transfer that passed them. Type 1
    // needs no reference number.
    if (idDocRg != 1 && nDoc.Vacio())
        return {Revision::Pregunta, QStringLiteral("No hay un documento de referencia\r¿Desea continuar"), Estilo::SiNo | Estilo::Pregunta,
                QStringLiteral("Punto de Venta")};
    return {};
}

void QuitarFilasVacias(QVector<LineaGrid>& lineas)
{
    lineas.removeIf([](const LineaGrid& l) { return celda(l, col::Descripcion).isEmpty(); });
}

// Picks the state the serials get on arrival: external RMA, workshop, or in stock for the other
// kinds of point.
int EstadoSerieDestino(int tipoPV)
{
    using namespace codigos;
    if (tipoPV == TiposPVenta::Rma) return EstadosNSerie::RmaExterno;
    if (tipoPV == TiposPVenta::Taller) return EstadosNSerie::RmaLocal;
    return EstadosNSerie::EnBodega;
}

namespace {

// One complete attempt, run again from the top on a retry; its result and posting object are
// local, so nothing of them carries over.
ResultadoTraspaso traspasoUnaVez(const DatosTraspaso& d)
{
    using namespace existencias;
    ResultadoTraspaso r;
    PosteoExistencias p;

    // The number is claimed before any header exists, so that only another document holds it.
    Numeracion numeracion(d.idDocRg, Numeracion::Modo{.tomarSiguiente = d.numeroPropuesto,
                                                      .mensajeUsado = QStringLiteral("El número de documento ya existe."),
                                                      .avanzarSiempre = true});
    // Nothing typed is no reference number (0), asked for at the screen.
    r.nDoc = d.nDoc.Numero();
    // Tomar's result is kept because it may differ from the number asked for, and both headers
    // must show the same one.
    if (r.nDoc > 0) r.nDoc = numeracion.Tomar(r.nDoc);
    else numeracion.Avanzar(r.nDoc);

    const int tipoDestino = posteo::Valor(QStringLiteral("SELECT TipoPv FROM PVentas WHERE IdPVenta = ?"), {d.idDestino}).toInt();
    // For a Sucursal just the egress is posted, so idMovPVDestino stays 0 and the serials' arrival
    // is skipped too.
    const bool sucursal = tipoDestino == codigos::TiposPVenta::Sucursal;

    r.idMov = p.AbrirMovimiento(QStringLiteral("4,4"), QStringLiteral("Traspaso de ") + d.origen + QStringLiteral(" por ") + d.motivo);
    r.idMovPVOrigen = p.AbrirEncabezado(r.idMov, d.idOrigen, codigos::TiposMovimiento::Egreso, d.idDocRg, r.nDoc, d.fecha, d.motivo);
    // Both points' rows, taken at once in the order every taker uses.
    QList<int> productos;
    for (const LineaGrid& l : d.lineas) productos << int(numero(l, col::IdProducto));
    p.TomarExistencias({d.idOrigen, d.idDestino}, productos);
    // The order before its lines, as the workshop's own save takes them. Claimed under the
    // movement and the change stamp its parts were loaded with, still open and not billed:
    // another station's transfer, conclusion, sale or save of it since then would have these
    // parts moved twice or moved after the order no longer asks for them.
    if (d.idOrdenServicio > 0) {
        // The conditions and the write are one statement, so the row count is the test: anything
        // but 1 means the order no longer matches. COALESCE lets an order without a movement match
        // an expected 0. The origin header must exist by now, as its id is written here.
        if (posteo::Ejecutar(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = ?, IdPVenta = ? WHERE IdOrdenServicio = ? "
                                            "AND COALESCE(IdMovPV, 0) = ? AND Estado <> ? AND COALESCE(IdVenta, 0) = 0"),
                             {r.idMovPVOrigen, d.idDestino, d.idOrdenServicio, d.idMovPVOrden, codigos::EstadosOrdenServicio::Concluida})
            != 1)
            posteo::Rechazar(posteo::kOrdenCambiada);
        posteo::ReclamarCambioOrden(d.idOrdenServicio, d.cambioOrden);
    }

    for (const LineaGrid& l : d.lineas) {
        // Rows marked "0" hold serial texts, and their Unidades cell counts serials, not base
        // units; posting them would move goods that aren't there.
        if (celda(l, col::Descripcion).isEmpty() || celda(l, col::Marca) == QLatin1String("0")) continue;
        const QString combo = celda(l, col::Combo);
        // A group of "2" marks a component; "-2" or an empty cell does not.
        const bool componente = !combo.isEmpty() && Val(combo) >= 0;
        const int idProducto = int(numero(l, col::IdProducto));
        const int idLote = int(numero(l, col::IdLote));
        const double cantidad = numero(l, col::Cantidad);
        const double unidades = numero(l, col::Unidades);

        LineaEgreso sale;
        sale.idMovPV = r.idMovPVOrigen;
        sale.idProducto = idProducto;
        sale.cantidad = cantidad;
        sale.unidades = unidades;
        sale.idLote = idLote > 0 ? idLote : 1;
        sale.sinExistencia = componente;
        p.EgresarDeLote(sale);

        if (!sucursal) {
            // Opened once, by the first posted line, and reused by the rest; a grid with nothing
            // to post leaves no destination header.
            if (r.idMovPVDestino == 0)
                r.idMovPVDestino = p.AbrirEncabezado(r.idMov, d.idDestino, codigos::TiposMovimiento::Ingreso, d.idDocRg, r.nDoc, d.fecha,
                                                     QStringLiteral("Traspaso de ") + d.origen);
            LineaIngreso entra;
            entra.idMovPV = r.idMovPVDestino;
            entra.idProducto = idProducto;
            entra.cantidad = cantidad;
            entra.unidades = unidades;
            // Taken from the egress rather than the cell, so a line without a lot lands in lot 1
            // on both sides.
            entra.idLote = sale.idLote;
            entra.ubicacion = celda(l, col::Ubicacion);
            entra.sinExistencia = componente;
            p.Ingresar(entra);
        }
        // The order's part goes down by the quantity as typed, not in base units, because the row
        // is matched by presentation as well: 5 asked and 2 moved leave 3. Rounding lets a fully
        // moved part reach exactly zero for the delete below.
        if (d.idOrdenServicio > 0)
            posteo::Ejecutar(QStringLiteral("UPDATE ServiciosOrdenS SET Cantidad = ROUND(Cantidad - ?, 6) WHERE IdTipo = 1 "
                                            "AND IdServicio = ? AND IdDerivado = ? AND IdOrdenServicio = ?"),
                             {cantidad, idProducto, int(numero(l, col::IdDerivado)), d.idOrdenServicio});
    }

    // Serials are stored only with the preference on, a capture present and CargarProd set;
    // otherwise s is null and the step is skipped.
    CapturaSeries* s = blNumerosDeSerie && d.series && d.series->CargarProd ? d.series : nullptr;
    if (s) {
        s->Estado = codigos::EstadosNSerie::SalidaBodega;
        s->GuardarCambios(r.idMovPVOrigen);
        if (r.idMovPVDestino != 0) {
            // The same capture is saved twice, so its state must be switched between the exit and
            // the arrival.
            s->Estado = EstadoSerieDestino(tipoDestino);
            s->GuardarCambios(r.idMovPVDestino);
        }
    }

    // Runs after all lines, since several of them may reduce the same part. Parts with a remainder
    // stay on the order.
    if (d.idOrdenServicio > 0)
        posteo::Ejecutar(QStringLiteral("DELETE FROM ServiciosOrdenS WHERE IdTipo = 1 AND ROUND(Cantidad, 6) = 0 AND IdOrdenServicio = ?"),
                         {d.idOrdenServicio});
    // Last, after the stock, order and serial writes: an exception in any of those steps never
    // gets here.
    p.Confirmar();
    return r;
}

} // namespace

ResultadoTraspaso GuardarTraspaso(const DatosTraspaso& d)
{
    // Recordar runs before the first attempt, while the capture is still as the caller passed it;
    // an attempt changes its Estado. Without a capture there is nothing to remember.
    return posteo::Reintentando([&] { return traspasoUnaVez(d); }, d.series ? d.series->Recordar() : nullptr);
}

// Places each serial under its product line, filling the last open row before starting another.
// With A and B on one line, A inserts a row reading "S/ A" with count 1; B finds that row below
// the limit and makes it "S/ A   S/ B" with count 2. After four single serials, the fifth starts a
// new row beneath.
void AgregarFilasSeries(QVector<LineaGrid>& lineas, const QVector<existencias::SerieCapturada>& series)
{
    for (const existencias::SerieCapturada& s : series) {
        const bool rango = !s.NSerie.isEmpty() && !s.NSerieFin.isEmpty();
        int insercion = -1;
        int copia = -1;
        bool nueva = true;
        for (int f = 0; f < lineas.size(); ++f) {
            const LineaGrid& l = lineas[f];
            // Serial rows match as well, because they carry copies of the line's product and
            // presentation ids.
            if (int(numero(l, col::IdProducto)) != s.IdProducto || int(numero(l, col::IdDerivado)) != s.IdDerivado) continue;
            const int unidades = int(numero(l, col::Unidades));
            if (celda(l, col::Marca) != QLatin1String("0")) {
                // The line itself is the fallback position; the scan goes on, as serial rows below
                // it may still have room.
                insercion = copia = f;
                nueva = true;
            } else if (unidades < kUnidadesPorFila) {
                insercion = f;
                nueva = false;
                break;
            } else if (unidades == kUnidadesPorFila) {
                // A full row moves the insertion point down, so the next row comes after it and
                // the serials keep their order.
                insercion = f;
                nueva = true;
            }
        }
        if (insercion < 0) continue; // a serial of no line on the grid
        const QString texto = rango ? QStringLiteral("S/ Del ") + s.NSerie + QStringLiteral(" Al ") + s.NSerieFin : QStringLiteral("S/ ") + s.NSerie;
        // A range counts as two, one for each end shown, however many serials lie between.
        const int cuenta = rango ? 2 : 1;
        if (nueva) {
            // Sized like its neighbour, so the new row has a cell for each grid column.
            LineaGrid fila{QVector<QString>(lineas[insercion].celdas.size())};
            fila.celdas[col::Descripcion] = texto;
            fila.celdas[col::Unidades] = QString::number(cuenta);
            if (copia >= 0) {
                // These ids let the next serial of the same line find this row.
                fila.celdas[col::IdProducto] = celda(lineas[copia], col::IdProducto);
                fila.celdas[col::IdDerivado] = celda(lineas[copia], col::IdDerivado);
            }
            fila.celdas[col::Marca] = QStringLiteral("0");
            lineas.insert(insercion + 1, fila);
        } else {
            LineaGrid& fila = lineas[insercion];
            fila.celdas[col::Descripcion] += QStringLiteral("   ") + texto;
            fila.celdas[col::Unidades] = QString::number(int(numero(fila, col::Unidades)) + cuenta);
        }
    }
}

// Splits base units into whole product units and then presentations, greedily in the order given,
// so that order decides the result. With 12 units per product and a presentation of 6, 30 gives 2
// products and 1 presentation. 31 leaves 1 over, which returns to the product as a fraction:
// 2.083333.
QVector<PiezaCarga> PartirCantidad(double base, double uBase, const QVector<Presentacion>& presentaciones)
{
    QVector<PiezaCarga> piezas;
    if (base <= 0) return piezas;
    // Whole units of a base of 0 would divide by zero: everything stays with the product line.
    if (uBase <= 0) return {PiezaCarga{0, base}};
    const double exacta = std::round(base * 1000000.0) / 1000000.0;
    // The tolerance, half of the sixth decimal, keeps a quotient such as 2.9999999999 from being
    // cut down to 2.
    const double enteras = std::floor(exacta / uBase + 0.0000005);
    double resto = std::round((exacta - enteras * uBase) * 1000000.0) / 1000000.0;
    QVector<PiezaCarga> derivados;
    for (const Presentacion& p : presentaciones) {
        if (resto <= 0.0000005) break;
        // A presentation of 0 units would divide by zero below.
        if (p.unidades <= 0) continue;
        const double n = std::floor(resto / p.unidades + 0.0000005);
        if (n <= 0) continue;
        derivados.append(PiezaCarga{p.idDerivado, n});
        resto = std::round((resto - n * p.unidades) * 1000000.0) / 1000000.0;
    }
    const double producto = enteras + (resto > 0.0000005 ? resto / uBase : 0.0);
    // The product piece comes first and is left out when presentations cover everything: 6 with
    // the sizes above gives just one presentation.
    if (producto > 0) piezas.append(PiezaCarga{0, std::round(producto * 1000000.0) / 1000000.0});
    piezas += derivados;
    return piezas;
}

QString TextoSerieCargada(const QString& etiqueta, const QString& nSerie, const QString& nSerieFin)
{
    // Both ends are needed for the range text; otherwise nSerie is shown alone, even if an end was
    // given.
    if (!nSerie.isEmpty() && !nSerieFin.isEmpty())
        return etiqueta + QStringLiteral(" Del  ") + nSerie + QStringLiteral("  Al  ") + nSerieFin + QStringLiteral("  ");
    return etiqueta + QStringLiteral(" ") + nSerie + QStringLiteral("  ");
}

} // namespace zelbo::traspasos
