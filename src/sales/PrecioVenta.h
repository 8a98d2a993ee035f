#pragma once
// Price selection of a sale line: the price id a caller names, a given price matched against
// the stored ones, the zero price of combo parts, or the best row of the client type's list by
// quantity, with the item's predetermined price as the last resort. Margins go through the
// price formula, discounts through their base price.

#include "core/Dinero.h"
#include "sales/Venta.h"
#include "search/Precios.h"

#include <memory>
#include <optional>
#include <vector>

namespace zelbo::ventas {

/// The chosen price row (`rsPrecios` of the screen); the zero row when none applies.
struct FilaPrecioVenta {
    int idPrecio = 0;
    double equiv = 0;      ///< the margin or discount percentage once worked out
    double precio = 0;     ///< the amount once worked out
    int idTipoC = 0;
    int tipoP = 0;
    double cMin = 0;
    int pred = 0;          ///< -1 predetermined, else 0
    int idPrecioBase = 0;  ///< -1 predetermined, else the base's id or 0
    std::optional<double> precioBase;
    int tipoPPrecioBase = 0;
    int idPrecioBase2 = 0;
};

class PrecioVenta {
public:
    explicit PrecioVenta(Venta& venta);

    /// Price of the line at `inFila`. `IdPrecio` 0 = from the list, > 0 = that row if it fits,
    /// -1 = the given price `cyPrecioDirecto`. `CMin` 0 = the line's own quantity; both it and
    /// `IdDerivado` are written back.
    Dinero ObtenerPrecio(int IdProSer, int& IdDerivado, int IdTipo, int IdPrecio, int& CMin);
    /// Amount a price row stands for on the line at `inFila` (0 for ids 0 and -1).
    Dinero PrecioDeLista(int IdPrecio);
    /// Prices every line again (a client of another type); then the totals, whose row-limit
    /// warning it returns.
    QString RecalcularPrecios();
    /// Every price of the line's item, with its amount on this line (the price list).
    std::vector<lista::FilaPrecio> CargarPrecios(int IdTipo, int IdProSer, int IdDerivado);

    FilaPrecioVenta rsPrecios;

private:
    double costoLinea() const;
    /// The price formula on the current line: COSTO its cost, GANANCIA margen / 100, PRECIO precio.
    std::optional<double> formula(double margen, double precio);
    std::vector<FilaPrecioVenta> leer(const QString& condicion, const QVariantList& valores);
    std::optional<double> importe(int idPrecio, std::vector<int>& vistos);
    Dinero enFormatoPrecio(double v) const;

    Venta& v_;
    FilaPrecioVenta elegido_; ///< the row last chosen, as stored
    std::unique_ptr<lista::FormulaPrecio> formula_;
    QString formulaTexto_;
    Dinero impuesto_, costoVentas_;
};

} // namespace zelbo::ventas
