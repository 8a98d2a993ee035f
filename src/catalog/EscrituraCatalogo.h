#pragma once
// What the catalogue's saves share: the price rows of an item read with their bases, the price
// write-back with the corrections of the combos that use a price, the log row, and the checks
// that keep a product or presentation still named elsewhere from being deleted.
// Everything here runs inside the caller's transaction and throws on failure.

#include "catalog/BufferPrecios.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace zelbo::catalogo {

/// A refusal the user is told about ("Aviso"): nothing was written.
class RechazoCatalogo : public std::runtime_error {
public:
    explicit RechazoCatalogo(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

/// The stored price rows matching `condicion` (over the alias p), in key order, with their bases.
std::vector<std::pair<lista::PrecioGuardado, FilaPrecio>> LeerPrecios(const QString& condicion, const QVariantList& valores);

/// Where a buffer is written.
struct DestinoPrecios {
    int idProSer = 0;
    int idDerivado = 0;
    int idTipo = 1;          ///< the product's type code, 1 for a presentation
    bool agregarNombres = false; ///< new price names join PreciosDescrip (product screen)
    Dinero costoAnterior;    ///< the item's cost before this save, for the old amounts of formula prices
};

/// Writes the buffer: bases before the rows based on them, new rows inserted and their keys
/// passed to the rows that name them, stored rows corrected in the combos that use them and
/// updated, rows taken out of the grid deleted.
void EscribirPrecios(BufferPrecios& buffer, const DestinoPrecios& destino);

/// Writes the cost of a product (`servicio` false) or a service, and moves the cost of every
/// combo holding it by the line's quantity times the change; a product's cost and the combos'
/// are recorded as set by hand, each under its row. Nothing is written while `costo` is still
/// `cargado`, the cost the screen loaded: left as it was, it must not replace a cost another
/// station wrote since. Returns the cost stored before. Every writer of a cost goes through
/// here, so combos follow whichever screen changed it.
Dinero EscribirCosto(int idProSer, bool servicio, Dinero costo, std::optional<Dinero> cargado = std::nullopt);

/// The products' rows a save of items' costs or prices writes under, the combos read once: a
/// save of several items takes them all, by key, before it writes any (see OrdenTomas.h).
class FilasDeItems {
public:
    FilasDeItems();
    /// The item's product, the combos whose cost follows it and those holding one of its prices.
    QList<int> de(int idProSer, int idDerivado, int idTipo) const;

private:
    /// By (item, presentation, type) a combo's line names: type 2 a service, 1 any product type
    /// (a member whose cost the combo follows); a price's own type for a member price.
    std::multimap<std::tuple<int, int, int>, int> combos_;
};

/// A stored price row that combos use as a member price: its amount is taken before the row is
/// written; `Corregir` then moves each such combo's price by the line's quantity times the
/// change. Every writer of a price goes through here.
class PrecioEnCombos {
public:
    PrecioEnCombos(int idPrecio, Dinero costoAnterior);
    /// The row's amount as stored now, worked out with `costo`; none once the row is gone.
    std::optional<Dinero> Importe(Dinero costo) const;
    void Corregir(Dinero nuevo) const;

private:
    int idPrecio_;
    bool usado_;
    Dinero anterior_;
};

/// Throws RechazoCatalogo(mensaje) when any of `usos` ("Tabla WHERE condición" with one bound
/// key) finds a row naming `clave`.
void RechazarSiUsado(std::initializer_list<const char*> usos, int clave, const QString& mensaje);

/// Inserts with a new key; throws when the row could not be stored.
int Insertar(const QString& tabla, const QString& campo, const QVariantList& valores);
/// The movement-log row of a catalogue change.
void RegistrarMovimiento(int idLlave, const QString& tablas, const QString& texto);

} // namespace zelbo::catalogo
