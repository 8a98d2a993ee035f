#pragma once
// The lines of the stock movement screen: adding a product or a presentation (from the stock
// of the point on an issue, from the catalogue on a receipt), the line and screen totals, the
// stock check of a changed quantity, and the loads that fill the grid from the stock of a point,
// a count file, a sale or a stored movement. Reads only; the postings are in Conciliacion.h.

#include "core/Dinero.h"
#include "stock/Conciliacion.h"
#include "ui/GridLineas.h"

#include <functional>
#include <optional>

namespace zelbo::conciliacion {

/// One counted item of a count file.
struct LineaConteo {
    int idProducto = 0;
    int idDerivado = 0;
    int cantidad = 0;
};
/// The count file's items (its first line is a heading). A missing file gives no items; a file
/// that cannot be read whole gives nullopt and the reason in `error`.
std::optional<QVector<LineaConteo>> LeerArchivoConteo(const QString& ruta, QString& error);

class LineasConciliacion {
public:
    explicit LineasConciliacion(GridLineas* grid);

    // What the screen has chosen; the adders read it on every call.
    Clase clase = Clase::Egreso;
    int idPVenta = 0;
    QString pVenta;

    /// Locks kind, direction and point while the grid holds lines.
    std::function<void()> alBloquear;
    /// Value of one line unit from the item's predetermined price (row `fila` is being written).
    std::function<Dinero(int idProducto, int idDerivado, int idTipo, int fila)> precio;
    /// The screen's totals changed.
    std::function<void(Dinero total)> alSumar;
    /// The full-stock load's running percentage as its rows are read, called each time its whole
    /// number changes; it ends at 100.
    std::function<void(int porcentaje)> alAvanzar;

    /// The line last added or edited.
    int linRow = 0;

    /// `inCantidad` 0 means 1; `lnLote` 0 = none given.
    void Producto(int lnIdP, int inCantidad, const QString& stFacturar, bool blSinExistencia, int lnLote, Dinero crPrecio);
    void Derivado(int lnIdP, int lnIdD, int inCantidad, const QString& stFacturar, bool blSinExistencia, int lnLote,
                  Dinero crPrecio);

    /// Column 3 of `linRow` from its quantity and value, then the totals.
    void CalcularLinea();
    Dinero SumarTotales();
    /// True when no line holds the product in the lot.
    bool LineaNueva(int idProducto, int idLote) const;
    /// May `cantidad` line units be taken from the point? Shows why not.
    bool VerificarExistencia(int idProducto, int idDerivado, double cantidad) const;

    /// The point's stock as count lines (`filtro` a family key, 0 for all), each worth what it
    /// holds so that untouched it posts nothing.
    void CargarInventario(int idFamilia);
    /// A stored movement's base quantities as product lines, then presentation lines.
    void CargarMovimiento(int idMovPV, QString& nDoc, QString& motivo);
    /// One count-file item as a receipt-side line; a zero count stays zero.
    void AgregarConteo(const LineaConteo& l);
    /// A sale's product lines at their sold unit value, each split into the lots the sale took
    /// its goods from.
    void CargarVenta(int idVenta);

private:
    ModeloLineas* m() const { return grid_->modelo(); }
    int filaNueva();
    void escribir(int fila, int col, const QString& t) { m()->ponerCelda(fila, col, t); }
    QString formatoPrecio(Dinero d) const;
    /// Splits row `fila` into one row per lot, taking its base units off the front of `vendidas`.
    void repartirEnLotes(int fila, QVector<existencias::PiezaLote>& vendidas);

    GridLineas* grid_;
};

} // namespace zelbo::conciliacion
