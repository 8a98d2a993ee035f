#pragma once
// Prices the search list works out: the formula price of a margin, the price of a discount
// from its base, the stock-and-price lists (kinds 28 and 50) and the price consultation.

#include "core/Dinero.h"
#include "core/Evaluador.h"
#include "search/ModeloLista.h"
#include "search/PreferenciasLista.h"

#include <QString>
#include <optional>
#include <vector>

namespace zelbo::lista {

/// The price formula of the preferences over one price row.
class FormulaPrecio {
public:
    explicit FormulaPrecio(const PreferenciasLista& pref);
    bool vacia() const { return pref_.stFormulaPrecio.trimmed().isEmpty(); }
    /// The formula cannot be read, or names a variable it is not given.
    bool invalida();
    /// Price of a margin row: COSTO the item's cost, GANANCIA the margin / 100, PRECIO the
    /// row's own price field. Nothing when the formula gives no number.
    std::optional<double> precio(double costo, double margen, double precioCampo);

private:
    PreferenciasLista pref_;
    Evaluador evaluador_;
    double costo_ = 0, ganancia_ = 0, precio_ = 0;
};

/// "No se ha definido la formula" CR "para calcular precio.": a list priced by a formula that
/// the preferences leave empty.
QString MensajeSinFormula();

/// A computed price with the cents rule of `NoCentavos`: cut to two decimals and raised to the
/// next five cents.
Dinero SinCentavos(double precio);

/// Kind 28: items of a point of sale with stock and, by the preferences, prices per name or
/// client type. Returns false (and leaves the list empty) when the price variant has no formula.
/// `soloColumnas` defines the columns and reads no row (what the list shows while its rows are
/// read on another thread); the price names are read for it. Both read through LectorFilas
/// only, so that they can run on a thread with a ConexionLectura.
bool CargarExistencias(ModeloLista& modelo, int idPVenta, const PreferenciasLista& pref, bool soloColumnas = false);
/// Kind 50: items with stock, their fixed and formula prices and the cost in letter code.
bool CargarCostos(ModeloLista& modelo, int idPVenta, const PreferenciasLista& pref, bool soloColumnas = false);
/// The row of a stock list (kinds 28 and 50) whose product or presentation has `codigo` as its
/// code or bar code exactly; -1 when none has.
int FilaPorCodigo(const ModeloLista& modelo, const QString& codigo);

/// One price of the consultation, as the price grid shows it.
struct FilaPrecio {
    int idPrecio = 0, idTipo = 0, idProSer = 0, idDerivado = 0, idTipoC = 0;
    QString descripcion;
    double equiv = 0;              ///< working value: the margin or discount in per cent
    std::optional<double> precio;  ///< the effective amount
    int tipoP = 0;
    double cMin = 0;
    int pred = 0;                  ///< -1 for the predetermined price, else 0
    int tipoPago = 0;
    int idPrecioBase = 0;          ///< -1 for the predetermined price, else the base's key or 0
    QString precioBase;            ///< the base's amount as text ("" when there is none)
    int tipoPPrecioBase = 0;
    int idPrecioBase2 = 0;
    int estado = 0;
    double costo = 0;
};

/// Every price of an item (1 product or presentation, 2 service) with its amount worked out.
/// Margins are worked out on the item's cost, or on `costo` when given (a sale line's own cost).
std::vector<FilaPrecio> ConsultarPrecios(int idTipo, int idProSer, int idDerivado, const PreferenciasLista& pref,
                                         std::optional<double> costo = std::nullopt);

} // namespace zelbo::lista
