/*
 * Fills one grid with product and presentation lines taken from the catalogue, the stock of a
 * point, a posted movement, a count file or a sale. Producto and Derivado are the adders: they
 * look the item up, take a row through filaNueva, write its cells and finish with CalcularLinea,
 * which works on linRow, the row last taken. The loaders of movements, counts and sales call the
 * adders and then correct the quantity at linRow, so nothing may move linRow in between.
 * CargarInventario builds its lines itself and hands them over together. The point, the class and
 * the bl switches are read during each call and have to be set before it.
 */
#include "stock/LineasConciliacion.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoExistencias.h"
#include "stock/PrecioPredeterminado.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace zelbo::conciliacion {

namespace {

// Stock rows of a point with their lot and product; disabled products hold no stock to move.
const QString kExistencias = QStringLiteral(
    " FROM ExistenciaPVenta JOIN Lotes ON Lotes.IdLote = ExistenciaPVenta.IdLote"
    " JOIN Productos ON Productos.IdProducto = ExistenciaPVenta.IdProducto"
    " WHERE Productos.Estado = 1 AND ExistenciaPVenta.IdDerivadoDet = 0 AND ExistenciaPVenta.IdPVenta = ?");

void Aviso(const QString& texto, int estilo = 64, const QString& titulo = QStringLiteral("Productos"))
{
    MostrarMensaje(texto, estilo, titulo);
}

QString NoRegistrado() { return QStringLiteral("Producto no registrado\ren el Punto de Venta"); }

// Optional columns go through here so that a database null becomes an empty cell.
QString Texto(const QVariant& v) { return v.isNull() ? QString() : TextoValor(v); }

/// The lot-1 stock of a product at a point, in base units.
double ExistenciaLoteGeneral(int idPVenta, int idProducto)
{
    return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdLote = 1 AND IdProducto = ? "
                                   "AND IdPVenta = ? AND IdDerivadoDet = 0"),
                    {idProducto, idPVenta})
        .toDouble();
}

// At most six decimals. Quantities that have to multiply back to exact base units need more, as in
// repartirEnLotes.
QString Numero(double v) { return FormatoNumero(v, QStringLiteral("0.######")); }

} // namespace

// Installs the default price lookup; the adders write a zero price if `precio` is empty. It reads
// the cost from the cell of row `fila`, so an adder must write cCosto before asking for the price.
// The preferences are fetched on each call, so a change applies to the next line. The lambda holds
// `this` and must not outlive the object.
LineasConciliacion::LineasConciliacion(GridLineas* grid) : grid_(grid)
{
    precio = [this](int idProducto, int idDerivado, int idTipo, int fila) {
        const stock::PreferenciasPrecio pref = stock::PreferenciasPrecio::actuales();
        stock::VariablesPrecio v;
        v.desde(pref);
        // The formula's COSTO is the cost of the line being written.
        v.costo = MontoCelda(m()->celda(fila, cCosto)).aDouble();
        return stock::PrecioPredeterminado(idProducto, idDerivado, idTipo, v, stock::PrecioEnFormula::Guardado, pref).precio;
    };
}

QString LineasConciliacion::formatoPrecio(Dinero d) const { return FormatoNumero(d, stFormatoPrecio); }

// Takes the row for a new line and makes it the current one for CalcularLinea. Call it only once
// the line is sure to be written: the adders do their lookups and refusals first, so a refused
// item leaves neither a blank row nor a locked screen.
int LineasConciliacion::filaNueva()
{
    const int fila = grid_->FilaDestino();
    linRow = fila;
    if (alBloquear) alBloquear();
    return fila;
}

// Adds a product by one of two routes. A class that brings stock in gets a single line straight
// from the catalogue, whether or not the point holds the product. A class that takes stock out
// reads the stock rows of the point in lot order and writes one line per lot with blLotes, or only
// the first lot without it. Nothing is returned, so callers that must know whether a line was
// added compare the row count before and after.
void LineasConciliacion::Producto(int lnIdP, int inCantidad, const QString& stFacturar, bool blSinExistencia, int lnLote,
                                  Dinero crPrecio)
{
    const QString cantidad = QString::number(inCantidad == 0 ? 1 : inCantidad);
    if (!EsSalida(clase)) {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, IdTipo, Producto, Descripcion, Costo, UBase, Codigo "
                                                 "FROM Productos WHERE IdProducto = ?"),
                                  {lnIdP});
        if (!q.next()) {
            Aviso(NoRegistrado());
            return;
        }
        const int f = filaNueva();
        const Dinero costo = Dinero::desdeVariant(q.value(4));
        escribir(f, cCantidad, cantidad);
        escribir(f, cDescripcion, q.value(2).toString());
        escribir(f, cIdProducto, q.value(0).toString());
        escribir(f, cLote, QString());
        escribir(f, cFechaV, QString());
        escribir(f, cUBase, Numero(q.value(5).toDouble()));
        escribir(f, cUbicacion, QString());
        escribir(f, cDescripcionLarga, Texto(q.value(3)));
        // Lot keys below 2 all mean the general lot, so 0 (no lot given) becomes 1.
        escribir(f, cIdLote, QString::number(lnLote >= 2 ? lnLote : 1));
        escribir(f, cIdDerivado, QStringLiteral("0"));
        escribir(f, cIndicador, QStringLiteral("1"));
        escribir(f, cCosto, costo.aTexto(4));
        escribir(f, cCodigo, Texto(q.value(6)));
        escribir(f, cExistencia, Numero(ExistenciaLoteGeneral(idPVenta, lnIdP)));
        QString valor;
        // For a customer return a price above zero that came with the call wins, and otherwise the
        // default price applies; the other incoming classes are valued at cost. The default price
        // reads cCosto, written a few lines above.
        if (clase == Clase::DevolucionClientes)
            valor = crPrecio > Dinero() ? formatoPrecio(crPrecio)
                                        : TextoMonto(precio ? precio(lnIdP, 0, q.value(1).toInt(), f) : Dinero());
        else
            valor = formatoPrecio(costo);
        escribir(f, cValorU, valor);
        CalcularLinea();
        return;
    }

    QString sql = QStringLiteral("SELECT ExistenciaPVenta.IdLote, Productos.IdProducto, Producto, Descripcion, Costo, UBase, "
                                 "Existencia, Ubicacion, Lote, FechaV, Codigo, CodBar")
                + kExistencias + QStringLiteral(" AND ExistenciaPVenta.IdProducto = ?");
    QVariantList valores{idPVenta, lnIdP};
    // Three cases: with blSinExistencia and a lot, only that lot, even at zero stock; with
    // blSinExistencia and lot 0, every lot; without blSinExistencia, every lot that has stock, and
    // lnLote is not looked at.
    if (blSinExistencia && lnLote != 0) {
        sql += QStringLiteral(" AND ExistenciaPVenta.IdLote = ?");
        valores << (lnLote < 2 ? 1 : lnLote);
    } else if (!blSinExistencia) {
        sql += QStringLiteral(" AND Existencia > 0");
    }
    sql += QStringLiteral(" ORDER BY ExistenciaPVenta.IdLote");
    QSqlQuery q = EjecutarSql(sql, valores);
    bool leida = false;
    double ultima = 0;
    while (q.next()) {
        leida = true;
        const double existencia = q.value(6).toDouble();
        const double uBase = q.value(5).toDouble();
        ultima = existencia;
        // With a unit of 12 and 6 in the lot, 6 / 12 is below 1, so presentations of 10 and 6 are
        // tried in that order and the one of 6 is taken. At zero stock no presentation fits and
        // the product line is written after all. The test on uBase also keeps the division away
        // from zero.
        if (uBase > 0 && existencia / uBase < 1) {
            // Less than one product unit in the lot: the largest presentation that fits.
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Cantidad FROM Derivados WHERE IdProducto = ? "
                                                     "ORDER BY Cantidad DESC"),
                                      {lnIdP});
            while (d.next())
                if (d.value(1).toDouble() > 0 && existencia / d.value(1).toDouble() >= 1) {
                    // Lot 0 lets Derivado look at all lots of the point, and it writes its own
                    // lines, so the loop over the lots ends here.
                    Derivado(lnIdP, d.value(0).toInt(), 0, QString(), blSinExistencia, 0, Dinero());
                    return;
                }
        }
        const int idLote = q.value(0).toInt();
        // Checked per product and lot, so a presentation line of the same product in the same lot
        // also counts as already listed.
        if (!LineaNueva(lnIdP, idLote)) {
            Aviso(QStringLiteral("Ya está en la lista"));
        } else {
            const int f = filaNueva();
            const Dinero costo = Dinero::desdeVariant(q.value(4));
            escribir(f, cCantidad, cantidad);
            escribir(f, cDescripcion, q.value(2).toString());
            escribir(f, cIdProducto, q.value(1).toString());
            escribir(f, cLote, idLote > 1 ? Texto(q.value(8)) : QString());
            escribir(f, cFechaV, q.value(9).isNull() ? QString() : TextoFecha(q.value(9).toDate()));
            escribir(f, cUBase, Numero(uBase));
            escribir(f, cUbicacion, Texto(q.value(7)));
            escribir(f, cDescripcionLarga, Texto(q.value(3)));
            escribir(f, cIdLote, QString::number(idLote));
            escribir(f, cIdDerivado, QStringLiteral("0"));
            escribir(f, cIndicador, QStringLiteral("1"));
            escribir(f, cFacturar, stFacturar);
            escribir(f, cCosto, formatoPrecio(costo));
            escribir(f, cCodigo, Texto(q.value(10)));
            escribir(f, cCodBar, Texto(q.value(11)));
            escribir(f, cValorU, blPrecioComoCosto ? formatoPrecio(precio ? precio(lnIdP, 0, 1, f) : Dinero())
                                                   : formatoPrecio(costo));
            CalcularLinea();
        }
        // Without lot handling the lowest lot key stands for the product, and the remaining rows
        // are not read.
        if (!blLotes) break;
    }
    // With blSinExistencia a product that has no stock row adds nothing and shows no message; the
    // caller sees it only from the unchanged row count.
    if (!blSinExistencia && (!leida || RedondeoBancario(ultima) == 0)) Aviso(QStringLiteral("No hay existencia."));
}

// Adds a presentation of a product, with its size in base units in cUBase and its cost derived
// from the product's. Incoming classes get one line in the general lot. Outgoing classes get a
// line for each lot that qualifies, whatever blLotes says, and each of those lines carries the
// same quantity. Unlike Producto it does not look for lines already listed.
void LineasConciliacion::Derivado(int lnIdP, int lnIdD, int inCantidad, const QString& stFacturar, bool blSinExistencia,
                                  int lnLote, Dinero crPrecio)
{
    const QString cantidad = QString::number(inCantidad == 0 ? 1 : inCantidad);
    QSqlQuery item = EjecutarSql(QStringLiteral("SELECT Derivados.IdProducto, Derivado, Derivados.Cantidad, Productos.Descripcion, "
                                                "Productos.Costo, Productos.UBase, Derivados.Codigo, Derivados.CodBar "
                                                "FROM Derivados JOIN Productos ON Productos.IdProducto = Derivados.IdProducto "
                                                "WHERE Derivados.IdDerivado = ? AND Derivados.IdProducto = ?"),
                                 {lnIdD, lnIdP});
    // A presentation key no longer in the catalogue (a count file, a removed presentation).
    if (!item.next()) {
        Aviso(NoRegistrado());
        return;
    }
    const double unidades = item.value(2).toDouble();
    const double uBase = item.value(5).toDouble();
    // The product's cost belongs to uBase base units, so a presentation takes its share: at 24.00
    // for a unit of 12, a presentation of 6 costs 24.00 * (6 / 12) = 12.00. A unit without size
    // gives a cost of 0 instead of a division by zero.
    const Dinero costo = uBase > 0 ? Dinero::desdeVariant(item.value(4)) * (unidades / uBase) : Dinero();

    // The cells both routes share. It reads the record `item` stands on, so `item` must not be
    // advanced while lines are being written. It also writes cCosto, which is why it runs before
    // any call to `precio`.
    auto escribirItem = [&](int f) {
        escribir(f, cCantidad, cantidad);
        escribir(f, cDescripcion, item.value(1).toString());
        escribir(f, cIdProducto, QString::number(lnIdP));
        escribir(f, cUBase, Numero(unidades));
        escribir(f, cDescripcionLarga, Texto(item.value(3)));
        escribir(f, cIdDerivado, QString::number(lnIdD));
        escribir(f, cIndicador, QStringLiteral("1"));
        escribir(f, cCosto, formatoPrecio(costo));
        escribir(f, cCodigo, Texto(item.value(6)));
    };

    if (!EsSalida(clase)) {
        const int f = filaNueva();
        escribirItem(f);
        escribir(f, cIdLote, QStringLiteral("1"));
        escribir(f, cExistencia, Numero(ExistenciaLoteGeneral(idPVenta, lnIdP)));
        escribir(f, cValorU, clase == Clase::DevolucionClientes ? formatoPrecio(precio ? precio(lnIdP, lnIdD, 1, f) : Dinero())
                                                                : formatoPrecio(costo));
        CalcularLinea();
        return;
    }

    QString sql = QStringLiteral("SELECT ExistenciaPVenta.IdLote, Lote, FechaV, SUM(Existencia)") + kExistencias
                + QStringLiteral(" AND ExistenciaPVenta.IdProducto = ?");
    QVariantList valores{idPVenta, lnIdP};
    if (lnLote >= 1) {
        sql += QStringLiteral(" AND ExistenciaPVenta.IdLote = ?");
        valores << lnLote;
    }
    sql += QStringLiteral(" GROUP BY ExistenciaPVenta.IdLote, Lote, FechaV ORDER BY ExistenciaPVenta.IdLote");
    QSqlQuery q = EjecutarSql(sql, valores);
    // The lots are read whole before any line is written, because the refusal below depends on
    // their total.
    struct Fila {
        int idLote;
        QString lote;
        QVariant fechaV;
        double existencia;
    };
    QVector<Fila> filas;
    while (q.next()) filas.append({q.value(0).toInt(), Texto(q.value(1)), q.value(2), q.value(3).toDouble()});
    if (filas.isEmpty()) {
        Aviso(NoRegistrado());
        return;
    }
    double total = 0;
    for (const Fila& f : filas) total += f.existencia;
    // The total over the lots decides, not a single lot: with -5 in one and 3 in another the total
    // is -2 and nothing is added, though one lot is positive.
    if (total <= 0 && !blSinExistencia) {
        Aviso(QStringLiteral("No hay existencia."));
        return;
    }
    for (const Fila& s : filas) {
        // Once the total allows it, lots at or below zero are still left out unless
        // blSinExistencia is set: of -2 and 5, only the lot with 5 gets a line.
        if (!(s.existencia > 0 || blSinExistencia)) continue;
        const int f = filaNueva();
        escribirItem(f);
        escribir(f, cLote, s.idLote > 1 ? s.lote : QString());
        escribir(f, cFechaV, s.fechaV.isNull() ? QString() : TextoFecha(s.fechaV.toDate()));
        escribir(f, cIdLote, QString::number(s.idLote));
        escribir(f, cFacturar, stFacturar);
        escribir(f, cCodBar, Texto(item.value(7)));
        QString valor = formatoPrecio(costo);
        // The sale price replaces the cost only with blPrecioComoCosto; then a price given by the
        // caller comes before the default one.
        if (blPrecioComoCosto)
            valor = formatoPrecio(crPrecio > Dinero() ? crPrecio : (precio ? precio(lnIdP, lnIdD, 1, f) : Dinero()));
        escribir(f, cValorU, valor);
        CalcularLinea();
    }
}

// Recalculates the row in linRow and then the whole grid. To correct another line, set linRow to
// it first. Each call walks all rows, which is why the full-stock load writes its totals itself.
void LineasConciliacion::CalcularLinea()
{
    const Dinero valor = MontoCelda(m()->celda(linRow, cValorU));
    m()->ponerCelda(linRow, cTotal, TextoMonto(valor * m()->numero(linRow, cCantidad)));
    SumarTotales();
}

Dinero LineasConciliacion::SumarTotales()
{
    Dinero total;
    // Adds the totals as the cells show them, so the sum agrees with the printed lines even where
    // a line's total was rounded or adjusted by hand.
    for (int f = 0; f < m()->rowCount(); ++f) total += MontoCelda(m()->celda(f, cTotal));
    if (alSumar) alSumar(total);
    return total;
}

bool LineasConciliacion::LineaNueva(int idProducto, int idLote) const
{
    for (int f = 0; f < m()->rowCount(); ++f)
        if (int(m()->numero(f, cIdProducto)) == idProducto && int(m()->numero(f, cIdLote)) == idLote
            && m()->usada(f))
            return false;
    return true;
}

// Tells whether the point holds `cantidad` units of the product, or of the presentation if
// idDerivado is not 0, over all its lots. It shows its own message on refusal, so the caller only
// has to stop. With 30 base units and a presentation of 12, 30 / 12 = 2.5 covers a quantity of 2
// but not of 3.
bool LineasConciliacion::VerificarExistencia(int idProducto, int idDerivado, double cantidad) const
{
    if (blVentaSinExist) return true;
    // GROUP BY matters for a product without stock rows: a bare SUM would still return one row
    // holding null, while the grouped query returns none and leads to the message below.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT SUM(Existencia), UBase") + kExistencias
                                  + QStringLiteral(" AND ExistenciaPVenta.IdProducto = ? GROUP BY UBase"),
                              {idPVenta, idProducto});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("Producto sin existencia en\r") + pVenta, 64, QStringLiteral("Egreso"));
        return false;
    }
    const double existencia = q.value(0).toDouble();
    double unidades = q.value(1).toDouble();
    if (idDerivado != 0)
        unidades = double(RedondeoBancario(Val(mdlPrincipal::ObtenerDato(
            QStringLiteral("Derivados"), QStringLiteral("Cantidad"), QStringLiteral("IdProducto = ? AND IdDerivado = ?"),
            {idProducto, idDerivado}))));
    // A unit of no size cannot be counted out of the stock.
    if (unidades > 0 && existencia / unidades >= cantidad) return true;
    MostrarMensaje(QStringLiteral("No hay suficiente existencia. "), 48, QStringLiteral("Egreso"));
    return false;
}

namespace {

/// One stock row of the full-stock load, as the select gives it.
struct FilaInventario {
    int idLote = 1;
    int idProducto = 0;
    QString producto, descripcion, ubicacion, lote, codigo;
    Dinero costo;
    double uBase = 1;
    double existencia = 0;
    QVariant fechaV;
};

/// A presentation a count can hold a remainder in.
struct Presentacion {
    QString idDerivado, derivado, cantidadTexto, codigo;
    double cantidad = 0; ///< as its text reads back, so that the references add up to the text
};

/// Text of small whole numbers without a formatter call or an allocation per cell: most cells of
/// a count are "0", "1" or a few units.
class Numeros {
public:
    QString operator()(double v)
    {
        // Keeps the index inside the cache: fractions and NaN fail the comparison with floor, and
        // signbit turns away negatives as well as -0.0, which would otherwise share the slot of 0.
        if (v == std::floor(v) && !std::signbit(v) && v < kCache) {
            QString& t = cache_[int(v)];
            if (t.isNull()) t = Numero(v);
            return t;
        }
        return Numero(v);
    }

private:
    static constexpr int kCache = 1024;
    QString cache_[kCache];
};

/// Texts of one amount, formatted once: a catalogue repeats few costs and totals.
class Montos {
public:
    explicit Montos(std::function<QString(Dinero)> formato) : formato_(std::move(formato)) {}
    // The reference points into the hash, and a later insertion may move its entries, so copy the
    // text at once, as the callers do by assigning it to a cell.
    const QString& operator()(Dinero d)
    {
        // The key is the amount in whole ten-thousandths, so equality is exact. One object serves
        // one format only; hence the three of them in CargarInventario.
        auto it = cache_.find(d.diezmilesimas());
        if (it == cache_.end()) it = cache_.insert(d.diezmilesimas(), formato_(d));
        return *it;
    }

private:
    std::function<QString(Dinero)> formato_;
    QHash<qint64, QString> cache_;
};

} // namespace

// Loads the stock of the point, or of one family of it, below the lines already in the grid. Each
// stock row is broken into whole product units, presentations and a possible fraction, and every
// line keeps in cExistencia the base units it stands for, so a count can later be compared line by
// line. With blLotes there is a group of lines per lot; without it the lots are summed and shown
// as lot 1.
void LineasConciliacion::CargarInventario(int idFamilia)
{
    const QString familia = idFamilia > 0 ? QStringLiteral(" AND Productos.IdFamilia = ?") : QString();
    // The markers are bound by position: in each of the queries the point comes before the family,
    // so the family filter has to stay behind the point's condition.
    QVariantList valores{idPVenta};
    if (idFamilia > 0) valores << idFamilia;
    QString sql;
    if (blLotes) {
        sql = QStringLiteral("SELECT ExistenciaPVenta.IdLote, Productos.IdProducto, Producto, Descripcion, Costo, UBase, "
                             "Existencia, Ubicacion, Lote, FechaV, Codigo")
            + kExistencias + familia + QStringLiteral(" ORDER BY Producto, ExistenciaPVenta.IdLote");
    } else {
        // One pass over the products in name order: those held here with their stock summed
        // over the lots, and those never stocked anywhere, so that a first count can take them in.
        sql = QStringLiteral("SELECT 1 AS IdLote, Productos.IdProducto, Producto, Descripcion, Costo, UBase, "
                             "COALESCE(Aqui.Existencia, 0) AS Existencia, '' AS Ubicacion, '' AS Lote, NULL AS FechaV, Codigo "
                             "FROM Productos LEFT JOIN (SELECT ExistenciaPVenta.IdProducto, SUM(Existencia) AS Existencia "
                             "FROM ExistenciaPVenta JOIN Lotes ON Lotes.IdLote = ExistenciaPVenta.IdLote "
                             "WHERE ExistenciaPVenta.IdDerivadoDet = 0 AND ExistenciaPVenta.IdPVenta = ? "
                             "GROUP BY ExistenciaPVenta.IdProducto) Aqui ON Aqui.IdProducto = Productos.IdProducto "
                             "WHERE Productos.Estado = 1")
            + familia
            + QStringLiteral(" AND (Aqui.IdProducto IS NOT NULL OR NOT EXISTS (SELECT 1 FROM ExistenciaPVenta "
                             "WHERE ExistenciaPVenta.IdProducto = Productos.IdProducto)) ORDER BY Producto, Productos.IdProducto");
    }
    // Read whole first: the progress counts rows, and the rows say which products need their
    // presentations.
    QVector<FilaInventario> filas;
    // Set when at least one row leaves a remainder, such as 30 in units of 12, which leaves 6.
    // Without one the presentations are never queried.
    bool conPresentaciones = false;
    {
        QSqlQuery q = EjecutarSql(sql, valores);
        while (q.next()) {
            // By position (the select's fixed order): a record per row cost more than the query.
            FilaInventario f;
            f.idLote = q.value(0).toInt();
            f.idProducto = q.value(1).toInt();
            f.producto = q.value(2).toString();
            f.descripcion = Texto(q.value(3));
            f.costo = Dinero::desdeVariant(q.value(4));
            f.uBase = q.value(5).toDouble();
            f.existencia = q.value(6).toDouble();
            f.ubicacion = Texto(q.value(7));
            if (f.idLote > 1) f.lote = Texto(q.value(8));
            f.fechaV = q.value(9);
            f.codigo = Texto(q.value(10));
            conPresentaciones = conPresentaciones
                             || (f.uBase > 0 && f.uBase != 1 && f.existencia - std::floor(f.existencia / f.uBase) * f.uBase > 0);
            filas.append(std::move(f));
        }
    }
    // Every presentation of the products held here in one read, largest first.
    QHash<int, QVector<Presentacion>> presentaciones;
    if (conPresentaciones) {
        QVariantList v{idPVenta};
        if (idFamilia > 0) v << idFamilia;
        QSqlQuery d = EjecutarSql(
            QStringLiteral("SELECT Derivados.IdProducto, Derivados.IdDerivado, Derivados.Derivado, Derivados.Cantidad, Derivados.Codigo "
                           "FROM Derivados JOIN Productos ON Productos.IdProducto = Derivados.IdProducto "
                           "WHERE Derivados.Estado = 1 AND Derivados.Cantidad > 0 AND Productos.UBase > 0 AND Productos.UBase <> 1 "
                           "AND EXISTS (SELECT 1 FROM ExistenciaPVenta WHERE ExistenciaPVenta.IdPVenta = ? "
                           "AND ExistenciaPVenta.IdProducto = Derivados.IdProducto)")
                + familia + QStringLiteral(" ORDER BY Derivados.IdProducto, Derivados.Cantidad DESC, Derivados.IdDerivado"),
            v);
        while (d.next()) {
            Presentacion p{d.value(1).toString(), d.value(2).toString(), Numero(d.value(3).toDouble()), Texto(d.value(4))};
            p.cantidad = Val(p.cantidadTexto);
            presentaciones[d.value(0).toInt()].append(p);
        }
    }

    // Lines already in the grid stay in front; rows without a description are blanks and are
    // dropped.
    QVector<LineaGrid> lineas;
    for (const LineaGrid& l : m()->lineas())
        if (!l.celdas.value(cDescripcion).isEmpty()) lineas.append(l);
    lineas.reserve(lineas.size() + filas.size());
    const int columnas = m()->columnCount();
    const QString uno = QStringLiteral("1"), cero = QStringLiteral("0");
    Numeros numero;
    Montos textoCosto([](Dinero d) { return d.aTexto(4); });
    Montos textoPrecio([this](Dinero d) { return formatoPrecio(d); });
    Montos textoMonto([](Dinero d) { return TextoMonto(d); });
    // Starts below 0 so that the first step is reported even at 0 percent; afterwards only a
    // changed percentage is passed on, however many rows there are.
    int porcentaje = -1;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const FilaInventario& r = filas[i];
        // Whole product units on the product line; what is left over as presentations, largest
        // first, so every line's reference equals what it holds and an untouched count posts nothing.
        double resto = r.existencia;
        double unidadesProducto = r.existencia;
        // Holds pointers into `presentaciones`, which must not change while the lines of this
        // product are being built.
        QVector<std::pair<const Presentacion*, double>> partes;
        if (r.uBase > 0 && r.uBase != 1) {
            // With units of 12 and presentations of 6 and 1, a stock of 31 gives 2 units and a
            // remainder of 7, then one of 6 and one of 1; the references 24, 6 and 1 add up to 31.
            // Negative stock also leaves a positive remainder because floor rounds down: -5
            // becomes -1 unit and 7 left over.
            unidadesProducto = std::floor(r.existencia / r.uBase);
            resto = r.existencia - unidadesProducto * r.uBase;
            const auto propias = presentaciones.constFind(r.idProducto);
            if (propias != presentaciones.constEnd()) {
                for (const Presentacion& p : *propias) {
                    if (!(resto > 0)) break;
                    // The small addition makes up for binary fractions: 0.3 / 0.1 comes out just
                    // below 3 and would otherwise count as 2.
                    const double n = std::floor(resto / p.cantidad + 1e-9);
                    if (n < 1) continue;
                    partes.append({&p, n});
                    resto -= n * p.cantidad;
                }
            }
        }
        // Such products have no larger unit to split into. Their stock is rounded to a whole
        // number, halves to the even side, and the same rounded figure serves as reference: 2.5
        // shows as 2 against 2, so the rounding alone is no difference.
        const bool base = r.uBase == 1 || r.uBase <= 0;
        // What no presentation holds stays on the product line as a fraction of its unit: a
        // count of 0 there would post it as missing.
        const double cantidad = base ? double(RedondeoBancario(r.existencia))
                                     : unidadesProducto + (resto > 1e-9 ? resto / r.uBase : 0);
        const QString fechaV = r.fechaV.isNull() || r.fechaV.toString().isEmpty() ? QString() : TextoFecha(r.fechaV.toDate());
        const QString idLote = r.idLote == 1 ? uno : QString::number(r.idLote);
        {
            // All cells are created empty first, because the writes below go by index and do not
            // extend the vector.
            LineaGrid l{QVector<QString>(columnas)};
            QVector<QString>& c = l.celdas;
            c[cCantidad] = numero(cantidad);
            c[cDescripcion] = r.producto;
            c[cIdProducto] = QString::number(r.idProducto);
            c[cLote] = r.lote;
            c[cFechaV] = fechaV;
            c[cUbicacion] = r.ubicacion;
            c[cDescripcionLarga] = r.descripcion;
            c[cIdLote] = idLote;
            c[cIdDerivado] = cero;
            c[cIndicador] = uno;
            c[cCodigo] = r.codigo;
            // A unit of no size counts as one, or no count could ever change its stock.
            c[cUBase] = r.uBase <= 0 ? uno : numero(r.uBase);
            c[cCosto] = textoCosto(r.costo);
            c[cValorU] = textoPrecio(r.costo);
            // The reference is what the line stands for.
            double enLineas = 0;
            for (const auto& p : partes) enLineas += p.second * p.first->cantidad;
            // Includes any part no presentation could hold: of 31 in units of 12 with only a
            // presentation of 6, the product line keeps 31 - 6 = 25, which matches its quantity of
            // 2.083333.
            c[cExistencia] = numero(base ? cantidad : r.existencia - enLineas);
            c[cTotal] = textoMonto(r.costo * cantidad);
            lineas.append(std::move(l));
        }
        for (const auto& [p, n] : partes) {
            LineaGrid l{QVector<QString>(columnas)};
            QVector<QString>& c = l.celdas;
            // The division needs no check: parts are only collected for products whose uBase is
            // above 0.
            const Dinero valor = r.costo * (p->cantidad / r.uBase);
            c[cCantidad] = numero(n);
            c[cDescripcion] = p->derivado;
            c[cIdProducto] = QString::number(r.idProducto);
            c[cUBase] = p->cantidadTexto;
            // In the product's lot: a changed count moves that lot's stock.
            c[cIdLote] = idLote;
            c[cLote] = r.lote;
            c[cFechaV] = fechaV;
            c[cIdDerivado] = p->idDerivado;
            c[cIndicador] = uno;
            c[cCodigo] = p->codigo;
            c[cCosto] = textoPrecio(valor);
            c[cValorU] = c[cCosto];
            // References are in base units while cCantidad counts presentations: 3 presentations
            // of 6 have the reference 18.
            c[cExistencia] = numero(n * p->cantidad);
            c[cTotal] = textoMonto(valor * n);
            lineas.append(std::move(l));
        }
        const int ahora = int(RedondeoBancario(100.0 * double(i + 1) / double(filas.size())));
        if (ahora != porcentaje && alAvanzar) alAvanzar(ahora);
        porcentaje = ahora;
    }
    // Reached only when no stock row was read, since the last row of a non-empty list already
    // reports 100; a progress display is thus completed in both cases.
    if (porcentaje != 100 && alAvanzar) alAvanzar(100);
    if (!lineas.isEmpty() && alBloquear) alBloquear();
    // Handed to the model at once: one reset, not a repaint per cell.
    m()->ponerLineas(std::move(lineas));
    linRow = m()->rowCount() - 1;
    SumarTotales();
}

// Rebuilds the lines of a posted movement, whose details store plain base units. Each quantity is
// split again into whole product units, then presentations from the largest down, then a fraction:
// 31 with a unit of 12 and a presentation of 6 gives 2 units, 1 presentation and 1 / 12 of a unit.
// nDoc and motivo come from the first detail row and keep the caller's values when the movement
// has none.
void LineasConciliacion::CargarMovimiento(int idMovPV, QString& nDoc, QString& motivo)
{
    if (idMovPV < 1) return;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT MovPVenta.NDoc, MovPVenta.Motivo, DetalleMovPVenta.IdDetMovPV, "
                                             "DetalleMovPVenta.IdProducto, DetalleMovPVenta.Cantidad, Productos.UBase "
                                             "FROM MovPVenta JOIN DetalleMovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV "
                                             "JOIN Productos ON Productos.IdProducto = DetalleMovPVenta.IdProducto "
                                             "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY DetalleMovPVenta.IdDetMovPV"),
                              {idMovPV});
    bool primera = true;
    while (q.next()) {
        if (primera) {
            nDoc = q.value(0).toString();
            motivo = q.value(1).toString();
            primera = false;
        }
        const int idProducto = q.value(3).toInt();
        double resto = q.value(4).toDouble();
        const double uBase = q.value(5).toDouble();
        const int lote = ValorSql(QStringLiteral("SELECT IdLote FROM MovPVLote WHERE IdDetMovPV = ?"), {q.value(2)}).toInt();
        // Sets the last added line to `n` units and gives it its total.
        auto fijar = [&](double n) {
            m()->ponerCelda(linRow, cCantidad, Numero(n));
            CalcularLinea();
        };
        if (uBase > 0 && std::floor(resto / uBase + 1e-9) > 0) {
            // A grid without lines still has a blank first row, so rowCount alone would report one
            // line too many; usada(0) tells the two states apart.
            const int antes = m()->usada(0) ? m()->rowCount() : 0;
            // Asks for the line even at zero stock, because the movement is already posted and has
            // to be shown whatever the point holds now.
            Producto(idProducto, 1, QString(), true, lote, Dinero());
            const double n = std::floor(resto / uBase + 1e-9);
            // Only what really got a line is subtracted. If the adder refused, linRow still points
            // at an earlier line, which `fijar` would overwrite, and the quantity stays in `resto`
            // for the steps below.
            if ((m()->usada(0) ? m()->rowCount() : 0) > antes) {
                fijar(n);
                resto -= n * uBase;
            }
        }
        QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Cantidad FROM Derivados WHERE IdProducto = ? "
                                                 "AND Cantidad > 0 ORDER BY Cantidad DESC"),
                                  {idProducto});
        while (resto > 1e-9 && d.next()) {
            const double c = d.value(1).toDouble();
            const double n = std::floor(resto / c + 1e-9);
            if (n < 1) continue;
            const int antes = m()->usada(0) ? m()->rowCount() : 0;
            Derivado(idProducto, d.value(0).toInt(), 1, QString(), true, lote, Dinero());
            if ((m()->usada(0) ? m()->rowCount() : 0) > antes) {
                fijar(n);
                resto -= n * c;
            }
        }
        // What no whole unit or presentation holds still left the point: a product line of the
        // fraction, so that the shown movement (and its export) carries the whole quantity.
        if (resto > 1e-9 && uBase > 0) {
            const int antes = m()->usada(0) ? m()->rowCount() : 0;
            Producto(idProducto, 1, QString(), true, lote, Dinero());
            if ((m()->usada(0) ? m()->rowCount() : 0) > antes) fijar(resto / uBase);
        }
    }
    SumarTotales();
}

// Reads a count file whole or not at all: one bad line discards everything read and returns
// nullopt with the reason in `error`. A file that does not exist is no error and gives an empty
// list, so callers have to tell an empty result from nullopt.
std::optional<QVector<LineaConteo>> LeerArchivoConteo(const QString& ruta, QString& error)
{
    QFile archivo(ruta);
    if (!archivo.exists()) return QVector<LineaConteo>();
    // A link under the count file's name to a file of the open database would drop its locks.
    if (EsArchivoDeBaseAbierta(ruta)) {
        error = ruta + QStringLiteral(": es la base de datos en uso.");
        return std::nullopt;
    }
    // Must come after the check above: on POSIX systems closing any descriptor of a file releases
    // the locks the process holds on it, so even a short read would drop them.
    if (!archivo.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se pudo leer el archivo de conteo ") + ruta;
        return std::nullopt;
    }
    const QStringList renglones = Cp1252::aTexto(archivo.readAll()).split(QStringLiteral("\n"));
    QVector<LineaConteo> r;
    // Starts at 1 because the first line is not a count line. Messages name i + 1, the line number
    // as an editor shows it.
    for (int i = 1; i < renglones.size(); ++i) {
        QString renglon = renglones[i];
        if (renglon.endsWith(QLatin1Char('\r'))) renglon.chop(1);
        // The file's final line break opens no line.
        if (renglon.isEmpty() && i == renglones.size() - 1) break;
        const QString plano = mdlPrincipal::Decodificar(renglon, false);
        // ContarCampos gets its own copy, so `plano` stays as decoded for the field reads below.
        QString campos = plano;
        if (plano.isEmpty() || mdlPrincipal::ContarCampos(campos, QStringLiteral("~")) < 3) {
            error = QStringLiteral("El archivo de conteo no es válido (línea ") + QString::number(i + 1)
                  + QStringLiteral("). No se cargó nada.");
            return std::nullopt;
        }
        LineaConteo l;
        l.idProducto = int(Val(mdlPrincipal::ObtenerCampo(plano, QStringLiteral("~"), 1).trimmed()));
        l.idDerivado = int(Val(mdlPrincipal::ObtenerCampo(plano, QStringLiteral("~"), 2).trimmed()));
        // Counts are whole numbers here; a half goes to the even neighbour, so 2.5 becomes 2 and
        // 3.5 becomes 4.
        l.cantidad = int(RedondeoBancario(Val(mdlPrincipal::ObtenerCampo(plano, QStringLiteral("~"), 3).trimmed())));
        r.append(l);
    }
    return r;
}

// Adds one line of a count file through the adder for its kind, which shows its own message when
// the item is unknown or, in an outgoing class, has no stock.
void LineasConciliacion::AgregarConteo(const LineaConteo& l)
{
    const int antes = m()->usada(0) ? m()->rowCount() : 0;
    if (l.idDerivado != 0) Derivado(l.idProducto, l.idDerivado, l.cantidad, QString(), false, 0, Dinero());
    else Producto(l.idProducto, l.cantidad, QString(), false, 0, Dinero());
    // A counted zero stays zero (the adders read 0 as 1).
    if (l.cantidad == 0 && (m()->usada(0) ? m()->rowCount() : 0) > antes) {
        m()->ponerCelda(linRow, cCantidad, QStringLiteral("0"));
        CalcularLinea();
    }
}

// Loads the lines of a sale, without those of IdTipo 2, and divides each over the lots it was sold
// from. The adders take whole quantities, so they get the rounded one and the cell is corrected
// afterwards: for 0.4 the rounded value is 0, the adder writes 1, and the cell is then set to 0.4.
void LineasConciliacion::CargarVenta(int idVenta)
{
    QHash<int, QVector<existencias::PiezaLote>> vendidos = LotesVendidos(idVenta);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProSer, IdDerivado, Cantidad, Monto FROM VWDetalleVentas "
                                             "WHERE IdTipo <> 2 AND IdVenta = ? ORDER BY IdDetalleV"),
                              {idVenta});
    while (q.next()) {
        const double cantidad = q.value(2).toDouble();
        // A line of no quantity has no unit value; the adder then prices it itself.
        const Dinero valor = cantidad != 0 ? Dinero::desdeVariant(q.value(3)) / cantidad : Dinero();
        const int n = int(RedondeoBancario(cantidad));
        const int antes = m()->usada(0) ? m()->rowCount() : 0;
        if (q.value(1).toInt() == 0) Producto(q.value(0).toInt(), n, QStringLiteral("X"), false, 0, valor);
        else Derivado(q.value(0).toInt(), q.value(1).toInt(), n, QStringLiteral("X"), false, 0, valor);
        // Without a new line linRow still belongs to the previous item, and the steps below would
        // change and split that one.
        if ((m()->usada(0) ? m()->rowCount() : 0) == antes) continue;
        // The quantity sold as it was, 0.4 included: rounded, it would refund what was never sold.
        if (double(n) != cantidad) {
            m()->ponerCelda(linRow, cCantidad, Numero(cantidad));
            CalcularLinea();
        }
        // The product's list of sold lots goes by reference and is shared by all lines of that
        // product, presentations included, so what one line changes in it is seen by the next.
        repartirEnLotes(linRow, vendidos[q.value(0).toInt()]);
    }
}

// Splits a line into one row per lot, the first part in the line's own row and the others inserted
// below. The work is done in base units: 2 units of 12 are 24, and if the lots account for 10 and
// 8, the remaining 6 go to the general lot. A cUBase of zero counts as 1.
void LineasConciliacion::repartirEnLotes(int fila, QVector<existencias::PiezaLote>& vendidas)
{
    const double unidades = m()->numero(fila, cUBase) > 0 ? m()->numero(fila, cUBase) : 1;
    const double base = m()->numero(fila, cCantidad) * unidades;
    QVector<existencias::PiezaLote> piezas = existencias::SepararPiezas(vendidas, base);
    if (piezas.isEmpty()) return; // the sale recorded no lots: the general lot, as any receipt
    double repartido = 0;
    for (const existencias::PiezaLote& p : piezas) repartido += p.cantidad;
    if (base - repartido > existencias::kMedioMillonesimo) piezas.append({1, base - repartido});

    // Copied before the loop, since the first part overwrites the row that the inserted ones are
    // filled from, and the total of the undivided line is needed at the end.
    const LineaGrid original = m()->lineas().value(fila);
    const Dinero total = MontoCelda(original.celdas.value(cTotal));
    Dinero antes;
    for (int i = 0; i < piezas.size(); ++i) {
        const int f = fila + i;
        if (i > 0) {
            m()->insertarFila(f);
            for (int c = 0; c < original.celdas.size(); ++c) escribir(f, c, original.celdas[c]);
        }
        const existencias::PiezaLote& p = piezas[i];
        QString lote, fechaV;
        // The general lot has no name or expiry to show, so its row gets empty texts in place of
        // those copied from the original.
        if (p.idLote > 1) {
            QSqlQuery l = EjecutarSql(QStringLiteral("SELECT Lote, FechaV FROM Lotes WHERE IdLote = ?"), {p.idLote});
            if (l.next()) {
                lote = Texto(l.value(0));
                if (!l.value(1).isNull()) fechaV = TextoFecha(l.value(1).toDate());
            }
        }
        // Ten decimals: a presentation split between lots comes back to the exact base units.
        escribir(f, cCantidad, FormatoNumero(p.cantidad / unidades, QStringLiteral("0.##########")));
        escribir(f, cIdLote, QString::number(p.idLote));
        escribir(f, cLote, lote);
        escribir(f, cFechaV, fechaV);
        // CalcularLinea works on linRow, so it has to follow each part; after the loop it stays on
        // the last one.
        linRow = f;
        CalcularLinea();
        // The last part takes what the others left of the sold line's total: no cent is lost.
        if (i == piezas.size() - 1 && i > 0) {
            // A line of 10.00 split in three equal parts gives 3.33 twice, and the last takes
            // 10.00 - 6.66 = 3.34. The sum is made again because CalcularLinea had already
            // reported it with the unadjusted total.
            escribir(f, cTotal, TextoMonto(total - antes));
            SumarTotales();
        }
        // Read back from the cell, so the amounts collected are the rounded ones on screen, not
        // the exact products.
        antes += MontoCelda(m()->celda(f, cTotal));
    }
}

} // namespace zelbo::conciliacion
