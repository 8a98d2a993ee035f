/*
 * Passes print requests to whichever renderer has been registered and turns its error numbers into
 * messages for the user. Printing with and without a screen both go through `imprimirConAvisos`,
 * which tries the caller's printer and, if the printer or the output file fails, lets the user
 * choose another and tries once more. The renderer must be registered before the first print;
 * until then `ImprimirPlantilla` answers `kSinImpresionPlantilla`. Two file dialogs supply the
 * layout's path and the path of an exported picture.
 */
#include "ui/ImpresionPlantilla.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/RenderizadorPlantilla.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>

namespace zelbo {

namespace {
// Held inside a function so that it exists from its first use, whatever the order in which static
// objects are built.
FuncionImprimirPlantilla& instalada()
{
    static FuncionImprimirPlantilla f;
    return f;
}
} // namespace

// A later registration replaces the earlier one.
void RegistrarImprimirPlantilla(FuncionImprimirPlantilla f) { instalada() = std::move(f); }

QString ElegirArchivoPlantilla(QWidget* padre)
{
    const auto d = NuevoDialogoArchivo(padre, QString(), QString(), QStringLiteral("Archivos Quib (*.qib)"));
    d->setObjectName(QStringLiteral("dlgUno"));
    d->setFileMode(QFileDialog::ExistingFile);
    return ArchivoElegido(*d);
}

QString ElegirArchivoImagen(QWidget* padre, const QString& nombre)
{
    const auto d = NuevoDialogoArchivo(padre, QString(), QString(), QStringLiteral("Archivos JPG (*.jpg)"));
    d->setObjectName(QStringLiteral("dlgUno"));
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setDefaultSuffix(QStringLiteral("jpg"));
    d->selectFile(nombre);
    QString ruta = ArchivoElegido(*d);
    // Tested before the suffix is added, or a cancelled dialog would come back as ".jpg".
    if (ruta.isEmpty()) return QString();
    if (QFileInfo(ruta).suffix().isEmpty()) ruta += QStringLiteral(".jpg");
    // A refused path comes back empty, so callers treat it like a cancelled dialog.
    return RechazarArchivoDeBase(ruta) ? QString() : ruta;
}

int ImprimirPlantilla(int modo, QWidget* pantalla, QString& archivo, int orientacion, int copias, QString& impresora,
                      const QString& salida, QString& papel)
{
    const auto& f = instalada();
    if (!f) return kSinImpresionPlantilla;
    return f(modo, pantalla, archivo, orientacion, copias, impresora, salida, papel);
}

// `impresora` and `papel` are copies here, so what the renderer changes in them is lost to the
// caller; changes to `archivo` do come back.
int ImprimirPlantilla(int modo, QWidget* pantalla, QString& archivo, QObject*, int orientacion, int copias,
                      QString impresora, const QString& salida, QString papel)
{
    return ImprimirPlantilla(modo, pantalla, archivo, orientacion, copias, impresora, salida, papel);
}

QString TextoErrorImpresion(int error, const QString& archivo)
{
    switch (error) {
    case ErrorPlantilla::Impresora:
        return QStringLiteral("No hay una impresora instalada o disponible para imprimir.\r"
                              "Elija una impresora o un archivo PDF.");
    case ErrorPlantilla::ArchivoNoEncontrado: return QStringLiteral("No se encontró el formato de impresión:\r") + archivo;
    case ErrorPlantilla::AccesoArchivo: return QStringLiteral("No se pudo escribir el archivo de salida.");
    default: return QStringLiteral("No se pudo imprimir el documento (error %1).").arg(error);
    }
}

namespace {

// `pantalla` gives the document its values; the questions open over `padre`; `pdf` is the file
// offered when there is no printer.
int imprimirConAvisos(QWidget* pantalla, QWidget* padre, QString& archivo, int orientacion, QString& impresora, QString& papel,
                      int copias, const QString& pdf)
{
    const QString titulo = QStringLiteral("Impresión");
    copias = std::max(copias, 1);
    int r = ImprimirPlantilla(1, pantalla, archivo, orientacion, copias, impresora, QString(), papel);
    // A stored PDF file that cannot be written leaves the user the same choice as no printer.
    if (r == ErrorPlantilla::Impresora || r == ErrorPlantilla::AccesoArchivo) {
        MostrarMensaje(TextoErrorImpresion(r, archivo), Estilo::Exclamacion, titulo);
        QPrinter elegida(QPrinter::HighResolution);
        // With no printer the dialog starts on a PDF file.
        if (elegida.printerName().isEmpty()) {
            elegida.setOutputFormat(QPrinter::PdfFormat);
            elegida.setOutputFileName(pdf);
        }
        // Cancelling keeps the first error as the result, with no second message.
        if (!ElegirImpresora(elegida, padre, QStringLiteral("dlgImpresora"))) return r;
        // The choice goes into its own variable, so the caller's `impresora` is not replaced by
        // it.
        QString destino = elegida.printerName();
        if (elegida.outputFormat() == QPrinter::PdfFormat || !elegida.outputFileName().isEmpty()) {
            destino = elegida.outputFileName();
            // "informe" becomes "informe.pdf", while "informe.PDF" is kept.
            if (!destino.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) destino += QStringLiteral(".pdf");
        }
        r = ImprimirPlantilla(1, pantalla, archivo, orientacion, copias, destino, QString(), papel);
    }
    // No renderer is installed only before start-up has run: there is nothing to tell a user.
    if (r != 0 && r != kSinImpresionPlantilla) MostrarMensaje(TextoErrorImpresion(r, archivo), Estilo::Exclamacion, titulo);
    return r;
}

} // namespace

// The proposed PDF drops only the last suffix: "factura.v2.qib" gives "factura.v2.pdf".
int ImprimirPlantillaEnPantalla(QWidget* pantalla, QString& archivo, int orientacion, QString& impresora, QString& papel, int copias)
{
    // Beside the layout, in the folder its path leads to.
    return imprimirConAvisos(pantalla, pantalla, archivo, orientacion, impresora, papel, copias,
                             QDir(CarpetaResuelta(archivo)).filePath(QFileInfo(archivo).completeBaseName() + QStringLiteral(".pdf")));
}

int ImprimirPlantillaSinPantalla(QWidget* padre, QString& archivo, int orientacion, QString& impresora, const QString& pdf, int copias)
{
    // The paper starts empty, and what the renderer puts there is dropped.
    QString papel;
    return imprimirConAvisos(nullptr, padre, archivo, orientacion, impresora, papel, copias, pdf);
}

} // namespace zelbo
