/*
 * Checks and posts goods receipts, with or without a loaded purchase behind them, and carries
 * their costs and prices to the products. ValidarIngreso tidies the data and reports the first
 * problem; GuardarIngreso then runs ingresoUnaVez through posteo::Reintentando. An attempt takes
 * the number, opens the log row and header, takes the stock and product rows, posts line by line,
 * updates the purchase and, if asked, calls ActualizarPrecioCosto before the final Confirmar.
 * AgregarFilasSerie works apart from this, on a copy of the lines.
 */
#include "stock/Ingresos.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Evaluador.h"
#include "core/mdlPrincipal.h"
#include "core/Preferencias.h"
#include "posting/CambiosCosto.h"
#include "posting/DocumentosTomados.h"
#include "posting/Numeracion.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "posting/Sentencias.h"
#include "schema/Codigos.h"
#include "stock/LineasIngreso.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace zelbo::stock {

namespace {

const QString kNumeroUsado = QStringLiteral("El número de documento ya existe.");
const QString kCompraAnulada = QStringLiteral("La compra fue anulada: ya no se puede ingresar.");
constexpr int kLargoDescripcion = 197; // the log's 199 with the two apostrophes of old

QString celda(const LineaGrid& l, int col) { return col < l.celdas.size() ? l.celdas[col] : QString(); }
double numero(const LineaGrid& l, int col) { return LeerNumero(celda(l, col)); }
// Only a mark of exactly 0 excludes a row, so a line with an empty mark still posts.
// AgregarFilasSerie writes that 0 on its text rows.
bool esLinea(const LineaGrid& l) { return !celda(l, colIng::Producto).isEmpty() && celda(l, colIng::Marca) != QLatin1String("0"); }

/// What a purchase line still waits for is read here, not from the screen: another station may
/// have received it since it was loaded. The new state is written under the state read, and
/// what was taken is kept for the receipt's annulment.
/// Returns the part of the line's amount the goods received are worth.
Dinero recibirLineaCompra(int idMov, int idDetalleC, double cantidad, const QString& producto)
{
    QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT Cantidad, Valor1, Monto FROM DetalleCompra WHERE IdDetalleC = ?"), {idDetalleC});
    const bool existe = q.next();
    const double comprada = existe ? q.value(0).toDouble() : 0;
    const QVariant estado = existe ? q.value(1) : QVariant();
    const Dinero monto = existe ? Dinero::desdeVariant(q.value(2)) : Dinero();
    q.finish();
    const QString texto = estado.toString();
    // A purchase line that no longer exists has nothing pending, so the test below refuses a
    // positive quantity for it.
    const double pendiente = existe ? tomados::PendienteDeLinea(comprada, texto) : 0;
    if (cantidad > pendiente + 0.0000005)
        posteo::Rechazar(QStringLiteral("La compra ya tiene ingresado lo que esta línea trae: de %1 solo queda pendiente %2.")
                             .arg(producto, TextoValor(QVariant(pendiente))));
    const double resto = pendiente - cantidad;
    // A minus sign before the rest means goods are still awaited: with 10 pending, receiving 4
    // stores -6 and receiving 10 stores 1. The count of pending lines in ingresoUnaVez recognises
    // the minus by its LIKE.
    const QString nuevo = resto > 0.0000005 ? QStringLiteral("-") + TextoValor(QVariant(resto)) : QStringLiteral("1");
    // The WHERE repeats the state read above, so if another station changed it meanwhile no row
    // matches and the receipt is refused. NULL needs its own statement, because in SQL a
    // comparison with NULL is not true.
    const int filas = estado.isNull()
                          ? posteo::ejecutar(QStringLiteral("UPDATE DetalleCompra SET Valor1 = ? WHERE IdDetalleC = ? AND Valor1 IS NULL"),
                                             {nuevo, idDetalleC})
                          : posteo::ejecutar(QStringLiteral("UPDATE DetalleCompra SET Valor1 = ? WHERE IdDetalleC = ? AND Valor1 = ?"),
                                             {nuevo, idDetalleC, texto});
    if (filas != 1) posteo::Rechazar(QStringLiteral("Otra estación ingresó esta compra al mismo tiempo. Cárguela de nuevo."));
    // Read once the line is ours: an annulment of the purchase takes its lines before it checks
    // what was received of them, so one of the two sees the other.
    if (posteo::valor(QStringLiteral("SELECT c.Estado FROM Compras c JOIN DetalleCompra d ON d.IdCompra = c.IdCompra WHERE d.IdDetalleC = ?"),
                      {idDetalleC})
            .toInt()
        == codigos::EstadosCompra::Anulada)
        posteo::Rechazar(kCompraAnulada);
    tomados::Anotar(idMov, tomados::Toma::LineaCompra, idDetalleC, cantidad);
    // Of a line of 10 worth 100.00, receiving 4 is worth 40.00. A full receipt returns the stored
    // amount itself, with no fraction to round.
    return cantidad >= comprada ? monto : monto * (cantidad / comprada);
}

/// The base units of the receipt's products, by key.
QHash<int, double> unidadesBase(const QVector<existencias::LineaIngreso>& lineas)
{
    // Each product is queried once, however many lines it has. The result is used as a divisor, so
    // a missing or non-positive UBase becomes 1.
    QHash<int, double> r;
    for (const existencias::LineaIngreso& l : lineas) {
        if (r.contains(l.idProducto)) continue;
        const double u = posteo::valor(QStringLiteral("SELECT UBase FROM Productos WHERE IdProducto = ?"), {l.idProducto}).toDouble();
        r.insert(l.idProducto, u > 0 ? u : 1);
    }
    return r;
}

} // namespace

// Besides checking, this changes d: the reason is trimmed and rows without a product text are
// dropped, so the data posted must be the same object that was checked. The checks stop at the
// first failure, and an empty Aviso means the receipt may go on.
Aviso ValidarIngreso(DatosIngreso& d)
{
    d.motivo = d.motivo.trimmed();
    if (d.motivo.isEmpty()) return {QStringLiteral("Motivo de Ingreso."), 32, QStringLiteral("Punto de Venta"), QStringLiteral("txtMotivo")};
    if (d.idDocRg == 0) {
        // With no receipt type to choose from, asking for one does not say where it is made.
        if (!mdlPrincipal::ExisteRegistro(QStringLiteral("DocumentosRg"), QStringLiteral("TipoD = ?"), {codigos::TiposDocumento::Ingresos}))
            return {kSinDocumentoIngreso, 48, QStringLiteral("Ingreso"), QStringLiteral("dcbDocRg")};
        return {QStringLiteral("Documento?"), 32, QStringLiteral("Ingreso"), QStringLiteral("dcbDocRg")};
    }
    if (d.nDoc.Vacio()) return {QStringLiteral("Debe asignar un número al documento."), 64, QStringLiteral("Ingresos"), {}};
    const std::optional<qint64> tecleado = d.nDoc.Leido();
    if (!tecleado) return {TextoNumeroInvalido(d.nDoc.Texto()), 64, QStringLiteral("Ingresos"), QStringLiteral("txtDocRg")};
    // A proposed number is not checked, since Numeracion may replace it when posting; a typed one
    // is refused here while the user can still correct it.
    if (!d.numeroPropuesto && Numeracion::Usado(d.idDocRg, Numeracion::Modo{}, *tecleado))
        return {Numeracion::MensajeUsado(kNumeroUsado, d.idDocRg, Numeracion::Modo{}, *tecleado), 64, QStringLiteral("Ingresos"), {}};
    d.lineas.erase(std::remove_if(d.lineas.begin(), d.lineas.end(),
                                  [](const LineaGrid& l) { return celda(l, colIng::Producto).isEmpty(); }),
                   d.lineas.end());
    for (const LineaGrid& l : d.lineas)
        if (esLinea(l) && numero(l, colIng::UBase) <= 0)
            return {QStringLiteral("La línea de %1 no tiene unidades por presentación.").arg(celda(l, colIng::Producto).trimmed()), 64,
                    QStringLiteral("Ingresos"), {}};
    return {};
}

namespace {

// One complete attempt. The order counts: the lines are gathered first, then the stock rows and
// the product rows are taken, and the writing of lines and costs starts after that.
ResultadoIngreso ingresoUnaVez(const DatosIngreso& d, const PreferenciasPrecio& pref, VariablesPrecio& variables)
{
    const qint64 tecleado = d.nDoc.Numero();
    existencias::PosteoExistencias p;
    // Checked again here: another station may have taken the number since the check.
    Numeracion numeracion(d.idDocRg, Numeracion::Modo{.tomarSiguiente = d.numeroPropuesto,
                                                      .mensajeUsado = kNumeroUsado});
    const qint64 nDoc = numeracion.Tomar(tecleado);

    ResultadoIngreso r;
    r.nDoc = nDoc;
    r.idMov = p.AbrirMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Existencias),
                                (QStringLiteral("Ingreso a ") + d.pVenta + QStringLiteral(" por ") + d.motivo).left(kLargoDescripcion));
    r.idMovPV = p.AbrirEncabezado(r.idMov, d.idPVenta, codigos::TiposMovimiento::Ingreso, d.idDocRg, nDoc, d.fecha, d.motivo,
                                  d.pendienteCompra ? codigos::EstadosMovPVenta::Pendiente : codigos::EstadosMovPVenta::Aplicado);

    QVector<existencias::LineaIngreso> lineas;
    // filas runs parallel to lineas: index i is the same line in both, so both are appended
    // together. Its pointers go into d.lineas, which is const here and keeps its rows in place.
    QVector<const LineaGrid*> filas;
    for (const LineaGrid& l : d.lineas) {
        if (!esLinea(l)) continue;
        existencias::LineaIngreso li;
        li.idMovPV = r.idMovPV;
        li.idProducto = int(numero(l, colIng::IdProducto));
        li.cantidad = numero(l, colIng::Cantidad);
        li.unidades = numero(l, colIng::UBase);
        li.lote = celda(l, colIng::Lote).trimmed();
        li.idLote = int(numero(l, colIng::IdLote));
        // A line with neither a lot key nor a lot name goes to lot 1.
        if (li.idLote == 0 && li.lote.isEmpty()) li.idLote = 1;
        li.fechaV = FechaDesdeTexto(celda(l, colIng::FechaV));
        li.ubicacion = celda(l, colIng::Ubicacion);
        li.valor1 = TextoValor(QVariant(Val(celda(l, colIng::Nota))));
        li.sinExistencia = numero(l, colIng::Grupo) > 0;
        lineas.append(li);
        filas.append(&l);
    }
    // The grid's order is the user's: the rows are taken in the one order before any is written.
    p.TomarIngresos(d.idPVenta, lineas);
    // A purchase entered without stock left its goods to be averaged into the cost as they
    // arrive, at its own price (one posted by an older program averaged them at once).
    const int idMovCompra = d.compraCargada && d.idCompra > 0 && !blCostoMayor
                                ? posteo::valor(QStringLiteral("SELECT IdMov FROM Compras WHERE IdCompra = ?"), {d.idCompra}).toInt()
                                : 0;
    QVector<bool> promediar(lineas.size(), false);
    QList<int> conCosto;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const int idProducto = lineas[i].idProducto;
        // The cost is averaged now only if the purchase has a log row, the line moves stock, it is
        // tied to a purchase line and PorPromediarAlRecibir agrees. With blCostoMayor set,
        // idMovCompra is 0 and no line is averaged.
        promediar[i] = idMovCompra != 0 && !lineas[i].sinExistencia && numero(*filas[i], colIng::IdDetalleC) > 0
                       && costos::PorPromediarAlRecibir(idMovCompra, idProducto);
        if (d.actualizarCostos || promediar[i]) conCosto << idProducto;
    }
    // The costs are written in the grid's order; the rows are taken in the one order first.
    orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), conCosto);
    QHash<int, double> uBase;
    // Each averaged line is also in conCosto, so the map is filled whenever the loop below divides
    // by it. There the quantity becomes product units: 5 boxes of 12 with a UBase of 12 are 60 /
    // 12 = 5.
    if (!conCosto.isEmpty()) uBase = unidadesBase(lineas);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const existencias::LineaIngreso& l = lineas[i];
        // The stock the goods join, before they do.
        const double existencia = promediar[i] ? costos::ExistenciaBase(l.idProducto) : 0;
        p.Ingresar(l);
        const int idDetalleC = int(numero(*filas[i], colIng::IdDetalleC));
        // Goods that did not come from a purchase line are done once they are in stock; the rest
        // of the loop settles the purchase.
        if (!d.compraCargada || idDetalleC <= 0) continue;
        const Dinero importe = recibirLineaCompra(r.idMov, idDetalleC, l.cantidad, celda(*filas[i], colIng::Producto).trimmed());
        // Free goods only join the stock, as they did with the purchase.
        if (promediar[i] && importe > Dinero())
            costos::EscribirPromedio(r.idMov, l.idProducto, blCostoPromedio ? costos::Regla::Promedio : costos::Regla::PorOmision,
                                     {existencia, l.cantidad * l.unidades / uBase.value(l.idProducto), importe, uBase.value(l.idProducto)});
    }

    // The purchase has arrived once none of its lines waits for goods, whatever the grid's
    // order of lines.
    if (d.compraCargada && d.idCompra > 0) {
        // A line still waits if its state is NULL, 3 or a minus with the rest. While one does, the
        // purchase keeps its state; once all hold something else, such as the 1 of a full receipt,
        // it is marked as received.
        const int pendientes = posteo::valor(QStringLiteral("SELECT COUNT(*) FROM DetalleCompra WHERE IdCompra = ? AND "
                                                            "(Valor1 IS NULL OR Valor1 = '3' OR Valor1 LIKE '-%')"),
                                             {d.idCompra})
                                   .toInt();
        if (pendientes == 0)
            posteo::ejecutar(QStringLiteral("UPDATE Compras SET Estado = ? WHERE IdCompra = ?"),
                             {codigos::EstadosCompra::ConIngreso, d.idCompra});
    }

    p.Terminar(r.idMovPV, d.idDocRg, nDoc, d.series);
    // This has to follow the posting of the lines, because leerFichas finds the products through
    // the receipt's detail rows, and precede Confirmar, so that costs and prices belong to the
    // same posting.
    if (d.actualizarCostos)
        ActualizarPrecioCosto(d.lineas, r.idMovPV, d.actualizarPrecios, d.precioComoCosto, pref, variables);
    p.Confirmar();
    return r;
}

} // namespace

// An attempt overwrites variables while it works out margins and may change the serial capture.
// Both are remembered before the first attempt, and the second function puts them back, so a
// repeated attempt starts from what the caller gave.
ResultadoIngreso GuardarIngreso(const DatosIngreso& d, const PreferenciasPrecio& pref, VariablesPrecio& variables)
{
    const VariablesPrecio dadas = variables;
    const std::function<void()> captura = d.series ? d.series->Recordar() : nullptr;
    return posteo::Reintentando([&] { return ingresoUnaVez(d, pref, variables); },
                                [&] {
                                    variables = dadas;
                                    if (captura) captura();
                                });
}

namespace {

// What the cost and price update needs of each product of the receipt, read in one statement:
// its base units and, per item (product or presentation), its first predetermined price row.
struct FichaPrecio {
    int idPrecio = 0;
    int tipoP = 0;
};
struct FichasIngreso {
    QHash<int, double> uBase;
    QHash<QPair<int, int>, FichaPrecio> precios;
};

// The LEFT JOIN keeps products without a predetermined price, whose base units are still needed;
// their NULL IdPrecio is skipped for the price map. Because rows come ordered by IdPrecio and
// later ones do not replace an entry, each item keeps its lowest IdPrecio.
FichasIngreso leerFichas(int idMovPV)
{
    FichasIngreso f;
    QSqlQuery& q = posteo::preparada(
        QStringLiteral("SELECT Productos.IdProducto, Productos.UBase, Precios.IdDerivado, Precios.IdPrecio, Precios.TipoP "
                       "FROM Productos LEFT JOIN Precios ON Precios.IdTipo = 1 AND Precios.IdProSer = Productos.IdProducto "
                       "AND Precios.Pred = ? WHERE Productos.IdProducto IN "
                       "(SELECT IdProducto FROM DetalleMovPVenta WHERE IdMovPV = ?) "
                       "ORDER BY Productos.IdProducto, Precios.IdPrecio"),
        {codigos::PrecioPredeterminado::Si, idMovPV});
    while (q.next()) {
        const int idProducto = q.value(0).toInt();
        f.uBase.insert(idProducto, q.value(1).toDouble());
        if (q.value(3).isNull()) continue;
        const QPair<int, int> item{idProducto, q.value(2).toInt()};
        if (!f.precios.contains(item)) f.precios.insert(item, FichaPrecio{q.value(3).toInt(), q.value(4).toInt()});
    }
    q.finish();
    return f;
}

} // namespace

// Goes through the receipt's lines in grid order, so when a product appears twice the later line
// writes its cost last. Serial text rows are passed over.
void ActualizarPrecioCosto(const QVector<LineaGrid>& lineas, int idMovPV, bool actualizarPrecios, bool precioComoCosto,
                           const PreferenciasPrecio& pref, VariablesPrecio& variables)
{
    variables.desde(pref);
    Evaluador margen;
    // The evaluator asks variables by reference, so the price and cost set for each line below are
    // the ones its next valor() uses.
    margen.alPedirVariable([&variables](const QString& n, double& v) { return variables.responder(n, v); });
    // The parentheses make the factor apply to the whole formula: one that gives 0.25 results in
    // 25.
    margen.ponerExpresion(QStringLiteral("(") + pref.formulaGanancia + QStringLiteral(")*100"));
    const FichasIngreso fichas = leerFichas(idMovPV);
    // Under the receipt's movement, so that its annulment puts back what each line replaced.
    const int idMov = posteo::valor(QStringLiteral("SELECT IdMov FROM MovPVenta WHERE IdMovPV = ?"), {idMovPV}).toInt();

    for (const LineaGrid& l : lineas) {
        if (!esLinea(l)) continue;
        const int idProducto = int(numero(l, colIng::IdProducto));
        const int idDerivado = int(numero(l, colIng::IdDerivado));
        // The flag moves both readings: with it the cost is in Costo and the price in ValorU,
        // without it the cost is in ValorU and the price in Precio.
        const int colCosto = precioComoCosto ? colIng::Costo : colIng::ValorU;
        double factor = 1;
        if (idDerivado != 0) {
            const double unidades = numero(l, colIng::UBase);
            // Turns the cost of a presentation into the product's: a box of 12 at 60.00, for a
            // product with a UBase of 1, gives 60 × 1/12 = 5.00. Without units the factor is 0,
            // and the test below then leaves the cost alone.
            factor = unidades > 0 ? fichas.uBase.value(idProducto) / unidades : 0;
        }
        // A line without a unit cost (a combo's component) teaches nothing about the cost.
        if (!celda(l, colCosto).trimmed().isEmpty() && factor > 0) {
            const Dinero costo = Dinero::desdeDouble(numero(l, colCosto)) * factor;
            costos::EscribirCosto(idMov, idProducto, costo, costos::Regla::IngresoCosto);
        }
        if (!actualizarPrecios) continue;

        Dinero precio = Dinero::desdeDouble(numero(l, precioComoCosto ? colIng::ValorU : colIng::Precio));
        const auto ficha = fichas.precios.constFind({idProducto, idDerivado});
        if (ficha != fichas.precios.constEnd()) {
            bool escribir = true;
            // For this price type the stored value is a margin, not an amount, so the formula's
            // result replaces precio before writing.
            if (ficha->tipoP == codigos::TiposPrecio::Ganancia) {
                variables.precio = precio.aDouble();
                variables.costo = numero(l, colCosto);
                const double v = margen.valor();
                // A formula without a result (a cost of 0) must not wipe the stored margin.
                escribir = margen.error() == Evaluador::Correcto && std::isfinite(v);
                // Formatting first gives the margin the decimals of the price format; the
                // expression then strips signs and separators, so 1,234.50 is read as 1234.50. If
                // the result was not valid, escribir is false and this value is not written.
                precio = Dinero::desdeTexto(FormatoNumero(v, pref.formatoPrecio).remove(QRegularExpression(QStringLiteral("[^0-9.-]"))));
            }
            if (escribir)
                costos::EscribirPrecio(idMov, idProducto, ficha->idPrecio, precio);
        }
        // The note goes to the receipt's rows of this product, except those marked
        // kLineaSinExistencia. The IS NULL part is needed because a NULL Valor1 would fail the
        // comparison.
        if (!celda(l, colIng::Nota).isEmpty())
            posteo::ejecutar(QStringLiteral("UPDATE DetalleMovPVenta SET Valor1 = ? WHERE IdMovPV = ? AND IdProducto = ? "
                                            "AND (Valor1 IS NULL OR Valor1 <> ?)"),
                             {TextoValor(QVariant(Val(celda(l, colIng::Nota)))), idMovPV, idProducto, existencias::kLineaSinExistencia});
    }
}

// Works on its own copy of the lines and returns it. On a text row UBase holds the weight of its
// serials: a single one adds 1, a range 2. Rows under 4 take more text; a row at exactly 4 is
// full, and the new row goes below it.
QVector<LineaGrid> AgregarFilasSerie(QVector<LineaGrid> lineas, const QVector<existencias::SerieCapturada>& series)
{
    for (const existencias::SerieCapturada& s : series) {
        const bool rango = !s.NSerie.isEmpty() && !s.NSerieFin.isEmpty();
        int lugar = -1;
        bool nueva = false;
        for (int r = 0; r < lineas.size(); ++r) {
            const LineaGrid& l = lineas[r];
            if (int(numero(l, colIng::IdProducto)) != s.IdProducto || int(numero(l, colIng::IdDerivado)) != s.IdDerivado) continue;
            if (celda(l, colIng::Marca) != QLatin1String("0")) {
                lugar = r;
                nueva = true;
            } else if (numero(l, colIng::UBase) < 4) {
                lugar = r;
                nueva = false;
                break;
            } else if (numero(l, colIng::UBase) == 4) {
                lugar = r;
                nueva = true;
            }
        }
        // A serial whose product and presentation are not in the grid is left out.
        if (lugar < 0) continue;
        const QString texto = rango ? QStringLiteral("S/ Del ") + s.NSerie + QStringLiteral(" Al ") + s.NSerieFin
                                    : QStringLiteral("S/ ") + s.NSerie;
        const int unidades = rango ? 2 : 1;
        if (nueva) {
            LineaGrid f;
            f.celdas.resize(colIng::Columnas);
            f.celdas[colIng::Producto] = texto;
            f.celdas[colIng::UBase] = QString::number(unidades);
            // Copied so that the next serial of this product finds the new row.
            f.celdas[colIng::IdProducto] = celda(lineas[lugar], colIng::IdProducto);
            f.celdas[colIng::IdDerivado] = celda(lineas[lugar], colIng::IdDerivado);
            f.celdas[colIng::Marca] = QStringLiteral("0");
            lineas.insert(lugar + 1, f);
        } else {
            LineaGrid& f = lineas[lugar];
            f.celdas[colIng::Producto] += QStringLiteral("   ") + texto;
            f.celdas[colIng::UBase] = QString::number(int(numero(f, colIng::UBase)) + unidades);
        }
    }
    return lineas;
}

} // namespace zelbo::stock
