#pragma once
// What an operation takes from another document and its annulment gives back. The claim itself
// stays the taker's own conditional UPDATE; this keeps the link the annulment needs to find the
// document again and to put it back as it was.

#include <QString>
#include <QVariant>

namespace zelbo::tomados {

enum class Toma {
    OrdenServicio = 1, ///< a workshop order a sale billed; `anterior`: the order's parts movement before
    LineaCompra = 2,   ///< a purchase line's remainder a receipt received; `cantidad`: what it received
    Envio = 3,         ///< a shipment (a receipt waiting for its invoice) a purchase loaded
    Puntos = 4,        ///< points a split sale spent with no line to carry them: `idDocumento` the first
                       ///< part's movement, `cantidad` how many of them this part's own spending holds
};

/// Records, inside the taker's transaction, that operation `idMov` took `idDocumento`. The same
/// document taken twice by one operation adds up its quantity.
void Anotar(int idMov, Toma toma, int idDocumento, double cantidad = 0, const QVariant& anterior = QVariant());

/// Records that `idMov` holds, along with `idMovPrimero`, the workshop orders that one billed:
/// the parts of a split sale hold them together, and only the last part standing releases them.
void CompartirOrdenes(int idMovPrimero, int idMov);

/// Records that `idMov` holds workshop order `idOrden` along with the standing sale that bills
/// it under such a record (another part of a split sale). False when no such sale bills it.
bool CompartirOrdenFacturada(int idMov, int idOrden);

/// Records that `idMov`, which replaces a part of a split sale, holds along with the standing
/// parts the points that sale spent with no line to carry them (`idMovPrimero`: its first part).
/// False when no part of it stands.
bool CompartirPuntos(int idMovPrimero, int idMov);

/// What a purchase line of `comprada` units still waits for, read from its state (`Valor1`):
/// "1" received, "-n" n still to come, anything else all of it.
double PendienteDeLinea(double comprada, const QString& estado);

/// Gives back, inside the annulment's transaction, what `idMov` took of that kind, and forgets
/// it. A document annulled since has nothing to take back; a workshop order another standing
/// operation holds along with it passes to that one, and so do points spent for a split sale,
/// with the rows they were taken from (the annulment gives back the rest).
void Devolver(int idMov, Toma toma);

} // namespace zelbo::tomados
