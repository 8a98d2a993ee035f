#include "sales/DocumentoVenta.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/PlantillasIniciales.h"

#include <QFileInfo>
#include <QPrinter>

namespace zelbo::ventas {

AjustesDocumento LeerAjustesDocumento(const QString& subclave)
{
    AjustesDocumento a;
    const QString elegido = LeerRegistro(QStringLiteral("Quib"), 3, subclave);
    a.stArchivoFormato = plantilla::PlantillaOInicial(elegido, plantilla::DocumentoInicial::Venta);
    a.inicial = elegido.isEmpty();
    if (!a.stArchivoFormato.isEmpty() && !QFileInfo::exists(a.stArchivoFormato)) a.stArchivoFormato.clear();
    a.stPuerto = LeerRegistro(QStringLiteral("Port"), 3, subclave);
    a.stImpresora = LeerRegistro(QStringLiteral("Printer"), 3, subclave);
    a.stPapel = LeerRegistro(QStringLiteral("Paper"), 3, subclave);
    // A missing count prints one copy rather than nothing at all.
    const QString copias = LeerRegistro(QStringLiteral("Copias"), 3, subclave);
    a.byCopias = copias.isEmpty() ? 1 : int(Val(copias));
    a.byOrientacion = int(Val(LeerRegistro(QStringLiteral("Orientacion"), 3, subclave)));
    return a;
}

void GuardarAjustesDocumento(const QString& subclave, const AjustesDocumento& a, bool todo)
{
    GuardarRegistro(QStringLiteral("Quib"), a.stArchivoFormato, 3, subclave);
    if (!todo) return;
    GuardarRegistro(QStringLiteral("Port"), a.stPuerto, 3, subclave);
    GuardarRegistro(QStringLiteral("Printer"), a.stImpresora, 3, subclave);
    GuardarRegistro(QStringLiteral("Copias"), QString::number(a.byCopias), 3, subclave);
    GuardarRegistro(QStringLiteral("Orientacion"), QString::number(a.byOrientacion), 3, subclave);
}

void DocumentoVenta::ImprimirDocumento(int Accion)
{
    if (ajustes.stArchivoFormato.isEmpty() || !chkQuib) {
        elegirPlantilla();
        return;
    }
    if (btnAceptarHabilitado && !blPreview && !blVentaCargada && !pblREIMPRESION && inTipoDocumento != 12) {
        MostrarMensaje(QStringLiteral("Debe guardar antes de poder imprimir."), Estilo::Exclamacion, QString());
        return;
    }
    if (Accion != 1) {
        exportar();
        return;
    }
    if (blImpresoraPOS || blImpresoraGen) {
        if (imprimirTicket) imprimirTicket();
        return;
    }
    for (int i = 0; i < ajustes.byCopias; ++i) {
        // A copy that could not print (no printer, the dialog cancelled) ends the printing.
        if (ImprimirPlantillaEnPantalla(pantalla_, ajustes.stArchivoFormato, ajustes.byOrientacion, ajustes.stImpresora, ajustes.stPapel) != 0)
            return;
    }
}

void DocumentoVenta::exportar()
{
    const QString ruta = ElegirArchivoImagen(pantalla_, documento + QLatin1Char('_') + numero);
    if (ruta.isEmpty()) return;
    QString imagen = QStringLiteral("Imagen"), papel = ajustes.stPapel;
    const int r = ImprimirPlantilla(1, pantalla_, ajustes.stArchivoFormato, 0, 0, imagen, ruta, papel);
    // Only a picture that was written is offered to the e-mail.
    if (r == 0) archivoExportado = ruta;
    else MostrarMensaje(TextoErrorImpresion(r, ajustes.stArchivoFormato), Estilo::Exclamacion, QStringLiteral("Impresión"));
}

bool DocumentoVenta::abrirArchivo(QString* ruta)
{
    *ruta = ElegirArchivoPlantilla(pantalla_);
    return !ruta->isEmpty();
}

void DocumentoVenta::ponerArchivo(const QString& ruta)
{
    ajustes.stArchivoFormato = ruta;
    ajustes.inicial = false;
    captionQuib = QFileInfo(ruta).fileName();
    chkQuib = !captionQuib.isEmpty();
    if (alCambiarQuib) alCambiarQuib();
}

// An existing layout file of its own extension; anything else is refused.
static bool archivoValido(const QString& ruta)
{
    const QFileInfo f(ruta);
    return f.isFile() && f.suffix().compare(QLatin1String("qib"), Qt::CaseInsensitive) == 0;
}

void DocumentoVenta::elegirPlantilla()
{
    QString ruta;
    if (!abrirArchivo(&ruta)) return;
    QPrinter impresora;
    if (archivoValido(ruta)) {
        ponerArchivo(ruta);
        if (!ElegirImpresora(impresora, pantalla_, QStringLiteral("dlgImpresora"), QAbstractPrintDialog::PrintToFile)) return;
    } else {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
    }
    ajustes.stPuerto = impresora.outputFileName();
    ajustes.stImpresora = impresora.printerName();
    ajustes.byCopias = impresora.copyCount();
    ajustes.byOrientacion = impresora.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    GuardarAjustesDocumento(subclave, ajustes);
}

void DocumentoVenta::lblDocRg_DblClick()
{
    if (!blImpresoraPOS) {
        ajustes.stArchivoFormato.clear();
        ImprimirDocumento(1);
        return;
    }
    // With a receipt printer the layout only shapes the text receipt: no printer to choose.
    QString ruta;
    if (!abrirArchivo(&ruta)) return;
    if (!archivoValido(ruta)) {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    ponerArchivo(ruta);
    if (captionQuib.isEmpty()) return;
    GuardarAjustesDocumento(subclave, ajustes, false);
}

} // namespace zelbo::ventas
