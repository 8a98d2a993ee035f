#pragma once
// The goods settlement of a route seller without its screen: the lines of a range (new, from
// what was consigned and invoiced; or stored, from the settlements of the range), their prices,
// the rule an edit follows, the totals and the guard that keeps a range from being settled twice.

#include "core/Dinero.h"
#include "search/ResolverPrecio.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zelbo::ruta {

/// One settlement line. Quantities count line units of `uBase` base units each.
struct LineaCuadre {
    int idProducto = 0;
    int idDerivado = 0; ///< 0 the product itself, else its presentation
    int idTipo = 1;
    QString producto;
    double consignado = 0;
    double vendidoO = 0;   ///< already invoiced in the range
    double devolucion = 0; ///< back to the returns destination
    double diferencia = 0; ///< back to the changes destination
    double vendido = 0;    ///< consignado - devolucion - diferencia
    Dinero precio;
    Dinero monto;          ///< (vendido - vendidoO) x precio, in cents
    double uBase = 1;
    Dinero costo;          ///< of one line unit
};

/// Grid columns of a line, in the order the layouts index them.
namespace ColCuadre {
inline constexpr int IdProducto = 0, IdDerivado = 1, Producto = 2, Consignado = 3, VendidoO = 4, Devolucion = 5,
                     Diferencia = 6, Vendido = 7, Precio = 8, Monto = 9, UBase = 10, Costo = 11, Total = 12;
}

/// True when a settlement of the seller is dated on or after `desde`: the goods consigned since
/// then were settled already, also when the settlement lies past the range's end.
bool HayCuadres(int idVendedor, const QDate& desde);

/// The price of a settlement line: the row of the client type of the seller's own account by
/// quantity tier (based prices first while the preference asks for them), else the item's
/// predetermined price; 0 when there is none or it cannot be worked out.
class PrecioCuadre {
public:
    /// Reads the client type of the seller's account once.
    explicit PrecioCuadre(int idVendedor);
    Dinero ObtenerPrecio(int IdProSer, int IdDerivado, int IdTipo, double consignado, Dinero costo);
    int idTipoC() const { return llnIdTipoC_; }

private:
    int llnIdTipoC_ = 0;
    lista::PreferenciasLista pref_;
    lista::FormulasPrecio formulas_;
};

/// Lines of a new settlement: every product and presentation consigned in the range, with what
/// was invoiced of it; all that was not invoiced is proposed as returned.
std::vector<LineaCuadre> CargarCuadreNuevo(int idVendedor, const QDate& desde, const QDate& hasta);
/// Lines of the settlements stored in the range, each amount from the sale of the settlement
/// `idVenta` (0 when the range holds none on its last day).
std::vector<LineaCuadre> CargarCuadreGuardado(int idVendedor, const QDate& desde, const QDate& hasta, int idVenta);

/// The settlement dated on the range's last day: its IdMov and the IdVenta of its sale (0, 0).
std::pair<int, int> CuadreDelDia(int idVendedor, const QDate& hasta);

/// After an edit of `columna`: Vendido and Monto. A value that leaves Vendido below 0 puts the
/// edited cell back to 0 and answers false.
bool RecalcularLinea(LineaCuadre& l, int columna);

struct TotalesCuadre {
    Dinero diferencia; ///< sum of Precio x Dif/Cambios, in cents per line
    Dinero vendido;    ///< sum of Monto
};
TotalesCuadre CalcularTotales(const std::vector<LineaCuadre>& lineas);

} // namespace zelbo::ruta
