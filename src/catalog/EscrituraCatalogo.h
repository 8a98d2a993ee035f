#pragma once
// What the catalogue's saves share: the price rows of an item read with their bases, the price
// write-back with the corrections of the combos that use a price, the log row, and the checks
// that keep a product or presentation still named elsewhere from being deleted.
// Everything here runs inside the caller's transaction and throws on failure.

#include "catalog/BufferPrecios.h"

#include <QString>
#include <QVariantList>
#include <initializer_list>
#include <stdexcept>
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

/// Moves the cost of every combo whose lines match `lineas` (a condition on DetalleCombo with
/// one bound key) by each line's quantity times the member's change of cost.
void CorregirCostoCombos(const QString& lineas, int clave, Dinero anterior, Dinero nuevo);

/// Throws RechazoCatalogo(mensaje) when any of `usos` ("Tabla WHERE condición" with one bound
/// key) finds a row naming `clave`.
void RechazarSiUsado(std::initializer_list<const char*> usos, int clave, const QString& mensaje);

/// Inserts with a new key; throws when the row could not be stored.
int Insertar(const QString& tabla, const QString& campo, const QVariantList& valores);
/// The movement-log row of a catalogue change.
void RegistrarMovimiento(int idLlave, const QString& tablas, const QString& texto);

} // namespace zelbo::catalogo
