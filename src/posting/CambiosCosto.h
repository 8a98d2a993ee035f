#pragma once
// The costs and prices written to each figure, each with the figure it replaced and the rule it
// was written under, in the order written: `Orden`, taken while the product's row is held, not
// the movement key (a posting takes its key long before it waits for the row). An averaged cost
// also keeps the stock it averaged over, exactly, and its own goods. An operation that moved the
// stock a cost counts (warehouses and sales floors) without writing the cost keeps its place
// among the writes all the same, with a mark. An annulment leaves each figure as it would be had
// the operation never been posted: the figure from before it, then every later write taken again
// in order (an average over the stock it met without what the operation really moved there, by
// its stock lines; a set figure set again), and every later step's record rewritten to match, so
// that the next annulment starts from the truth.
// A cost set outside any operation (by hand, by an import) is a step as well, under no movement.
// The stock an average met and what an operation moved are kept in base units, as the stock
// lines hold them: taken out of each other they stay exact, where cost units of six decimals
// (a twelfth of a box) drifted past a half.
// Operations posted before the marks were kept got theirs from the upgrade, placed by their
// movement keys; a purchase posted before these rows existed got only that place, and keeps the
// recalculation of old unless a later write stands after it.

#include "core/Dinero.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QVector>
#include <QStringList>

namespace zelbo::costos {

/// The rule a step was written under; stored with it (`CambiosCosto.Regla`).
enum class Regla {
    Desconocida = 0, ///< written before the rule was kept: a later change refuses the annulment
    Promedio = 1,    ///< a purchase, or the receipt of its goods, under the average cost preference
    PorOmision = 2,  ///< the same with no cost preference: averaged as well
    Mayor = 3,       ///< a purchase under the highest cost preference
    IngresoCosto = 4,
    IngresoPrecio = 5,
    Fijada = 6, ///< set outside any operation: by hand, by a catalogue or synchronisation import
    Movida = 7, ///< a mark: the operation moved the counted stock, wrote no figure (none kept), keeps its place
    /// A mark the upgrade wrote for an operation posted before marks were kept, placed among the
    /// steps by its movement key: where later keys were written before it, its place is not known.
    MovidaPorClave = 8,
    /// The same for a purchase posted before cost steps were kept: it wrote the cost, unrecorded.
    CompraSinPasos = 9,
};

/// The goods an averaged write brings in, in cost units, their amount, and the stock it met
/// before them, in base units (six decimals), of which `uBase` make a cost unit: the average
/// counts it in whole cost units (`Contar`).
struct Promedio {
    double existencia = 0;
    double cantidad = 0;
    Dinero importe;
    double uBase = 1;
};

/// The stock an average counts: `existencia` base units in whole cost units of `uBase`, halves
/// to even (30 units by the box of 12 are 2 boxes, 42 are 4), computed exactly.
double Contar(double existencia, double uBase);

/// The average of `costo` over `p.existencia` units, counted, with `p`'s goods added; with less
/// than one unit in stock, the goods' own price; `costo` itself where neither has a unit to
/// divide by. Halves to even.
Dinero Promediar(Dinero costo, const Promedio& p);

/// Marks `idMov` as an operation that records its cost steps, even when it writes none: its
/// annulment then undoes only what is recorded.
void Registrar(int idMov);

/// Sets the product's cost under `idMov`, recording the cost it replaced, even an equal one: a
/// later annulment of an earlier operation must know it was written again. The product's row is
/// already taken by the posting.
void EscribirCosto(int idMov, int idProducto, Dinero costo, Regla regla);
/// Averages `p`'s goods into the product's cost under `idMov` (as `EscribirCosto`) and returns
/// the figure written.
Dinero EscribirPromedio(int idMov, int idProducto, Regla regla, const Promedio& p);

/// Once a posting's stock lines are written, before its commit: records on the cost steps of
/// `idMov` what it moved of each product in the stock a cost counts (base units), and marks (`Regla::Movida`)
/// the place among the writes of each product it moved there without writing its cost. Takes
/// those products' rows unless `productosTomados` (the posting took every one it moved).
void AnotarMovido(int idMov, bool productosTomados = false);
/// The same from what the posting wrote, not read back: `netos` holds, by product, what every
/// stock line of `idMov` moved in the stock a cost counts (goods in less goods out, base units);
/// a product with no such line is absent.
void AnotarMovido(int idMov, const QMap<int, double>& netos, bool productosTomados);
/// Writes the amount of a price row of the product under a receipt's `idMov`, recording what it
/// replaced.
void EscribirPrecio(int idMov, int idProducto, int idPrecio, Dinero precio);

/// Sets a product's cost outside any operation: takes the product's row (a caller that sets
/// several takes them all first, by key; `tomada`: the caller's own update took it just now)
/// and, when the figure changes, records it as a step of its own. Returns the cost it replaced.
/// Nothing for a product that does not exist.
Dinero FijarCosto(int idProducto, Dinero costo, bool tomada = false);

/// A product's cost to set outside any operation.
struct CostoFijado {
    int idProducto = 0;
    Dinero costo;
};
/// Sets the costs as `FijarCosto` sets each, in a few statements whatever their number, under
/// the products' rows, which the caller has taken (by key). Returns the cost each replaced, by
/// product (a product set twice: the first); none for a product that does not exist.
QHash<int, Dinero> FijarCostos(const QVector<CostoFijado>& costos);

/// Whether the goods of the purchase `idMov` that were to come are still to be averaged into
/// the product's cost as they are received: a purchase posted before it left that to the
/// receipt averaged them at once.
bool PorPromediarAlRecibir(int idMov, int idProducto);

/// Whether `idMov` has cost steps or marks: its annulment takes them back (`Deshacer`).
bool Registrados(int idMov);
/// Whether the purchase `idMov` recorded its cost steps as it was posted: one posted before
/// such records has none, whatever marks the upgrade gave it.
bool CompraRegistrada(int idMov);
/// The products whose cost or prices the recorded steps of `idMov` wrote, by key: the rows its
/// annulment takes.
QList<int> Productos(int idMov);

/// Takes `idMov`'s steps back: each figure it wrote gets what it would be had the operation
/// never been posted, and later steps' records follow. Returns a line for each figure written
/// since, naming what was left, to show once committed. Refuses (throws zelbo::ErrorBaseDatos)
/// where a later write cannot be taken again: a step of unknown rule, an average whose stock or
/// goods were not recorded, or an average whose place around an operation posted before the
/// marks is not known. The marks of a purchase posted before cost steps were kept are left to
/// `DeshacerCompraSinPasos`.
QStringList Deshacer(int idMov);

/// What the annulment of a purchase posted before cost steps were kept did to the costs of the
/// products it bought that were written since.
struct CompraSinPasosDeshecha {
    struct Costo {
        int idProducto = 0;
        Dinero antes, queda;
    };
    QVector<Costo> costos; ///< every product taken again, changed or not
    QStringList avisos;    ///< as `Deshacer` returns them
};
/// For such a purchase, while it still stands: each product of it whose cost a recorded step
/// wrote after its place gets the later writes taken again without its goods, from the cost it
/// found, worked back from what the first later average met. Products written by nothing since
/// are left to the recalculation of old. Refuses where the cost it found cannot be known (an
/// average after it met less than a unit of its stock, or another such purchase wrote between)
/// and no figure set since stands after it.
CompraSinPasosDeshecha DeshacerCompraSinPasos(int idMov);

/// A product's stock over every point that counts it, in whole cost units (`UBase`), halves to even.
double ExistenciaEnUnidades(int idProducto, double uBase);
/// The same in base units (six decimals): the stock an average meets.
double ExistenciaBase(int idProducto);
/// An average `costo` over `existencia` units without `cantidad` of them bought for `importe`;
/// `costo` itself when none would be left.
Dinero SinCompra(Dinero costo, double existencia, double cantidad, Dinero importe);

} // namespace zelbo::costos
