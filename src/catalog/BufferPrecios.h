#pragma once
// The price buffer of one item and the rules of its price grid, without widgets: rows added and
// removed, a row recomputed after an edit and its change passed down the rows based on it, every
// row recomputed after a cost change, the order in which the rows are written.

#include "core/Dinero.h"
#include "search/ResolverPrecio.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zelbo::catalogo {

/// One row of the price buffer (the grid's columns name these fields).
struct FilaPrecio {
    int IdPrecio = 0;        ///< stored key, or a temporary negative key for a new row
    Dinero Precio;           ///< the amount shown
    Dinero Equiv;            ///< the margin (kinds 1, 2) or the discount (kind 3) in per cent
    int IdProSer = 0;
    int IdDerivado = 0;
    int IdTipoC = 1;
    int IdTipo = 1;
    int TipoP = 1;           ///< 1 "Directo", 2 "% Ganancia", 3 "% Desc/Precio"
    double CMin = 0;
    int Estado = 1;
    QString Descripcion;
    int Pred = 0;            ///< 1 or -1 predetermined, 0 not
    int TipoPago = 0;        ///< 0 "Cualquier", 1 "Contado", 2 "Crédito"
    QString PrecioBase;      ///< the base's amount as text, "" without a base
    int IdPrecioBase = 0;    ///< key of the base row in this buffer, 0 for none

    bool predeterminado() const { return Pred == 1 || Pred == -1; }
    /// What `Precios`.Precio stores: the amount of a fixed price, else the percentage.
    Dinero precioGuardado() const { return TipoP == 1 ? Precio : Equiv; }
    /// What `Precios`.Pred stores: -1 for the predetermined row, else the base's key.
    int predGuardado() const { return predeterminado() ? -1 : IdPrecioBase; }
};

/// Grid columns the rules address by index.
namespace Col {
inline constexpr int Tipo = 3, Precio = 4, Porcentaje = 5, Nombre = 6, TipoCliente = 7, Min = 8, Pred = 9,
                     FPago = 10, PrecioBase = 11;
}

/// Where the editor stands: the product screen recomputes a fixed price's margin after a cost
/// change; the derived-product and service screens keep it.
enum class VarianteEditor { Producto, Derivado, Servicio };

struct ReglasPrecio {
    QString formulaPrecio;
    QString formulaGanancia;
    bool noCentavos = false;
    Dinero impuestoVentas;
    Dinero costoVentas;
    /// The preferences loaded at start-up.
    static ReglasPrecio actuales();
    /// The price and margin formulas of these rules.
    std::unique_ptr<lista::FormulasPrecio> formulas() const;
};

class BufferPrecios {
public:
    BufferPrecios(const ReglasPrecio& reglas, VarianteEditor variante);
    ~BufferPrecios();
    BufferPrecios(BufferPrecios&&) = default;

    std::vector<FilaPrecio> filas;
    int contadorTemporal = 0;
    /// The item's cost (COSTO of the formulas, price of a new row).
    Dinero costo;
    /// Called once for every formula failure the screen must report ("Error en fórmula.").
    std::function<void()> alFallarFormula;

    void limpiar();
    /// Appends a new row priced at the cost; returns its index.
    int agregar();
    /// Removes a row; false (and nothing removed) when it is the last one.
    bool quitar(int fila);
    /// After a committed edit of column `columna` of row `fila`.
    void recalcularFila(int fila, int columna);
    void calcularGanancia(int fila);
    void calcularPrecio(int fila);
    /// Every row again after the cost changed.
    void recalcularCosto();
    /// True when basing row `fila` on the row keyed `idBase` would close a loop (itself included).
    bool cierraCiclo(int fila, int idBase) const;
    /// Bases row `fila` on the row keyed `idBase` (0 removes the base) and recomputes it.
    /// False, with nothing changed, when that would close a loop or the row is predetermined.
    bool elegirBase(int fila, int idBase);
    int indice(int idPrecio) const;
    /// Fills the buffer from stored rows (already read), resolved against the cost.
    void cargar(const std::vector<std::pair<lista::PrecioGuardado, FilaPrecio>>& guardadas, lista::FallosFormula fallos);
    /// The rows in the order they are written: by kind, and every base before the rows based on it.
    std::vector<int> ordenEscritura() const;
    /// The five-cent rule on a discount price (no cutting to cents first).
    Dinero descuento(Dinero base, Dinero porcentaje) const;

private:
    void recalcular(int fila, int columna, int profundidad);
    double evaluarGanancia(const FilaPrecio& f, bool& fallo);
    ReglasPrecio reglas_;
    VarianteEditor variante_;
    std::unique_ptr<lista::FormulasPrecio> formulas_;
};

} // namespace zelbo::catalogo
