#include "posting/DocumentosTomados.h"

#include "core/Conversion.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace zelbo::tomados {

namespace {

struct Tomado {
    int idDocumento = 0;
    double cantidad = 0;
    QVariant anterior;
};

QVector<Tomado> leer(int idMov, Toma toma)
{
    QVector<Tomado> r;
    QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdDocumento, Cantidad, Anterior FROM DocumentosTomados "
                                                    "WHERE IdMov = ? AND Tipo = ? ORDER BY IdDocumento"),
                                     {idMov, int(toma)});
    while (q.next()) r.append(Tomado{q.value(0).toInt(), q.value(1).toDouble(), q.value(2)});
    q.finish();
    return r;
}

/// The orders go back to not billed, with the parts movement they had before the sale; an order
/// billed before the link was kept is released all the same, its movement left as it is. An order
/// another standing operation holds along with this one (another part of a split sale) passes to
/// it instead: its lines are still billed there.
void devolverOrdenes(int idMov, const QVector<Tomado>& tomados)
{
    const QString deLaVenta = QStringLiteral(" AND IdVenta IN (SELECT IdVenta FROM Ventas WHERE IdMov = ?)");
    QList<int> ordenes;
    for (const Tomado& t : tomados) ordenes << t.idDocumento;
    // Taken before the other holders are read: one annulling another part meanwhile is waited
    // for and seen, so the two cannot pass the order to each other.
    orden::TomarPorClave(QStringLiteral("OrdenesServicio"), QStringLiteral("IdOrdenServicio"), ordenes);
    for (const Tomado& t : tomados) {
        QSqlQuery& q = posteo::Preparada(
            QStringLiteral("SELECT v.IdVenta, COALESCE((SELECT MIN(m.IdMovPV) FROM MovPVenta m WHERE m.IdMov = v.IdMov), 0) "
                           "FROM DocumentosTomados d JOIN Ventas v ON v.IdMov = d.IdMov WHERE d.Tipo = ? AND d.IdDocumento = ? "
                           "AND d.IdMov <> ? AND v.Estado <> 0 ORDER BY d.IdMov, v.IdVenta LIMIT 1"),
            {int(Toma::OrdenServicio), t.idDocumento, idMov});
        const bool heredera = q.next();
        const QVariantList valores = heredera ? QVariantList{q.value(0).toInt(), q.value(1).toInt()}
                                              : QVariantList{0, t.anterior.isNull() ? QVariant(0) : t.anterior};
        q.finish();
        posteo::Ejecutar(QStringLiteral("UPDATE OrdenesServicio SET IdVenta = ?, IdMovPV = ? WHERE IdOrdenServicio = ?") + deLaVenta,
                         valores + QVariantList{t.idDocumento, idMov});
    }
    posteo::Ejecutar(QStringLiteral("UPDATE OrdenesServicio SET IdVenta = 0 WHERE IdVenta <> 0") + deLaVenta, {idMov});
}

/// Each line waits again for what the receipt took of it, counted from what it waits for now:
/// a later receipt of the same line keeps what it took.
void devolverLineasCompra(const QVector<Tomado>& tomados)
{
    QList<int> claves;
    for (const Tomado& t : tomados) claves << t.idDocumento;
    orden::TomarPorClave(QStringLiteral("DetalleCompra"), QStringLiteral("IdDetalleC"), claves);
    QList<int> compras;
    for (const Tomado& t : tomados) {
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT Cantidad, Valor1, IdCompra FROM DetalleCompra WHERE IdDetalleC = ?"),
                                         {t.idDocumento});
        const bool existe = q.next();
        const double comprada = existe ? q.value(0).toDouble() : 0;
        const QString estado = existe ? q.value(1).toString() : QString();
        const int idCompra = existe ? q.value(2).toInt() : 0;
        q.finish();
        if (!existe) continue;
        const double pendiente = PendienteDeLinea(comprada, estado);
        const double resto = pendiente + t.cantidad;
        const QString nuevo = resto >= comprada - 0.0000005 ? QString::number(codigos::EstadosCompra::SinIngreso)
                                                            : QStringLiteral("-") + TextoValor(QVariant(resto));
        posteo::Ejecutar(QStringLiteral("UPDATE DetalleCompra SET Valor1 = ? WHERE IdDetalleC = ?"), {nuevo, t.idDocumento});
        if (!compras.contains(idCompra)) compras << idCompra;
    }
    // The inverse of the receipt's "arrived once no line waits": a purchase waiting again.
    for (int idCompra : compras)
        posteo::Ejecutar(QStringLiteral("UPDATE Compras SET Estado = ? WHERE IdCompra = ? AND Estado = ? AND EXISTS (SELECT 1 FROM "
                                        "DetalleCompra WHERE DetalleCompra.IdCompra = Compras.IdCompra AND (DetalleCompra.Valor1 IS NULL "
                                        "OR DetalleCompra.Valor1 = '3' OR DetalleCompra.Valor1 LIKE '-%'))"),
                         {codigos::EstadosCompra::SinIngreso, idCompra, codigos::EstadosCompra::ConIngreso});
}

void devolverEnvios(const QVector<Tomado>& tomados)
{
    for (const Tomado& t : tomados)
        posteo::Ejecutar(QStringLiteral("UPDATE MovPVenta SET Estado = ? WHERE IdMovPV = ? AND Estado = ?"),
                         {codigos::EstadosMovPVenta::Pendiente, t.idDocumento, codigos::EstadosMovPVenta::Aplicado});
}

/// Moves `puntos` of what `de` spent, row by row, to `a`: its annulment gives them back instead.
void moverCanje(int de, int a, double puntos)
{
    QVector<QPair<int, double>> filas;
    QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdMovPunto, Puntos FROM CanjePuntos WHERE IdMov = ? ORDER BY IdMovPunto DESC"), {de});
    while (q.next()) filas.append({q.value(0).toInt(), q.value(1).toDouble()});
    q.finish();
    for (const auto& [fila, gastados] : std::as_const(filas)) {
        if (puntos < 0.0000005) break;
        const double pasan = std::min(gastados, puntos);
        puntos -= pasan;
        posteo::Ejecutar(QStringLiteral("UPDATE CanjePuntos SET Puntos = ROUND(Puntos - ?, 6) WHERE IdMov = ? AND IdMovPunto = ?"), {pasan, de, fila});
        posteo::Ejecutar(QStringLiteral("INSERT INTO CanjePuntos (IdMov, IdMovPunto, Puntos) VALUES (?, ?, ?) ON CONFLICT (IdMov, IdMovPunto) "
                                        "DO UPDATE SET Puntos = ROUND(CanjePuntos.Puntos + excluded.Puntos, 6)"),
                         {a, fila, pasan});
    }
    posteo::Ejecutar(QStringLiteral("DELETE FROM CanjePuntos WHERE IdMov = ? AND ROUND(Puntos, 6) <= 0"), {de});
}

/// The points a part of a split sale spent for the whole sale pass to another part that
/// stands, which holds them from then on; with none standing they stay, to be given back.
void pasarPuntos(int idMov, const QVector<Tomado>& tomados)
{
    for (const Tomado& t : tomados) {
        if (t.cantidad < 0.0000005) continue;
        QList<int> otras;
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdMov FROM DocumentosTomados WHERE Tipo = ? AND IdDocumento = ? AND IdMov <> ? "
                                                        "ORDER BY IdMov"),
                                         {int(Toma::Puntos), t.idDocumento, idMov});
        while (q.next()) otras << q.value(0).toInt();
        q.finish();
        // Claimed while it stands: a part being annulled at another station meanwhile is waited
        // for, and passed over once annulled.
        for (const int otra : std::as_const(otras)) {
            if (posteo::Ejecutar(QStringLiteral("UPDATE Ventas SET Estado = Estado WHERE IdMov = ? AND Estado <> 0"), {otra}) == 0) continue;
            moverCanje(idMov, otra, t.cantidad);
            posteo::Ejecutar(QStringLiteral("UPDATE DocumentosTomados SET Cantidad = ROUND(COALESCE(Cantidad, 0) + ?, 6) "
                                            "WHERE IdMov = ? AND Tipo = ? AND IdDocumento = ?"),
                             {t.cantidad, otra, int(Toma::Puntos), t.idDocumento});
            break;
        }
    }
}

} // namespace

double PendienteDeLinea(double comprada, const QString& estado)
{
    if (estado == QLatin1String("1")) return 0;
    return estado.startsWith(QLatin1Char('-')) ? std::abs(Val(estado)) : comprada;
}

void Anotar(int idMov, Toma toma, int idDocumento, double cantidad, const QVariant& anterior)
{
    posteo::Ejecutar(QStringLiteral("INSERT INTO DocumentosTomados (IdMov, Tipo, IdDocumento, Cantidad, Anterior) VALUES (?, ?, ?, ?, ?) "
                                    "ON CONFLICT (IdMov, Tipo, IdDocumento) DO UPDATE SET "
                                    "Cantidad = ROUND(DocumentosTomados.Cantidad + excluded.Cantidad, 6)"),
                     {idMov, int(toma), idDocumento, cantidad, anterior.isValid() ? anterior : QVariant(QMetaType::fromType<int>())});
}

void CompartirOrdenes(int idMovPrimero, int idMov)
{
    posteo::Ejecutar(QStringLiteral("INSERT INTO DocumentosTomados (IdMov, Tipo, IdDocumento, Cantidad, Anterior) "
                                    "SELECT ?, Tipo, IdDocumento, Cantidad, Anterior FROM DocumentosTomados WHERE IdMov = ? AND Tipo = ? "
                                    "ON CONFLICT (IdMov, Tipo, IdDocumento) DO NOTHING"),
                     {idMov, idMovPrimero, int(Toma::OrdenServicio)});
}

bool CompartirOrdenFacturada(int idMov, int idOrden)
{
    return posteo::Ejecutar(
               QStringLiteral("INSERT INTO DocumentosTomados (IdMov, Tipo, IdDocumento, Cantidad, Anterior) "
                              "SELECT ?, d.Tipo, d.IdDocumento, d.Cantidad, d.Anterior FROM DocumentosTomados d "
                              "JOIN Ventas v ON v.IdMov = d.IdMov JOIN OrdenesServicio o ON o.IdOrdenServicio = d.IdDocumento "
                              "AND o.IdVenta = v.IdVenta WHERE d.Tipo = ? AND d.IdDocumento = ? AND d.IdMov <> ? AND v.Estado <> 0 "
                              "ORDER BY d.IdMov LIMIT 1"),
               {idMov, int(Toma::OrdenServicio), idOrden, idMov})
           == 1;
}

bool CompartirPuntos(int idMovPrimero, int idMov)
{
    return posteo::Ejecutar(QStringLiteral("INSERT INTO DocumentosTomados (IdMov, Tipo, IdDocumento, Cantidad, Anterior) SELECT ?, ?, ?, 0, NULL "
                                           "WHERE EXISTS (SELECT 1 FROM DocumentosTomados d JOIN Ventas v ON v.IdMov = d.IdMov "
                                           "WHERE d.Tipo = ? AND d.IdDocumento = ? AND d.IdMov <> ? AND v.Estado <> 0) "
                                           "ON CONFLICT (IdMov, Tipo, IdDocumento) DO NOTHING"),
                            {idMov, int(Toma::Puntos), idMovPrimero, int(Toma::Puntos), idMovPrimero, idMov})
           == 1;
}

void Devolver(int idMov, Toma toma)
{
    const QVector<Tomado> tomados = leer(idMov, toma);
    switch (toma) {
    case Toma::OrdenServicio:
        devolverOrdenes(idMov, tomados);
        break;
    case Toma::LineaCompra:
        devolverLineasCompra(tomados);
        break;
    case Toma::Envio:
        devolverEnvios(tomados);
        break;
    case Toma::Puntos:
        pasarPuntos(idMov, tomados);
        break;
    }
    if (!tomados.isEmpty())
        posteo::Ejecutar(QStringLiteral("DELETE FROM DocumentosTomados WHERE IdMov = ? AND Tipo = ?"), {idMov, int(toma)});
}

} // namespace zelbo::tomados
