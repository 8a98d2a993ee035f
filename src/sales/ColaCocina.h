#pragma once
// The kitchen order of the sale being captured: one ColaDeEntregas row with its number of the
// day and one DetalleOrdenCocina row per item and combo position, kept in step with the sale's
// lines so that the kitchen board shows what to prepare. Every change is stored on its own and
// then announced to the boards with "ORDEN".

#include <QDate>
#include <QString>
#include <QTime>

namespace zelbo::ventas {

class Venta;

class ColaCocina {
public:
    /// `venta` holds the lines (for the display order) and the open order (`lnIdOrdenCocina`).
    explicit ColaCocina(Venta& venta) : venta_(venta) {}

    /// Opens an order for the sale under the next number of its date and makes it the sale's;
    /// returns its key (0, nothing stored, with the kitchen queue off). The time of the order is
    /// the current one, whatever `hora` says.
    int NuevaOrdenCocina(int idPVenta, const QDate& fecha, const QTime& hora, const QString& notas);
    /// Adds a quantity of an item to the order (to its row when the item is there already, with
    /// the display order of `fila`), then renumbers the order's rows after the sale's lines.
    void AgregarAOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad, const QString& notas,
                       int ordenCombo, int fila);
    /// Takes a quantity off; a row reaching 0 goes, and an order left without rows goes too
    /// (the sale has no order any more).
    void QuitarDeOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad, int ordenCombo);
    /// Deletes an order and its rows (the sale was discarded).
    void BorrarOrden(int idOrdenCocina);
    /// The sale's notes as the open order's notes.
    void GuardarNotasOrden(const QString& texto);
    /// A line's note on every row of that item in the open order.
    void GuardarNotaLinea(int idProducto, int idDerivado, const QString& nota);

private:
    Venta& venta_;
};

} // namespace zelbo::ventas
