/*
 * Posts a production as one stock movement with two headers: an egress of the raw materials at the
 * origin and an ingress of the finished product at the destination. The screen's grid rows arrive
 * as text cells, are checked and summed here, and are then posted line by line. An attempt claims
 * the document number, opens the movement, takes the stock rows, posts both sides and confirms
 * last; the retry wrapper may run that whole sequence again.
 */
#include "stock/Produccion.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/Numeracion.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <cmath>

namespace zelbo::produccion {

namespace {
// value() gives an empty string for a column the row doesn't have, so a short row reads as blank
// instead of failing.
QString celda(const LineaGrid& l, int c) { return l.celdas.value(c); }
double numero(const LineaGrid& l, int c) { return Val(celda(l, c)); }
} // namespace

QVector<ColumnaLinea> EsquemaProduccion(bool lotes)
{
    QVector<ColumnaLinea> e(col::Total);
    e[col::Cantidad] = {QStringLiteral("Cantidad"), 80, Qt::AlignCenter, EditorColumna::Numero};
    e[col::Descripcion] = {QStringLiteral("Producto"), 353, Qt::AlignLeft | Qt::AlignVCenter};
    e[col::Costo] = {QStringLiteral("Costo"), 0, Qt::AlignRight | Qt::AlignVCenter};
    e[col::Importe] = {QStringLiteral("Importe"), 0, Qt::AlignRight | Qt::AlignVCenter};
    // With lots off the column gets width 0 but stays in the grid, so the column indexes hold in
    // both modes.
    e[col::Lote] = {QStringLiteral("Lote"), lotes ? 67 : 0, Qt::AlignCenter};
    e[col::FechaV] = {QStringLiteral("Fecha V."), lotes ? 87 : 0, Qt::AlignLeft | Qt::AlignVCenter};
    return e;
}

traspasos::Revision RevisarProduccion(const QString& motivo, int idProductoFinal, const QString& destino, int idDocRg, const NumeroTecleado& nDoc)
{
    using traspasos::Revision;
    const QString titulo = QStringLiteral("Traspaso");
    if (motivo.trimmed().isEmpty()) return {Revision::Rechazo, QStringLiteral("Motivo de Egreso."), Estilo::Pregunta, titulo, true};
    if (idProductoFinal == 0) return {Revision::Rechazo, QStringLiteral("REX MADRE?"), Estilo::Pregunta, titulo};
    if (destino.isEmpty()) return {Revision::Rechazo, QStringLiteral("Destino"), Estilo::Pregunta, titulo};
    if (!nDoc.Leido()) return {Revision::Rechazo, TextoNumeroInvalido(nDoc.Texto()), Estilo::Exclamacion, titulo};
    // A question rather than a refusal, so it comes after the checks that stop the posting.
    // Document type 1 may go without a number unasked.
    if (idDocRg != 1 && nDoc.Vacio())
        return {Revision::Pregunta, QStringLiteral("No hay un documento de referencia\r¿Desea continuar"), Estilo::SiNo | Estilo::Pregunta,
                QStringLiteral("Punto de Venta")};
    return {};
}

double CantidadGenerada(const QVector<LineaGrid>& lineas)
{
    double total = 0;
    for (const LineaGrid& l : lineas) total += numero(l, col::Cantidad) * numero(l, col::Unidades);
    // 3 lines' worth of 12 plus 2 of 0.5 give 37; rounding to six decimals drops the binary
    // residue that such sums collect.
    return std::round(total * 1000000.0) / 1000000.0;
}

namespace {

// One complete attempt. The posting object, the numbering and the result are local, so a repeat
// starts with nothing left over from the attempt before.
ResultadoProduccion produccionUnaVez(const DatosProduccion& d)
{
    using namespace existencias;
    ResultadoProduccion r;
    PosteoExistencias p;
    Numeracion numeracion(d.idDocRg, Numeracion::Modo{.tomarSiguiente = d.numeroPropuesto,
                                                      .mensajeUsado = QStringLiteral("El número de documento ya existe."),
                                                      .avanzarSiempre = true});
    r.nDoc = d.nDoc.Numero();
    // Tomar may hand back another number than the one asked for, so its result replaces nDoc
    // before either header is opened with it.
    if (r.nDoc > 0) r.nDoc = numeracion.Tomar(r.nDoc);
    else numeracion.Avanzar(r.nDoc);

    r.idMov = p.AbrirMovimiento(QStringLiteral("4,4"), QStringLiteral("Traspaso a ") + d.destino + QStringLiteral(" por ") + d.motivo);
    r.idMovPVOrigen = p.AbrirEncabezado(r.idMov, d.idOrigen, codigos::TiposMovimiento::Egreso, d.idDocRg, r.nDoc, d.fecha, d.motivo);
    // Both points' rows, taken at once in the order every taker uses.
    QList<int> productos;
    for (const LineaGrid& l : d.lineas) productos << int(numero(l, col::IdProducto));
    // The finished product is taken together with the raw materials, since its row at the
    // destination is changed further down.
    productos << d.idProductoFinal;
    p.TomarExistencias({d.idOrigen, d.idDestino}, productos);
    for (const LineaGrid& l : d.lineas) {
        // Rows without a description are blank grid rows and carry nothing to post.
        if (celda(l, col::Descripcion).isEmpty()) continue;
        LineaEgreso sale;
        sale.idMovPV = r.idMovPVOrigen;
        sale.idProducto = int(numero(l, col::IdProducto));
        sale.cantidad = numero(l, col::Cantidad);
        sale.unidades = numero(l, col::Unidades);
        const int idLote = int(numero(l, col::IdLote));
        // A line without a lot id leaves from lot 1, the general lot.
        sale.idLote = idLote > 0 ? idLote : 1;
        p.EgresarDeLote(sale);
    }

    r.idMovPVDestino = p.AbrirEncabezado(r.idMov, d.idDestino, codigos::TiposMovimiento::Ingreso, d.idDocRg, r.nDoc, d.fecha,
                                         QStringLiteral("Traspaso (Producción) de ") + d.origen);
    // The finished product joins the lot it already has at the destination, else the general lot.
    r.idLote = posteo::Valor(QStringLiteral("SELECT IdLote FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? "
                                            "AND IdDerivadoDet = 0 ORDER BY IdLote LIMIT 1"),
                             {d.idDestino, d.idProductoFinal})
                   .toInt();
    if (r.idLote == 0) r.idLote = 1;
    LineaIngreso entra;
    entra.idMovPV = r.idMovPVDestino;
    entra.idProducto = d.idProductoFinal;
    entra.cantidad = d.generada;
    // The generated quantity is already in base units, so the factor is 1: 37 generated enter as
    // 37.
    entra.unidades = 1;
    entra.idLote = r.idLote;
    entra.ubicacion = QStringLiteral(" ");
    p.Ingresar(entra);
    p.Confirmar();
    return r;
}

} // namespace

ResultadoProduccion GuardarProduccion(const DatosProduccion& d)
{
    // The whole attempt is repeated, number claim included, not just the statement that failed.
    return posteo::Reintentando([&] { return produccionUnaVez(d); });
}

void DescontarExistenciaTemp(int idOrigen, int idProducto, int idLote)
{
    // The count must go down before the delete: a counter at 1 reaches 0 here and is removed by
    // the next statement.
    EjecutarSql(QStringLiteral("UPDATE ExistenciaTemp SET Contador = Contador - 1 WHERE Tipo = 2 AND IdLlave = ? AND IdProducto = ? "
                               "AND IdLote = ?"),
                {idOrigen, idProducto, idLote});
    // Only this kind and this origin: other stations' and other holders' rows are not ours to drop.
    EjecutarSql(QStringLiteral("DELETE FROM ExistenciaTemp WHERE Tipo = 2 AND IdLlave = ? AND Contador <= 0"), {idOrigen});
}

} // namespace zelbo::produccion
