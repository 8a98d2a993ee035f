#pragma once
// The totals under the result grid, summed in C++ over the rows the grid shows (money exactly,
// as Dinero): the plan's sums and product, the row count, the special totals of "Utilidad" and
// "Total Ingresos", the rows left out ("TOTAL" rows, the 'Emitido' rule of "Ventas"), the column
// footers and the totals hidden from users who may not see costs.

#include "core/Dinero.h"
#include "reports/DefinicionReporte.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace zelbo::lista {
class ModeloLista;
}

namespace zelbo::reportes {

struct EntradaTotales {
    const lista::ModeloLista* modelo = nullptr;
    std::vector<int> filas;        ///< the model rows the grid shows, in order
    bool filtrado = false;         ///< the filter row narrows the rows (a filter that matched nothing does not)
    std::vector<int> columnasFiltradas; ///< columns whose filter cell holds a condition
    QString titulo;                ///< the report's title
    PlanTotales plan;
    FiltroTotal filtroTotal;
    bool equipoAutorizado = false; ///< `blEquipoAutorizado`: "Ventas" sums only the 'Emitido' rows
    bool piesCantidad = false;     ///< footers of the quantity (or commission) columns under a condition
    QString descripFamilias = QStringLiteral("Familia");
    bool puedeVerCostos = true;
    /// The discount of the period for "Utilidad", taken off the totals of the unfiltered result.
    std::optional<Dinero> descuento;
};

struct EtiquetaTotal {
    QString texto;
    bool visible = false;
};

struct ResultadoTotales {
    std::array<EtiquetaTotal, 3> valores;  ///< `lblTot1` … `lblTot3`
    std::array<EtiquetaTotal, 3> titulos;  ///< `lblTTot1` … `lblTTot3`
    bool pies = false;                     ///< column footers shown
    std::map<int, QString> textosPie;      ///< by column
};

ResultadoTotales CalcularTotales(const EntradaTotales& e);

/// The discounts "Utilidad" takes off, by the statement its run left in `descuento`: those of
/// the sales it lists, each once. 0 when there are none; nothing when the report gave none.
std::optional<Dinero> DescuentoUtilidad(const std::optional<Sentencia>& descuento);

} // namespace zelbo::reportes
