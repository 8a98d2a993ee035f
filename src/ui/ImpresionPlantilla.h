#pragma once
// The layout print control: prints a layout document with the values of the calling screen's
// tagged controls. The renderer installs itself at start-up; until it does, printing answers
// with a non-zero error number and prints nothing.

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace zelbo {

/// modo (always 1), the screen, the layout path, orientation (1 portrait, 2 landscape; 0 when
/// exporting), copies (0 when exporting), printer ("Imagen" to export), output ("" when
/// printing, else the picture's path), paper. Returns 0 when done.
using FuncionImprimirPlantilla = std::function<int(int modo, QWidget* pantalla, QString& archivo, int orientacion, int copias,
                                                   QString& impresora, const QString& salida, QString& papel)>;

void RegistrarImprimirPlantilla(FuncionImprimirPlantilla f);

/// Error number answered while no renderer is installed.
inline constexpr int kSinImpresionPlantilla = 1;

/// The open dialog `dlgUno` for a layout file (*.qib), through the dialog seam; the chosen path,
/// empty when the user cancelled.
QString ElegirArchivoPlantilla(QWidget* padre);
/// The save dialog `dlgUno` for a picture (*.jpg) a layout is exported to, offering `nombre`; the
/// chosen path with its suffix, empty when the user cancelled.
QString ElegirArchivoImagen(QWidget* padre, const QString& nombre);

int ImprimirPlantilla(int modo, QWidget* pantalla, QString& archivo, int orientacion, int copias, QString& impresora,
                      const QString& salida, QString& papel);

/// The full call with the object (always null) after the path: six arguments up to the copies,
/// seven up to the printer, eight up to the output, nine with the paper. Without a printer the
/// default one prints.
int ImprimirPlantilla(int modo, QWidget* pantalla, QString& archivo, QObject* objeto, int orientacion, int copias,
                      QString impresora = QString(), const QString& salida = QString(), QString papel = QString());

/// The meaning of a print's error number, as the user reads it.
QString TextoErrorImpresion(int error, const QString& archivo);

/// Prints a layout for the screen the user is at, one copy unless asked. A missing printer (none installed,
/// or the stored one gone) is said in Spanish, and the print dialog `dlgImpresora` then offers
/// another printer or a PDF file, printed to at once; any other failure is shown by its meaning.
/// Returns 0 when printed, else the last error (the user cancelled the dialog included).
int ImprimirPlantillaEnPantalla(QWidget* pantalla, QString& archivo, int orientacion, QString& impresora, QString& papel,
                                int copias = 1);
/// The same for a layout that carries no screen's values (the designer's own sheet, kept in a
/// temporary file): the messages and the print dialog open over `padre`, which offers the PDF
/// file `pdf` when there is no printer.
int ImprimirPlantillaSinPantalla(QWidget* padre, QString& archivo, int orientacion, QString& impresora, const QString& pdf,
                                 int copias = 1);

} // namespace zelbo
