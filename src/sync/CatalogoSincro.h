#pragma once
// The catalogue data a site sends: each category's rows as the synchronisation screen shows
// them (one row per price of a product, presentation or service), and the catalogue file
// written from them.

#include "search/ModeloLista.h"
#include "search/PreferenciasLista.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zelbo::sincro {

struct PedidoCatalogo {
    QString categoria;
    bool modificados = false; ///< only items the journal shows changed between the dates
    QDate del, al;
};

enum class Generado {
    Nada,       ///< no category chosen: nothing opened
    SinFormula, ///< "Distribuidores" without a price formula
    Abierto,
};

/// Fills `modelo` with the category's rows. Throws ErrorBaseDatos.
Generado GenerarCatalogo(const PedidoCatalogo& pedido, lista::ModeloLista& modelo, const lista::PreferenciasLista& pref);

/// Columns a user who may not see costs does not send.
QStringList ColumnasCosto();

/// The default name of an exported category: "<category>_ddmmyy".
QString NombreCatalogo(const QString& categoria, const QDate& hoy);

/// Writes the catalogue file of `modelo`'s rows in order, with the given columns (every column
/// but the cost ones for a user who may not see costs). The header names the category the
/// data was generated for. The file takes its name only when complete; failures throw
/// stock::ErrorTraspaso. `avance` hears after each row (done, of total).
void EscribirCatalogo(const lista::ModeloLista& modelo, const QList<int>& columnas, const QString& ruta, const QString& categoria,
                      const QDate& del, const QDate& al, const std::function<void(qint64 hechas, qint64 total)>& avance = {});

} // namespace zelbo::sincro
