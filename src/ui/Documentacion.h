#pragma once
// Entry point of the screen of files attached to a product (registered by the configuration
// screens at start-up): opened to maintain them from the product screen, or to choose those a
// sale line or a search list sends by e-mail. The files themselves open through AbrirDocumento
// (ui/ServiciosVentana.h), the program's one opener.

#include <QStringList>
#include <functional>

namespace zelbo {

struct ResultadoDocumentacion {
    /// The user closed the screen with its close button or Alt+F4.
    bool Cancelo = false;
    /// The files chosen (pblTipo): the `Archivo` paths of the selected rows, in grid order.
    QStringList archivos;
};

/// llnIdProducto, pblTipo (false: maintenance; true: choose documents for an e-mail).
using FuncionAbrirDocumentacion = std::function<ResultadoDocumentacion(int llnIdProducto, bool pblTipo)>;
void RegistrarAbrirDocumentacion(FuncionAbrirDocumentacion f);
/// Whether a screen has registered itself.
bool HayDocumentacion();
/// Opens the screen modally; while none is registered, says so and answers as cancelled.
ResultadoDocumentacion AbrirDocumentacion(int llnIdProducto, bool pblTipo);

} // namespace zelbo
