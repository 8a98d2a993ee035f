#pragma once
// The change stamp of a workshop order (`CambiosOrdenS.Cambio`). Each screen that loads an
// order and writes it back (the order's own, the transfer of its parts, its sale) reads the
// stamp before the order's lines and claims it in its posting, raising it: of two stations
// that loaded the same order, the one that stores second is refused.

#include <QString>

namespace zelbo::posteo {

inline const QString kOrdenCambiada = QStringLiteral("La orden cambió en otra estación: cárguela de nuevo.");

/// The stamp as stored now; 0 for an order no one changed since it was made.
int CambioOrden(int idOrden);

/// Inside the posting, after the order's row is taken: raises the stamp from `cargado`, the
/// value read at the load. Refuses (`kOrdenCambiada`) when it
/// moved since.
void ReclamarCambioOrden(int idOrden, int cargado);

} // namespace zelbo::posteo
