#pragma once
// How the columns of a result show: the kind each column takes (from the report's definition,
// else from its values), width, alignment and display format by kind and caption, and the
// columns kept out of sight (keys, cost for users who may not see it, lots and units switched
// off). Works on the result model alone; the grid applies it.

#include "reports/DefinicionReporte.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zelbo::lista {
class ModeloLista;
}

namespace zelbo::reportes {

/// What sets the synchronisation screen's copy of the result grid apart from the report
/// screen's; the defaults are the report screen's.
struct OpcionesGrid {
    QString ventana = QStringLiteral("Reportes"); ///< window caption, first part of the widths' sub-key
    bool ocultarLotes = true;                     ///< "Lote" hidden while lots are off
    bool unidadesSoloDerivados = false;           ///< unit columns hidden when presentations are off
                                                  ///< (else when presentations and units both are)
    bool formatosPorTitulo = true;                ///< amounts by caption: currency, percentage, price;
                                                  ///< else only "Costo" and "P/Unitario" (the price format)
    bool filtrarPorCelda = true;                  ///< Enter on a data cell filters by that cell
    bool columnaCantidad = true;                  ///< a "Cantidad" column asks for footer totals
};

/// The preferences the formats read, taken at each result.
struct PreferenciasGrid {
    bool blLotes = false;
    bool blDerivados = false;
    bool blUnidades = false;
    QString stFormatoPrecio = QStringLiteral("0.00");
    QString stFormatoPorcentaje = QStringLiteral("0.00");
    static PreferenciasGrid actuales();
};

using TiposColumnas = std::vector<std::pair<QString, TipoColumna>>;

/// Gives the columns of a new result the kinds the definition names (values read as that kind:
/// dates and times of day from text, numbers from text). Once per result, before any format.
void TipificarResultado(lista::ModeloLista& modelo, const TiposColumnas& tipos);

/// Sets visibility, width, alignment and format of every column. `primerValor` gives the value
/// of a column in the first row shown (a date column whose first value falls on 1 January 1900
/// holds times of day). Returns whether a column is captioned "Cantidad" (when the options
/// count it).
bool FormatearColumnasResultado(lista::ModeloLista& modelo, const TiposColumnas& tipos, const QStringList& costos,
                                bool puedeVerCostos, const OpcionesGrid& opciones, const PreferenciasGrid& pref,
                                const std::function<QVariant(int columna)>& primerValor);

} // namespace zelbo::reportes
