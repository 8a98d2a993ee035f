#pragma once
// What an amount of money typed by a user may be, read the same by every money box and every
// posting that stores one: never below zero, zero only where paying nothing means something, and
// no more than the money boxes take.

#include "core/Dinero.h"

#include <QString>

namespace zelbo {

/// The most a money box takes: 13 whole digits and cents.
inline constexpr Dinero kMontoTecleadoMaximo = Dinero::desdeDiezmilesimas(99999999999999900);

/// Why `monto`, typed in the box the user knows as `nombre`, cannot be stored; empty when it can.
/// `ceroAdmitido`: a zero pays nothing and is kept as such (a sale's cash left at 0).
QString RechazoMonto(Dinero monto, const QString& nombre, bool ceroAdmitido = false);

} // namespace zelbo
