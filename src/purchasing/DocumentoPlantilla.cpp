/*
 * Keeps a screen's layout file and printer settings in step with the stored ones, and prints or
 * exports through them. Leer has to run first: it fills the fields and sets the sub-key and the
 * copies flag that later reads and writes depend on. Imprimir hands over to elegir while no layout
 * is set or the box is unticked, and elegir stores the new choice for the next call.
 */
#include "purchasing/DocumentoPlantilla.h"

#include "core/Avisos.h"
#include "core/Registro.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/ImpresionPlantilla.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>

namespace zelbo::compras {

DocumentoPlantilla::DocumentoPlantilla(QWidget* pantalla, QCheckBox* chkQuib)
    : pantalla_(pantalla), chkQuib_(chkQuib), impresora_(std::make_unique<QPrinter>())
{
}

// Defined here, where QPrinter is a complete type; the header only forward-declares it, and
// unique_ptr could not delete it there.
DocumentoPlantilla::~DocumentoPlantilla() = default;

void DocumentoPlantilla::Leer(const QString& subclave, bool copias, std::optional<plantilla::DocumentoInicial> inicial)
{
    subclave_ = subclave;
    copias_ = copias;
    stQuib = LeerRegistro(QStringLiteral("Quib"), 3, subclave);
    // Has to come before the file name is taken below, so that an initial layout also shows in the
    // box and ticks it.
    if (inicial) stQuib = plantilla::PlantillaOInicial(stQuib, *inicial);
    stPort = LeerRegistro(QStringLiteral("Port"), 3, subclave);
    stPrinter = LeerRegistro(QStringLiteral("Printer"), 3, subclave);
    if (copias) {
        // Text that is no number reads as 0, and 300 is held to 255.
        byCopias = std::clamp(LeerRegistro(QStringLiteral("Copias"), 3, subclave).toInt(), 0, 255);
        byOrientacion = std::clamp(LeerRegistro(QStringLiteral("Orientacion"), 3, subclave).toInt(), 0, 255);
    }
    const QString nombre = QFileInfo(stQuib).fileName();
    chkQuib_->setText(nombre);
    chkQuib_->setChecked(!nombre.isEmpty());
}

void DocumentoPlantilla::GuardarQuib() const { GuardarRegistro(QStringLiteral("Quib"), stQuib, 3, subclave_); }

void DocumentoPlantilla::Imprimir(int Modo, const QString& nombreImagen)
{
    if (stQuib.isEmpty() || !chkQuib_->isChecked()) {
        elegir();
        return;
    }
    // Only a stored 2 means landscape, so 0 (none stored) prints as portrait.
    const bool landscape = copias_ ? byOrientacion == 2 : impresora_->pageLayout().orientation() == QPageLayout::Landscape;
    // A stored 0 still prints one copy.
    const int copias = copias_ ? std::max(byCopias, 1) : impresora_->copyCount();
    QString papel;
    // Any Modo other than 1 goes on to the picture export.
    if (Modo == 1) {
        ImprimirPlantillaEnPantalla(pantalla_, stQuib, landscape ? 2 : 1, stPrinter, papel, copias);
        return;
    }
    const QString ruta = ElegirArchivoImagen(pantalla_, nombreImagen);
    if (ruta.isEmpty()) return;
    QString imagen = QStringLiteral("Imagen");
    const int r = ImprimirPlantilla(1, pantalla_, stQuib, 0, 0, imagen, ruta, papel);
    if (r != 0) MostrarMensaje(TextoErrorImpresion(r, stQuib), Estilo::Exclamacion, QStringLiteral("Impresión"));
}

void DocumentoPlantilla::elegir()
{
    const QString ruta = ElegirArchivoPlantilla(pantalla_);
    if (ruta.isEmpty()) return;
    const QFileInfo f(ruta);
    // A plain existing layout file that may be written; anything else is refused.
    if (f.isFile() && f.suffix().compare(QLatin1String("qib"), Qt::CaseInsensitive) == 0 && f.isWritable()) {
        stQuib = ruta;
        chkQuib_->setText(f.fileName());
        chkQuib_->setChecked(!f.fileName().isEmpty());
        // Cancelling here keeps the new layout in memory and on the box, but writes nothing;
        // GuardarQuib can still store it later.
        if (!ElegirImpresora(*impresora_, pantalla_, QStringLiteral("dlgImpresora"), QAbstractPrintDialog::PrintToFile)) return;
    } else {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
    }
    stPort = impresora_->outputFileName();
    stPrinter = impresora_->printerName();
    GuardarRegistro(QStringLiteral("Quib"), stQuib, 3, subclave_);
    GuardarRegistro(QStringLiteral("Port"), stPort, 3, subclave_);
    GuardarRegistro(QStringLiteral("Printer"), stPrinter, 3, subclave_);
    if (copias_) {
        byCopias = std::clamp(impresora_->copyCount(), 0, 255);
        byOrientacion = impresora_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        GuardarRegistro(QStringLiteral("Copias"), QString::number(byCopias), 3, subclave_);
        GuardarRegistro(QStringLiteral("Orientacion"), QString::number(byOrientacion), 3, subclave_);
    }
}

} // namespace zelbo::compras
