/*
 * Moves goods from a sales room to a route seller's point of sale and turns what he holds back
 * into loadable lines. BienesAConsignar reduces grid lines to base units; PostearConsignacion
 * takes that list and runs consignacionUnaVez under the retry wrapper. One run opens both headers,
 * takes the stock rows, checks and moves each item, files the serials, claims the number and then
 * confirms. That order matters, since the check relies on rows already held and the number is
 * written onto headers already open. CargaConsignada goes the other way and divides base units
 * into whole sale units and presentations.
 */
#include "sales/ConsignacionRutero.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "posting/Numeracion.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace zelbo::ventas {

namespace {

// Rounds to six decimals so that binary residue does not build up or upset comparisons: 0.1 * 3
// gives 0.30000000000000004 and comes back as 0.3.
double exacta(double v) { return std::round(v * 1000000.0) / 1000000.0; }

/// The room's stock of a product by lot.
QHash<int, double> lotes(int idPVenta, int idProducto)
{
    // Rows kept under a presentation are filtered out, so the result counts loose stock. Several
    // rows of one lot add up under its key, and a product without rows gives an empty hash, which
    // the caller sums to 0.
    QHash<int, double> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? "
                                             "AND IdDerivadoDet = 0"),
                              {idPVenta, idProducto});
    while (q.next()) r[q.value(0).toInt()] += q.value(1).toDouble();
    return r;
}

} // namespace

std::vector<BienConsignado> BienesAConsignar(const std::vector<LineaVenta>& lineas)
{
    std::vector<BienConsignado> r;
    for (const LineaVenta& l : lineas) {
        if (!l.esItem()) continue;
        // Types other than 1 and 3 are dropped before the quantity is looked at, so a negative
        // quantity on such a line raises no refusal.
        const int tipo = int(l.idTipo.numero());
        // Components of a combo stand under its own line, which carries them.
        if ((tipo != 1 && tipo != 3) || (!l.grupoCombo.vacia() && l.grupoCombo.numero() >= 0)) continue;
        const double q = l.cantidad.numero();
        if (q < 0) posteo::Rechazar(QStringLiteral("No se puede consignar una cantidad negativa."));
        if (q == 0) continue;
        const int idP = int(l.idProSer.numero());
        // Whether a line is a combo is decided here by the data: it is one when DetalleCombo has
        // at least one row of IdTipo 1 for the product. The CASE gives the component's size in
        // base units, from the product when it has no presentation and from the presentation
        // otherwise.
        QSqlQuery c = EjecutarSql(
            QStringLiteral("SELECT DetalleCombo.IdProSer, DetalleCombo.IdDerivado, CASE WHEN DetalleCombo.IdDerivado = 0 "
                           "THEN Productos.UBase ELSE Derivados.Cantidad END, DetalleCombo.Cantidad FROM DetalleCombo "
                           "JOIN Productos ON Productos.IdProducto = DetalleCombo.IdProSer "
                           "LEFT JOIN Derivados ON Derivados.IdDerivado = DetalleCombo.IdDerivado "
                           "WHERE DetalleCombo.IdProducto = ? AND DetalleCombo.IdTipo = 1 ORDER BY DetalleCombo.Orden"),
            {idP});
        bool combo = false;
        while (c.next()) {
            combo = true;
            // Combos sold, times components per combo, times component size: 2 combos with 3
            // presentations of 12 each give 2 * 3 * 12 = 72 base units.
            r.push_back({c.value(0).toInt(), c.value(1).toInt(), exacta(q * c.value(3).toDouble() * c.value(2).toDouble())});
        }
        // Without component rows the line stands for the item itself: 5 units with a uBase of 12
        // give 60. Equal products on several lines stay separate entries.
        if (!combo) r.push_back({idP, int(l.idDerivado.numero()), exacta(q * l.uBase.numero())});
    }
    return r;
}

namespace {

ResultadoConsignacion consignacionUnaVez(const Consignacion& c, const std::vector<BienConsignado>& bienes,
                                          existencias::CapturaNSerie* captura)
{
    existencias::PosteoExistencias p;
    // Looked up before any header is opened, so an unknown seller is refused first.
    const QVariant truck = posteo::Valor(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE TipoPv = ?"), {-c.idRutero});
    if (!truck.isValid()) posteo::Rechazar(QStringLiteral("Debe Seleccionar un Rutero."));
    ResultadoConsignacion r;
    // The headers carry no number until the counter is claimed, last, as a sale's document is.
    const bool numerada = c.idDocRg > 1;
    // With an idDocRg of 0 or 1 the given number goes straight into both headers and no counter is
    // claimed; otherwise 0 holds the place until the UPDATE below.
    r.nDoc = numerada ? 0 : c.nDoc;
    r.idMov = p.AbrirMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Traslado),
                                c.etiqueta + QStringLiteral(" a ") + c.rutero);
    r.idMovPVSalida = p.AbrirEncabezado(r.idMov, c.idPVenta, codigos::TiposMovimiento::Egreso, c.idDocRg, r.nDoc, c.fecha,
                                        c.etiqueta);
    r.idMovPVEntrada = p.AbrirEncabezado(r.idMov, truck.toInt(), codigos::TiposMovimiento::Ingreso, c.idDocRg, r.nDoc, c.fecha,
                                         c.etiqueta + QStringLiteral(" de ") + c.sala);
    // The room's and the truck's rows, taken at once in the order every taker uses.
    QList<int> productos;
    for (const BienConsignado& b : bienes) productos << b.idProducto;
    p.TomarExistencias({c.idPVenta, truck.toInt()}, productos);
    for (const BienConsignado& b : bienes) {
        // What the screen offered may have been sold since; the room's rows are held now.
        if (!blVentaSinExist) {
            double hay = 0;
            for (const double v : lotes(c.idPVenta, b.idProducto)) hay += v;
            // The small margin keeps rounding residue from passing for a shortage, while a real
            // gap, such as 11 held for 12 asked, is refused. The sum runs over all the lots, since
            // the goods may leave from several.
            if (exacta(hay) + existencias::kMedioMillonesimo < b.cantidad)
                posteo::Rechazar(QStringLiteral("Ya no hay existencia suficiente de %1: %2 tiene ahora %3.")
                                     .arg(posteo::Valor(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {b.idProducto})
                                              .toString()
                                              .trimmed(),
                                          c.sala, TextoValor(QVariant(exacta(hay)))));
        }
        // The outgoing line names no presentation, matching the loose stock counted by lotes; the
        // incoming line does name it, and CargaConsignada later reads the truck's rows by it.
        existencias::LineaEgreso salida;
        salida.idMovPV = r.idMovPVSalida;
        salida.idProducto = b.idProducto;
        salida.cantidad = b.cantidad;
        // Whatever lots the room gives, the truck takes into the same lots.
        existencias::LineaIngreso entrada;
        entrada.idMovPV = r.idMovPVEntrada;
        entrada.idProducto = b.idProducto;
        entrada.idDerivado = b.idDerivado;
        // The inner call runs first: its result, the pieces taken from the room, is what the truck
        // receives.
        p.IngresarPiezas(entrada, p.EgresarRepartido(salida));
    }
    if (blNumerosDeSerie && captura && captura->TieneLineas()) captura->GuardarCambios(r.idMovPVSalida);
    if (numerada) {
        const Numeracion::Modo modo{.tomarSiguiente = c.numeroPropuesto,
                                    .mensajeUsado = QStringLiteral("El número del documento ya existe."),
                                    .avanzarSiempre = true};
        // The lambda supplies the statement that stores the number finally taken. It filters by
        // IdMov, so the outgoing and incoming headers get the same number in one UPDATE.
        r.nDoc = Numeracion(c.idDocRg, modo).Tomar(c.nDoc, [&](qint64, qint64 a) {
            return std::vector<posteo::Sentencia>{{QStringLiteral("UPDATE MovPVenta SET NDoc = ? WHERE IdMov = ?"), {a, r.idMov}}};
        });
    }
    p.Confirmar();
    return r;
}

} // namespace

ResultadoConsignacion PostearConsignacion(const Consignacion& c, const std::vector<BienConsignado>& bienes,
                                          existencias::CapturaNSerie* captura)
{
    // Each attempt builds its own posting object and result. Of the arguments, captura is the one
    // an attempt can change, and Recordar is called on it before the first attempt starts.
    return posteo::Reintentando([&] { return consignacionUnaVez(c, bienes, captura); }, captura ? captura->Recordar() : nullptr);
}

std::vector<LineaConsignada> CargaConsignada(int idPVentaRutero, QStringList& avisos)
{
    struct Fila {
        int idProducto, idDerivado;
        double existencia, uBase;
        QString producto;
    };
    // The rows are copied out first because the loop below runs further queries for each of them.
    // Lots are not merged: with a unit of 12, two lots of 6 do not make one whole unit.
    std::vector<Fila> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ExistenciaPVenta.IdProducto, ExistenciaPVenta.IdDerivadoDet, "
                                             "ExistenciaPVenta.Existencia, Productos.UBase, Productos.Producto "
                                             "FROM ExistenciaPVenta JOIN Productos ON Productos.IdProducto = ExistenciaPVenta.IdProducto "
                                             "WHERE ExistenciaPVenta.IdPVenta = ? AND ExistenciaPVenta.Existencia > 0 "
                                             "ORDER BY ExistenciaPVenta.IdProducto, ExistenciaPVenta.IdDerivadoDet, "
                                             "ExistenciaPVenta.IdLote"),
                              {idPVentaRutero});
    while (q.next())
        filas.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toString()});
    const QString sinUnidades = QStringLiteral("El producto %1 no tiene definidas sus unidades base.");
    // Whole units only, truncated: the load never offers more than the truck holds.
    auto enteras = [](double existencia, double tamano) { return std::floor(exacta(existencia / tamano)); };
    std::vector<LineaConsignada> r;
    for (const Fila& f : filas) {
        if (f.idDerivado != 0) {
            // A presentation that is not found also reads as 0 and ends in the same warning, which
            // keeps the division below from meeting a zero.
            const double tamano = ValorSql(QStringLiteral("SELECT Cantidad FROM Derivados WHERE IdDerivado = ?"), {f.idDerivado}).toDouble();
            if (tamano <= 0) {
                avisos << sinUnidades.arg(f.producto);
                continue;
            }
            // enteras rounds before it truncates: 0.3 / 0.1 is 2.9999999999999996 in doubles, and
            // a bare floor would give 2 instead of 3.
            const double k = enteras(f.existencia, tamano);
            if (k > 0) r.push_back({f.idProducto, f.idDerivado, k});
            continue;
        }
        if (f.uBase <= 0) {
            avisos << sinUnidades.arg(f.producto);
            continue;
        }
        const double n = enteras(f.existencia, f.uBase);
        if (n > 0) r.push_back({f.idProducto, 0, n});
        // With 31 in stock and a uBase of 12, n is 2 and 7 remain. Presentations of 5 and 2 then
        // take one each, leaving 0.
        double resto = exacta(f.existencia - n * f.uBase);
        QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Cantidad FROM Derivados WHERE IdProducto = ? AND Cantidad > 0 "
                                                 "ORDER BY Cantidad DESC, IdDerivado"),
                                  {f.idProducto});
        // Stops when nothing remains or the presentations run out; a remainder smaller than the
        // smallest of them is not offered.
        while (resto > 0 && d.next()) {
            const double tamano = d.value(1).toDouble();
            const double k = enteras(resto, tamano);
            // The presentation is too large for the remainder; continue fetches the next, smaller
            // one.
            if (k <= 0) continue;
            r.push_back({f.idProducto, d.value(0).toInt(), k});
            resto = exacta(resto - k * tamano);
        }
    }
    return r;
}

} // namespace zelbo::ventas
