#pragma once
// The catalogue of reports: categories, the bit value of each report inside its category and
// the preferences that switch reports off. Pure lookups: no database, no side effects.

#include <QString>

namespace zelbo {

/// The preferences the catalogue depends on; `actuales` copies them from the loaded preferences.
struct PreferenciasReportes {
    bool blLotes = false;
    QString stPuntosCP;
    bool blNumerosDeSerie = false;
    bool blDerivados = false;
    bool blRuteros = false;
    QString stDescripFamilias = QStringLiteral("Familia");
    QString stDescripMarcas = QStringLiteral("Marca");
    bool blEquipoAutorizado = false;
    QString stEtiquetaConsignacion;
    /// Caption of the salespeople category; empty means the one `blRuteros` implies.
    QString stTituloVendedores;

    QString tituloVendedores() const;
    static PreferenciasReportes actuales();
};

/// Title of the report with bit value `Bit` (exactly one of the catalogue's powers of two) in
/// the category titled `Categoria` (any letter case); empty when there is no such report or
/// the preferences switch it off.
QString TituloReporte(const QString& Categoria, int Bit, const PreferenciasReportes& p = PreferenciasReportes::actuales());

/// Title of the category whose three-letter code is `Codigo` (any letter case); empty for any
/// other text.
QString TituloCategoria(const QString& Codigo, const PreferenciasReportes& p = PreferenciasReportes::actuales());

} // namespace zelbo
