#include "sales/CajasPago.h"

#include "core/Conexion.h"
#include "core/Globales.h"

#include <QSqlQuery>

namespace zelbo {

ListaCajasPago CajasParaPago(int plnIDRutero, int plnIdPVenta)
{
    ListaCajasPago r;
    QSqlQuery q;
    if (inCaja != 0 && plnIDRutero == 0) {
        q = EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja = ?"), {inCaja});
        r.fija = true;
    } else if (plnIDRutero != 0) {
        q = EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja = ?"), {-plnIDRutero});
        r.fija = true;
    } else if (plnIdPVenta != 0) {
        q = EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdPVenta = ? OR IdPVenta = 0 ORDER BY IdCaja"), {plnIdPVenta});
    } else {
        q = EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas ORDER BY IdCaja"));
    }
    while (q.next()) r.cajas.append({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

} // namespace zelbo
