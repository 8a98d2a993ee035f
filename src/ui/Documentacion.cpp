/*
 * Holds one registered function that opens the documentation screen; registering again replaces
 * it, and an empty one counts as none.
 */
#include "ui/Documentacion.h"

#include "core/Avisos.h"

namespace zelbo {

namespace {
FuncionAbrirDocumentacion& documentacion()
{
    // Built on first use, so registration works however early it comes.
    static FuncionAbrirDocumentacion f;
    return f;
}
} // namespace

void RegistrarAbrirDocumentacion(FuncionAbrirDocumentacion f) { documentacion() = std::move(f); }

bool HayDocumentacion() { return bool(documentacion()); }

ResultadoDocumentacion AbrirDocumentacion(int llnIdProducto, bool pblTipo)
{
    if (!documentacion()) {
        MostrarMensaje(QStringLiteral("La pantalla de documentación no está disponible."), Estilo::Exclamacion,
                       QStringLiteral("Palvek"));
        // Cancelled with no files, so callers need no separate case.
        return ResultadoDocumentacion{true, {}};
    }
    return documentacion()(llnIdProducto, pblTipo);
}

} // namespace zelbo
