/*
 * Runs the layout print and the action menu for a screen that passes in its own widgets,
 * remembered file and printer. The choices are written back through the references, so the next
 * print reuses them without a dialog while the box is unticked.
 */
#include "route/ImpresionRuta.h"

#include "core/Avisos.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>

namespace zelbo::ruta {

void ImprimirRuta(QWidget* pantalla, QCheckBox* chkQuib, QString& stArchivoFormato, ImpresoraRuta& impresora,
                  const std::function<void()>& alElegir)
{
    // A ticked box asks again even though a layout is remembered.
    if (stArchivoFormato.isEmpty() || chkQuib->isChecked()) {
        const QString elegido = ElegirArchivoPlantilla(pantalla);
        if (elegido.isEmpty()) return;
        const QFileInfo fi(elegido);
        if (!fi.isFile()) {
            MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
        } else {
            // Stored before the printer is asked for, so cancelling that dialog still leaves the
            // new layout remembered.
            stArchivoFormato = fi.filePath();
            chkQuib->setText(fi.fileName());
            QPrinter p;
            if (!ElegirImpresora(p, pantalla, QStringLiteral("dlgImpresora"))) return;
            impresora.nombre = p.printerName();
            // The stored orientation is 2 for landscape and 1 for anything else.
            impresora.orientacion = p.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
            impresora.copias = std::max(1, p.copyCount());
        }
        // A path that is no file leaves the former layout in place: with one the print goes on,
        // without one it ends here.
        if (stArchivoFormato.isEmpty()) return;
        if (alElegir) alElegir();
    }
    QString archivo = stArchivoFormato, nombre = impresora.nombre, papel;
    ImprimirPlantillaEnPantalla(pantalla, archivo, impresora.orientacion, nombre, papel, impresora.copias);
}

void MenuAccionesRuta(QWidget* pantalla, QPushButton* btnAceptar, const std::function<void()>& aceptar,
                      const std::function<void()>& cancelar, const std::function<void()>& imprimir)
{
    switch (ElegirOpcion(pantalla, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Imprimir")})) {
    case 0:
        if (btnAceptar->isEnabled()) aceptar();
        break;
    case 1:
        cancelar();
        break;
    case 2:
        imprimir();
        break;
    default:
        break;
    }
}

} // namespace zelbo::ruta
