#pragma once
// The views of the data model: their catalogue and their rebuild.

namespace zelbo::esquema {

/// Drops every view whose name begins with "VW" (any letter case).
void BorrarVistas();
/// Creates the views of the catalogue in order; stops at the first one the database refuses.
/// Returns false when a view could not be created.
bool CrearVistas();

} // namespace zelbo::esquema
