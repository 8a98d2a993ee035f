#pragma once
// The costs and prices a purchase or a receipt wrote, each with the figure it replaced, in the
// order written. Its annulment puts them back in reverse from these rows, under whatever rule
// (average, highest, the receipt's own) wrote them, and only while the product still carries
// what the operation left: a later change would otherwise be lost without a word. Purchases
// posted before these rows existed have none and keep the recalculation of old.

#include "core/Dinero.h"

#include <QList>

namespace zelbo::costos {

/// Marks `idMov` as an operation that records its cost steps, even when it writes none: its
/// annulment then undoes only what is recorded.
void Registrar(int idMov);

/// Writes the product's cost under `idMov`, recording the cost it replaced. The product's row is
/// already taken by the posting.
void EscribirCosto(int idMov, int idProducto, Dinero costo);
/// Writes the amount of a price row of the product under `idMov`, recording what it replaced.
void EscribirPrecio(int idMov, int idProducto, int idPrecio, Dinero precio);

/// Whether `idMov` recorded its cost steps.
bool Registrados(int idMov);
/// The products whose cost or prices the recorded steps of `idMov` wrote, by key: the rows its
/// annulment takes.
QList<int> Productos(int idMov);

/// Puts back, in reverse, every cost and price `idMov` recorded. Refuses (throws
/// zelbo::ErrorBaseDatos) when one was changed since, naming the operation that changed it.
void Deshacer(int idMov);

} // namespace zelbo::costos
