#pragma once
// What a client asked for that the shop did not have: the day's suggested purchase order; and
// what a client paid for an item before.

#include "core/Dinero.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace zelbo::ventas {

struct LineaSugerida {
    int idProducto = 0, idDerivado = 0;
    double cantidad = 0;
    Dinero precio;      ///< the line's unit cost
    int idCliente = -1; ///< -1 when the sale has no client
    int estado = 0;     ///< 1 confirmed by the client
};

/// Adds the line to the day's suggested order (an `OrdenesCompra` row of that date with Estado
/// -1, created with its log row when missing): the same item adds to its quantity. One
/// transaction; returns the order's key. Throws ErrorBaseDatos.
int AgregarAOrdenSugerida(const LineaSugerida& linea, const QDate& hoy, int idUsuario);

/// The client's last five completed or consigned sale lines of an item, newest first: item,
/// presentation, date, document, number, quantity, cost, unit price, discount, user.
std::vector<QStringList> UltimosPreciosCliente(int idTipo, int idProSer, int idDerivado, int idCliente);

} // namespace zelbo::ventas
