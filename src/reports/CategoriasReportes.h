#pragma once
// What the report screen offers a user: the categories (all of them to users 0 and 1, the
// entries of his report rights to the others), the reports of a category his mask allows, and
// the input fields each report takes. Plain decisions, no widgets.

#include "core/CatalogoReportes.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zelbo::reportes {

/// The category of the reports that other sites sent.
inline const QString kImportados = QStringLiteral("z_Importados");

struct CategoriaUsuario {
    QString titulo;  ///< empty for a rights entry whose code is unknown
    int mascara = 0; ///< the report bits the rights grant (0 for users 0 and 1, who see all)
};

/// Whether the user sees everything whatever his rights say.
inline bool VeTodosLosReportes(int idUsuario) { return idUsuario < 2; }

/// Every category, sorted as a Spanish reader expects: the salespeople's only with route
/// sellers, sellers or seller codes, the workshop's only with the workshop.
std::vector<CategoriaUsuario> TodasLasCategorias(const PreferenciasReportes& p, bool vendedores, bool taller);
/// The entries of a rights text ("Bdg6,Cja1,"), in its order: code, then the mask as a number.
std::vector<CategoriaUsuario> CategoriasDeDerechos(const QString& valor1, const PreferenciasReportes& p);

/// The report titles of a category that pass the mask (every one when `todos`), sorted.
QStringList ReportesDeCategoria(const QString& categoria, int mascara, bool todos, const PreferenciasReportes& p);

/// The input fields a report takes besides the two dates.
struct CamposReporte {
    bool sinFechaIni = false; ///< `picNoFechaIni` covers the from-date
    bool sinFechaFin = false; ///< `picNoFechaFin` covers the to-date
    bool vendedor = false;    ///< `dcbVendedor` with its label
    bool producto = false;    ///< `dcbProductos`
    bool fechaAbono = false;  ///< `chkFechaA`
};
CamposReporte CamposDeReporte(const QString& titulo, const PreferenciasReportes& p);

} // namespace zelbo::reportes
