#pragma once
// The report run without its window: the chosen report's definition looked up, its formulas
// checked, its statement run (or its rows built) into the result model, the imported reports,
// and the closing step of the commission totals. The screen shows what it leaves in the context.
// A report only reads: the run writes no row and changes no structure.

#include "reports/DefinicionReporte.h"

namespace zelbo::lista {
class ModeloLista;
}

namespace zelbo::reportes {

/// What a run opened.
enum class Abierto {
    Nada,      ///< no report: no title, a title no definition serves, a formula missing or unreadable
    Reporte,   ///< a definition's statement or rows
    Importado, ///< a report another site sent (category "z_Importados")
};

/// Runs the report that `ctx.categoria` and `ctx.titulo` name into `modelo` (emptied first).
/// The context's result settings come from the definition (the builder may have changed them);
/// an imported report has none. The messages about formulas are shown here. A statement the
/// database refuses throws zelbo::ErrorBaseDatos, with `modelo` left empty.
Abierto CorrerReporte(ContextoReporte& ctx, lista::ModeloLista& modelo,
                       const PreferenciasReportes& p = PreferenciasReportes::actuales());

/// The commission reports with one seller chosen total the "Monto" and "Valor Comisión" columns
/// under "Venta total" and "Comisión total".
void TotalesComision(ContextoReporte& ctx, const lista::ModeloLista& modelo, const PreferenciasReportes& p);

/// The seller's commission percentage (`Vendedores.Comision`) when a seller is chosen and
/// commissions do not go by family and product; otherwise `actual` stays.
Dinero ComisionVendedor(int idVendedor, bool comisionPorFamilia, Dinero actual);

} // namespace zelbo::reportes
