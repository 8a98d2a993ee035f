#pragma once
// Changes made in place to a supplier's payable: its due date, and the notes and exchange rate
// of the purchase behind it. Each is one transaction: the log row ('7') and the update; a
// payable or purchase that is no longer there refuses the change (throws ErrorBaseDatos).

#include <QDate>
#include <QString>

namespace zelbo::pagos {

void CambiarFechaPago(int idCuenta, const QDate& fecha, const QString& descripcion);
/// The purchase `idCompra` must be the one behind the open payable `idCuenta`: a debit note's
/// payable has no purchase, and its key would otherwise reach an unrelated one.
void CambiarNotasCompra(int idCuenta, int idCompra, const QString& notas, const QString& descripcion);
void CambiarTCCompra(int idCuenta, int idCompra, double tc, const QString& descripcion);

} // namespace zelbo::pagos
