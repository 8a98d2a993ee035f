#pragma once
// Layout files (".qib"). One scrambled Windows-1252 line per record (Codificar with Comillas
// false), CR LF line ends, fields on "~" counted from 1. Line 1 is the header, every further line
// one element, in the order the elements were created. Positions, sizes and spacing are layout
// units: 3.8 to the millimetre, 38 to the centimetre.
//
// Header fields
//   1 page width            2 page height              3 "1" = the page runs over several sheets
//   4 related screen (Forms.Form, "" when none)         5 "1" = a limited detail list
//   6 "2" = fields escaped (below)                      7 "1" = elements locked in the designer
//
// Element fields
//   1 text: the fixed text, the date/time format, the caption of a bound field or list column,
//     "lh", "lv", "Imagen" or "- - - -"
//   2 left    3 top    4 font    5 size in points    6 height    7 alignment (0 left, 1 right,
//   2 centre)    8 binding list (below)    9 style "bold italic underline autosize", each "1"/"0"
//   10 spacing: extra room between the rows of a list
//   11 text colour "#rrggbb" (empty: black)    12 background "#rrggbb" (empty: none)
//   13 "1" = the text is clipped to the element's box instead of growing with it
//
// Binding list (field 8, on ","): 1 class (1 single, 2 list column, 3 end of list), 2 binding
// (2 = a control of the calling screen, 1 fixed, 0 end of list), 3 rows a list has room for,
// 4 kind (1 text, 4 date/time, 6 horizontal line, 7 vertical line, 8 picture, else the screen's
// field type), 5 index or column, 6 control name (the picture's path for a fixed picture),
// 7 to 9 empty, 10 width.
//
// Escaping (files whose header field 6 is "2"): the scrambler cannot carry the double quote, the
// apostrophe and the control characters, and "~" and "," would split a field, so each field
// writes "%" "~" "," '"' "'" and the codes 0, 8, 10, 13 as "%" and two hex digits. Files without
// the mark are read as they stand. In memory every field is plain except field 8, whose subfields
// keep "%" and "," escaped so that the list splits safely; item() undoes it.
//
// Printing (ImprimirPlantilla, RenderizadorPlantilla.h) answers 0 when done, 53 when the layout
// file cannot be read, 75 when the picture cannot be written, 482 when the printer cannot be used.

#include <QString>
#include <QStringList>
#include <vector>

namespace zelbo::plantilla {

inline constexpr double kUnidadesPorMm = 3.8;
inline constexpr double kUnidadesPorCm = 38.0;

/// Header fields.
namespace Encabezado {
inline constexpr int Ancho = 1, Alto = 2, MultiplesHojas = 3, Formulario = 4, DetalleLimitado = 5, Formato = 6,
                     Bloqueado = 7;
}
/// Element fields.
namespace Campo {
inline constexpr int Texto = 1, Izquierda = 2, Arriba = 3, Fuente = 4, Tamano = 5, Alto = 6, Alineacion = 7,
                     Lista = 8, Estilo = 9, Espaciado = 10, ColorA = 11, ColorB = 12, Recorte = 13;
inline constexpr int Cantidad = 13;
}
/// Binding list subfields.
namespace Item {
inline constexpr int Clase = 1, Enlace = 2, Filas = 3, Tipo = 4, Indice = 5, Control = 6, Ancho = 10;
inline constexpr int Cantidad = 10;
}

/// One line of a layout file, already unscrambled. Missing fields read as empty.
struct Linea {
    QStringList campos;
    /// Field n (from 1).
    QString campo(int n) const;
    /// Item n (from 1) of the binding list, field 8.
    QString item(int n) const;
    /// Element text in capitals, for the markers compared without regard to case.
    QString textoMayusculas() const { return campo(1).toUpper(); }
    /// Sets field n, padding with empty fields.
    void fijarCampo(int n, const QString& valor);
    /// Sets item n of the binding list, padding the list to ten items.
    void fijarItem(int n, const QString& valor);
};

/// A whole layout file.
struct Plantilla {
    Linea encabezado;
    std::vector<Linea> elementos;
};

/// Reads every line of the file; false when it cannot be opened or is one of the open database's
/// (opening that would drop the database's locks). A line that cannot be unscrambled reads as empty.
bool Leer(const QString& ruta, Plantilla& p);
/// Writes the whole file under a temporary name and moves it into place only when complete, so a
/// failed write leaves the previous file as it was; false when it cannot be written or is one of
/// the open database's.
bool Escribir(const QString& ruta, const Plantilla& p);

/// An element line from its fields (1 .. 9 or more) and binding list (1 .. 10), both padded with
/// empty entries so that every reader finds the fields it counts on.
Linea CrearLinea(QStringList campos, QStringList lista = {});

/// A whole number of a layout field: false when the text is not one.
bool Entero(const QString& texto, int* valor);

} // namespace zelbo::plantilla
