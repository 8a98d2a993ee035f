/*
 * Moves stock per point of sale, product, lot and derivado, and writes the movement headers and
 * lines that record it, within one posting object. A posting opens a movement and its headers,
 * then passes lines to the receiving or issuing methods; these change the stock row first and
 * write the line afterwards, because the line stores the balance left. Headers, written lines and
 * touched products are remembered in the object, so repeated lines grow one record and the cost
 * annotation knows what moved. Confirmar comes last, as it makes that annotation before confirming
 * the transaction. Annulment takes another route: it writes opposite headers and lines for an
 * earlier movement and puts its serials back.
 */
#include "posting/PosteoExistencias.h"
#include "posting/CambiosCosto.h"
#include "posting/Sentencias.h"
#include "posting/Numeracion.h"
#include "posting/OrdenTomas.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "schema/Codigos.h"

#include <QMap>
#include <QSqlQuery>
#include <QTime>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace zelbo::existencias {

namespace {

// Quantities are kept to the scale of the quantity columns; binary fractions beyond it
// (0.1 × 3) would otherwise pile up in SQLite's floating-point columns.
double exacta(double v) { return std::round(v * 1000000.0) / 1000000.0; }
// Anything up to the tolerance counts as nothing, so a remainder left by rounding neither keeps a
// spread going nor takes a further lot.
bool positiva(double v) { return v > kMedioMillonesimo; }

using posteo::ejecutar;
using posteo::preparada;
using posteo::valor;

// Turns a failed insert into an exception: a returned key of 0 means no row was stored, and going
// on would hang lines from key 0. The message shows only what precedes the parenthesis, so
// "Lotes(IdLote,Lote,FechaV)" is reported as Lotes.
int insertar(const QString& tabla, const QString& campo, const QVariantList& valores)
{
    const int id = mdlPrincipal::InsertarRegistro(tabla, campo, 0, valores);
    if (id == 0)
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudo guardar el registro en ") + tabla.left(tabla.indexOf(QLatin1Char('('))));
    return id;
}

// A null stays null but gets the string type, so the column receives a typed null and not an empty
// text; any other value is turned into text.
QVariant textoNulo(const QVariant& v)
{
    return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
}

// The separator keeps neighbouring numbers apart: 1 and 23 give "1|23", 12 and 3 give "12|3". The
// saved balances use the same form with the point of sale in the first place and lot 0 in the
// last.
QString claveLinea(int idMovPV, int idProducto, int idDerivado, int idLote)
{
    return QStringLiteral("%1|%2|%3|%4").arg(idMovPV).arg(idProducto).arg(idDerivado).arg(idLote);
}

} // namespace

PosteoExistencias::PosteoExistencias() = default;

// Hands each movement listed by AbrirEncabezado to the cost module, with net quantities per
// product where this object counted the lines itself and by its key alone otherwise. It does
// nothing when no header or line was written since the last successful call.
void PosteoExistencias::AnotarMovido()
{
    if (!porAnotar_) return;
    // Rows this posting took with its stock rows need no second taking; a line it wrote under a
    // header it did not open may have moved what it never took.
    bool tomados = !lineasAjenas_;
    // One moved product that was not taken beforehand makes the flag false for every movement of
    // the posting, since the flag is not kept per product.
    for (const int idProducto : std::as_const(productosMovidos_)) tomados = tomados && productosTomados_.contains(idProducto);
    // Done again for lines written after an earlier call: it fills every step of the operation
    // anew and marks only the products still without one.
    for (const int idMov : std::as_const(movimientos_)) {
        // The counts in memory cover a movement only if it was declared with MovimientoPropio and
        // no line went under a header read from the database. In any other case the quantities
        // here could be partial, so none are passed.
        if (lineasAjenas_ || !movimientosPropios_.contains(idMov)) {
            costos::AnotarMovido(idMov, tomados);
            continue;
        }
        // Receipts add and issues subtract: a receipt of 10 and an issue of 4 of one product give
        // 6. Lines with sign 0 are left out, while a product whose lines cancel stays in the map
        // with 0.
        QMap<int, double> netos;
        for (const LineaContada& l : std::as_const(contadas_))
            if (l.idMov == idMov && l.signo != 0) netos[l.idProducto] += l.signo * l.cantidad;
        costos::AnotarMovido(idMov, netos, tomados);
    }
    // Lowered only after every movement went through; an exception above leaves it raised, so the
    // work still counts as pending.
    porAnotar_ = false;
}

// Call it before writing the movement's lines: registrarLinea checks this set as it writes each
// one, and a line written earlier is missing from the net quantities.
void PosteoExistencias::MovimientoPropio(int idMov) { movimientosPropios_.insert(idMov); }

// The annotation runs before the transaction is confirmed, so an exception in it leaves the stock
// changes unconfirmed too. What was gathered per movement is then cleared, so that a later posting
// with the same object does not annotate these movements again.
void PosteoExistencias::Confirmar()
{
    AnotarMovido();
    movimientos_.clear();
    movimientosPropios_.clear();
    contadas_.clear();
    productosTomados_.clear();
    productosMovidos_.clear();
    lineasAjenas_ = false;
    tx_.confirmar();
}

// Creates the parent row that the headers hang from and returns its key, stamped with the current
// user, the date and the time to the minute.
int PosteoExistencias::AbrirMovimiento(const QVariant& tablas, const QString& descripcion, int idLlave)
{
    return insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"),
                    QStringLiteral("IdMov"),
                    {idLlave, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm")),
                     textoNulo(tablas), descripcion});
}

// Writes a header for one point of sale and keeps its data in memory, marked as the object's own,
// so that its lines need no further read. The movement must exist already, since its key is stored
// here.
int PosteoExistencias::AbrirEncabezado(int idMov, int idPVenta, int tipoM, int idDocRg, qint64 nDoc, const QDate& fecha,
                                       const QString& motivo, int estado)
{
    const QVariant tipoPv = valor(QStringLiteral("SELECT TipoPv FROM PVentas WHERE IdPVenta = ?"), {idPVenta});
    const int id = insertar(QStringLiteral("MovPVenta(IdMovPV,IdMov,IdPVenta,IdDocRg,NDoc,Fecha,Motivo,TipoM,Estado)"),
                            QStringLiteral("IdMovPV"), {idMov, idPVenta, idDocRg, nDoc, fecha, motivo, tipoM, estado});
    // The point's TipoPv decides two things. Below 0, stock is kept apart by derivado; 1 or 2
    // makes the lines count in the net quantities for costs. With -1 the first holds and the
    // second does not, with 2 it is the other way round, and with 0 neither holds.
    encabezados_.insert(id, Encabezado{idPVenta, tipoM, tipoPv.toInt() < 0, true, idMov, tipoPv.toInt() == 1 || tipoPv.toInt() == 2});
    // Several headers of one movement list it once, and headers opened during an annulment are not
    // listed at all, so AnotarMovido passes over them.
    if (!anulando_ && !movimientos_.contains(idMov)) movimientos_.append(idMov);
    porAnotar_ = porAnotar_ || !anulando_;
    return id;
}

// Serves a header from memory or reads it once from the database, which lets lines be added to a
// header that an earlier posting opened. A key without a header throws, so no line is written
// under a missing parent.
const PosteoExistencias::Encabezado& PosteoExistencias::encabezado(int idMovPV)
{
    auto it = encabezados_.constFind(idMovPV);
    if (it != encabezados_.constEnd()) return it.value();
    QSqlQuery& q = preparada(QStringLiteral("SELECT MovPVenta.IdPVenta, MovPVenta.TipoM, PVentas.TipoPv FROM MovPVenta "
                                            "JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta WHERE MovPVenta.IdMovPV = ?"),
                             {idMovPV});
    if (!q.next()) {
        q.finish();
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No existe el movimiento de inventario %1.").arg(idMovPV));
    }
    // A header read back is marked as not the object's own. That makes registrarLinea look for
    // existing lines in the database and keeps its lines out of the counts in memory.
    const Encabezado e{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt() < 0, false};
    q.finish();
    return encabezados_.insert(idMovPV, e).value();
}

// Adds a signed change to one stock row, creating the row if needed, and returns what it holds
// afterwards: 5 with a change of -2 gives 3, and a missing row with -2 starts at -2. It accepts a
// negative result, so a caller that must not go below zero has to check the returned value. The
// location is used only when the row is created; an existing row keeps its own.
double PosteoExistencias::moverExistencia(int idPVenta, int idProducto, int idLote, int idDerivado, double delta,
                                        const QString& ubicacion)
{
    // A balance kept from an earlier spread no longer holds once any row of the item moves.
    saldos_.remove(claveLinea(idPVenta, idProducto, idDerivado, 0));
    // Lot keys start at 1 (the general lot): a 0 is a line whose lot was never found, and would
    // leave stock in a lot that does not exist.
    if (idLote < 1)
        throw ErrorBaseDatos(QStringLiteral("-1"),
                             QStringLiteral("Una línea del producto %1 no tiene un lote válido.")
                                 .arg(valor(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {idProducto})
                                          .toString()
                                          .trimmed()));
    // One statement: two stations creating the same missing row both succeed, and a relative
    // change keeps the total right whichever comes first.
    QSqlQuery& q = preparada(QStringLiteral("INSERT INTO ExistenciaPVenta(IdPVenta,IdProducto,IdLote,Existencia,Ubicacion,IdDerivadoDet) "
                                            "VALUES(?,?,?,?,?,?) ON CONFLICT (IdPVenta,IdProducto,IdLote,IdDerivadoDet) DO UPDATE "
                                            "SET Existencia = ROUND(ExistenciaPVenta.Existencia + excluded.Existencia, 6) "
                                            "RETURNING Existencia"),
                             {idPVenta, idProducto, idLote, delta, ubicacion, idDerivado});
    const double ahora = q.next() ? exacta(q.value(0).toDouble()) : 0;
    q.finish();
    return ahora;
}

// Used when annulling a receipt while selling without stock is not allowed. The update applies
// only if the row still holds the quantity, within the tolerance. With 10 received and 4 sold
// since, the row holds 6, the condition fails, no row changes and the annulment stops with the
// product's name.
void PosteoExistencias::sacarLoQueEntro(int idPVenta, int idProducto, int idLote, int idDerivado, double cantidad)
{
    // Under the condition, so that a sale posted meanwhile by another station is seen.
    if (ejecutar(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = ROUND(Existencia - ?, 6) WHERE IdPVenta = ? "
                                "AND IdProducto = ? AND IdLote = ? AND IdDerivadoDet = ? AND Existencia >= ?"),
                 {cantidad, idPVenta, idProducto, idLote, idDerivado, cantidad - kMedioMillonesimo})
        == 1)
        return;
    const QString producto =
        valor(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {idProducto}).toString().trimmed();
    throw ErrorBaseDatos(QStringLiteral("2001"),
                         QStringLiteral("Lo que este movimiento ingresó de %1 ya salió del punto de venta. "
                                        "Anule primero los movimientos que lo sacaron.")
                             .arg(producto.isEmpty() ? QString::number(idProducto) : producto));
}

// Adds up the item's lots at one point. Without rows the sum is null and reads as 0.
double PosteoExistencias::existenciaTotal(int idPVenta, int idProducto, int idDerivado)
{
    return exacta(valor(QStringLiteral("SELECT ROUND(SUM(Existencia), 6) FROM ExistenciaPVenta "
                                       "WHERE IdPVenta = ? AND IdProducto = ? AND IdDerivadoDet = ?"),
                        {idPVenta, idProducto, idDerivado})
                      .toDouble());
}

// Writes the line alone. The caller must add its MovPVLote rows, because annulment depends on them
// to know which lots to put back.
int PosteoExistencias::nuevaLinea(int idMovPV, int idProducto, double cantidad, double saldo, int idDerivado,
                                  const QVariant& valor1)
{
    return insertar(QStringLiteral("DetalleMovPVenta(IdDetMovPV,IdMovPV,IdProducto,Cantidad,Saldo,IdDerivadoDet,Valor1)"),
                    QStringLiteral("IdDetMovPV"), {idMovPV, idProducto, cantidad, saldo, idDerivado, textoNulo(valor1)});
}

// Records a line whose stock has already moved; called earlier, it would store the old balance.
// The sign is +1 for a receipt, -1 for an issue and 0 for a line that moves no stock. Repeated
// entries of the same item and lot under a header grow one line.
void PosteoExistencias::registrarLinea(int idMovPV, const Encabezado& e, int idProducto, int idDerivado, int idLote,
                                       double cantidad, int signo, const QVariant& valor1, std::optional<double> saldo)
{
    const bool sinExistencia = signo == 0;
    productosMovidos_.insert(idProducto);
    if (!e.propio) lineasAjenas_ = true;
    porAnotar_ = true;
    // The suffix gives lines without stock a key of their own, so that within this posting they do
    // not join a line that moved stock for the same item and lot.
    const QString clave = claveLinea(idMovPV, idProducto, idDerivado, idLote) + (sinExistencia ? QStringLiteral("|0") : QString());
    int idDet = lineas_.value(clave);
    // A header opened elsewhere may already hold lines this object has not seen, so the oldest one
    // with the same item and lot is looked up. For the object's own headers the lines in memory
    // are enough.
    if (idDet == 0 && !e.propio && !sinExistencia) {
        idDet = valor(QStringLiteral("SELECT DetalleMovPVenta.IdDetMovPV FROM DetalleMovPVenta JOIN MovPVLote "
                                     "ON MovPVLote.IdDetMovPV = DetalleMovPVenta.IdDetMovPV WHERE DetalleMovPVenta.IdMovPV = ? "
                                     "AND DetalleMovPVenta.IdProducto = ? AND DetalleMovPVenta.IdDerivadoDet = ? "
                                     "AND MovPVLote.IdLote = ? ORDER BY DetalleMovPVenta.IdDetMovPV LIMIT 1"),
                      {idMovPV, idProducto, idDerivado, idLote})
                    .toInt();
    }
    if (idDet != 0) {
        // The count in memory has to grow with the stored line, or the net quantity given to the
        // cost module would miss the added part.
        if (const auto c = contadas_.find(idDet); c != contadas_.end()) c->cantidad = exacta(c->cantidad + cantidad);
        // The balance follows the signed quantity. An issue of 3 that left 7, grown by 2 more,
        // becomes 5 with a balance of 5; with sign 0 the balance stays. Valor1 keeps what the
        // first entry stored.
        ejecutar(QStringLiteral("UPDATE DetalleMovPVenta SET Cantidad = ROUND(Cantidad + ?, 6), Saldo = ROUND(Saldo + ?, 6) "
                                "WHERE IdDetMovPV = ?"),
                 {cantidad, signo * cantidad, idDet});
        ejecutar(QStringLiteral("UPDATE MovPVLote SET Cantidad = ROUND(Cantidad + ?, 6) WHERE IdDetMovPV = ? AND IdLote = ?"),
                 {cantidad, idDet, idLote});
        return;
    }
    // A spread passes the balance it worked out itself; for other lines it is summed from the
    // stock rows, which is why these must have moved before.
    idDet = nuevaLinea(idMovPV, idProducto, cantidad, saldo ? *saldo : existenciaTotal(e.idPVenta, idProducto, idDerivado),
                       idDerivado, valor1);
    ejecutar(QStringLiteral("INSERT INTO MovPVLote(IdDetMovPV,IdLote,Cantidad) VALUES(?,?,?)"), {idDet, idLote, cantidad});
    lineas_.insert(clave, idDet);
    if (e.propio && movimientosPropios_.contains(e.idMov)) {
        // What the line counts is fixed by how it was written: a line that grows keeps it.
        const bool cuenta = e.cuenta && !sinExistencia && textoNulo(valor1).toString() != kLineaSinExistencia;
        // Type 1 adds and any other type subtracts. A line that must not count is still kept, with
        // sign 0, so that its quantity can grow without entering the net.
        contadas_.insert(idDet, LineaContada{e.idMov, idProducto, exacta(cantidad), cuenta ? (e.tipoM == 1 ? 1 : -1) : 0});
    }
}

// Returns 0 when nothing matches, which the callers take as the signal to create the lot. If
// several lots share the name, the lowest key wins, so repeated searches agree.
int PosteoExistencias::buscarLote(const LineaIngreso& l)
{
    // A name is found only among the lots the product already has stock in.
    return valor(QStringLiteral("SELECT IdLote FROM VWLotesPVenta WHERE IdProducto = ? AND Lote = ? ORDER BY IdLote LIMIT 1"),
                 {l.idProducto, l.lote})
        .toInt();
}

// Does not look for an existing lot of the same name; callers search first. An invalid date is
// stored as a null date.
int PosteoExistencias::crearLote(const LineaIngreso& l)
{
    return insertar(QStringLiteral("Lotes(IdLote,Lote,FechaV)"), QStringLiteral("IdLote"),
                    {l.lote, l.fechaV.isValid() ? QVariant(l.fechaV) : QVariant(QMetaType::fromType<QDate>())});
}

// A key given in the line wins over the lot's name. A lot created here returns at once, since its
// date was stored with it; an existing one takes the line's date if that is valid.
int PosteoExistencias::resolverLote(const LineaIngreso& l)
{
    int idLote = l.idLote;
    if (idLote == 0) {
        idLote = buscarLote(l);
        if (idLote == 0) return crearLote(l);
    }
    // The general lot keeps its expiry date; a line without a date leaves the lot's as it is.
    if (idLote != 1 && l.fechaV.isValid())
        ejecutar(QStringLiteral("UPDATE Lotes SET FechaV = ? WHERE IdLote = ?"), {l.fechaV, idLote});
    return idLote;
}

// Receives one line and returns the lot used, which may have been created here. A line marked as
// without stock still resolves its lot and is recorded, but changes no stock row.
int PosteoExistencias::Ingresar(const LineaIngreso& l)
{
    const Encabezado e = encabezado(l.idMovPV);
    // The line is posted in single units: 3 packs of 12 enter as 36. The stock row, the line and
    // its lot row all get this figure.
    const double q = exacta(l.cantidad * l.unidades);
    // Outside points with a negative TipoPv the derivado is forced to 0, so each lot of a product
    // has a single row there. Readers of the balance must apply the same rule or they look at
    // another row.
    const int idDerivado = e.rutero ? l.idDerivado : 0;
    const int idLote = resolverLote(l);
    if (l.sinExistencia) {
        registrarLinea(l.idMovPV, e, l.idProducto, idDerivado, idLote, q, 0, kLineaSinExistencia);
        return idLote;
    }
    moverExistencia(e.idPVenta, l.idProducto, idLote, idDerivado, q, l.ubicacion);
    registrarLinea(l.idMovPV, e, l.idProducto, idDerivado, idLote, q, +1, l.valor1);
    return idLote;
}

// Issues the whole quantity from the one lot named in the line, without turning to other lots. The
// stock is lowered before the check, so after an exception the transaction must not be confirmed.
void PosteoExistencias::EgresarDeLote(const LineaEgreso& l)
{
    const Encabezado e = encabezado(l.idMovPV);
    const double q = exacta(l.cantidad * l.unidades);
    const int idDerivado = e.rutero ? l.idDerivado : 0;
    if (l.sinExistencia) {
        registrarLinea(l.idMovPV, e, l.idProducto, idDerivado, l.idLote, q, 0, kLineaSinExistencia);
        return;
    }
    // The screen checked the lot when the line was entered; what counts is what it holds now,
    // as the upsert read it under the row's lock.
    const double queda = moverExistencia(e.idPVenta, l.idProducto, l.idLote, idDerivado, -q);
    // Adding the quantity back gives what the lot held before this line: if 5 were taken and -2
    // remain, it held 3, and that is the figure the message shows. With blVentaSinExist on, the
    // lot may go below zero.
    if (!blVentaSinExist && queda < -kMedioMillonesimo) rechazarFaltante(e.idPVenta, l.idProducto, l.idLote, idDerivado, exacta(queda + q), q);
    registrarLinea(l.idMovPV, e, l.idProducto, idDerivado, l.idLote, q, -1, l.valor1);
}

// Ends in an exception on every path. It expects the stock to have been lowered already and
// therefore adds the quantity back to the point's total. A lot without a name on record is shown
// by its key.
void PosteoExistencias::rechazarFaltante(int idPVenta, int idProducto, int idLote, int idDerivado, double hay, double cantidad)
{
    QSqlQuery& q = preparada(QStringLiteral("SELECT (SELECT Producto FROM Productos WHERE IdProducto = ?), "
                                            "(SELECT Lote FROM Lotes WHERE IdLote = ?)"),
                             {idProducto, idLote});
    const bool leido = q.next();
    const QString producto = leido ? q.value(0).toString().trimmed() : QString::number(idProducto);
    const QString lote = leido && !q.value(1).isNull() ? q.value(1).toString().trimmed() : QString::number(idLote);
    q.finish();
    // The point's total as it was before this line.
    const double punto = exacta(existenciaTotal(idPVenta, idProducto, idDerivado) + cantidad);
    throw ErrorBaseDatos(posteo::kErrorRegla,
                         QStringLiteral("Ya no hay existencia suficiente de %1 en el lote %2: el lote tiene ahora %3 "
                                        "y el punto de venta %4.")
                             .arg(producto, lote, TextoValor(QVariant(hay)), TextoValor(QVariant(punto))));
}

// Takes the stock rows and products before the lines are written. The products are remembered
// because AnotarMovido reports them as taken only if each product moved is in this set.
void PosteoExistencias::TomarExistencias(QList<int> puntos, QList<int> productos, bool componentes)
{
    orden::TomarExistencias(puntos, productos, componentes);
    for (const int idProducto : orden::TomarProductos(productos, componentes)) productosTomados_.insert(idProducto);
}

// Prepares a batch of receipts for one point: it settles each line's lot, then takes stock rows,
// lots and products in that order. The lines are changed in place, so passing these same lines on
// to Ingresar uses the lots found or created here. The point must be the one of the header that
// the lines go under.
void PosteoExistencias::TomarIngresos(int idPVenta, QVector<LineaIngreso>& lineas)
{
    const bool rutero = valor(QStringLiteral("SELECT TipoPv FROM PVentas WHERE IdPVenta = ?"), {idPVenta}).toInt() < 0;
    QHash<QPair<int, QString>, int> nombrados; // two lines naming one new lot share it
    QVector<orden::FilaExistencia> filas;
    QList<int> fechados;
    for (LineaIngreso& l : lineas) {
        if (l.idLote == 0) {
            const QPair<int, QString> nombre{l.idProducto, l.lote};
            l.idLote = nombrados.value(nombre);
            if (l.idLote == 0) {
                l.idLote = buscarLote(l);
                if (l.idLote == 0) l.idLote = crearLote(l);
                // A lot just created has no stock yet, so buscarLote would not find it for the
                // next line. Two lines of product 7 naming a new lot A therefore share one key
                // through this map. The product is part of the map's key, so an equal name on
                // another product is settled separately.
                nombrados.insert(nombre, l.idLote);
            }
        }
        // Uses the same derivado rule as Ingresar, so that the row prepared here is the one moved
        // later. Lines without stock need no row.
        if (!l.sinExistencia) filas.append({idPVenta, l.idProducto, rutero ? l.idDerivado : 0, l.idLote, l.ubicacion});
        // The same condition under which resolverLote writes the date, so only lots that will be
        // updated are taken.
        if (l.idLote != 1 && l.fechaV.isValid()) fechados << l.idLote;
    }
    orden::CrearExistencias(filas);
    // Then the lots whose dates the lines write, then the products whose cost steps they place.
    orden::TomarPorClave(QStringLiteral("Lotes"), QStringLiteral("IdLote"), fechados);
    QList<int> productos;
    for (const LineaIngreso& l : std::as_const(lineas)) productos << l.idProducto;
    for (const int idProducto : orden::TomarProductos(productos)) productosTomados_.insert(idProducto);
}

// Issues a quantity spread over the item's lots and returns what each one gave. The inner query
// fixes the order in which rows are taken, the outer one the order in which they are used up. A
// stock row whose lot is missing from Lotes is read as not eligible: it counts in the balance, but
// nothing is taken from it.
QVector<PiezaLote> PosteoExistencias::EgresarRepartido(const LineaEgreso& l)
{
    const Encabezado e = encabezado(l.idMovPV);
    QVector<LoteLeido> filas;
    // The rows are taken (by lot, the order every taker uses) before the spread reads them: two
    // stations reading the same lot's stock at once would both take it.
    QSqlQuery& q = preparada(QStringLiteral("SELECT ExistenciaPVenta.IdLote, ExistenciaPVenta.Existencia, "
                                            "CASE WHEN Lotes.IdLote IS NULL THEN 0 ELSE 1 END FROM (SELECT IdLote, Existencia "
                                            "FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? AND IdDerivadoDet = ? "
                                            "ORDER BY IdLote")
                                 + Dialecto::paraActualizar()
                                 + QStringLiteral(") ExistenciaPVenta LEFT JOIN Lotes ON Lotes.IdLote = ExistenciaPVenta.IdLote ORDER BY ")
                                 + kOrdenLotes,
                             {e.idPVenta, l.idProducto, e.rutero ? l.idDerivado : 0});
    while (q.next()) filas.append(LoteLeido{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toInt() != 0});
    q.finish();
    return egresarRepartido(l, e, filas);
}

// For a caller that has already read the rows. It must pass every stock row of the item at this
// point, in the order of use and still current, since both the split and the stored balances are
// worked out from them.
QVector<PiezaLote> PosteoExistencias::EgresarRepartido(const LineaEgreso& l, const QVector<LoteLeido>& filas)
{
    return egresarRepartido(l, encabezado(l.idMovPV), filas);
}

// Cuts a quantity off the front of a list of pieces and leaves the remainder in it. From pieces of
// 4 and 6, asking for 5 returns 4 and 1 and leaves a piece of 5. If the list holds less than
// asked, the result is shorter and no error is raised, so the caller has to compare when that
// matters.
QVector<PiezaLote> SepararPiezas(QVector<PiezaLote>& piezas, double cantidad)
{
    QVector<PiezaLote> r;
    double resta = exacta(cantidad);
    while (positiva(resta) && !piezas.isEmpty()) {
        PiezaLote& p = piezas.front();
        const double parte = std::min(p.cantidad, resta);
        r.append(PiezaLote{p.idLote, parte});
        resta = exacta(resta - parte);
        p.cantidad = exacta(p.cantidad - parte);
        if (!positiva(p.cantidad)) piezas.removeFirst();
    }
    return r;
}

// Receives pieces under the lots they came from, one entry per piece, with the other data copied
// from the given line.
void PosteoExistencias::IngresarPiezas(const LineaIngreso& linea, const QVector<PiezaLote>& piezas)
{
    for (const PiezaLote& p : piezas) {
        LineaIngreso l = linea;
        l.idLote = p.idLote;
        l.lote.clear();
        l.fechaV = QDate(); // the lot keeps its own date
        l.cantidad = p.cantidad;
        // Pieces are already in single units. With the line's own factor, a piece of 24 from packs
        // of 12 would enter as 288.
        l.unidades = 1;
        Ingresar(l);
    }
}

// Uses up the lots in the order given and writes one line per lot that gives something. The pieces
// add up to the whole quantity even when stock is short, because one lot then takes the rest and
// goes below zero; nothing is refused here. A quantity of zero returns an empty list and writes
// nothing.
QVector<PiezaLote> PosteoExistencias::egresarRepartido(const LineaEgreso& l, const Encabezado& e, const QVector<LoteLeido>& filas)
{
    QVector<PiezaLote> tomadas;
    double resta = exacta(l.cantidad * l.unidades);
    const int idDerivado = e.rutero ? l.idDerivado : 0;

    // The running balance is the sum of every row of the item, each as the upsert left it.
    QHash<int, double> actual;
    QVector<Pieza> lotes;
    for (const LoteLeido& f : filas) {
        // Rows that are not eligible go in too, since the balance covers the whole item and not
        // only the lots that can be used.
        actual.insert(f.idLote, exacta(f.existencia));
        if (f.elegible) lotes.append(Pieza{f.idLote, exacta(f.existencia)});
    }
    if (lotes.isEmpty()) lotes.append(Pieza{1, 0}); // the row is created in the general lot below

    // Starts at the first lot with stock. If none has any, the first in order takes it all: with
    // lots of 0 and -2 and a request for 3, the first ends at -3.
    qsizetype i = 0;
    while (i < lotes.size() && !positiva(lotes[i].cantidad)) ++i;
    if (i == lotes.size()) i = 0;

    QVector<double> despues(lotes.size(), 0); // what the later lots still hold
    // Negative lots count as 0, so they do not hide stock further on: lots of 2, -1 and 5 give 5,
    // 5 and 0. The index is signed, so a single lot simply skips the loop.
    for (qsizetype k = lotes.size() - 2; k >= 0; --k)
        despues[k] = despues[k + 1] + std::max(0.0, lotes[k + 1].cantidad);

    for (; i < lotes.size() && positiva(resta); ++i) {
        const double existencia = lotes[i].cantidad;
        double parte;
        // With lots of 2, -1 and 5, a request for 4 takes 2 from the first, passes over the second
        // and takes 2 from the third. A request for 9 exceeds the 7 available, so the first lot
        // takes all 9 and ends at -7 instead of emptying the others first. The last lot always
        // meets one of the two conditions, so no remainder is left.
        if (existencia + kMedioMillonesimo >= resta || std::max(0.0, existencia) + despues[i] + kMedioMillonesimo < resta)
            parte = resta; // enough here, or not enough anywhere: this lot takes the rest
        else if (positiva(existencia))
            parte = existencia;
        else
            continue;
        // The balance returned by the update replaces the one read before, so the sum below
        // reflects what the row really holds now.
        actual.insert(lotes[i].idLote, moverExistencia(e.idPVenta, l.idProducto, lotes[i].idLote, idDerivado, -parte));
        double saldo = 0;
        for (const double v : std::as_const(actual)) saldo += v;
        registrarLinea(l.idMovPV, e, l.idProducto, idDerivado, lotes[i].idLote, parte, -1, l.valor1, exacta(saldo));
        resta = exacta(resta - parte);
        // Must follow moverExistencia, which removes this same key on each change. The balance
        // saved by the last piece is the one that stays.
        saldos_.insert(claveLinea(e.idPVenta, l.idProducto, idDerivado, 0), exacta(saldo));
        tomadas.append(PiezaLote{lotes[i].idLote, parte});
    }
    return tomadas;
}

// Gives the balance left by the last spread without another query. It is empty if there was no
// spread or if moverExistencia has touched the item since. For points that do not keep stock by
// derivado, ask with 0, as the key was built that way.
std::optional<double> PosteoExistencias::SaldoTrasEgreso(int idPVenta, int idProducto, int idDerivado) const
{
    const auto it = saldos_.constFind(claveLinea(idPVenta, idProducto, idDerivado, 0));
    if (it == saldos_.constEnd()) return std::nullopt;
    return it.value();
}

void PosteoExistencias::Terminar(int idMovPV, int idDocRg, qint64 nDocUsado, CapturaNSerie* captura, bool avanzarSiempre)
{
    // Comes before the return for unnumbered movements, so their serials are stored as well.
    // Serials are saved only when the feature is on and the capture has lines.
    if (blNumerosDeSerie && captura && captura->TieneLineas()) captura->GuardarCambios(idMovPV);
    // A movement stored without a number claims no counter: claimed here, after the stock rows,
    // it was waited for while a station numbering the type held it and waited for those rows.
    if (nDocUsado <= 0) return;
    // A counter that another station moved further stays where it is.
    if (valor(QStringLiteral("SELECT 1 FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).isValid())
        Numeracion(idDocRg, Numeracion::Modo{.avanzarSiempre = avanzarSiempre}).Avanzar(nDocUsado);
}

// Undoes a movement by writing, under the already opened idMovAnulacion, a header of the opposite
// type for each of its headers, with the same lines and lots. Stock goes back first, then the
// serial links are removed and the original header is marked, and the serials are settled at the
// end. An exception can come after some headers are done, so the caller must then let the whole
// transaction go.
void PosteoExistencias::Anular(int idMovAnulado, int idMovAnulacion)
{
    struct Cabeza {
        int idMovPV, idPVenta, idDocRg, tipoM, estado;
        qint64 nDoc;
        QString motivo;
    };
    QVector<Cabeza> cabezas;
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMovPV, IdPVenta, IdDocRg, TipoM, Estado, NDoc, Motivo FROM MovPVenta "
                                                 "WHERE IdMov = ? ORDER BY IdMovPV"),
                                  {idMovAnulado});
        while (q.next())
            cabezas.append(Cabeza{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                                  q.value(4).toInt(), q.value(5).toLongLong(), q.value(6).toString()});
    }
    // Every row the counter-lines move, taken at once in the order every taker uses.
    orden::TomarExistenciasDeMovimiento(idMovAnulado);
    // Its counter-entries are no operation of their own: nothing annuls them.
    anulando_ = true;
    // Each serial the movement moved, with where its first header found it: once every link of
    // the movement is gone, it goes back to where the movements before it left it.
    QMap<int, QPair<int, int>> series;
    for (const Cabeza& c : cabezas) {
        // Stops early, before any counter-line of this header is written. The conditional update
        // at the end of the loop is what decides between two stations.
        if (c.estado == codigos::EstadosMovPVenta::Anulado) throw ErrorBaseDatos(QStringLiteral("2000"), QStringLiteral("El movimiento ya fue anulado."));
        const bool entrada = c.tipoM == codigos::TiposMovimiento::Ingreso;
        // The counter-header is born in the annulled state, so a later attempt to annul the
        // annulment itself stops at the check above.
        const int contra = AbrirEncabezado(idMovAnulacion, c.idPVenta,
                                           entrada ? codigos::TiposMovimiento::Egreso : codigos::TiposMovimiento::Ingreso,
                                           c.idDocRg, c.nDoc, QDate::currentDate(), QStringLiteral("Anulación ") + c.motivo,
                                           codigos::EstadosMovPVenta::Anulado);
        const bool rutero = encabezado(contra).rutero;
        const int signo = entrada ? -1 : +1; // an issue comes back, a receipt goes out again

        struct Linea {
            int idDet, idProducto, idDerivado;
            double cantidad;
            bool sinExistencia;
        };
        QVector<Linea> lineas;
        {
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDetMovPV, IdProducto, IdDerivadoDet, Cantidad, Valor1 FROM DetalleMovPVenta "
                                                     "WHERE IdMovPV = ? ORDER BY IdDetMovPV"),
                                      {c.idMovPV});
            while (q.next())
                lineas.append(Linea{q.value(0).toInt(), q.value(1).toInt(), rutero ? q.value(2).toInt() : 0,
                                    exacta(q.value(3).toDouble()), q.value(4).toString() == kLineaSinExistencia});
        }
        // Every line's lots in one read, and the serial links of the whole header in one delete.
        QHash<int, QVector<Pieza>> lotes;
        {
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT MovPVLote.IdDetMovPV, MovPVLote.IdLote, MovPVLote.Cantidad FROM MovPVLote "
                                                     "JOIN DetalleMovPVenta ON DetalleMovPVenta.IdDetMovPV = MovPVLote.IdDetMovPV "
                                                     "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY MovPVLote.IdDetMovPV, MovPVLote.IdLote"),
                                      {c.idMovPV});
            while (q.next()) lotes[q.value(0).toInt()].append(Pieza{q.value(1).toInt(), exacta(q.value(2).toDouble())});
        }
        for (const Linea& l : lineas) {
            QVector<Pieza> piezas = lotes.value(l.idDet);
            // A line without lot rows is put back whole in lot 1, the general lot.
            if (piezas.isEmpty()) piezas.append(Pieza{1, l.cantidad});
            // Goods that never came in are never taken out.
            if (!l.sinExistencia)
                for (const Pieza& p : piezas) {
                    // A receipt is taken out only if the lot still holds it. With blVentaSinExist
                    // on, the plain change applies and the lot may end below zero; an issue coming
                    // back always uses the plain change.
                    if (entrada && !blVentaSinExist) sacarLoQueEntro(c.idPVenta, l.idProducto, p.idLote, l.idDerivado, p.cantidad);
                    else moverExistencia(c.idPVenta, l.idProducto, p.idLote, l.idDerivado, signo * p.cantidad);
                }
            // Written after the stock moved, so the balance includes this line. It goes through
            // nuevaLinea and not registrarLinea, which keeps each original line separate and
            // leaves the cost annotation alone.
            const int idDet = nuevaLinea(contra, l.idProducto, l.cantidad, existenciaTotal(c.idPVenta, l.idProducto, l.idDerivado),
                                         l.idDerivado, l.sinExistencia ? QVariant(kLineaSinExistencia) : QVariant());
            for (const Pieza& p : piezas)
                ejecutar(QStringLiteral("INSERT INTO MovPVLote(IdDetMovPV,IdLote,Cantidad) VALUES(?,?,?)"), {idDet, p.idLote, p.cantidad});
        }
        {
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT DISTINCT MovPVNSerie.IdNSerie FROM MovPVNSerie JOIN DetalleMovPVenta "
                                                     "ON DetalleMovPVenta.IdDetMovPV = MovPVNSerie.IdDetMovPV WHERE DetalleMovPVenta.IdMovPV = ? "
                                                     "ORDER BY 1"),
                                      {c.idMovPV});
            // Only the first header that carries a serial sets its fallback. When goods leave
            // point 1 and enter point 2 under a later header, the serial falls back to point 1 as
            // EnBodega; one that the movement only brought in falls back to Borrado. The links
            // must be read before the delete below.
            while (q.next())
                if (!series.contains(q.value(0).toInt()))
                    series.insert(q.value(0).toInt(), {c.idPVenta, entrada ? codigos::EstadosNSerie::Borrado : codigos::EstadosNSerie::EnBodega});
        }
        ejecutar(QStringLiteral("DELETE FROM MovPVNSerie WHERE IdDetMovPV IN (SELECT IdDetMovPV FROM DetalleMovPVenta WHERE IdMovPV = ?)"),
                 {c.idMovPV});
        // Conditional, so that two stations annulling the same movement cannot both succeed.
        if (ejecutar(QStringLiteral("UPDATE MovPVenta SET Estado = ? WHERE IdMovPV = ? AND Estado <> ?"),
                            {codigos::EstadosMovPVenta::Anulado, c.idMovPV, codigos::EstadosMovPVenta::Anulado}) != 1)
            throw ErrorBaseDatos(QStringLiteral("2000"), QStringLiteral("El movimiento ya fue anulado."));
    }
    // Runs after all headers are done: with a link of a later header still present, DevolverSeries
    // would take this very movement as the serial's last position.
    for (auto s = series.cbegin(); s != series.cend(); ++s) {
        // A range brought in and cut since keeps its parts in stock once what cut it was annulled:
        // they leave with the goods that brought the range in.
        const bool cortada = valor(QStringLiteral("SELECT Estado FROM NSerie WHERE IdNSerie = ?"), {s.key()}).toInt()
                             == codigos::EstadosNSerie::Borrado;
        // The state was read just before because this call may overwrite it, and the test below
        // needs the earlier one.
        DevolverSeries({s.key()}, s.value().first, s.value().second);
        // Follows IdPadre down through parts that were cut again, at any depth, and sets them to
        // state 0. Parts still linked to a movement are left as they are. UNION drops repeated
        // keys, so the walk ends even if the parents form a loop.
        if (cortada && s.value().second == codigos::EstadosNSerie::Borrado)
            ejecutar(QStringLiteral("UPDATE NSerie SET Estado = 0 WHERE Estado <> 0 AND IdNSerie IN (WITH RECURSIVE arbol (IdNSerie) AS "
                                    "(SELECT IdNSerie FROM NSerie WHERE IdPadre = ? UNION SELECT n.IdNSerie FROM NSerie n "
                                    "JOIN arbol a ON n.IdPadre = a.IdNSerie) SELECT IdNSerie FROM arbol) "
                                    "AND NOT EXISTS (SELECT 1 FROM MovPVNSerie l WHERE l.IdNSerie = NSerie.IdNSerie)"),
                     {s.key()});
    }
    anulando_ = false;
}

// Sets each serial to the state and point of its newest remaining link, by header key and then
// line key, or to the given values when it has none. The links being undone must be deleted first.
// Serials in state 0 are not changed.
void DevolverSeries(const QVector<int>& ids, int idPVenta, int estadoSinEnlace)
{
    for (int id : ids) {
        QSqlQuery& q = preparada(QStringLiteral("SELECT MovPVNSerie.Estado, MovPVenta.IdPVenta FROM MovPVNSerie "
                                                "JOIN DetalleMovPVenta ON DetalleMovPVenta.IdDetMovPV = MovPVNSerie.IdDetMovPV "
                                                "JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV "
                                                "WHERE MovPVNSerie.IdNSerie = ? ORDER BY MovPVenta.IdMovPV DESC, "
                                                "DetalleMovPVenta.IdDetMovPV DESC LIMIT 1"),
                                 {id});
        const bool hay = q.next();
        const int estado = hay ? q.value(0).toInt() : estadoSinEnlace;
        const int punto = hay ? q.value(1).toInt() : idPVenta;
        q.finish();
        ejecutar(QStringLiteral("UPDATE NSerie SET Estado = ?, IdPVenta = ? WHERE IdNSerie = ? AND Estado <> 0"), {estado, punto, id});
    }
}

} // namespace zelbo::existencias
