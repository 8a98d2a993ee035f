#pragma once
// The purchase being entered, without widgets: the columns of its line grid, its totals, its
// payments and the checks before it is saved.

#include "posting/PagosSalientes.h"
#include "core/Dinero.h"
#include "ui/GridLineas.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace zelbo::compras {

/// Columns of the purchase line grid.
namespace col {
inline constexpr int Cantidad = 0;
inline constexpr int Descripcion = 1;
inline constexpr int Costo = 2;
inline constexpr int Importe = 3;
inline constexpr int IdProducto = 4;
inline constexpr int Lote = 5;
inline constexpr int FechaV = 6;
inline constexpr int Unidades = 7;
inline constexpr int Ubicacion = 8;
inline constexpr int DescLarga = 9;
inline constexpr int IdLote = 10;
inline constexpr int IdDerivado = 11;
inline constexpr int Combo = 12;
inline constexpr int UnidadCosto = 13;
inline constexpr int Total = 14;
} // namespace col

/// Column schema of the purchase grid (pixels; hidden columns 0).
QVector<ColumnaLinea> EsquemaCompra();
/// Widths of the lot layout and of the plain layout.
QVector<int> AnchosLote();
QVector<int> AnchosSimple();

inline QString Celda(const LineaGrid& l, int c) { return l.celdas.value(c); }
inline double Numero(const LineaGrid& l, int c) { return LeerNumero(l.celdas.value(c)); }
/// A product line (column 4 above 0); the discount line and empty rows are not.
inline bool EsProducto(const LineaGrid& l) { return Numero(l, col::IdProducto) > 0; }
/// A combo's component line: column 12 holds a number of 0 or more.
bool EsComponente(const LineaGrid& l);

struct Totales {
    Dinero subTotal;
    Dinero descuento; ///< the purchase discount left after the check
    Dinero total;
};
/// Sub-total of the lines (the discount line subtracts); without a spread discount a
/// discount above the sub-total is dropped.
Totales CalcularTotales(const QVector<LineaGrid>& lineas, Dinero descuento, bool distribuido);

/// Spreads the change from `anterior` to `nuevo` over the lines in proportion to their
/// amounts (sub-total `subTotal`); each used line's unit cost becomes amount / quantity.
/// Empty rows and a sub-total of 0 are passed over.
void DistribuirDescuento(QVector<LineaGrid>& lineas, Dinero anterior, Dinero nuevo, Dinero subTotal);
/// Takes `porcentaje` percent off the line's amount; its unit cost follows (not for quantity 0).
void DescuentoLinea(LineaGrid& linea, double porcentaje);

// --- Payments --------------------------------------------------------------------------------

enum TiposPagoCompra { PagoEfectivo = 0, PagoCheque = 1, PagoCredito = 2, PagoNotaCredito = 3 };

using pagos::Cheque;
using pagos::Efectivo;
using pagos::ItemPago;
using pagos::NotaCredito;

/// The payments of one purchase, in memory until the posting.
class PagosCompra {
public:
    QVector<Efectivo> rsEfectivo;
    QVector<Cheque> rsCheques;
    QVector<NotaCredito> rsNotasCredito;
    QVector<ItemPago> lstDocPago;
    int byIdPago = 0;   ///< last key given; never lowered
    Dinero cyPagos;     ///< paid so far in local currency (credit counts nothing)
    QDate fechaPago;    ///< due date of the credit entry, valid while it is listed

    /// Adds one payment from the dialog values (the table of `TiposPagoCompra`); `moneda`
    /// is the cheque account's currency, `tc` the exchange rate.
    void AgregarPago(int tipo, const QVariantList& datos, double tc, int moneda = 0);
    /// Removes the item at `indice`, lowering the paid total.
    void Quitar(int indice, double tc);
    bool ExistePago(const QString& texto) const;
    /// The paid total recomputed from the records at the rate `tc`.
    Dinero PagadoA(double tc) const;
    /// What the credit note `idNota` has been given in this purchase, but for item `salvo`.
    Dinero UsadoDeNota(int idNota, int salvo = -1) const;

    static Dinero ValorLocal(const Cheque& c, double tc);
    static QString TextoEfectivo(Dinero monto);
    static QString TextoCheque(const Cheque& c, bool editado = false);
    static QString TextoNota(const NotaCredito& n);
};

/// The checks before saving, in order; the message of the first that fails (empty when all
/// pass). The zero-number question and the used-number check are the screen's.
struct EntradaValidacion {
    int idProveedor = 0;
    Dinero total;
    bool ingreso = false;
    QString destino;
    const PagosCompra* pagos = nullptr;
    double tc = 1;
    bool dolares = false;
    const QVector<LineaGrid>* lineas = nullptr;
};
struct Rechazo {
    QString mensaje;
    int estilo = 0;
    bool vacio() const { return mensaje.isEmpty(); }
};
Rechazo ValidarCompra(const EntradaValidacion& e);

/// Fills the presentations pop-up with the product's presentations, fewest units first; false
/// when it has none.
bool LlenarDerivados(ListaEmergente& lista, int idProducto);

/// Texts the purchase shows.
inline const QString kNumeroExiste = QStringLiteral("El número del documento\rde compra ya existe\rPara este proveedor.");
/// A loaded shipment that another purchase took in the meantime.
inline const QString kEnvioTomado = QStringLiteral("El envío ya fue tomado por otra compra.");

} // namespace zelbo::compras
