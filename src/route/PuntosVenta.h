#pragma once
// The ordinary points of sale (warehouses, sales rooms, workshops) without their screen: the
// name check, the save and the deletion, each with its movement-log row. Route sellers' truck
// stocks are the seller catalogue's and are never written here.

#include "route/Falla.h"

#include <QString>

namespace zelbo::ruta {

struct DatosPVenta {
    int idPVenta = 0;
    bool nueva = false;
    QString nombre;
    int tipo = 2;          ///< TipoPv: 1 warehouse, 2 sales room, 3 workshop
    QString tipoTexto;     ///< the kind's caption ("Bodega", "Sala de Venta", "Taller")
    bool habilitado = true;
};

/// Apostrophes become grave accents and the name is trimmed in place; refuses an empty name
/// and a name that any point of sale of any kind, truck stocks included, already has
/// (trimmed, whatever the letters' case).
Falla ValidarPVenta(DatosPVenta& d);
/// The key a new point of sale takes: the first, counting from 1, that neither a point of sale
/// nor a row naming one holds (inside the caller's transaction, which it holds against another
/// station taking a key meanwhile).
int ClaveLibrePVenta();
/// Creates (under `ClaveLibrePVenta`) or updates the point of sale and logs it, in one
/// transaction; returns its key. Throws zelbo::ErrorBaseDatos.
int GuardarPVenta(const DatosPVenta& d);
/// Deletes it and logs it; refused, with the reason, while stock rows, movements, sales,
/// registers, sellers or stock limits name it. Empty text when done.
QString EliminarPVenta(const DatosPVenta& d);

/// True when another row of `tabla` than `id` has `nombre`, trimmed and without regard to case
/// on both databases (SQL's own comparison folds only some letters on one of them).
bool NombreOcupado(const QString& tabla, const QString& clave, const QString& columna, const QString& nombre, int id);

} // namespace zelbo::ruta
