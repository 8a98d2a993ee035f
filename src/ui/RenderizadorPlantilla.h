#pragma once
// The layout renderer installed behind ImprimirPlantilla: draws a layout file with the values
// of the calling screen's tagged controls on a printer, a PDF file or a JPG picture.
//
// A screen's control names its document fields in its dynamic property "Tag": entries
// "kind,type,caption,index" joined by ";"; kind 1 a single value (the control's text), kind 2 a
// column of a grid (index = the column, every row of the grid's model printed). A layout element
// bound to the screen names the control (binding item 6) and the caption (its text).
//
// Printer names: "Imagen" with an output path writes a JPG picture; a name ending in ".pdf"
// writes a PDF file there (no spooler is needed to keep a document); any other name is a
// printer of the system, empty the default one.

#include <QImage>
#include <QString>

class QWidget;

namespace zelbo {

/// Error numbers of the renderer, shown by the screens as "Error: " + number.
namespace ErrorPlantilla {
inline constexpr int ArchivoNoEncontrado = 53;
inline constexpr int AccesoArchivo = 75;
inline constexpr int Impresora = 482;
}

/// The value a screen's control shows, as a document prints it.
QString TextoDeControl(QWidget* w);

/// A layout's picture from the file it names; none for a file of the open database, which
/// reading would take the database's locks from it.
QImage ImagenDePlantilla(const QString& ruta);

/// Registers the renderer with ImprimirPlantilla; called once at start-up.
void InstalarRenderizadorPlantilla();

/// The renderer itself (the registered function).
int DibujarPlantilla(int modo, QWidget* pantalla, QString& archivo, int orientacion, int copias, QString& impresora,
                     const QString& salida, QString& papel);

} // namespace zelbo
