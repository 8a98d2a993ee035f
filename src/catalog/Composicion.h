#pragma once
// The composition of a combo or collection: its lines (products, presentations, services),
// the price each line takes, the totals, and its rows in DetalleCombo.

#include "catalog/BufferPrecios.h"

#include <QString>
#include <vector>

namespace zelbo::catalogo {

struct LineaCombo {
    double Cantidad = 1;
    QString Producto;
    Dinero Precio;
    Dinero Descuento;
    Dinero Monto;
    int IdProducto = 0;  ///< product, the product of a presentation, or the service
    int IdDerivado = 0;
    int IdTipo = 1;      ///< 1 product or presentation, 4 collection, 2 service
    double UBase = 1;
    double CMin = 0;
    QString Descripcion;
    Dinero Costo;
    int IdPrecio = 0;    ///< the member price the line uses
};

enum class ClaseItem { Producto, Derivado, Servicio };

/// One price an item offers, resolved against a line's cost.
struct PrecioItem {
    int IdPrecio = 0;
    Dinero Precio;
    QString Descripcion;
    double CMin = 0;
};

class Composicion {
public:
    explicit Composicion(const ReglasPrecio& reglas);

    std::vector<LineaCombo> lineas;
    /// The combo price the lines were loaded under (0 for none).
    int idPrecioCargado = 0;

    /// Appends a line for the item with the given price key (0 or a key that is gone: the
    /// item's predetermined price). Returns the message for a missing item, empty when added.
    QString agregar(ClaseItem clase, int id, double cantidad, int idPrecio, QString* titulo = nullptr);
    /// The stored composition of a combo: every line, or with `porPrecio` only those of the price.
    /// Returns the messages of lines whose item is gone.
    QStringList cargar(int idCombo, int idPrecio, bool porPrecio);
    /// A line's quantity or price changed: its amount follows.
    void recalcularLinea(int linea);
    /// Every price of a line's item, resolved against that line's cost, in key order.
    std::vector<PrecioItem> preciosItem(int linea) const;
    Dinero total() const;
    Dinero costo() const;
    /// Replaces the stored composition (with `porPrecio` only the rows of the price it was loaded
    /// under and of `idPrecio`) by the lines under `idPrecio`; the member price keys are stored
    /// with `porPrecio`, else 0. Runs in the caller's transaction.
    void guardar(int idCombo, int idPrecio, bool porPrecio) const;

private:
    std::vector<PrecioItem> resolver(const QString& condicion, const QVariantList& valores, Dinero costo) const;
    ReglasPrecio reglas_;
};

} // namespace zelbo::catalogo
