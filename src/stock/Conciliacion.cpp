/*
 * Posts the stock movements that are neither a sale nor a purchase, working from grid lines whose
 * cells are text. GuardarMovimiento and GuardarAjuste each hand one whole attempt to
 * posteo::Reintentando. An attempt takes the document number and the stock rows, opens the log row
 * and its headers, posts the lines LineaDeProducto accepts and calls Confirmar last, so a refusal
 * thrown on the way leaves it uncalled. A client's return of a loaded sale is first measured
 * against what that sale took out, by product and by lot.
 */
#include "stock/Conciliacion.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "posting/Numeracion.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "posting/Puntos.h"
#include "posting/Reintento.h"
#include "posting/Sentencias.h"
#include "schema/Codigos.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace zelbo::conciliacion {

using existencias::PosteoExistencias;

// The vector has an entry for every column, so Columna values index it directly; columns not set
// here keep ColumnaLinea's defaults. Without lots the two lot columns stay with width 0, which
// leaves the other indexes unchanged.
QVector<ColumnaLinea> EsquemaConciliacion(bool lotes)
{
    const auto centro = Qt::AlignCenter;
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QVector<ColumnaLinea> e(kColumnas);
    e[cCantidad] = {QStringLiteral("Cantidad"), 80, centro, EditorColumna::Numero};
    e[cDescripcion] = {QStringLiteral("Producto"), 287};
    e[cValorU] = {QStringLiteral("Valor/U"), 87, derecha};
    e[cTotal] = {QStringLiteral("Total"), 87, derecha};
    e[cLote] = {QStringLiteral("Lote"), lotes ? 67 : 0, centro};
    e[cFechaV] = {QStringLiteral("Fecha V."), lotes ? 87 : 0, Qt::AlignLeft | Qt::AlignVCenter, EditorColumna::Fecha};
    e[cFacturar].alineacion = centro;
    return e;
}

QString TextoClase(Clase c)
{
    switch (c) {
    case Clase::Egreso: return QStringLiteral("Egreso");
    case Clase::Ingreso: return QStringLiteral("Ingreso");
    case Clase::DevolucionProveedores: return QStringLiteral("Devolución a Proveedores");
    case Clase::DevolucionClientes: return QStringLiteral("Devolución de Clientes");
    case Clase::Ajuste: return QStringLiteral("Ajuste de Inventario");
    }
    return {};
}

// The match with TextoClase is exact, accents and case included; other text gives nullopt. The
// list is written by hand, so a new kind must be added here as well as in TextoClase.
std::optional<Clase> ClaseDeTexto(const QString& texto)
{
    for (Clase c : {Clase::Egreso, Clase::Ingreso, Clase::DevolucionProveedores, Clase::DevolucionClientes, Clase::Ajuste})
        if (TextoClase(c) == texto) return c;
    return std::nullopt;
}

// A count is no issue here, although it can post both ways: ajusteUnaVez picks the direction line
// by line from the sign of Diferencia.
bool EsSalida(Clase c) { return c == Clase::Egreso || c == Clase::DevolucionProveedores; }

QString Direccion(Clase c) { return EsSalida(c) ? QStringLiteral("Egreso") : QStringLiteral("Ingreso"); }

QList<Clase> ClasesOfrecidas(bool ingresoHabilitado, bool traspasoHabilitado, int rol)
{
    QList<Clase> r;
    if (ingresoHabilitado) r << Clase::Egreso << Clase::Ingreso;
    r << Clase::DevolucionProveedores << Clase::DevolucionClientes;
    if (rol == 1 && ingresoHabilitado && traspasoHabilitado) r << Clase::Ajuste;
    return r;
}

LimitesCantidad Limites(Clase c)
{
    if (c == Clase::Ajuste) return {-999999, 999999, 0};
    return {};
}

bool LineaDeProducto(const LineaGrid& l)
{
    // The size is tested first because the cells are indexed directly. Passing it proves nothing
    // about columns after cIndicador, such as cExistencia, which are read through celda.
    return l.celdas.size() > cIndicador && !l.celdas[cDescripcion].isEmpty() && LeerNumero(l.celdas[cIndicador]) != 0;
}

QDate LeerFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // Day comes before month. The second format takes what the first refuses for its missing
    // zeros, such as 5/3/2024, and the ISO attempt cuts off any time after ten characters.
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

Dinero MontoCelda(const QString& texto)
{
    QString limpio;
    for (QChar c : texto)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')) limpio += c;
    return Dinero::desdeTexto(limpio);
}

namespace {

QString celda(const LineaGrid& l, int c) { return c < l.celdas.size() ? l.celdas[c] : QString(); }
double numero(const LineaGrid& l, int c)
{
    // Whole numbers, what nearly every cell of a count holds, without the general parser's
    // character-by-character copy: a count posts thousands of lines.
    const QString t = celda(l, c);
    const qsizetype inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Up to fifteen digits fit a qint64 without overflow and a double without rounding. An empty
    // cell or a lone minus has no digit and goes to LeerNumero.
    if (t.size() > inicio && t.size() - inicio <= 15) {
        qint64 v = 0;
        qsizetype i = inicio;
        for (; i < t.size(); ++i) {
            const char16_t u = t[i].unicode();
            // Anything but a plain digit stops i short of the size, and LeerNumero reads the whole
            // text: 12.5 stops at index 2, while -12 runs to the end and gives -12.
            if (u < u'0' || u > u'9') break;
            v = v * 10 + (u - u'0');
        }
        if (i == t.size()) return inicio ? -double(v) : double(v);
    }
    return LeerNumero(t);
}

/// The number the movement is stored under: `m.nDoc`, or the next free one when that was a
/// proposal another document took; a typed number the type already gave is refused.
qint64 TomarNumero(const Movimiento& m)
{
    const qint64 tecleado = m.nDoc.Numero();
    if (tecleado == 0) return 0;
    Numeracion::Modo modo;
    modo.tomarSiguiente = m.numeroPropuesto;
    modo.mensajeUsado = kNumeroUsado;
    return Numeracion(m.idDocRg, modo).Elegir(tecleado);
}

// Receipts and counts share this but express the quantity differently: movimientoUnaVez passes the
// typed quantity with its units per presentation, ajusteUnaVez passes base units with 1. The lot
// goes by key and by name, and the caller may still clear the key.
existencias::LineaIngreso LineaEntrada(int idMovPV, const LineaGrid& l, double cantidad, double unidades)
{
    existencias::LineaIngreso li;
    li.idMovPV = idMovPV;
    li.idProducto = int(numero(l, cIdProducto));
    li.cantidad = cantidad;
    li.unidades = unidades;
    li.idLote = int(numero(l, cIdLote));
    li.lote = celda(l, cLote).trimmed();
    li.fechaV = LeerFecha(celda(l, cFechaV));
    li.ubicacion = celda(l, cUbicacion);
    return li;
}

/// The goods of a product whose sale took them from lots go back into those lots: into each lot
/// no more than the sale took from it less what earlier returns of the sale put back into it.
/// What the sale sold beyond its recorded lots counts as taken from the general lot.
void comprobarLotesDevueltos(const Movimiento& m, const QVector<existencias::PiezaLote>& piezas, int idProducto,
                             const QString& producto, double ubase, double vendido)
{
    if (piezas.isEmpty()) return;
    QHash<int, double> tomado;
    double registrado = 0;
    for (const existencias::PiezaLote& p : piezas) {
        tomado[p.idLote] += p.cantidad;
        registrado += p.cantidad;
    }
    // With 10 sold and lots recorded for 7, the other 3 are added to lot 1, the general one, so
    // that many more may come back there.
    if (vendido > registrado) tomado[1] += vendido - registrado;
    QHash<int, double> devuelto;
    QHash<int, QString> nombres;
    QVector<int> orden;
    for (const LineaGrid& l : m.lineas) {
        if (!LineaDeProducto(l) || int(numero(l, cIdProducto)) != idProducto) continue;
        const int idLote = int(numero(l, cIdLote));
        if (!devuelto.contains(idLote)) orden.append(idLote);
        // The sum is in base units, as 2 boxes of 12 add 24. Lines of the same lot are added up
        // before the check, since each could fit alone and the total not.
        devuelto[idLote] += numero(l, cCantidad) * numero(l, cUBase);
        nombres.insert(idLote, celda(l, cLote).trimmed());
    }
    for (int idLote : orden) {
        // Earlier returns are found by the key movimientoUnaVez gives the log row: code 4 with the
        // sale as IdLLave. This return has not written its lines yet, so it does not count itself.
        // With no earlier return the SUM is NULL and reads as 0.
        const double antes = posteo::Valor(
            QStringLiteral("SELECT SUM(ml.Cantidad) FROM Movimientos mv JOIN MovPVenta h ON h.IdMov = mv.IdMov "
                           "JOIN DetalleMovPVenta l ON l.IdMovPV = h.IdMovPV JOIN MovPVLote ml ON ml.IdDetMovPV = l.IdDetMovPV "
                           "WHERE mv.Tablas = '4' AND mv.IdLLave = ? AND h.TipoM = 1 AND h.Estado <> 0 AND l.IdProducto = ? "
                           "AND ml.IdLote = ?"),
            {m.idVenta, idProducto, idLote}).toDouble();
        const double queda = tomado.value(idLote) - antes;
        if (devuelto.value(idLote) > queda + 0.0000005) {
            QString lote = nombres.value(idLote);
            if (lote.isEmpty())
                lote = posteo::Valor(QStringLiteral("SELECT Lote FROM Lotes WHERE IdLote = ?"), {idLote}).toString().trimmed();
            posteo::Rechazar(QStringLiteral("La devolución de %1 en el lote %2 excede lo que la venta tomó de ese lote: "
                                            "quedan %3 por devolver en él.")
                                 .arg(producto, lote, TextoValor(QVariant(std::max(0.0, queda) / ubase))));
        }
    }
}

/// A client's return of a loaded sale takes back no more of a product, in base units, than the
/// sale took out less what earlier returns of it took back. The sale's row is claimed before
/// anything is read: two stations returning the same sale wait for each other. Returns, for each
/// product, the share of what the sale sold of it that is back with this return.
QVector<std::pair<int, double>> comprobarDevolucion(const Movimiento& m)
{
    // An annulled sale's goods went back into stock with its annulment: they cannot come back twice.
    if (posteo::Ejecutar(QStringLiteral("UPDATE Ventas SET Estado = Estado WHERE IdVenta = ? AND Estado <> ?"),
                         {m.idVenta, codigos::EstadosVenta::Anulada})
        != 1)
        posteo::Rechazar(posteo::Valor(QStringLiteral("SELECT 1 FROM Ventas WHERE IdVenta = ?"), {m.idVenta}).isValid()
                             ? QStringLiteral("La venta de la devolución fue anulada.")
                             : QStringLiteral("La venta de la devolución ya no existe."));
    QHash<int, double> devueltas;
    QVector<int> orden;
    for (const LineaGrid& l : m.lineas) {
        if (!LineaDeProducto(l)) continue;
        const int idProducto = int(numero(l, cIdProducto));
        if (!devueltas.contains(idProducto)) orden.append(idProducto);
        devueltas[idProducto] += numero(l, cCantidad) * numero(l, cUBase);
    }
    // These two reads must stay below the update of the sale's row; made earlier, they could miss
    // a return another station was just finishing.
    const QHash<int, QVector<existencias::PiezaLote>> vendidos = LotesVendidos(m.idVenta);
    const QHash<int, puntos::Devuelto> ya = puntos::VendidoYDevuelto(m.idVenta);
    QVector<std::pair<int, double>> vuelta;
    for (int idProducto : orden) {
        const double vendido = ya.value(idProducto).vendido;
        const double antes = ya.value(idProducto).devuelto;
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT UBase, Producto FROM Productos WHERE IdProducto = ?"), {idProducto});
        const bool hay = q.next();
        const double ubase = hay && q.value(0).toDouble() > 0 ? q.value(0).toDouble() : 1;
        const QString producto = hay ? q.value(1).toString().trimmed() : QString::number(idProducto);
        q.finish();
        // With 24 sold, 12 returned earlier and 18 now, 30 exceeds 24 and the return is refused;
        // at a UBase of 12 the message says 1 is left.
        if (devueltas.value(idProducto) + antes > vendido + 0.0000005)
            posteo::Rechazar(QStringLiteral("La devolución de %1 excede lo vendido: de esa venta quedan %2 por devolver.")
                                 .arg(producto, TextoValor(QVariant(std::max(0.0, vendido - antes) / ubase))));
        comprobarLotesDevueltos(m, vendidos.value(idProducto), idProducto, producto, ubase, vendido);
        // The share includes earlier returns: of 24 sold, 6 back before and 6 now give 0.5.
        // Testing vendido first avoids a division by 0.
        if (vendido > 0) vuelta.append({idProducto, (devueltas.value(idProducto) + antes) / vendido});
    }
    return vuelta;
}

} // namespace

// Lines marked kLineaSinExistencia are left out, and COALESCE keeps those whose Valor1 is NULL,
// which a bare comparison would drop. A product without lot rows has no entry, so value() gives
// the caller an empty list and the check by lot is skipped.
QHash<int, QVector<existencias::PiezaLote>> LotesVendidos(int idVenta)
{
    QHash<int, QVector<existencias::PiezaLote>> r;
    QSqlQuery& q = posteo::preparada(
        QStringLiteral("SELECT d.IdProducto, l.IdLote, l.Cantidad FROM Ventas v JOIN MovPVenta h ON h.IdMov = v.IdMov "
                       "JOIN DetalleMovPVenta d ON d.IdMovPV = h.IdMovPV JOIN MovPVLote l ON l.IdDetMovPV = d.IdDetMovPV "
                       "WHERE v.IdVenta = ? AND h.TipoM = 2 AND COALESCE(d.Valor1, '') <> ? ORDER BY d.IdDetMovPV, l.IdLote"),
        {idVenta, existencias::kLineaSinExistencia});
    while (q.next()) r[q.value(0).toInt()].append(existencias::PiezaLote{q.value(1).toInt(), q.value(2).toDouble()});
    q.finish();
    return r;
}

namespace {

// Runs inside the return's posting, before its final Confirmar, so a refusal here stops the whole
// return. The balance goes down first, and the figure MoverBalance hands back is written with the
// cash line. Document type 1 keeps the typed number; other types get theirs from NumerarRecibo.
qint64 GuardarReembolso(int idMov, const ReembolsoEfectivo& r)
{
    RechazarCajaRutero(r.idCaja);
    PosteoCaja caja;
    const Dinero saldo = caja.MoverBalance(r.idCaja, -r.monto);
    EncabezadoCaja e;
    e.idMov = idMov;
    e.idCaja = r.idCaja;
    e.idDocRg = r.idDocRg;
    // The number is taken here, under the claim on the type's counter.
    e.nDoc = r.idDocRg == 1 ? r.nDoc.Numero() : caja.NumerarRecibo(r.idDocRg, r.nDoc.Numero(), r.numeroPropuesto);
    e.fecha = r.fecha;
    e.motivo = QStringLiteral("Por ") + r.descripcion;
    e.tipoM = 2;
    const int idMovCaja = caja.AbrirMovimiento(e);
    caja.AgregarLinea(idMovCaja, 0, 1, r.monto, saldo, 1);
    caja.Confirmar();
    return e.nDoc;
}

/// The point's rows the lines move, taken at once in the order every taker uses.
void tomarExistencias(PosteoExistencias& p, const Movimiento& m)
{
    QList<int> productos;
    for (const LineaGrid& l : m.lineas)
        if (LineaDeProducto(l)) productos << int(numero(l, cIdProducto));
    p.TomarExistencias({m.idPVenta}, productos);
}

} // namespace

namespace {

// One complete attempt, which Reintentando may run again. The return check comes after the stock
// rows are taken and before this movement writes its own log row and lines, which would otherwise
// be counted as an earlier return.
Resultado movimientoUnaVez(const Movimiento& m, existencias::CapturaNSerie* series, const NotaDevolucion* nota,
                            const ReembolsoEfectivo* reembolso)
{
    PosteoExistencias p;
    const qint64 nDoc = TomarNumero(m);
    // The stock rows before the sale a return is of: one order for every writer.
    tomarExistencias(p, m);
    const bool salida = EsSalida(m.clase);
    // The sale counts for a client's return alone: another kind that carries an idVenta is logged
    // with 0 and skips the check.
    const int idVenta = m.clase == Clase::DevolucionClientes ? m.idVenta : 0;
    const QVector<std::pair<int, double>> vuelta = idVenta > 0 ? comprobarDevolucion(m) : QVector<std::pair<int, double>>();
    Resultado r;
    r.nDoc = nDoc;
    // A client's return keeps the sale it came from as the log row's key, so that the next
    // return of that sale knows what was already taken back.
    r.idMov = p.AbrirMovimiento(QStringLiteral("4"),
                                (salida ? QStringLiteral("Conciliación en ") : QStringLiteral("Ingreso a ")) + m.pVenta
                                    + QStringLiteral(" por ") + m.motivo,
                                idVenta);
    const int idMovPV = p.AbrirEncabezado(r.idMov, m.idPVenta, salida ? 2 : 1, m.idDocRg, nDoc, m.fecha, m.motivo);
    for (const LineaGrid& l : m.lineas) {
        if (!LineaDeProducto(l)) continue;
        const double cantidad = numero(l, cCantidad);
        const double unidades = numero(l, cUBase);
        if (salida) {
            existencias::LineaEgreso le;
            le.idMovPV = idMovPV;
            le.idProducto = int(numero(l, cIdProducto));
            le.cantidad = cantidad;
            le.unidades = unidades;
            le.idLote = int(numero(l, cIdLote));
            p.EgresarDeLote(le);
        } else {
            p.Ingresar(LineaEntrada(idMovPV, l, cantidad, unidades));
        }
    }
    p.Terminar(idMovPV, m.idDocRg, nDoc, series);
    // The points the goods earned go with them; those they cost come back to the client.
    puntos::AjustarPorDevolucion(r.idMov, idVenta, vuelta);
    if (nota) notas::GuardarNotaCredito(r.idMov, *nota);
    if (reembolso) r.nDocCaja = GuardarReembolso(r.idMov, *reembolso);
    p.Confirmar();
    r.idMovPV = idMovPV;
    return r;
}

} // namespace

// An attempt does not change m, nota or reembolso, so a new one starts from the same data. The
// serial capture can change, which is why Recordar is called before the first attempt and its
// result goes along as the second argument.
Resultado GuardarMovimiento(const Movimiento& m, existencias::CapturaNSerie* series, const NotaDevolucion* nota,
                            const ReembolsoEfectivo* reembolso)
{
    return posteo::Reintentando([&] { return movimientoUnaVez(m, series, nota, reembolso); }, series ? series->Recordar() : nullptr);
}

// The stock comes from the line's own cExistencia cell, not from a fresh read. With 24 in stock
// and 3 boxes of 12 counted, 24 - 36 gives -12, a surplus. A difference that rounds to 0 posts
// nothing.
qint64 Diferencia(const LineaGrid& l)
{
    return RedondeoBancario(numero(l, cExistencia) - numero(l, cUBase) * numero(l, cCantidad));
}

namespace {

Resultado ajusteUnaVez(const Movimiento& m)
{
    PosteoExistencias p;
    bool hayLineas = false;
    for (const LineaGrid& l : m.lineas) hayLineas = hayLineas || LineaDeProducto(l);
    // Refusing here, before TomarNumero, keeps an empty count away from the numbering.
    if (!hayLineas) posteo::Rechazar(kAjusteVacio);
    const qint64 nDoc = TomarNumero(m);
    Resultado r;
    r.nDoc = nDoc;
    r.idMov = p.AbrirMovimiento(QStringLiteral(""), QStringLiteral("Ajuste de Inventario en ") + m.pVenta);
    tomarExistencias(p, m);
    // 0 means the header is not open yet. The first line that needs a header opens it, so a count
    // with shortages alone leaves no empty receipt behind.
    int salida = 0, entrada = 0;
    QHash<int, QString> nombresLote; // a count names few lots, each read once
    for (const LineaGrid& l : m.lineas) {
        if (!LineaDeProducto(l)) continue;
        const qint64 d = Diferencia(l);
        if (d > 0) {
            if (!salida) salida = p.AbrirEncabezado(r.idMov, m.idPVenta, 2, m.idDocRg, nDoc, m.fecha, m.motivo);
            existencias::LineaEgreso le;
            le.idMovPV = salida;
            le.idProducto = int(numero(l, cIdProducto));
            le.cantidad = double(d);
            le.idLote = int(numero(l, cIdLote));
            p.EgresarDeLote(le);
            r.idMovPV = salida;
        } else if (d < 0) {
            if (!entrada) entrada = p.AbrirEncabezado(r.idMov, m.idPVenta, 1, m.idDocRg, nDoc, m.fecha, m.motivo);
            // The surplus is made positive and sent in base units: d = -12 enters 12 units of 1,
            // whatever presentation was counted.
            existencias::LineaIngreso li = LineaEntrada(entrada, l, double(-d), 1);
            // The line keeps the lot it was counted in; a name typed over it that names no lot
            // of the product puts the surplus in a new lot of that name.
            if (li.idLote > 0 && !li.lote.isEmpty()) {
                // The lot's stored name is compared with the cell: equal text keeps the key,
                // different text clears it so that the name decides.
                auto n = nombresLote.constFind(li.idLote);
                if (n == nombresLote.constEnd())
                    n = nombresLote.insert(
                        li.idLote, posteo::valor(QStringLiteral("SELECT Lote FROM Lotes WHERE IdLote = ?"), {li.idLote}).toString().trimmed());
                if (li.lote != n.value()) li.idLote = 0;
            }
            p.Ingresar(li);
            r.idMovPV = entrada;
        }
    }
    // One call closes the count even with both headers open, using the issue's if there is one.
    // When each line matches its stock there is no header: the log row is still confirmed and
    // idMovPV stays 0.
    if (salida || entrada) p.Terminar(salida ? salida : entrada, m.idDocRg, nDoc);
    p.Confirmar();
    return r;
}

} // namespace

Resultado GuardarAjuste(const Movimiento& m)
{
    return posteo::Reintentando([&] { return ajusteUnaVez(m); });
}

// Rows are not filtered, so serial text rows stay in, with their quantity and total empty:
// 2~Silla~Q 50.00; may be followed by ~S/ A1~;
QString DetalleNota(const QVector<LineaGrid>& lineas)
{
    QString r;
    for (const LineaGrid& l : lineas)
        r += celda(l, cCantidad) + QLatin1Char('~') + celda(l, cDescripcion) + QLatin1Char('~') + celda(l, cTotal) + QLatin1Char(';');
    return r;
}

QVector<stock::LineaTraspaso> LineasTraspaso(const QVector<LineaGrid>& lineas)
{
    QVector<stock::LineaTraspaso> r;
    for (const LineaGrid& l : lineas) {
        if (!LineaDeProducto(l)) continue;
        stock::LineaTraspaso t;
        t.cantidad = numero(l, cCantidad);
        t.descripcion = celda(l, cDescripcion);
        t.valorU = MontoCelda(celda(l, cValorU));
        t.codigo = celda(l, cCodigo);
        t.codBar = celda(l, cCodBar);
        t.idDerivado = int(numero(l, cIdDerivado));
        t.lote = celda(l, cLote);
        t.fechaV = LeerFecha(celda(l, cFechaV));
        t.costo = MontoCelda(celda(l, cCosto));
        r.append(t);
    }
    return r;
}

// On a text row cUBase holds no units but the weight of the serials in it, 1 for a single one and
// 2 for a range. A serial joins the first row of its product and presentation that weighs less
// than 4; if there is none, a new row is inserted. Four single serials fill one row, and a fifth
// starts another below it.
void AgregarLineasSerie(QVector<LineaGrid>& lineas, const QVector<existencias::SerieCapturada>& series)
{
    for (const existencias::SerieCapturada& s : series) {
        int destino = 0, item = 0;
        bool nueva = false;
        for (int f = 0; f < lineas.size(); ++f) {
            const LineaGrid& l = lineas[f];
            if (int(numero(l, cIdProducto)) != s.IdProducto || int(numero(l, cIdDerivado)) != s.IdDerivado) continue;
            const double cuenta = numero(l, cUBase);
            if (numero(l, cIndicador) != 0) {
                destino = item = f;
                nueva = true;
            } else if (cuenta < 4) {
                destino = f;
                nueva = false;
                // Stopping here matters: a later item line of the same product would set nueva
                // again and open a row although this one has room.
                break;
            } else if (cuenta == 4) {
                destino = f;
                nueva = true;
            }
        }
        const bool rango = !s.NSerie.isEmpty() && !s.NSerieFin.isEmpty();
        const QString texto = rango ? QStringLiteral("S/ Del ") + s.NSerie + QStringLiteral(" Al ") + s.NSerieFin
                                    : QStringLiteral("S/ ") + s.NSerie;
        const int peso = rango ? 2 : 1;
        if (nueva) {
            LineaGrid l;
            l.celdas.resize(kColumnas);
            l.celdas[cDescripcion] = texto;
            l.celdas[cUBase] = QString::number(peso);
            if (item < lineas.size()) {
                // The keys are copied from the item line so that the next serial of the product
                // finds this row in the scan.
                l.celdas[cIdProducto] = celda(lineas[item], cIdProducto);
                l.celdas[cIdDerivado] = celda(lineas[item], cIdDerivado);
            }
            // Indicator 0 makes LineaDeProducto reject the row, so it is neither posted nor
            // exported as an item.
            l.celdas[cIndicador] = QStringLiteral("0");
            lineas.insert(std::min<int>(destino + 1, lineas.size()), l);
        } else {
            LineaGrid& l = lineas[destino];
            l.celdas[cDescripcion] += QStringLiteral("   ") + texto;
            l.celdas[cUBase] = QString::number(int(numero(l, cUBase)) + peso);
        }
    }
}

} // namespace zelbo::conciliacion
