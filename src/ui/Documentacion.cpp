#include "ui/Documentacion.h"

#include <QDesktopServices>
#include <QUrl>

namespace zelbo {

namespace {
FuncionAbrirDocumentacion& documentacion()
{
    static FuncionAbrirDocumentacion f;
    return f;
}
FuncionAbrirArchivo& abrirArchivo()
{
    static FuncionAbrirArchivo f = [](const QString& ruta) {
        if (!ruta.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
    };
    return f;
}
} // namespace

void RegistrarAbrirDocumentacion(FuncionAbrirDocumentacion f) { documentacion() = std::move(f); }

bool HayDocumentacion() { return bool(documentacion()); }

ResultadoDocumentacion AbrirDocumentacion(int llnIdProducto, bool pblTipo)
{
    if (!documentacion()) return ResultadoDocumentacion{true, {}};
    return documentacion()(llnIdProducto, pblTipo);
}

void RegistrarAbrirArchivo(FuncionAbrirArchivo f)
{
    if (f) abrirArchivo() = std::move(f);
}

void AbrirArchivoAsociado(const QString& ruta) { abrirArchivo()(ruta); }

} // namespace zelbo
