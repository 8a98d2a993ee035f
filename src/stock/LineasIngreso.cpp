/*
 * Builds and edits the grid lines of a stock receipt: the column layout and heading, new product
 * and presentation lines, combo expansion, lot choice, and line and grand totals. The line itself
 * is the state, since each step writes text into cells of ModeloLineas and later steps read it
 * back, so cost has to be in the row before the price, and the unit value before the total.
 * ContextoLineas travels along with the price settings and, during a combo expansion, the current
 * group number. The database is only read here, for products, presentations, combo details and
 * lots.
 */
#include "stock/LineasIngreso.h"

#include "core/Conexion.h"
#include "core/Conversion.h"

#include <QSqlQuery>

namespace zelbo::stock {

namespace {

// Amounts in the cells keep the price format's decimals but no grouping or symbol, so that a
// cell always reads back as the number it shows.
QString textoPrecio(const Dinero& d, const PreferenciasPrecio& p)
{
    // Counts the run of 0 and # after the first point, capped at 4 decimals: "#,##0.00" gives 2,
    // "0.000000" gives 4, and a format without a point gives 0.
    const qsizetype punto = p.formatoPrecio.indexOf(QLatin1Char('.'));
    int decimales = 0;
    if (punto >= 0)
        for (qsizetype i = punto + 1; i < p.formatoPrecio.size() && (p.formatoPrecio[i] == QLatin1Char('0') || p.formatoPrecio[i] == QLatin1Char('#')); ++i)
            ++decimales;
    return d.aTexto(qMin(decimales, 4));
}

// Narrowing to float drops double noise, so 0.30000000000000004 and 0.3 yield the same cell.
// CalcularLinea narrows the quantity the same way before multiplying.
QString textoCantidad(double q) { return TextoValor(QVariant(double(float(q)))); }

// A positive `precio` from the caller is written as it is; zero or less means none was given, and
// the predetermined price is worked out for one unit.
void ponerPrecioPredeterminado(ModeloLineas& m, ContextoLineas& c, int fila, int idProducto, int idDerivado, Dinero precio)
{
    if (precio > Dinero()) {
        m.ponerCelda(fila, colIng::Precio, textoPrecio(precio, c.pref));
        return;
    }
    // The formula sees the line's cost, already in the line.
    c.variables.costo = m.numero(fila, c.precioComoCosto ? colIng::Costo : colIng::ValorU);
    c.variables.desde(c.pref);
    const ResultadoPrecio r = PrecioPredeterminado(idProducto, idDerivado, 1, c.variables, PrecioEnFormula::Pantalla, c.pref);
    m.ponerCelda(fila, colIng::Precio, textoPrecio(r.precio, c.pref));
}

} // namespace

// The vector is created with colIng::Columnas entries, so columns not set here keep a default
// ColumnaLinea while cells can still be addressed by index. Lots win over prices: with `lotes` on,
// Precio and Nota get width 0 even if `precioIngreso` is set.
QVector<ColumnaLinea> EsquemaIngresos(bool lotes, bool precioIngreso, bool precioComoCosto)
{
    QVector<ColumnaLinea> e(colIng::Columnas);
    const auto centro = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    e[colIng::Cantidad] = {QStringLiteral("Cantidad"), 60, centro, EditorColumna::Numero};
    e[colIng::Producto] = {QStringLiteral("Producto"), 300};
    e[colIng::ValorU] = {QStringLiteral("Valor/U"), 80, derecha, EditorColumna::Numero};
    e[colIng::Total] = {QStringLiteral("Total"), 87, derecha};
    e[colIng::Lote] = {QStringLiteral("Lote"), lotes ? 67 : 0, centro};
    e[colIng::FechaV] = {QStringLiteral("Fecha V."), lotes ? 87 : 0, Qt::AlignLeft | Qt::AlignVCenter, EditorColumna::Fecha};
    const bool precio = !lotes && precioIngreso;
    e[colIng::Precio] = {precioComoCosto ? QStringLiteral("Costo") : QStringLiteral("Precio"), precio ? 87 : 0, derecha,
                         EditorColumna::Numero};
    e[colIng::Nota] = {QStringLiteral("Notas"), precio ? 67 : 0, centro};
    e[colIng::Ubicacion] = {QStringLiteral("Ubicación"), 0};
    return e;
}

// One string whose runs of spaces set the titles apart. The branches follow the same precedence as
// EsquemaIngresos, lots first and then price; with neither, only the four base titles remain. With
// lots, `ubicacion` replaces the Lote title; with prices it only narrows the gap before Precio.
QString EncabezadoIngresos(bool lotes, bool precioIngreso, bool precioComoCosto, bool ubicacion)
{
    const QString base = QStringLiteral("Cantidad") + QString(35, QLatin1Char(' ')) + QStringLiteral("Producto") +
                         QString(32, QLatin1Char(' ')) + QStringLiteral("Valor/U") + QString(6, QLatin1Char(' ')) +
                         QStringLiteral("Total");
    if (lotes)
        return base + (ubicacion ? QString(10, QLatin1Char(' ')) + QStringLiteral("Ubicación") + QString(4, QLatin1Char(' '))
                                 : QString(13, QLatin1Char(' ')) + QStringLiteral("Lote") + QString(9, QLatin1Char(' '))) +
               QStringLiteral("Fecha V.");
    if (precioIngreso) {
        if (precioComoCosto)
            return base + QString(10, QLatin1Char(' ')) + QStringLiteral("Costo") + QString(8, QLatin1Char(' ')) + QStringLiteral("Notas");
        return base + QString(ubicacion ? 10 : 13, QLatin1Char(' ')) + QStringLiteral("Precio") + QString(7, QLatin1Char(' ')) +
               QStringLiteral("Notas");
    }
    return base;
}

// An empty grid still has one unused row, which is filled before any row is appended; otherwise
// the first line would land below a blank one.
int FilaNueva(ModeloLineas& m)
{
    if (m.rowCount() == 1 && !m.usada(0)) return 0;
    return m.agregarFila();
}

// Returns the row written. The product is looked up before FilaNueva, so an unknown id returns
// nullopt and leaves the grid untouched; `error` may be null. A quantity of 0 means 1, and a cost
// or price that isn't positive means none was given.
std::optional<int> AgregarProducto(ModeloLineas& m, ContextoLineas& c, int idProducto, double cantidad, const QString& lote,
                                   const QString& fechaV, Dinero costo, Dinero precio, QString* error)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Codigo, Producto, Descripcion, Costo, UBase FROM Productos "
                                             "WHERE IdProducto = ?"),
                              {idProducto});
    if (!q.next()) {
        if (error) *error = QStringLiteral("Producto no registrado");
        return std::nullopt;
    }
    const int f = FilaNueva(m);
    m.ponerCelda(f, colIng::Cantidad, textoCantidad(cantidad == 0 ? 1 : cantidad));
    const QString nombre = q.value(2).toString();
    m.ponerCelda(f, colIng::Producto, nombre);
    QString textoCosto;
    // A given cost wins, then the catalogue cost. During a combo expansion the catalogue cost is
    // not used, so the cell stays blank.
    if (costo > Dinero()) textoCosto = textoPrecio(costo, c.pref);
    else if (!c.expandiendo) textoCosto = textoPrecio(Dinero::desdeVariant(q.value(4)), c.pref);
    m.ponerCelda(f, colIng::Costo, textoCosto);
    m.ponerCelda(f, colIng::ValorU, textoCosto);
    ponerPrecioPredeterminado(m, c, f, idProducto, 0, precio);
    if (c.precioComoCosto) {
        // The price becomes the unit value that the total is built on, and the Precio column,
        // titled Costo in this mode, shows the cost instead. ValorU must be copied first, because
        // the next line overwrites Precio.
        m.ponerCelda(f, colIng::ValorU, m.celda(f, colIng::Precio));
        if (c.precioIngreso) m.ponerCelda(f, colIng::Precio, m.celda(f, colIng::Costo));
    }
    m.ponerCelda(f, colIng::IdProducto, QString::number(idProducto));
    m.ponerCelda(f, colIng::Lote, lote);
    m.ponerCelda(f, colIng::FechaV, fechaV);
    // A null UBase counts as 1; a stored 0 is kept as 0.
    m.ponerCelda(f, colIng::UBase, TextoValor(q.value(5).isNull() ? QVariant(1.0) : QVariant(q.value(5).toDouble())));
    m.ponerCelda(f, colIng::Ubicacion, QString());
    m.ponerCelda(f, colIng::Descripcion, q.value(3).toString());
    // Without lot text the line gets lot id 1. With text the id is 0, and the lot is known only by
    // its text; PonerLote keeps the same rule.
    m.ponerCelda(f, colIng::IdLote, lote.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    m.ponerCelda(f, colIng::IdDerivado, QStringLiteral("0"));
    m.ponerCelda(f, colIng::Marca, QStringLiteral("1"));
    m.ponerCelda(f, colIng::Nota, QString());
    m.ponerCelda(f, colIng::Codigo, q.value(1).toString());
    if (c.expandiendo) {
        // A row without a group takes the current number; a row that already has one hands its
        // number to the context instead.
        if (m.celda(f, colIng::Grupo).isEmpty()) m.ponerCelda(f, colIng::Grupo, QString::number(c.inCombo));
        else c.inCombo = int(m.numero(f, colIng::Grupo));
        // Only components are indented: the combo's own row is added while `inCombo` is negative.
        if (c.detalleCombo && c.inCombo > 0) m.ponerCelda(f, colIng::Producto, QStringLiteral("     ") + nombre);
    }
    CalcularLinea(m, f);
    return f;
}

// Works like AgregarProducto for a presentation, whose product id comes from the query. UBase
// holds the units in the presentation, not those of the product. `idLote` counts only when `lote`
// is empty; lot text forces it to 0.
std::optional<int> AgregarDerivado(ModeloLineas& m, ContextoLineas& c, int idDerivado, int idLote, double cantidad,
                                   const QString& lote, const QString& fechaV, Dinero costo, Dinero precio, QString* error)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Derivados.IdProducto, Derivados.Codigo, Derivados.Derivado, "
                                             "Productos.Descripcion, Derivados.Cantidad, Productos.Costo, Productos.UBase "
                                             "FROM Derivados JOIN Productos ON Productos.IdProducto = Derivados.IdProducto "
                                             "WHERE Derivados.IdDerivado = ?"),
                              {idDerivado});
    if (!q.next()) {
        if (error) *error = QStringLiteral("Derivado no registrado\ren el Punto de Venta");
        return std::nullopt;
    }
    const int idProducto = q.value(0).toInt();
    if (!lote.isEmpty()) idLote = 0;
    const int f = FilaNueva(m);
    m.ponerCelda(f, colIng::Cantidad, textoCantidad(cantidad == 0 ? 1 : cantidad));
    m.ponerCelda(f, colIng::Producto, q.value(2).toString());
    m.ponerCelda(f, colIng::IdProducto, QString::number(idProducto));
    const double unidades = q.value(4).toDouble();
    m.ponerCelda(f, colIng::UBase, TextoValor(QVariant(unidades)));
    m.ponerCelda(f, colIng::Descripcion, q.value(3).toString());
    m.ponerCelda(f, colIng::IdLote, QString::number(idLote));
    m.ponerCelda(f, colIng::IdDerivado, QString::number(idDerivado));
    m.ponerCelda(f, colIng::Marca, QStringLiteral("1"));
    Dinero c14 = costo;
    if (!(costo > Dinero())) {
        // The product's unit cost times the units in the presentation; a product without
        // base units counts as one.
        const double uBase = q.value(6).toDouble();
        // With a product cost of 12.00 for 24 base units, a presentation of 6 units costs 12.00 *
        // (6 / 24) = 3.00.
        c14 = Dinero::desdeVariant(q.value(5)) * (unidades / (uBase > 0 ? uBase : 1.0));
    }
    m.ponerCelda(f, colIng::Costo, textoPrecio(c14, c.pref));
    m.ponerCelda(f, colIng::ValorU, m.celda(f, colIng::Costo));
    ponerPrecioPredeterminado(m, c, f, idProducto, idDerivado, precio);
    if (c.precioComoCosto) m.ponerCelda(f, colIng::ValorU, m.celda(f, colIng::Precio));
    m.ponerCelda(f, colIng::Lote, lote);
    m.ponerCelda(f, colIng::FechaV, fechaV);
    m.ponerCelda(f, colIng::Nota, QString());
    m.ponerCelda(f, colIng::Codigo, q.value(1).toString());
    CalcularLinea(m, f);
    return f;
}

// Marks the combo's row, adding it if `filaEnGrid` is empty, and then appends its components when
// `detalleCombo` is on. The flag and group number in `c` steer AgregarProducto while this runs.
void ExpandirCombo(ModeloLineas& m, ContextoLineas& c, int idProducto, std::optional<int> filaEnGrid, double cantidad,
                   double pendiente)
{
    if (cantidad == 0) cantidad = 1;
    c.expandiendo = true;
    // The combo's row gets the negative of a new group number and its product components the
    // positive one. From `inCombo` 0 the row gets -1 and the components 1; the next combo uses -2
    // and 2. PonerCantidad relies on this sign.
    c.inCombo = -(c.inCombo + 1);
    if (!filaEnGrid) AgregarProducto(m, c, idProducto, 0, {}, {}, {}, {});
    else m.ponerCelda(*filaEnGrid, colIng::Grupo, QString::number(c.inCombo));
    c.inCombo = -c.inCombo;
    if (c.detalleCombo) {
        struct Detalle {
            int idTipo, idProSer, idDerivado;
            double cantidad;
        };
        // The details are read to the end before any line is added, as the adders run queries of
        // their own.
        QVector<Detalle> detalle;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Cantidad FROM DetalleCombo "
                                                 "WHERE IdProducto = ? ORDER BY Orden"),
                                  {idProducto});
        while (q.next()) detalle.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble()});
        for (const Detalle& d : detalle) {
            std::optional<int> f;
            if (d.idTipo == 2) continue; // services have no line here
            if (d.idDerivado == 0) f = AgregarProducto(m, c, d.idProSer, cantidad * d.cantidad, {}, {}, {}, {});
            else f = AgregarDerivado(m, c, d.idDerivado, 1, 0, {}, {}, {}, {});
            if (f) m.ponerCelda(*f, colIng::Pendiente, TextoValor(QVariant(pendiente)));
        }
    }
    // Left on, the flag would give later ordinary products a blank cost and a combo group.
    c.expandiendo = false;
}

// Has to run after a change to Cantidad or ValorU, since Total is stored text and does not follow
// them by itself.
void CalcularLinea(ModeloLineas& m, int fila)
{
    const double cantidad = float(m.numero(fila, colIng::Cantidad));
    m.ponerCelda(fila, colIng::Total, TextoMonto(Dinero::desdeDouble(m.numero(fila, colIng::ValorU)) * cantidad));
}

// Adds up the Total cells as written rather than quantity times value, so the sum agrees with the
// amounts shown on the lines.
Dinero CalcularTotal(const ModeloLineas& m)
{
    Dinero t;
    for (int f = 0; f < m.rowCount(); ++f) t += Dinero::desdeDouble(m.numero(f, colIng::Total));
    return t;
}

// The lots with stock rows for the product at the point, earliest expiry first and undated ones
// last. Ordering by IdLote at the end keeps repeated rows of a lot adjacent, so comparing with the
// last one added is enough to drop duplicates.
QVector<LoteDestino> LotesDestino(int idPVenta, int idProducto)
{
    QVector<LoteDestino> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Lotes.IdLote, Lotes.Lote, Lotes.FechaV FROM ExistenciaPVenta "
                                             "JOIN Lotes ON Lotes.IdLote = ExistenciaPVenta.IdLote "
                                             "WHERE ExistenciaPVenta.IdPVenta = ? AND ExistenciaPVenta.IdProducto = ? "
                                             "ORDER BY CASE WHEN Lotes.FechaV IS NULL THEN 1 ELSE 0 END, Lotes.FechaV, Lotes.IdLote"),
                              {idPVenta, idProducto});
    while (q.next()) {
        const int id = q.value(0).toInt();
        // The product can have more than one stock row in a lot.
        if (!r.isEmpty() && r.back().idLote == id) continue;
        r.append({id, q.value(1).toString(), LeerFecha(q.value(2))});
    }
    return r;
}

// A lot picked from the list brings its own id, and `texto` is ignored. Typed text is trimmed
// first, so blanks alone count as no lot and give id 1.
void PonerLote(ModeloLineas& m, int fila, const QString& texto, const LoteDestino* elegido)
{
    if (elegido) {
        m.ponerCelda(fila, colIng::Lote, elegido->lote);
        m.ponerCelda(fila, colIng::IdLote, QString::number(elegido->idLote));
        // A lot without an expiry date leaves the date already in the line.
        if (elegido->fechaV.isValid()) m.ponerCelda(fila, colIng::FechaV, TextoFecha(elegido->fechaV));
        return;
    }
    const QString lote = texto.trimmed();
    m.ponerCelda(fila, colIng::Lote, lote);
    m.ponerCelda(fila, colIng::IdLote, lote.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
}

void PonerCantidad(ModeloLineas& m, int fila, const QString& texto)
{
    m.ponerCelda(fila, colIng::Cantidad, texto);
    CalcularLinea(m, fila);
    const int grupo = int(m.numero(fila, colIng::Grupo));
    // Only a combo's own row has a negative group; ordinary lines and components stop here.
    if (grupo >= 0) return;
    // The components take the combo's quantity as it stands.
    for (int f = fila + 1; f < m.rowCount(); ++f) {
        const QString g = m.celda(f, colIng::Grupo);
        // Rows without a group are passed over and do not end the search; AgregarDerivado, for
        // one, writes no group.
        if (g.isEmpty()) continue;
        // The first row of another group ends the combo: from a row with -2, rows with 2 are
        // updated and a row with -3 stops the loop.
        if (int(LeerNumero(g)) != -grupo) break;
        m.ponerCelda(f, colIng::Cantidad, texto);
    }
}

} // namespace zelbo::stock
