#pragma once
// The costs and prices a purchase or a receipt wrote, each with the figure it replaced and the
// rule it was written under, in the order written. Its annulment puts them back in reverse
// while nothing wrote the figure since; after a later write or a hand edit it goes through all
// the same: an average loses the operation's own goods, any other figure written later stands.
// "Later" is the order of the writes to that figure (`Orden`, taken while the product's row is
// held), not the movement key: a posting takes its key long before it waits for the row.
// Purchases posted before these rows existed have none and keep the recalculation of old.

#include "core/Dinero.h"

#include <QList>
#include <QStringList>

namespace zelbo::costos {

/// The rule a step was written under; stored with it (`CambiosCosto.Regla`).
enum class Regla {
    Desconocida = 0, ///< written before the rule was kept: a later change refuses the annulment
    Promedio = 1,    ///< a purchase under the average cost preference
    PorOmision = 2,  ///< a purchase with no cost preference: averaged as well
    Mayor = 3,       ///< a purchase under the highest cost preference
    IngresoCosto = 4,
    IngresoPrecio = 5,
};

/// Marks `idMov` as an operation that records its cost steps, even when it writes none: its
/// annulment then undoes only what is recorded.
void Registrar(int idMov);

/// Writes the product's cost under `idMov`, recording the cost it replaced, even an equal one: a
/// later annulment of an earlier operation must know it was written again. The product's row is
/// already taken by the posting. An averaged cost names its own goods, in cost units, and
/// their amount, which its annulment takes out of whatever figure stands then.
void EscribirCosto(int idMov, int idProducto, Dinero costo, Regla regla, double cantidad = 0, Dinero importe = {});
/// Writes the amount of a price row of the product under a receipt's `idMov`, recording what it
/// replaced.
void EscribirPrecio(int idMov, int idProducto, int idPrecio, Dinero precio);

/// Whether `idMov` recorded its cost steps.
bool Registrados(int idMov);
/// The products whose cost or prices the recorded steps of `idMov` wrote, by key: the rows its
/// annulment takes.
QList<int> Productos(int idMov);

/// Puts back, in reverse, every cost and price `idMov` recorded; where one was written or
/// changed since, leaves what its rule says and returns a line for each such figure, to show
/// once committed. Refuses (throws zelbo::ErrorBaseDatos) only for steps of an unknown rule.
QStringList Deshacer(int idMov);

/// A product's stock over every point that counts it, in cost units (`UBase`), halves to even.
double ExistenciaEnUnidades(int idProducto, double uBase);
/// An average `costo` over `existencia` units without `cantidad` of them bought for `importe`;
/// `costo` itself when none would be left.
Dinero SinCompra(Dinero costo, double existencia, double cantidad, Dinero importe);

} // namespace zelbo::costos
