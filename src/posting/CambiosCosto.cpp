#include "posting/CambiosCosto.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoExistencias.h"
#include "posting/Sentencias.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <map>

namespace zelbo::costos {

namespace {

/// Where a step's figure lives: a product's cost (IdPrecio 0) or a price row's amount.
struct Lugar {
    QString tabla, columna, clave;
    int id;
};

Lugar lugar(int idProducto, int idPrecio)
{
    if (idPrecio == 0) return {QStringLiteral("Productos"), QStringLiteral("Costo"), QStringLiteral("IdProducto"), idProducto};
    return {QStringLiteral("Precios"), QStringLiteral("Precio"), QStringLiteral("IdPrecio"), idPrecio};
}

QVariant leer(const Lugar& l)
{
    return posteo::valor(QStringLiteral("SELECT ") + l.columna + QStringLiteral(" FROM ") + l.tabla + QStringLiteral(" WHERE ") + l.clave
                             + QStringLiteral(" = ?"),
                         {l.id});
}

void poner(const Lugar& l, const QVariant& valor)
{
    posteo::ejecutar(QStringLiteral("UPDATE ") + l.tabla + QStringLiteral(" SET ") + l.columna + QStringLiteral(" = ? WHERE ") + l.clave
                         + QStringLiteral(" = ?"),
                     {valor, l.id});
}

/// A figure as it is bound back into its column: NULL stays NULL.
QVariant comoSeGuarda(const QVariant& v)
{
    return v.isNull() ? QVariant(QMetaType::fromType<double>()) : Dinero::desdeVariant(v).aVariant();
}

bool esPromedio(Regla r) { return r == Regla::Promedio || r == Regla::PorOmision; }

double exacta(double v) { return std::round(v * 1000000.0) / 1000000.0; }

/// What the operation's stock lines moved of each product in the points a cost counts, goods in
/// less goods out, in base units (`?` twice: the movement and the lines that moved nothing).
const QString kMovido = QStringLiteral(
    "SELECT DetalleMovPVenta.IdProducto AS IdProducto, ROUND(SUM(CASE WHEN MovPVenta.TipoM = 1 THEN DetalleMovPVenta.Cantidad "
    "ELSE -DetalleMovPVenta.Cantidad END), 6) AS Neto FROM MovPVenta "
    "JOIN DetalleMovPVenta ON DetalleMovPVenta.IdMovPV = MovPVenta.IdMovPV "
    "JOIN PVentas ON PVentas.IdPVenta = MovPVenta.IdPVenta WHERE MovPVenta.IdMov = ? AND PVentas.TipoPv IN (1, 2) "
    "AND COALESCE(DetalleMovPVenta.Valor1, '') <> ? GROUP BY DetalleMovPVenta.IdProducto");

/// What `idMov` moved of each product in the counted stock, in base units.
QHash<int, double> movido(int idMov)
{
    QHash<int, double> r;
    QSqlQuery& q = posteo::preparada(kMovido, {idMov, existencias::kLineaSinExistencia});
    while (q.next()) r.insert(q.value(0).toInt(), exacta(q.value(1).toDouble()));
    q.finish();
    return r;
}

/// The rules of the marks, which write no figure: `Regla NOT IN` them is a step that wrote one.
const QString kMarcas = QStringLiteral("%1, %2, %3").arg(int(Regla::Movida)).arg(int(Regla::MovidaPorClave)).arg(int(Regla::CompraSinPasos));
bool esMarca(Regla r) { return r == Regla::Movida || r == Regla::MovidaPorClave || r == Regla::CompraSinPasos; }
/// A figure set whatever it found: the figures after it do not depend on what came before.
bool fija(Regla r) { return r == Regla::Mayor || r == Regla::IngresoCosto || r == Regla::Fijada; }

QVariant nulo() { return QVariant(QMetaType::fromType<double>()); }

/// Two figures as stored: NULL equals only NULL.
bool mismaCifra(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    return Dinero::desdeVariant(a) == Dinero::desdeVariant(b);
}

/// The next in the order a figure was written (`producto`, `precio`: SQL expressions), read
/// under the product's row, which every writer of its figures holds, whichever key the writer
/// took first.
QString ordenSiguiente(const QString& producto, const QString& precio)
{
    return QStringLiteral("(SELECT COALESCE(MAX(Orden), 0) + 1 FROM CambiosCosto WHERE IdProducto = %1 AND IdPrecio = %2 AND Paso > 0)")
        .arg(producto, precio);
}

int siguienteOrden(int idProducto, int idPrecio)
{
    return posteo::valor(QStringLiteral("SELECT ") + ordenSiguiente(QStringLiteral("?"), QStringLiteral("?")), {idProducto, idPrecio}).toInt();
}

/// The columns of a step's record, in the order `registro` gives their values.
const QString kColumnasRegistro =
    QStringLiteral("IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, Orden, Regla, Cantidad, Importe, Existencia, Entrada");

/// The record of the step `paso` of `idMov`, the `orden`-th write to the figure, replacing
/// `anterior` with `nuevo`. A cost set outside any operation is stored under the product's own
/// negative key, numbered by its order: the product's row, held meanwhile, keeps two stations
/// from taking one key.
QVariantList registro(int idMov, int paso, int orden, int idProducto, int idPrecio, const QVariant& anterior, Dinero nuevo, Regla regla,
                      const Promedio* promedio)
{
    // What the operation moved is filled in once its stock lines stand (`AnotarMovido`).
    return {idMov, idMov < 0 ? orden : paso, idProducto, idPrecio, comoSeGuarda(anterior), nuevo.aVariant(), orden, int(regla),
            promedio ? QVariant(promedio->cantidad) : nulo(), promedio ? promedio->importe.aVariant() : nulo(),
            promedio ? QVariant(exacta(promedio->existencia)) : nulo(), 0};
}

/// Records that `idMov` replaced `anterior` with `nuevo` at `l` and writes it.
void escribir(int idMov, const Lugar& l, int idProducto, int idPrecio, const QVariant& anterior, Dinero nuevo, Regla regla,
              const Promedio* promedio)
{
    const int orden = siguienteOrden(idProducto, idPrecio);
    const int paso = idMov < 0 ? orden
                               : posteo::valor(QStringLiteral("SELECT COALESCE(MAX(Paso), 0) + 1 FROM CambiosCosto WHERE IdMov = ?"), {idMov})
                                     .toInt();
    posteo::ejecutar(QStringLiteral("INSERT INTO CambiosCosto (") + kColumnasRegistro + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     registro(idMov, paso, orden, idProducto, idPrecio, anterior, nuevo, regla, promedio));
    if (!mismaCifra(anterior, nuevo.aVariant())) poner(l, nuevo.aVariant());
}

/// Sets costs outside any operation, each product at most once, under rows the caller holds:
/// one read of what each replaces, then the records and the figures, each a statement for all.
/// Returns the costs replaced, by product; none for a product that does not exist.
QHash<int, Dinero> fijarUnaVez(const QVector<CostoFijado>& costos)
{
    QHash<int, Dinero> anteriores;
    QHash<int, std::pair<QVariant, int>> leidos; // the cost replaced and the step's order
    posteo::EnPartes(costos.size(), 1, [&](qsizetype desde, qsizetype n) {
        QVariantList claves;
        for (qsizetype i = desde; i < desde + n; ++i) claves << costos[i].idProducto;
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT p.IdProducto, p.Costo, ") + ordenSiguiente(QStringLiteral("p.IdProducto"), QStringLiteral("0"))
                                             + QStringLiteral(" FROM Productos p WHERE p.IdProducto IN (")
                                             + QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
                                         claves);
        while (q.next()) leidos.insert(q.value(0).toInt(), {q.value(1), q.value(2).toInt()});
        q.finish();
    });
    QVector<QVariantList> pasos, figuras;
    for (const CostoFijado& c : costos) {
        const auto it = leidos.constFind(c.idProducto);
        if (it == leidos.constEnd()) continue;
        const auto& [anterior, orden] = *it;
        anteriores.insert(c.idProducto, Dinero::desdeVariant(anterior));
        if (mismaCifra(anterior, c.costo.aVariant())) continue;
        pasos << registro(-c.idProducto, orden, orden, c.idProducto, 0, anterior, c.costo, Regla::Fijada, nullptr);
        figuras << QVariantList{c.idProducto, c.costo.aVariant()};
    }
    posteo::InsertarFilas(QStringLiteral("CambiosCosto"), kColumnasRegistro, pasos);
    posteo::ActualizarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"),
                               {{QStringLiteral("Costo"), QStringLiteral("NUMERIC(19,4)")}}, figuras);
    return anteriores;
}

QString nombre(int idProducto, int idPrecio)
{
    const QString producto = posteo::valor(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {idProducto}).toString();
    if (idPrecio == 0) return QStringLiteral("El costo de ") + producto;
    const QString precio = posteo::valor(QStringLiteral("SELECT Descripcion FROM Precios WHERE IdPrecio = ?"), {idPrecio}).toString();
    return QStringLiteral("El precio \"%1\" de %2").arg(precio, producto);
}

QString operacion(int idMov)
{
    QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT Descripcion, Fecha FROM Movimientos WHERE IdMov = ?"), {idMov});
    const QString r = q.next() ? QStringLiteral("\"%1\" del %2").arg(q.value(0).toString(),
                                                                     q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                               : QStringLiteral("el movimiento %1").arg(idMov);
    q.finish();
    return r;
}

/// "… fue cambiado después por …" naming the operation of a later step, or "… cambió después de
/// este movimiento" for a write outside any operation.
QString cambiadoDespues(int idProducto, int idPrecio, int otro)
{
    return nombre(idProducto, idPrecio)
           + (otro > 0 ? QStringLiteral(" fue cambiado después por ") + operacion(otro) : QStringLiteral(" cambió después de este movimiento"));
}

/// A step as stored, in the order of `kColumnasPaso`.
struct Paso {
    int idMov = 0, paso = 0, orden = 0, idProducto = 0, idPrecio = 0;
    Regla regla = Regla::Desconocida;
    QVariant anterior, nuevo, existencia, entrada;
    double cantidad = 0;
    Dinero importe;
};
const QString kColumnasPaso =
    QStringLiteral("IdMov, Paso, Orden, IdProducto, IdPrecio, Regla, Anterior, Nuevo, Existencia, Entrada, Cantidad, Importe");

QVector<Paso> leerPasos(const QString& condicion, const QVariantList& valores)
{
    QVector<Paso> r;
    QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT ") + kColumnasPaso + QStringLiteral(" FROM CambiosCosto WHERE ") + condicion, valores);
    while (q.next())
        r.append(Paso{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                      Regla(q.value(5).toInt()), q.value(6), q.value(7), q.value(8), q.value(9), q.value(10).toDouble(),
                      Dinero::desdeVariant(q.value(11))});
    q.finish();
    return r;
}

/// Goods kept in cost units to six decimals, as the posting had them: a third of a box of 12 is
/// kept as 0.333333, which is 4 units, not 3.999996 (their price over it would be off).
double comoSePosteo(double cantidad, double uBase)
{
    const double unidades = cantidad * uBase, redondas = std::round(unidades * 10000.0) / 10000.0;
    return std::fabs(unidades - redondas) <= 0.0000005 * uBase + 1e-9 ? redondas / uBase : cantidad;
}

/// A later step taken again over the figure `entra`, without `sinBienes` of the stock it met:
/// an average over what is left, a set figure as it was.
Paso deNuevo(const Paso& p, const QVariant& entra, double sinBienes, double uBase)
{
    Paso n = p;
    n.anterior = comoSeGuarda(entra);
    if (esPromedio(p.regla)) {
        const Promedio promedio{exacta(p.existencia.toDouble() - sinBienes), comoSePosteo(p.cantidad, uBase), p.importe, uBase};
        n.existencia = promedio.existencia;
        n.nuevo = Promediar(Dinero::desdeVariant(entra), promedio).aVariant();
    }
    return n;
}

/// What an annulment left of one figure: its value, and whether it says so.
struct Resultado {
    QVariant queda;
    QString aviso;
};

/// The later steps `luego` taken again from the figure `figura` the operation found, the steps
/// having recorded `escrita`; what it leaves of the figure, `hoy` now.
Resultado rehacer(int idProducto, int idPrecio, const QVector<Paso>& luego, QVariant figura, QVariant escrita, const QVariant& hoy,
                  double bienes, double uBase, bool promedio)
{
    // A later average needs the stock it met; a step of unknown rule cannot be taken again at
    // all. Annulled first, the later operations leave this one nothing to take again.
    for (const Paso& p : luego)
        if (p.regla == Regla::Desconocida || (esPromedio(p.regla) && p.existencia.isNull())) {
            int otro = 0;
            for (const Paso& q : luego)
                if (q.idMov > 0) otro = q.idMov;
            posteo::Rechazar(nombre(idProducto, idPrecio) + QStringLiteral(" fue cambiado después por ") + operacion(otro)
                             + QStringLiteral(". Anule primero ese movimiento."));
        }

    for (const Paso& p : luego) {
        // A figure written between two steps outside them (by an older program) stands.
        const QVariant entra = mismaCifra(p.anterior, escrita) ? figura : p.anterior;
        escrita = p.nuevo;
        const Paso n = deNuevo(p, entra, bienes, uBase);
        figura = n.nuevo;
        if (mismaCifra(n.anterior, p.anterior) && mismaCifra(n.nuevo, p.nuevo) && exacta(n.existencia.toDouble()) == exacta(p.existencia.toDouble()))
            continue;
        posteo::ejecutar(QStringLiteral("UPDATE CambiosCosto SET Anterior = ?, Nuevo = ?, Existencia = ? WHERE IdMov = ? AND Paso = ?"),
                         {n.anterior, comoSeGuarda(n.nuevo), n.existencia.isNull() ? nulo() : n.existencia, p.idMov, p.paso});
    }
    if (!mismaCifra(hoy, escrita))
        return {hoy, cambiadoDespues(idProducto, idPrecio, 0) + QStringLiteral(": queda en %1.").arg(Dinero::desdeVariant(hoy).aTexto(4))};
    const QString queda = Dinero::desdeVariant(figura).aTexto(4);
    QString aviso = cambiadoDespues(idProducto, idPrecio, luego.back().idMov);
    if (mismaCifra(figura, hoy)) aviso += QStringLiteral(": queda en %1.").arg(queda);
    else if (promedio) aviso += QStringLiteral(": sin lo que este movimiento compró queda en %1.").arg(queda);
    else aviso += QStringLiteral(": sin este movimiento queda en %1.").arg(queda);
    return {figura, aviso};
}

QString nombreProducto(int idProducto)
{
    return posteo::valor(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {idProducto}).toString();
}

/// The later writes of the figure after the step of order `orden`, other operations' marks
/// left out: they write no figure, nothing of them is taken again.
QVector<Paso> escriturasDespues(int idProducto, int idPrecio, int orden, int idMov)
{
    return leerPasos(QStringLiteral("IdProducto = ? AND IdPrecio = ? AND Paso > 0 AND Orden > ? AND IdMov <> ? AND Regla NOT IN (")
                         + kMarcas + QStringLiteral(") ORDER BY Orden"),
                     {idProducto, idPrecio, orden, idMov});
}

/// A mark the upgrade placed by the movement key of an operation posted before marks were kept:
/// averages written before it under later keys may have come after the operation, and taken
/// again or not without its goods they give other figures. Refuses unless a figure set since
/// stands after every such average, which leaves the same figure wherever the operation stood.
void comprobarLugar(int idMov, const Paso& marca)
{
    const QString deLaCifra = QStringLiteral("IdProducto = ? AND IdPrecio = 0 AND Paso > 0 AND Regla NOT IN (") + kMarcas + QLatin1Char(')');
    const QVariant desde = posteo::valor(QStringLiteral("SELECT MIN(Orden) FROM CambiosCosto WHERE ") + deLaCifra
                                             + QStringLiteral(" AND Orden < ? AND IdMov > ?"),
                                         {marca.idProducto, marca.orden, idMov});
    if (desde.isNull() || !desde.isValid()) return;
    int promedio = -1;
    const QVector<Paso> dudosos = leerPasos(deLaCifra + QStringLiteral(" AND Orden >= ? AND Orden < ? ORDER BY Orden"),
                                            {marca.idProducto, desde.toInt(), marca.orden});
    for (int i = 0; i < dudosos.size(); ++i)
        if (esPromedio(dudosos[i].regla)) promedio = i;
    if (promedio < 0) return;
    for (int i = promedio + 1; i < dudosos.size(); ++i)
        if (fija(dudosos[i].regla)) return;
    for (const Paso& p : escriturasDespues(marca.idProducto, 0, marca.orden, idMov))
        if (fija(p.regla)) return;
    const QString producto = nombreProducto(marca.idProducto);
    posteo::Rechazar(QStringLiteral("No se sabe si este movimiento fue antes o después de %1, que promedió el costo de %2: es de antes "
                                    "de que se anotara su lugar entre los cambios del costo. Fije a mano el costo de %2 y vuelva a "
                                    "anularlo, o anule primero ese movimiento.")
                         .arg(operacion(dudosos[promedio].idMov), producto));
}

double unidadesBase(int idProducto)
{
    const double u = posteo::valor(QStringLiteral("SELECT UBase FROM Productos WHERE IdProducto = ?"), {idProducto}).toDouble();
    return u > 0 ? u : 1;
}

/// The cost a purchase posted before cost steps were kept found, worked back from the first
/// write after it, an average (`luego` front): the stock that average met, less what moved
/// between, less the purchase's goods, is what the purchase met. Refuses where that cost cannot
/// be known (the purchase met less than a unit, or another such purchase wrote between) unless
/// a figure set since stands after it.
QVariant costoEncontrado(int idMov, const Paso& marca, const QVector<Paso>& luego, double uBase)
{
    const Paso& siguiente = luego.front();
    int otra = 0;
    double entre = 0;
    for (const Paso& m : leerPasos(QStringLiteral("IdProducto = ? AND IdPrecio = 0 AND Paso > 0 AND Orden > ? AND Orden < ?"),
                                   {marca.idProducto, marca.orden, siguiente.orden})) {
        if (m.regla == Regla::CompraSinPasos) otra = m.idMov;
        entre += m.entrada.toDouble();
    }
    // Its goods as it averaged them: its lines of the product, in cost units.
    double cantidad = 0;
    Dinero importe;
    QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT d.IdDerivado, d.Cantidad, d.UBase, d.MontoDetalle FROM VWDetalleCompra d "
                                                    "JOIN Compras c ON c.IdCompra = d.IdCompra WHERE c.IdMov = ? AND d.IdProducto = ?"),
                                     {idMov, marca.idProducto});
    while (q.next()) {
        cantidad += q.value(0).toInt() == 0 ? q.value(1).toDouble() : q.value(1).toDouble() * q.value(2).toDouble() / uBase;
        importe += Dinero::desdeVariant(q.value(3));
    }
    q.finish();
    const double encontrada = Contar(exacta(siguiente.existencia.toDouble() - entre - marca.entrada.toDouble()), uBase);
    if (otra == 0 && encontrada >= 1)
        return SinCompra(Dinero::desdeVariant(siguiente.anterior), encontrada + cantidad, cantidad, importe).aVariant();
    for (const Paso& p : luego)
        if (fija(p.regla)) return siguiente.anterior;
    const QString producto = nombreProducto(marca.idProducto);
    posteo::Rechazar(QStringLiteral("No se sabe qué costo tenía %1 antes de esta compra, que es de antes de que se guardaran los cambios "
                                    "del costo, y %2 lo cambió después. Fije a mano el costo de %1 y vuelva a anularla, o anule primero "
                                    "ese movimiento.")
                         .arg(producto, operacion(otra != 0 ? otra : siguiente.idMov)));
}

/// Takes back the steps `propios` of one operation on one figure, as described in the header;
/// `bienes`: what the operation moved of the product in the counted stock, in base units, of
/// which `uBase` make a cost unit.
Resultado deshacerCifra(int idMov, const QVector<Paso>& propios, const QVariant& hoy, double bienes, double uBase)
{
    const Paso& primero = propios.front();
    const Paso& ultimo = propios.back();
    const int idProducto = primero.idProducto, idPrecio = primero.idPrecio;
    const QVector<Paso> luego = escriturasDespues(idProducto, idPrecio, primero.orden, idMov);
    // Only marks of its own: the operation left the figure as it found it, which is what the
    // next write found; with none since, the figure stands.
    if (esMarca(primero.regla)) {
        if (primero.regla != Regla::Movida) comprobarLugar(idMov, primero);
        if (luego.isEmpty()) return {hoy, {}};
        return rehacer(idProducto, idPrecio, luego, luego.front().anterior, luego.front().anterior, hoy, bienes, uBase, false);
    }
    bool desconocida = false, promedio = false;
    for (const Paso& p : propios) {
        desconocida |= p.regla == Regla::Desconocida;
        promedio |= esPromedio(p.regla);
    }
    if (luego.isEmpty()) {
        if (mismaCifra(hoy, ultimo.nuevo)) return {comoSeGuarda(primero.anterior), {}};
        // Written since outside the steps (by an older program): that figure stands.
        if (desconocida)
            posteo::Rechazar(QStringLiteral("%1 cambió después de este movimiento: lo dejó en %2 y hoy es %3. Devuélvalo a %2 para anularlo.")
                                 .arg(nombre(idProducto, idPrecio), Dinero::desdeVariant(ultimo.nuevo).aTexto(4),
                                      Dinero::desdeVariant(hoy).aTexto(4)));
        return {hoy, cambiadoDespues(idProducto, idPrecio, 0) + QStringLiteral(": queda en %1.").arg(Dinero::desdeVariant(hoy).aTexto(4))};
    }
    return rehacer(idProducto, idPrecio, luego, primero.anterior, ultimo.nuevo, hoy, bienes, uBase, promedio);
}

/// What `idMov` moved by product (IdProducto, Neto, Entrada: Neto where the product exists), as
/// the common table expression `m` over `fuente` (IdProducto, Neto, base units), after `ctes`
/// (each followed by a comma).
QString movidoPorProducto(const QString& ctes, const QString& fuente)
{
    // Every product is reached by its key and the operation's own steps by theirs: a plan that
    // read a product's whole history of steps would grow with every sale of it.
    return ctes
           + QStringLiteral("m AS (SELECT m0.IdProducto, m0.Neto, (SELECT m0.Neto FROM Productos p "
                            "WHERE p.IdProducto = m0.IdProducto) AS Entrada FROM (")
           + fuente + QStringLiteral(") m0)");
}

/// The operation's own cost steps tell what it moved, in whatever point each went (over `m`).
const QString kPropios = QStringLiteral("UPDATE CambiosCosto SET Entrada = COALESCE((SELECT m.Entrada FROM m "
                                        "WHERE m.IdProducto = CambiosCosto.IdProducto), 0) "
                                        "WHERE IdMov = ? AND IdPrecio = 0 AND Paso > 0");

/// Records what `idMov` moved, as `movidoPorProducto` gives it over `valores`: the operation's
/// own cost steps get it, and each product it moved without a step gets a mark at the end of
/// its order.
void anotar(int idMov, const QString& ctes, const QString& fuente, const QVariantList& valores)
{
    if (!Dialecto::paraActualizar().isEmpty()) {
        // One round trip: it runs while the posting holds its stock rows, which other tills wait on.
        posteo::ejecutar(
            QStringLiteral("WITH ") + movidoPorProducto(ctes, fuente) + QStringLiteral(", u AS (") + kPropios
                + QStringLiteral(" RETURNING IdProducto) INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, "
                                 "Orden, Regla, Entrada) SELECT CAST(? AS INTEGER), (SELECT COALESCE(MAX(Paso), 0) FROM CambiosCosto "
                                 "WHERE IdMov = ?) + ROW_NUMBER() OVER (ORDER BY m.IdProducto), m.IdProducto, 0, NULL, NULL, ")
                + ordenSiguiente(QStringLiteral("m.IdProducto"), QStringLiteral("0"))
                + QStringLiteral(", CAST(? AS INTEGER), m.Entrada FROM m WHERE m.Entrada IS NOT NULL AND ABS(m.Neto) >= 0.0000005 "
                                 "AND m.IdProducto NOT IN (SELECT IdProducto FROM u) ORDER BY m.IdProducto"),
            valores + QVariantList{idMov, idMov, idMov, int(Regla::Movida)});
        return;
    }
    // SQLite lets one writer in at a time, so what is read here stands until the marks are
    // written: what it moved, each product's place and the operation's steps are read first, by
    // key, and the marks written as they are. No statement sorts: numbering them in SQL sorted a
    // few rows through a temporary table, which cost more than the marks themselves.
    struct Lugar {
        double neto = 0;
        bool existe = false, propio = false;
        int orden = 0;
    };
    std::map<int, Lugar> lugares;
    int ultimo = 0;
    bool propios = false;
    QSqlQuery& q = posteo::preparada(
        QStringLiteral("WITH ") + ctes + QStringLiteral("m0 AS (") + fuente
            + QStringLiteral("), s AS (SELECT (SELECT COALESCE(MAX(Paso), 0) FROM CambiosCosto WHERE IdMov = ?) AS Ultimo, "
                             "EXISTS (SELECT 1 FROM CambiosCosto WHERE IdMov = ? AND IdPrecio = 0 AND Paso > 0) AS Propios) "
                             "SELECT s.Ultimo, s.Propios, m0.IdProducto, m0.Neto, EXISTS (SELECT 1 FROM Productos p "
                             "WHERE p.IdProducto = m0.IdProducto), EXISTS (SELECT 1 FROM CambiosCosto c WHERE c.IdMov = ? "
                             "AND c.IdProducto = m0.IdProducto AND c.IdPrecio = 0 AND c.Paso > 0), ")
            + ordenSiguiente(QStringLiteral("m0.IdProducto"), QStringLiteral("0")) + QStringLiteral(" FROM s LEFT JOIN m0 ON 1 = 1"),
        valores + QVariantList{idMov, idMov, idMov});
    while (q.next()) {
        ultimo = q.value(0).toInt();
        propios = q.value(1).toInt() != 0;
        if (!q.value(2).isNull())
            lugares[q.value(2).toInt()] = Lugar{q.value(3).toDouble(), q.value(4).toInt() != 0, q.value(5).toInt() != 0, q.value(6).toInt()};
    }
    q.finish();
    if (propios)
        posteo::ejecutar(QStringLiteral("WITH ") + movidoPorProducto(ctes, fuente) + QLatin1Char(' ') + kPropios, valores + QVariantList{idMov});
    // By product, as the steps were numbered before.
    QVector<QVariantList> marcas;
    for (const auto& [idProducto, l] : lugares)
        if (l.existe && !l.propio && std::fabs(l.neto) >= 0.0000005) marcas.append({++ultimo, idProducto, l.orden, l.neto});
    // A statement for all of them, within the bound-variable limit, padded to a power of two so
    // that the texts stay few.
    constexpr qsizetype kPorSentencia = 4096;
    for (qsizetype desde = 0; desde < marcas.size(); desde += kPorSentencia) {
        const qsizetype n = std::min(kPorSentencia, marcas.size() - desde);
        qsizetype filas = 1;
        while (filas < n) filas *= 2;
        QVariantList valores;
        for (qsizetype i = desde; i < desde + n; ++i) valores += marcas[i];
        for (qsizetype i = n; i < filas; ++i) valores << QVariant(QMetaType::fromType<int>()) << nulo() << nulo() << nulo();
        posteo::ejecutar(QStringLiteral("WITH f(Paso, IdProducto, Orden, Entrada) AS (VALUES ")
                             + QStringList(filas, QStringLiteral("(?, ?, ?, ?)")).join(QLatin1Char(','))
                             + QStringLiteral(") INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, Orden, Regla, "
                                              "Entrada) SELECT CAST(? AS INTEGER), CAST(f.Paso AS INTEGER), CAST(f.IdProducto AS INTEGER), 0, "
                                              "NULL, NULL, CAST(f.Orden AS INTEGER), CAST(? AS INTEGER), ROUND(CAST(f.Entrada AS NUMERIC(19,6)), 6) "
                                              "FROM f WHERE f.IdProducto IS NOT NULL"),
                         valores + QVariantList{idMov, int(Regla::Movida)});
    }
}

} // namespace

void Registrar(int idMov)
{
    posteo::ejecutar(QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio) VALUES (?, 0, 0, 0)"), {idMov});
}

double Contar(double existencia, double uBase)
{
    // In millionths, as whole numbers: a quotient that falls on a half is found as one.
    const qint64 e = std::llround(existencia * 1000000.0), u = std::max<qint64>(1, std::llround(uBase * 1000000.0));
    qint64 q = e / u, r = e % u;
    if (r < 0) {
        r += u;
        --q;
    }
    if (2 * r > u || (2 * r == u && q % 2 != 0)) ++q;
    return double(q);
}

Dinero Promediar(Dinero costo, const Promedio& p)
{
    const double existencia = Contar(p.existencia, p.uBase);
    // Taken again without goods annulled since, a write may meet no stock and bring none (a line
    // of no quantity): it leaves the figure as it found it.
    if (existencia < 1) return p.cantidad > 0 ? Dinero::desdeDouble(p.importe.aDouble() / p.cantidad) : costo;
    if (existencia + p.cantidad == 0) return costo;
    const Dinero valorExistencia = Dinero::desdeDouble(costo.abs().aDouble() * existencia);
    return Dinero::desdeDouble((valorExistencia + p.importe).aDouble() / (existencia + p.cantidad)).redondeadoBancario(4);
}

void EscribirCosto(int idMov, int idProducto, Dinero costo, Regla regla)
{
    const Lugar l = lugar(idProducto, 0);
    const QVariant anterior = leer(l);
    if (anterior.isValid()) escribir(idMov, l, idProducto, 0, anterior, costo, regla, nullptr);
}

Dinero EscribirPromedio(int idMov, int idProducto, Regla regla, const Promedio& p)
{
    const Lugar l = lugar(idProducto, 0);
    const QVariant anterior = leer(l);
    const Dinero costo = Promediar(Dinero::desdeVariant(anterior), p);
    if (anterior.isValid()) escribir(idMov, l, idProducto, 0, anterior, costo, regla, &p);
    return costo;
}

void EscribirPrecio(int idMov, int idProducto, int idPrecio, Dinero precio)
{
    const Lugar l = lugar(idProducto, idPrecio);
    const QVariant anterior = leer(l);
    if (anterior.isValid()) escribir(idMov, l, idProducto, idPrecio, anterior, precio, Regla::IngresoPrecio, nullptr);
}

void AnotarMovido(int idMov, bool productosTomados)
{
    const QVariantList movimiento{idMov, existencias::kLineaSinExistencia};
    // A writer that did not take the products' rows with its stock rows holds them from here,
    // so that no other write falls between the mark's place and the commit.
    if (!Dialecto::paraActualizar().isEmpty() && !productosTomados)
        posteo::preparada(QStringLiteral("SELECT IdProducto FROM Productos WHERE IdProducto IN (SELECT IdProducto FROM (") + kMovido
                              + QStringLiteral(") m) ORDER BY IdProducto") + Dialecto::paraActualizar(),
                          movimiento)
            .finish();
    anotar(idMov, {}, kMovido, movimiento);
}

void AnotarMovido(int idMov, const QMap<int, double>& netos, bool productosTomados)
{
    // Rows bound two values each, padded to a power of two so that the texts stay few; an
    // operation past that many products reads its lines back instead.
    constexpr qsizetype kMaxProductos = 4096;
    if (netos.size() > kMaxProductos) return AnotarMovido(idMov, productosTomados);
    if (!Dialecto::paraActualizar().isEmpty() && !productosTomados)
        orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), netos.keys());
    qsizetype filas = 1;
    while (filas < netos.size()) filas *= 2;
    QVariantList valores;
    for (auto it = netos.cbegin(); it != netos.cend(); ++it) valores << it.key() << exacta(it.value());
    for (qsizetype i = netos.size(); i < filas; ++i) valores << QVariant(QMetaType::fromType<int>()) << nulo();
    const QString ctes = QStringLiteral("v(IdProducto, Neto) AS (VALUES ") + QStringList(filas, QStringLiteral("(?, ?)")).join(QLatin1Char(','))
                         + QStringLiteral("), ");
    const QString fuente = QStringLiteral("SELECT CAST(v.IdProducto AS INTEGER) AS IdProducto, ROUND(CAST(v.Neto AS NUMERIC(19,6)), 6) AS Neto "
                                          "FROM v WHERE v.IdProducto IS NOT NULL");
    anotar(idMov, ctes, fuente, valores);
}

Dinero FijarCosto(int idProducto, Dinero costo, bool tomada)
{
    if (!tomada) orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), {idProducto});
    return fijarUnaVez({{idProducto, costo}}).value(idProducto);
}

QHash<int, Dinero> FijarCostos(const QVector<CostoFijado>& costos)
{
    // A product set twice is set in that order: the second write replaces the first's figure.
    QHash<int, Dinero> anteriores;
    QSet<int> vistos;
    qsizetype desde = 0;
    for (qsizetype i = 0; i <= costos.size(); ++i) {
        if (i < costos.size() && !vistos.contains(costos[i].idProducto)) {
            vistos.insert(costos[i].idProducto);
            continue;
        }
        const QHash<int, Dinero> parte = fijarUnaVez(costos.mid(desde, i - desde));
        for (auto it = parte.cbegin(); it != parte.cend(); ++it)
            if (!anteriores.contains(it.key())) anteriores.insert(it.key(), it.value());
        desde = i;
        vistos = i < costos.size() ? QSet<int>{costos[i].idProducto} : QSet<int>{};
    }
    return anteriores;
}

bool PorPromediarAlRecibir(int idMov, int idProducto)
{
    return CompraRegistrada(idMov)
           && !posteo::valor(QStringLiteral("SELECT 1 FROM CambiosCosto WHERE IdMov = ? AND IdProducto = ? AND IdPrecio = 0 AND Paso > 0 "
                                            "AND Regla IN (?, ?) LIMIT 1"),
                             {idMov, idProducto, int(Regla::Promedio), int(Regla::PorOmision)})
                   .isValid();
}

bool Registrados(int idMov)
{
    return posteo::valor(QStringLiteral("SELECT 1 FROM CambiosCosto WHERE IdMov = ? LIMIT 1"), {idMov}).isValid();
}

bool CompraRegistrada(int idMov)
{
    return posteo::valor(QStringLiteral("SELECT 1 FROM CambiosCosto WHERE IdMov = ? AND Paso = 0"), {idMov}).isValid();
}

QList<int> Productos(int idMov)
{
    QList<int> r;
    QSqlQuery& q = posteo::preparada(
        QStringLiteral("SELECT DISTINCT IdProducto FROM CambiosCosto WHERE IdMov = ? AND Paso > 0 ORDER BY IdProducto"), {idMov});
    while (q.next()) r << q.value(0).toInt();
    q.finish();
    return r;
}

QStringList Deshacer(int idMov)
{
    // The operation's steps by figure, the figures in the order first written.
    QVector<QVector<Paso>> cifras;
    for (const Paso& p : leerPasos(QStringLiteral("IdMov = ? AND Paso > 0 ORDER BY Paso"), {idMov})) {
        auto it = std::find_if(cifras.begin(), cifras.end(), [&](const QVector<Paso>& c) {
            return c.front().idProducto == p.idProducto && c.front().idPrecio == p.idPrecio;
        });
        if (it == cifras.end()) cifras.append({p});
        else it->append(p);
    }
    QStringList avisos;
    const QHash<int, double> bienes = cifras.isEmpty() ? QHash<int, double>() : movido(idMov);
    // The last figure written is told first.
    for (auto c = cifras.crbegin(); c != cifras.crend(); ++c) {
        // Taken back before the walk, while the purchase still stood (`DeshacerCompraSinPasos`).
        if (c->front().regla == Regla::CompraSinPasos) continue;
        const Lugar l = lugar(c->front().idProducto, c->front().idPrecio);
        const QVariant hoy = leer(l);
        if (!hoy.isValid()) continue; // the price row was deleted since: nothing to put back
        const int idProducto = c->front().idProducto;
        const Resultado r = deshacerCifra(idMov, *c, hoy, c->front().idPrecio == 0 ? bienes.value(idProducto) : 0, unidadesBase(idProducto));
        if (!mismaCifra(r.queda, hoy)) poner(l, r.queda);
        if (!r.aviso.isEmpty()) avisos << r.aviso;
    }
    // The mark stays: annulled, the operation still recorded its steps and has none left.
    posteo::ejecutar(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ? AND Paso > 0"), {idMov});
    return avisos;
}

CompraSinPasosDeshecha DeshacerCompraSinPasos(int idMov)
{
    CompraSinPasosDeshecha r;
    for (const Paso& marca : leerPasos(QStringLiteral("IdMov = ? AND Paso > 0 AND IdPrecio = 0 AND Regla = ? ORDER BY Paso"),
                                       {idMov, int(Regla::CompraSinPasos)})) {
        comprobarLugar(idMov, marca);
        const QVector<Paso> luego = escriturasDespues(marca.idProducto, 0, marca.orden, idMov);
        if (luego.isEmpty()) continue;
        const Lugar l = lugar(marca.idProducto, 0);
        const QVariant hoy = leer(l);
        if (!hoy.isValid()) continue;
        const double uBase = unidadesBase(marca.idProducto);
        const Paso& siguiente = luego.front();
        // A set figure is set again whatever it found; an average over the stock it met needs
        // the cost the purchase found (without that stock `rehacer` refuses it).
        const QVariant figura = esPromedio(siguiente.regla) && !siguiente.existencia.isNull()
                                    ? costoEncontrado(idMov, marca, luego, uBase)
                                    : siguiente.anterior;
        const Resultado hecho = rehacer(marca.idProducto, 0, luego, figura, siguiente.anterior, hoy, exacta(marca.entrada.toDouble()),
                                        uBase, true);
        if (!mismaCifra(hecho.queda, hoy)) poner(l, hecho.queda);
        r.costos.append({marca.idProducto, Dinero::desdeVariant(hoy), Dinero::desdeVariant(hecho.queda)});
        if (!hecho.aviso.isEmpty()) r.avisos << hecho.aviso;
    }
    return r;
}

double ExistenciaEnUnidades(int idProducto, double uBase) { return Contar(ExistenciaBase(idProducto), uBase); }

double ExistenciaBase(int idProducto)
{
    return exacta(
        posteo::valor(QStringLiteral("SELECT \"Existencia G.\" FROM VWExistenciaGlobal WHERE IdProducto = ?"), {idProducto}).toDouble());
}

Dinero SinCompra(Dinero costo, double existencia, double cantidad, Dinero importe)
{
    const double queda = existencia - cantidad;
    if (queda <= 0.0000005) return costo;
    // Halves to even on the exact quotient: rounding it first to four decimals would push
    // 8.00005 (what 10 at 5 and 10 at 11 give back from 7.6667) up to 8.0001.
    const long double v = std::nearbyint((long double)(costo * existencia - importe).diezmilesimas() / (long double)queda);
    if (!std::isfinite(v) || std::fabs(v) >= 9223372036854775807.0L) throw ErrorMonto();
    return Dinero::desdeDiezmilesimas(qint64(v)).redondeadoBancario(inDecimalesCosto);
}

} // namespace zelbo::costos
