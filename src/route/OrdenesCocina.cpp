/*
 * Builds the kitchen board from the delivery queue, closes an order once it is delivered and words
 * how long it has waited. ArmarTablero reads the undelivered orders first and then the lines of
 * one order at a time, filling panels until kPanelesOrden are open. EntregarOrden sets Estado to
 * 0, which is the state the board's query leaves out, so a delivered order is gone from the next
 * ArmarTablero.
 */
#include "route/OrdenesCocina.h"

#include "core/Conexion.h"
#include "posting/Reintento.h"

#include <QSqlQuery>
#include <cmath>

namespace zelbo::ruta {

namespace {

// One product line of an order as read, before its text is cut into panel rows.
struct FilaCocina {
    int idProducto = 0;
    qint64 cantidad = 0;
    QString producto;
    QString descripcion;
    QString notas;
};

} // namespace

TableroOrdenes ArmarTablero(bool detalle, int filas, const PartirRenglon& partir)
{
    // With 0 rows a panel would count as full while still empty, and a continuation would open
    // before anything was written.
    filas = std::max(1, filas);
    TableroOrdenes t;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT c.Orden, c.Fecha, c.Estado, c.IdOrdenCocina, c.HoraPedido FROM ColaDeEntregas c "
                                             "WHERE c.Estado <> 0 AND EXISTS (SELECT 1 FROM VWOrdenesCocina v WHERE v.IdOrdenCocina = c.IdOrdenCocina) "
                                             "ORDER BY c.Fecha, c.Orden, c.IdOrdenCocina"));
    struct Orden {
        int orden, estado, id;
        QDate fecha;
        QString hora;
    };
    QVector<Orden> ordenes;
    while (q.next()) ordenes.push_back({q.value(0).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(1).toDate(), q.value(4).toString()});
    // Counted before the panel limit applies, so the caller can tell that more orders wait than
    // are laid out.
    t.total = int(ordenes.size());

    for (const Orden& o : ordenes) {
        // The orders come oldest first, so those left out when the panels run out are the newest.
        if (t.paneles.size() >= kPanelesOrden) break;
        QSqlQuery r = EjecutarSql(
            QStringLiteral("SELECT IdProducto, SUM(Cantidad), Producto, Descripcion, Notas, "
                           "CASE WHEN OrdenCombo = 0 THEN 1000 ELSE OrdenCombo END AS Grupo, OrdenLista FROM VWOrdenesCocina "
                           "WHERE IdOrdenCocina = ? GROUP BY IdProducto, Producto, Descripcion, Notas, Orden, OrdenCombo, OrdenLista "
                           "ORDER BY Grupo, OrdenLista, IdProducto"),
            {o.id});
        QVector<FilaCocina> renglones;
        while (r.next()) {
            // The summed quantity is rounded to a whole number, halves away from zero: 2.4 shows
            // as 2 and 2.5 as 3.
            FilaCocina f{r.value(0).toInt(), qint64(std::llround(r.value(1).toDouble())), r.value(2).toString(), r.value(3).toString(),
                         r.value(4).toString()};
            if (!detalle) {
                // The first row of a product keeps its place and takes the later ones' quantities.
                auto igual = std::find_if(renglones.begin(), renglones.end(), [&](const FilaCocina& x) { return x.idProducto == f.idProducto; });
                if (igual != renglones.end()) {
                    igual->cantidad += f.cantidad;
                    continue;
                }
            }
            renglones.push_back(f);
        }

        const QString base = QStringLiteral("Orden No. ") + QString::number(o.orden);
        // The size before the first panel is pushed is that panel's index. The order's
        // continuations copy the same value.
        const int inicio = int(t.paneles.size());
        auto abrir = [&](const QString& titulo) {
            PanelOrden p;
            p.idOrdenCocina = o.id;
            p.panelInicio = inicio;
            p.estado = o.estado;
            p.fecha = o.fecha;
            p.horaPedido = o.hora;
            p.titulo = titulo + (o.estado == 2 ? QStringLiteral("   En proceso...") : QString());
            t.paneles.push_back(p);
        };
        // Called before a row is added, so an order that exactly fills its panel opens no empty
        // continuation. With filas 10, twelve one-row products without remarks give a panel of 10
        // and a continuation of 2.
        auto seguir = [&]() {
            // The last panel never continues: its extra rows lie below what shows.
            if (t.paneles.size() < kPanelesOrden && t.paneles.back().renglones.size() >= filas)
                abrir(QStringLiteral("...continuación orden No. ") + QString::number(o.orden));
        };
        abrir(base);
        QString nota;
        for (int i = 0; i < renglones.size(); ++i) {
            const FilaCocina& f = renglones[i];
            // Only the first non-blank note of the order is kept; it is written once, after the
            // last product.
            if (nota.isEmpty() && !f.notas.trimmed().isEmpty()) nota = f.notas;
            QString notaLinea;
            QSqlQuery n = EjecutarSql(QStringLiteral("SELECT Observaciones FROM VWOrdenesCocina WHERE IdOrdenCocina = ? AND IdProducto = ? "
                                                     "ORDER BY OrdenCombo, OrdenLista, IdDetOrdenCocina"),
                                      {o.id, f.idProducto});
            // Each remark is followed by a slash, the last one too: "a" and "b" become "a/b/".
            while (n.next())
                if (!n.value(0).toString().trimmed().isEmpty()) notaLinea += n.value(0).toString() + QLatin1Char('/');
            bool primera = true;
            for (const QString& pieza : partir(f.producto)) {
                seguir();
                // Only the first piece carries the quantity, so a name cut over several rows still
                // reads as one product.
                t.paneles.back().renglones.push_back({primera ? QString::number(f.cantidad) : QString(), pieza, f.descripcion});
                primera = false;
            }
            if (!notaLinea.isEmpty())
                for (const QString& pieza : partir(notaLinea)) t.paneles.back().renglones.push_back({QString(), pieza, QString()});
            if (i + 1 < renglones.size()) seguir();
        }
        if (!nota.isEmpty()) {
            seguir();
            for (const QString& pieza : partir(nota)) t.paneles.back().renglones.push_back({QString(), pieza, QString()});
        }
    }
    return t;
}

namespace {

// Returns true only for the call that changed the row. An order already delivered, or an id not in
// the queue, changes 0 rows and gives false without an error.
bool entregarUnaVez(int idOrdenCocina, const QTime& hora)
{
    Transaccion t;
    // Under its state: of two boards delivering one order only the first writes.
    const int n = EjecutarSql(QStringLiteral("UPDATE ColaDeEntregas SET Estado = 0, HoraEntrega = ? WHERE IdOrdenCocina = ? AND Estado <> 0"),
                              {hora.toString(QStringLiteral("HH:mm:ss")), idOrdenCocina})
                      .numRowsAffected();
    t.confirmar();
    return n == 1;
}

} // namespace

bool EntregarOrden(int idOrdenCocina, const QTime& hora)
{
    // The transaction lives inside the lambda, so each attempt starts a new one, and all of them
    // write the same hora.
    return posteo::Reintentando([&] { return entregarUnaVez(idOrdenCocina, hora); });
}

int VentaDeOrden(int idOrdenCocina)
{
    // A missing row and a NULL IdVenta both convert to 0.
    return ValorSql(QStringLiteral("SELECT IdVenta FROM ColaDeEntregas WHERE IdOrdenCocina = ?"), {idOrdenCocina}).toInt();
}

QString TextoEspera(const QDate& fecha, const QString& horaPedido, const QDateTime& ahora)
{
    const QTime hora = QTime::fromString(horaPedido.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!hora.isValid() || !fecha.isValid()) return QString();
    // A request time ahead of `ahora`, as when two stations' clocks differ, counts as no wait
    // instead of a negative one.
    const qint64 ms = std::max<qint64>(0, QDateTime(fecha, hora).msecsTo(ahora));
    // Cutting to whole tenths before splitting keeps the seconds below 60: 59990 ms gives 599
    // tenths and shows 59.9, never 60.0. For 125370 ms the 1253 tenths give 2 min. 5.3 sec.
    const qint64 decimas = ms / 100;
    return QStringLiteral("TE: %1 min. %2 sec.").arg(decimas / 600).arg(QString::number(double(decimas % 600) / 10.0, 'f', 1));
}

} // namespace zelbo::ruta
