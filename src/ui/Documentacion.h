#pragma once
// Entry point of the screen of files attached to a product (registered by the configuration
// screens at start-up): opened to maintain them, or to choose those a sale line sends by e-mail.

#include <QStringList>
#include <functional>

namespace zelbo {

struct ResultadoDocumentacion {
    bool Cancelo = false;
    /// The files chosen (pblTipo): the `Archivo` paths of the selected rows.
    QStringList archivos;
};

/// llnIdProducto, pblTipo (true: choose documents for an e-mail).
using FuncionAbrirDocumentacion = std::function<ResultadoDocumentacion(int llnIdProducto, bool pblTipo)>;
void RegistrarAbrirDocumentacion(FuncionAbrirDocumentacion f);
/// Whether a screen has registered itself.
bool HayDocumentacion();
/// Opens the screen modally; while none is registered, answers as cancelled.
ResultadoDocumentacion AbrirDocumentacion(int llnIdProducto, bool pblTipo);

/// Opens a file with the program the desktop associates with it (replaceable in tests).
using FuncionAbrirArchivo = std::function<void(const QString& ruta)>;
void RegistrarAbrirArchivo(FuncionAbrirArchivo f);
void AbrirArchivoAsociado(const QString& ruta);

} // namespace zelbo
