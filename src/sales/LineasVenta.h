#pragma once
// The procedures that put an item on the sale: a product or one of its presentations, with the
// fraction, points and stock rules, the row it lands in, its price and list price, the combo
// and collection marks, and the kitchen order and receipt line that follow.

#include "core/Dinero.h"
#include "sales/CodigoVenta.h"
#include "sales/PrecioVenta.h"
#include "sales/Venta.h"

#include <QString>

namespace zelbo::ventas {

class LineasVenta {
public:
    LineasVenta(Venta& venta, PrecioVenta& precio) : v_(venta), p_(precio) {}

    /// Adds inCant of a product (0 = the quantity field). `tipo` 3 is a combo's own line; 0 is
    /// taken as 1. Returns true when a line was written and recomputed to its end; a refusal
    /// has told the user why and left the lines as they were. `aviso` receives the totals'
    /// row-limit warning.
    bool Producto(int lnIdP, double inCant, int IdPrecio, int tipo, bool blNoEditable, Dinero PrecioDirecto,
                  const QString& Notas, QString* aviso = nullptr);
    /// Adds inCant units of presentation lnIdD of product lnIdP (0 = the quantity field). With
    /// `lnIdPrecio` -1 the call is a sale by amount: PrecioDirecto is the money to sell.
    bool Derivado(int lnIdP, int lnIdD, double inCant, int IdPrecio, Dinero PrecioDirecto, const QString& Notas,
                  QString* aviso = nullptr);

    /// Adds inCant of a service (no stock, fraction, points, weight, combo or kitchen rules).
    /// False, with the message shown, when the service does not exist.
    bool Servicio(int lnIdS, double inCant, int IdPrecio, const QString& Notas, QString* aviso = nullptr);

    /// Stock check of a product at the sales room: Cantidad in its sale unit, Adicional base
    /// units held by a loaded sale. Sets `blSinStock` when refused.
    void ValidarExistencia(int IdProducto, double Cantidad, int IdTipo, double Adicional);
    /// Stock check of a presentation; Cantidad in base units (presentations × their size).
    void ValidarExistenciaDerivado(int IdProducto, int IdDerivado, double Cantidad);

    /// A collection's combined quantity changed: reprice all its lines by the new total.
    void TotalColeccion(qint64 IdColeccion, int CantidadAnterior, int CantidadNueva);

    /// What the code look-up just read of a product: the next read of that product at that room
    /// takes it instead of asking again. Kept only until `olvidarLeido`, which the caller runs
    /// before anything else can happen (a dialog, another key).
    void tomarLeido(std::optional<ProductoLeido> leido) { leido_ = std::move(leido); }
    void olvidarLeido() { leido_.reset(); }

private:
    struct Item;
    bool leerProducto(int idProducto, bool sinExistencia, Item& item);
    bool leerDerivado(int idProducto, int idDerivado, bool sinExistencia, Item& item);
    bool leerPresentacion(int idDerivado, Item& item);
    bool puntosAlcanzan(int idProducto, int idDerivado, double cantidad);
    int elegirFila(int idProducto, int idDerivado, double tipo, bool consolidar);
    void ponerCosto(LineaVenta& l, Dinero costo, const QString& patron);
    void ponerPeso(LineaVenta& l, int idProducto, int idDerivado, const Item* leido);
    void marcasCombo(int idProducto, int idDerivado, int IdPrecio, double inCant);
    void ordenCocina(const QString& valorP, int idProducto, int idDerivado, double inCant);
    bool cerrarLinea(int idProducto, int idDerivado, int IdPrecio, double inCant, const QString& valorP, bool canje,
                     QString* aviso);
    static QString descripcionRecibo(const LineaVenta& r);
    void imprimirLinea(const QString& cantidad, const QString& descripcion, const QString& monto);
    bool impresionInmediata() const;

    Venta& v_;
    PrecioVenta& p_;
    std::optional<ProductoLeido> leido_;
};

} // namespace zelbo::ventas
