#pragma once
// The preferences the shell reads, in one place.

#include <QString>

namespace zelbo {

bool MultiVentas();
bool EquipoAutorizado();
bool VendedoresActivos();
QString LogoPreferido();
QString TituloVendedores();
/// Title of the report of a category and bit value; empty when there is none.
QString TituloDeReporte(const QString& categoria, long bit);
/// Category title of a three-letter code; empty when unknown.
QString TituloDeCategoria(const QString& codigo);

} // namespace zelbo
