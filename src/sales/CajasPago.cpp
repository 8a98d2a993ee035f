/*
 * Works out which registers a payment dialog lists and which one it preselects. A route seller or
 * a workstation register gives a fixed answer at once. Otherwise the counter registers are read
 * together with their rooms, and cajaDeSala uses those rooms to pick the proposal.
 */
#include "sales/CajasPago.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"

#include <QSqlQuery>

namespace zelbo {

namespace {

// A route seller's own register has a negative key: only his own settlement pays into it.
const QString kCajasMostrador = QStringLiteral("SELECT IdCaja, Caja, IdPVenta FROM Cajas WHERE IdCaja > 0");

// Gives the first match in list order. Room 0 leaves early because shared registers carry 0 and
// would match it.
int cajaDeSala(const QList<QPair<CajaPago, int>>& filas, int idPVenta)
{
    if (idPVenta == 0) return 0;
    for (const auto& [c, sala] : filas)
        if (sala == idPVenta) return c.idCaja;
    return 0;
}

} // namespace

ListaCajasPago CajasParaPago(int plnIDRutero, int plnIdPVenta)
{
    ListaCajasPago r;
    if (inCaja != 0 || plnIDRutero != 0) {
        // The seller wins over the workstation: seller 7 gives key -7 even when inCaja is set.
        const int id = plnIDRutero != 0 ? -plnIDRutero : inCaja;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja = ?"), {id});
        while (q.next()) r.cajas.append({q.value(0).toInt(), q.value(1).toString()});
        r.fija = true;
        // When the key has no row, the list stays empty and the proposal is 0, yet the result is
        // still fixed.
        r.propuesta = r.cajas.isEmpty() ? 0 : r.cajas.first().idCaja;
        return r;
    }
    QList<QPair<CajaPago, int>> filas;
    auto leer = [&filas](const QString& sql, const QVariantList& v) {
        QSqlQuery q = EjecutarSql(sql, v);
        while (q.next()) filas.append({{q.value(0).toInt(), q.value(1).toString()}, q.value(2).toInt()});
    };
    if (plnIdPVenta != 0) leer(kCajasMostrador + QStringLiteral(" AND (IdPVenta = ? OR IdPVenta = 0) ORDER BY IdCaja"), {plnIdPVenta});
    // A room without a register of its own (a new workshop) still pays into one the user picks.
    if (filas.isEmpty()) leer(kCajasMostrador + QStringLiteral(" ORDER BY IdCaja"), {});
    for (const auto& f : filas) r.cajas.append(f.first);
    // The station's room only guides the proposal; it doesn't narrow the list.
    const int salaEstacion = plnIdPVenta != 0 ? plnIdPVenta
                                              : int(Val(LeerRegistro(QStringLiteral("SalaVentas"), 3, QStringLiteral("Ventas"))));
    r.propuesta = cajaDeSala(filas, salaEstacion);
    if (r.propuesta == 0 && r.cajas.size() == 1) r.propuesta = r.cajas.first().idCaja;
    return r;
}

} // namespace zelbo
