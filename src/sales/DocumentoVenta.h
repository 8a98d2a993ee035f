#pragma once
// The layout document of a sale: printed on a printer, exported as a JPG picture, or the text
// receipt in its place; and the choice of a document's layout file and printer, kept per
// screen and document in the settings (section 3, "<screen>\<document>").

#include <QString>
#include <functional>

class QWidget;

namespace zelbo::ventas {

/// Print settings of one document.
struct AjustesDocumento {
    QString stArchivoFormato; ///< "Quib": empty when the file no longer exists
    QString stPuerto;         ///< "Port"
    QString stImpresora;      ///< "Printer"
    QString stPapel;          ///< "Paper"
    int byCopias = 1;         ///< "Copias": one copy when the value is missing
    int byOrientacion = 1;    ///< "Orientacion": 1 portrait, 2 landscape
    bool inicial = false;     ///< the layout shipped with the program: none was chosen yet

    /// The layout a text receipt takes its widths from: only one the user chose, since the
    /// shipped sale layout is a letter-size page, not a receipt roll.
    QString archivoRecibo() const { return inicial ? QString() : stArchivoFormato; }
};

AjustesDocumento LeerAjustesDocumento(const QString& subclave);
/// Writes "Quib", and with `todo` also "Port", "Printer", "Copias" and "Orientacion".
void GuardarAjustesDocumento(const QString& subclave, const AjustesDocumento& a, bool todo = true);

class DocumentoVenta {
public:
    explicit DocumentoVenta(QWidget* pantalla) : pantalla_(pantalla) {}

    AjustesDocumento ajustes;
    /// `chkQuib`: ticked prints through the layout; its caption shows the file's name.
    bool chkQuib = false;
    QString captionQuib;
    /// The sub-key the layout choice reads and writes ("Ventas\Factura").
    QString subclave;
    /// The document name and number of the export's default file name.
    QString documento, numero;
    /// What the screen tells about the sale at the time of the request.
    bool btnAceptarHabilitado = false, blPreview = false, blVentaCargada = false, pblREIMPRESION = false;
    int inTipoDocumento = 0;
    /// The exported picture (`dlgUno`'s FileName); empty until an export succeeded.
    QString archivoExportado;

    /// The text receipt in place of the layout (the screen composes it).
    std::function<void()> imprimirTicket;
    /// Told after the layout choice changed `chkQuib`.
    std::function<void()> alCambiarQuib;

    /// 1 prints, any other value exports the picture.
    void ImprimirDocumento(int Accion);
    /// The layout file alone (a receipt printer), or the whole choice with the printer.
    void lblDocRg_DblClick();

private:
    void elegirPlantilla();
    bool abrirArchivo(QString* ruta);
    void exportar();
    void ponerArchivo(const QString& ruta);

    QWidget* pantalla_;
};

} // namespace zelbo::ventas
