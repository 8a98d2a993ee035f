#include "posting/CambiosCosto.h"

#include "core/Globales.h"
#include "posting/Sentencias.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QVector>
#include <cmath>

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

void escribir(int idMov, int idProducto, int idPrecio, Dinero nuevo, Regla regla, double cantidad, Dinero importe)
{
    const Lugar l = lugar(idProducto, idPrecio);
    const QVariant anterior = leer(l);
    if (!anterior.isValid()) return; // no such row: nothing written
    const int paso = posteo::valor(QStringLiteral("SELECT COALESCE(MAX(Paso), 0) + 1 FROM CambiosCosto WHERE IdMov = ?"), {idMov}).toInt();
    // Read under the product's row, which every writer of its figures holds: the next in the
    // order the figure was written, whichever key the writer took first.
    const int orden = posteo::valor(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) + 1 FROM CambiosCosto WHERE IdProducto = ? "
                                                   "AND IdPrecio = ? AND Paso > 0"),
                                    {idProducto, idPrecio})
                          .toInt();
    const bool promedio = regla == Regla::Promedio || regla == Regla::PorOmision;
    posteo::ejecutar(QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, Orden, Regla, Cantidad, "
                                    "Importe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {idMov, paso, idProducto, idPrecio, comoSeGuarda(anterior), nuevo.aVariant(), orden, int(regla),
                      promedio ? QVariant(cantidad) : QVariant(QMetaType::fromType<double>()),
                      promedio ? importe.aVariant() : QVariant(QMetaType::fromType<double>())});
    if (anterior.isNull() || Dinero::desdeVariant(anterior) != nuevo) poner(l, nuevo.aVariant());
}

QString nombre(int idProducto, int idPrecio)
{
    const QString producto = posteo::valor(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {idProducto}).toString();
    if (idPrecio == 0) return QStringLiteral("El costo de ") + producto;
    const QString precio = posteo::valor(QStringLiteral("SELECT Descripcion FROM Precios WHERE IdPrecio = ?"), {idPrecio}).toString();
    return QStringLiteral("El precio \"%1\" de %2").arg(precio, producto);
}

/// The operation of the latest step written to the figure after `orden` by another one, 0 when
/// none was.
int posterior(int idMov, int idProducto, int idPrecio, int orden)
{
    return posteo::valor(QStringLiteral("SELECT IdMov FROM CambiosCosto WHERE IdProducto = ? AND IdPrecio = ? AND Paso > 0 "
                                        "AND Orden > ? AND IdMov <> ? ORDER BY Orden DESC LIMIT 1"),
                         {idProducto, idPrecio, orden, idMov})
        .toInt();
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

[[noreturn]] void rechazarCambio(int idProducto, int idPrecio, Dinero escrito, Dinero actual, int otro)
{
    if (otro != 0)
        posteo::Rechazar(nombre(idProducto, idPrecio) + QStringLiteral(" fue cambiado después por ") + operacion(otro)
                         + QStringLiteral(". Anule primero ese movimiento."));
    posteo::Rechazar(QStringLiteral("%1 cambió después de este movimiento: lo dejó en %2 y hoy es %3. Devuélvalo a %2 para anularlo.")
                         .arg(nombre(idProducto, idPrecio), escrito.aTexto(4), actual.aTexto(4)));
}

} // namespace

void Registrar(int idMov)
{
    posteo::ejecutar(QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio) VALUES (?, 0, 0, 0)"), {idMov});
}

void EscribirCosto(int idMov, int idProducto, Dinero costo, Regla regla, double cantidad, Dinero importe)
{
    escribir(idMov, idProducto, 0, costo, regla, cantidad, importe);
}

void EscribirPrecio(int idMov, int idProducto, int idPrecio, Dinero precio)
{
    escribir(idMov, idProducto, idPrecio, precio, Regla::IngresoPrecio, 0, {});
}

bool Registrados(int idMov)
{
    return posteo::valor(QStringLiteral("SELECT 1 FROM CambiosCosto WHERE IdMov = ? LIMIT 1"), {idMov}).isValid();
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
    struct Paso {
        int idProducto, idPrecio, orden;
        Regla regla;
        QVariant anterior;
        Dinero escrito;
        double cantidad;
        Dinero importe;
    };
    QVector<Paso> pasos;
    // The goods of the averaged steps not yet taken out, by product: the steps go back in
    // reverse, so each finds in stock those its own operation bought before it.
    QHash<int, double> porSacar;
    {
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT IdProducto, IdPrecio, Orden, Regla, Anterior, Nuevo, Cantidad, Importe "
                                                        "FROM CambiosCosto WHERE IdMov = ? AND Paso > 0 ORDER BY Paso DESC"),
                                         {idMov});
        while (q.next()) {
            const Paso p{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), Regla(q.value(3).toInt()), q.value(4),
                         Dinero::desdeVariant(q.value(5)), q.value(6).toDouble(), Dinero::desdeVariant(q.value(7))};
            porSacar[p.idProducto] += p.cantidad;
            pasos.append(p);
        }
        q.finish();
    }
    QHash<int, double> existencias; // after the operation's goods left, read once per product
    QList<QPair<QPair<int, int>, QString>> avisos;
    for (const Paso& p : pasos) {
        const Lugar l = lugar(p.idProducto, p.idPrecio);
        const QVariant actual = leer(l);
        if (!actual.isValid()) continue; // the price row was deleted since: nothing to put back
        const Dinero hoy = Dinero::desdeVariant(actual);
        const double propia = porSacar.value(p.idProducto) - p.cantidad;
        porSacar[p.idProducto] = propia;
        const int otro = posterior(idMov, p.idProducto, p.idPrecio, p.orden);
        if (otro == 0 && hoy == p.escrito) {
            poner(l, comoSeGuarda(p.anterior));
            continue;
        }
        if (p.regla == Regla::Desconocida) rechazarCambio(p.idProducto, p.idPrecio, p.escrito, hoy, otro);
        // The next write now replaces what this one replaced: annulled in its turn with nothing
        // after it, it gives back the figure from before both.
        posteo::ejecutar(QStringLiteral("UPDATE CambiosCosto SET Anterior = ? WHERE IdProducto = ? AND IdPrecio = ? AND Paso > 0 AND Orden = "
                                        "(SELECT MIN(Orden) FROM CambiosCosto WHERE IdProducto = ? AND IdPrecio = ? AND Paso > 0 "
                                        "AND Orden > ? AND IdMov <> ?)"),
                         {comoSeGuarda(p.anterior), p.idProducto, p.idPrecio, p.idProducto, p.idPrecio, p.orden, idMov});
        Dinero queda = hoy;
        const bool promedio = p.regla == Regla::Promedio || p.regla == Regla::PorOmision;
        if (promedio) {
            if (!existencias.contains(p.idProducto)) {
                const double uBase = posteo::valor(QStringLiteral("SELECT UBase FROM Productos WHERE IdProducto = ?"), {p.idProducto}).toDouble();
                existencias.insert(p.idProducto, ExistenciaEnUnidades(p.idProducto, uBase > 0 ? uBase : 1));
            }
            const double antes = existencias.value(p.idProducto) + propia + p.cantidad;
            queda = SinCompra(hoy, antes, p.cantidad, p.importe);
            if (queda != hoy) {
                poner(l, queda.aVariant());
                // Unless edited by hand since, the last write now stands for the figure left, so
                // that its own annulment, with nothing after it, gives back the one from before.
                posteo::ejecutar(QStringLiteral("UPDATE CambiosCosto SET Nuevo = ? WHERE IdProducto = ? AND IdPrecio = ? AND Paso > 0 "
                                                "AND ROUND(Nuevo, 4) = ROUND(?, 4) AND Orden = (SELECT MAX(Orden) FROM CambiosCosto "
                                                "WHERE IdProducto = ? AND IdPrecio = ? AND Paso > 0 AND Orden > ? AND IdMov <> ?)"),
                                 {queda.aVariant(), p.idProducto, p.idPrecio, hoy.aVariant(), p.idProducto, p.idPrecio, p.orden, idMov});
            }
        }
        QString aviso = otro != 0 ? nombre(p.idProducto, p.idPrecio) + QStringLiteral(" fue cambiado después por ") + operacion(otro)
                                  : nombre(p.idProducto, p.idPrecio) + QStringLiteral(" cambió después de este movimiento");
        aviso += (promedio && queda != hoy ? QStringLiteral(": sin lo que este movimiento compró queda en %1.")
                                           : QStringLiteral(": queda en %1."))
                     .arg(queda.aTexto(4));
        // A figure several steps wrote is told once, as the last of them going back left it.
        const QPair<int, int> item{p.idProducto, p.idPrecio};
        bool dicho = false;
        for (auto& a : avisos)
            if (a.first == item) {
                a.second = aviso;
                dicho = true;
            }
        if (!dicho) avisos.append({item, aviso});
    }
    // The mark stays: annulled, the operation still recorded its steps and has none left.
    posteo::ejecutar(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ? AND Paso > 0"), {idMov});
    QStringList r;
    for (const auto& a : avisos) r << a.second;
    return r;
}

double ExistenciaEnUnidades(int idProducto, double uBase)
{
    const double global =
        posteo::valor(QStringLiteral("SELECT \"Existencia G.\" FROM VWExistenciaGlobal WHERE IdProducto = ?"), {idProducto}).toDouble();
    return std::nearbyint(global / uBase);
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
