/*
 * Reads and saves the lots of a product at one point of sale. CargarLotes and ExistenciaTotal
 * supply the rows and the total they are checked against, and ValidarLotes compares the two in
 * whole millionths. GuardarLotes runs lotesUnaVez, repeated on a clash, which locks the stock,
 * confirms that the total is still the loaded one and writes the rows by lot. The save does not
 * repeat the sum check, so the caller has to run ValidarLotes first.
 */
#include "catalog/Lotes.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/mdlPrincipal.h"
#include "posting/Reintento.h"
#include "posting/OrdenTomas.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace zelbo::lotes {

namespace {

// Whole millionths compare exactly where doubles do not: 0.1 + 0.2 differs from 0.3 as a double,
// but both sides give 300000 here.
qint64 millonesimas(double v) { return std::llround(v * 1000000.0); }

int insertar(const QString& tabla, const QString& campo, const QVariantList& valores)
{
    const int id = mdlPrincipal::InsertarRegistro(tabla, campo, 0, valores);
    // The message names just the table: "Lotes(IdLote,Lote,FechaV)" is cut to "Lotes".
    if (id == 0) throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudo guardar el registro en ") + tabla.left(tabla.indexOf(QLatin1Char('('))));
    return id;
}

// An invalid date is stored as a null of date type.
QVariant fecha(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

} // namespace

QVector<std::pair<int, QString>> PuntosVenta()
{
    QVector<std::pair<int, QString>> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE (TipoPV = 1 OR TipoPV = 2) AND Estado = 1 "
                                             "ORDER BY IdPVenta"));
    while (q.next()) r.append({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

double ExistenciaTotal(int idPVenta, int idProducto)
{
    // Without stock rows the sum is NULL, which reads as 0.
    return ValorSql(QStringLiteral("SELECT ROUND(SUM(Existencia), 6) FROM VWExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ?"),
                    {idPVenta, idProducto})
        .toDouble();
}

QVector<FilaLote> CargarLotes(int idPVenta, int idProducto, bool todos)
{
    QVector<FilaLote> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdLote, Lote, FechaV, Ubicacion, Existencia FROM VWExistenciaPVenta "
                                             "WHERE IdPVenta = ? AND IdProducto = ? AND IdDerivadoDet = 0 AND ")
                                  + (todos ? QStringLiteral("Existencia <> 0") : QStringLiteral("Existencia > 0"))
                                  + QStringLiteral(" ORDER BY FechaV, IdLote"),
                              {idPVenta, idProducto});
    while (q.next())
        r.append(FilaLote{q.value(0).toInt(), q.value(1).toString(), q.value(2).toDate(), q.value(3).toString(),
                          std::round(q.value(4).toDouble() * 1000000.0) / 1000000.0});
    return r;
}

bool ValidarLotes(double total, const QVector<FilaLote>& filas)
{
    // Each row is rounded before it is added, so the error of a long sum of doubles cannot build
    // up.
    qint64 suma = 0;
    for (const FilaLote& f : filas) suma += millonesimas(f.Existencia);
    return suma == millonesimas(total);
}

namespace {

void lotesUnaVez(int idPVenta, int idProducto, const QString& producto, double totalCargado, QVector<FilaLote>& filas)
{
    Transaccion t;
    // The product's stock rows are taken (in the one order, then its lots) before the total is
    // read again: a sale posted since the load would otherwise be written over, and one posting
    // now waits for this save.
    orden::TomarExistencias({idPVenta}, {idProducto});
    if (millonesimas(ExistenciaTotal(idPVenta, idProducto)) != millonesimas(totalCargado))
        throw ErrorBaseDatos(QStringLiteral("-1"), kExistenciasCambiaron);
    // The work is done on a copy: a failed attempt may already have put new lot ids in its rows,
    // and a retry must start again from the ids the caller passed.
    QVector<FilaLote> nuevas = filas;
    // By lot, as every writer takes lots: another point's screen may share some of them.
    QVector<FilaLote*> porLote;
    // The pointers let the writes run by lot while `nuevas` keeps the screen's order. They hold
    // only as long as `nuevas` is not resized.
    for (FilaLote& f : nuevas) porLote.append(&f);
    std::stable_sort(porLote.begin(), porLote.end(), [](const FilaLote* a, const FilaLote* b) { return a->IdLote < b->IdLote; });
    for (FilaLote* fila : std::as_const(porLote)) {
        FilaLote& f = *fila;
        if (f.IdLote > codigos::Iniciales::LoteGeneral) {
            // The update goes by lot alone, so the new name and date show wherever else that lot
            // is in stock.
            EjecutarComando(QStringLiteral("UPDATE Lotes SET Lote = ?, FechaV = ? WHERE IdLote = ?"), {f.Lote, fecha(f.FechaV), f.IdLote});
        } else {
            // The default lot is shared: only this point's stock and movements move to the new lot.
            const int n = insertar(QStringLiteral("Lotes(IdLote,Lote,FechaV)"), QStringLiteral("IdLote"), {f.Lote, fecha(f.FechaV)});
            EjecutarComando(QStringLiteral("UPDATE ExistenciaPVenta SET IdLote = ? WHERE IdPVenta = ? AND IdProducto = ? AND IdLote = ?"),
                            {n, idPVenta, idProducto, f.IdLote});
            EjecutarComando(QStringLiteral("UPDATE MovPVLote SET IdLote = ? WHERE IdLote = ? AND IdDetMovPV IN "
                                           "(SELECT DetalleMovPVenta.IdDetMovPV FROM DetalleMovPVenta JOIN MovPVenta "
                                           "ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV "
                                           "WHERE DetalleMovPVenta.IdProducto = ? AND MovPVenta.IdPVenta = ?)"),
                            {n, f.IdLote, idProducto, idPVenta});
            // The stock was moved to the new lot above, so the next UPDATE finds it only under
            // this id.
            f.IdLote = n;
        }
        EjecutarComando(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = ?, Ubicacion = ? WHERE IdPVenta = ? AND IdProducto = ? "
                                       "AND IdLote = ? AND IdDerivadoDet = 0"),
                        {f.Existencia, f.Ubicacion, idPVenta, idProducto, f.IdLote});
    }
    insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"), QStringLiteral("IdMov"),
             {idProducto, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm")), QStringLiteral("14"),
              QStringLiteral("Edición Lotes ") + producto});
    t.confirmar();
    // The caller's rows receive the new ids only once the commit has gone through.
    filas = nuevas;
}

} // namespace

void GuardarLotes(int idPVenta, int idProducto, const QString& producto, double totalCargado, QVector<FilaLote>& filas)
{
    posteo::ReintentarSiChoca([&] { lotesUnaVez(idPVenta, idProducto, producto, totalCargado, filas); });
}

} // namespace zelbo::lotes
