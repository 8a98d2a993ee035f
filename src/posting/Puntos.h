#pragma once
// Loyalty points: what a sale's lines earn or cost, counted the one way the sale screen, its
// parts and a client's return all count them, and what a return takes back or gives back.

#include "core/Dinero.h"

#include <QHash>
#include <QVector>
#include <optional>

namespace zelbo::puntos {

/// Whole points of `monto × factor`, truncated toward zero and computed in exact decimal: the
/// factor is taken as the shortest decimal that reads back as it (what was typed), so 90 at
/// 0.7 earns 63, never the 62 of a binary product.
qint64 PorMonto(Dinero monto, double factor);
/// Whole points of `cantidad × porUnidad`, truncated toward zero, in exact decimal.
qint64 PorCantidad(double cantidad, double porUnidad);

/// How a sale counts its points: spent on its goods, earned per currency unit (`factor` > 0),
/// or earned per product.
struct Regla {
    bool canje = false;
    double factor = 0;
    bool porMonto() const { return !canje && factor > 0; }
};

/// A sale's running count, line after line.
struct Cuenta {
    Dinero subtotal;
    qint64 canje = 0, ganados = 0;
};

/// One line as the count sees it; `item` lines add their amount, the others take it off.
struct LineaCuenta {
    int idProducto = 0;
    int idDerivado = 0;
    double cantidad = 0;
    Dinero monto;
    bool item = true;
    /// The points a unit earns or costs as the sale read them; unset, they are read now.
    std::optional<double> porUnidad;
};

/// Adds a line to the count. Earned by amount, the figure is that of the subtotal so far; by
/// product, each line's truncated points add up; spent, each line's cost is rounded together
/// with what the lines before it cost. `contar` false adds the amount only.
void Contar(Cuenta& c, const Regla& r, const LineaCuenta& l, bool contar = true);

/// A sale to this client earns or spends points: they are on and the client is a known one.
bool ClienteConPuntos(int idCliente);
/// The factor of the points preference ("factor,months"); 0 = points per product.
double FactorPreferencia();
/// The points a unit of a product or presentation costs (`canje`) or earns, as defined now.
double PorUnidad(int idProducto, int idDerivado, bool canje);

/// Of a product a sale sold: its base units, and those the client's standing returns of the
/// sale brought back so far.
struct Devuelto {
    double vendido = 0;
    double devuelto = 0;
};
/// Of each product sale `idVenta` sold (services aside): what a return is held to and what the
/// points of the goods still kept are counted from.
QHash<int, Devuelto> VendidoYDevuelto(int idVenta);

/// What a client's return of sale `idVenta` does to the points the sale earned or spent: the
/// goods the client keeps (`devueltas`: product → fraction of what the sale sold of it that is
/// back, this return included) are counted the same way as the sale counted them, by the rule
/// it kept (its factor, each line's points a unit; a sale that kept none, by today's), and
/// earned points with the goods its other standing parts keep when the screen stored it in
/// parts; what earlier returns of the sale (of any of its parts) already moved is left out.
/// Earned points are taken from the sale's own row first, then from its other parts' rows, then
/// from the client's other live rows, oldest first; spent points go back to the rows the sale
/// spent them from. Each row moved is kept (`CanjePuntos`, positive taken, negative given
/// back), so that the return's annulment undoes exactly that. Refuses, writing nothing, when
/// the client no longer holds the points to take back.
void AjustarPorDevolucion(int idMovDevolucion, int idVenta, const QVector<std::pair<int, double>>& devueltas);

} // namespace zelbo::puntos
