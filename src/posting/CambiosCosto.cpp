#include "posting/CambiosCosto.h"

#include "posting/Sentencias.h"

#include <QDate>
#include <QSqlQuery>
#include <QVector>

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

void escribir(int idMov, int idProducto, int idPrecio, Dinero nuevo)
{
    const Lugar l = lugar(idProducto, idPrecio);
    const QVariant anterior = leer(l);
    if (!anterior.isValid()) return; // no such row: nothing written
    // The figure as it stood is no step to undo, nor one a later change could clash with.
    if (!anterior.isNull() && Dinero::desdeVariant(anterior) == nuevo) return;
    const int paso = posteo::valor(QStringLiteral("SELECT COALESCE(MAX(Paso), 0) + 1 FROM CambiosCosto WHERE IdMov = ?"), {idMov}).toInt();
    posteo::ejecutar(QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo) VALUES (?, ?, ?, ?, ?, ?)"),
                     {idMov, paso, idProducto, idPrecio,
                      anterior.isNull() ? QVariant(QMetaType::fromType<double>()) : Dinero::desdeVariant(anterior).aVariant(),
                      nuevo.aVariant()});
    poner(l, nuevo.aVariant());
}

QString nombre(int idProducto, int idPrecio)
{
    const QString producto = posteo::valor(QStringLiteral("SELECT Producto FROM Productos WHERE IdProducto = ?"), {idProducto}).toString();
    if (idPrecio == 0) return QStringLiteral("El costo de ") + producto;
    const QString precio = posteo::valor(QStringLiteral("SELECT Descripcion FROM Precios WHERE IdPrecio = ?"), {idPrecio}).toString();
    return QStringLiteral("El precio \"%1\" de %2").arg(precio, producto);
}

/// The later operation whose step replaced what `idMov` wrote, 0 when none recorded it. Only
/// later ones: an earlier operation that once replaced the same figure changed nothing since.
int siguiente(int idMov, int idProducto, int idPrecio, Dinero escrito)
{
    return posteo::valor(QStringLiteral("SELECT MAX(IdMov) FROM CambiosCosto WHERE IdProducto = ? AND IdPrecio = ? AND IdMov > ? "
                                        "AND Paso > 0 AND ROUND(Anterior, 4) = ROUND(?, 4)"),
                         {idProducto, idPrecio, idMov, escrito.aVariant()})
        .toInt();
}

[[noreturn]] void rechazarCambio(int idProducto, int idPrecio, Dinero escrito, Dinero actual, int otro)
{
    if (otro != 0) {
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT Descripcion, Fecha FROM Movimientos WHERE IdMov = ?"), {otro});
        const QString operacion = q.next() ? QStringLiteral("\"%1\" del %2").arg(q.value(0).toString(),
                                                                                q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                                           : QStringLiteral("el movimiento %1").arg(otro);
        q.finish();
        posteo::Rechazar(nombre(idProducto, idPrecio) + QStringLiteral(" fue cambiado después por ") + operacion
                         + QStringLiteral(". Anule primero ese movimiento."));
    }
    posteo::Rechazar(QStringLiteral("%1 cambió después de este movimiento: lo dejó en %2 y hoy es %3. Devuélvalo a %2 para anularlo.")
                         .arg(nombre(idProducto, idPrecio), escrito.aTexto(4), actual.aTexto(4)));
}

} // namespace

void Registrar(int idMov)
{
    posteo::ejecutar(QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio) VALUES (?, 0, 0, 0)"), {idMov});
}

void EscribirCosto(int idMov, int idProducto, Dinero costo) { escribir(idMov, idProducto, 0, costo); }

void EscribirPrecio(int idMov, int idProducto, int idPrecio, Dinero precio) { escribir(idMov, idProducto, idPrecio, precio); }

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

void Deshacer(int idMov)
{
    struct Paso {
        int idProducto, idPrecio;
        QVariant anterior;
        Dinero escrito;
    };
    QVector<Paso> pasos;
    {
        QSqlQuery& q = posteo::preparada(QStringLiteral("SELECT IdProducto, IdPrecio, Anterior, Nuevo FROM CambiosCosto "
                                                        "WHERE IdMov = ? AND Paso > 0 ORDER BY Paso DESC"),
                                         {idMov});
        while (q.next()) pasos.append(Paso{q.value(0).toInt(), q.value(1).toInt(), q.value(2), Dinero::desdeVariant(q.value(3))});
        q.finish();
    }
    for (const Paso& p : pasos) {
        const Lugar l = lugar(p.idProducto, p.idPrecio);
        const QVariant actual = leer(l);
        if (!actual.isValid()) continue; // the price row was deleted since: nothing to put back
        const Dinero hoy = Dinero::desdeVariant(actual);
        const int otro = siguiente(idMov, p.idProducto, p.idPrecio, p.escrito);
        if (hoy != p.escrito || otro != 0) rechazarCambio(p.idProducto, p.idPrecio, p.escrito, hoy, otro);
        poner(l, p.anterior.isNull() ? QVariant(QMetaType::fromType<double>()) : Dinero::desdeVariant(p.anterior).aVariant());
    }
    // The mark stays: annulled, the operation still recorded its steps and has none left.
    posteo::ejecutar(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ? AND Paso > 0"), {idMov});
}

} // namespace zelbo::costos
