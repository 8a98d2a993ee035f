#pragma once
// Reading and writing layout files (".qib"): one scrambled Windows-1252 line per record, CR LF
// line ends, fields on "~" counted from 1, and inside field 8 a binding list on "," counted
// from 1. Line 1 is the header (field 1 page width, field 2 page height, field 5 "1" = a
// limited detail list); every further line is one element. Widths and positions are layout
// units: 3.8 to the millimetre.
//
// Element fields: 1 text, 2 left, 3 top, 4 font, 5 size in points, 6 height, 7 alignment
// (0 left, 1 right, 2 centre), 8 binding list, 9 style ("bold italic underline autosize").
// Binding list: 1 class (1 single, 2 list column, 3 end of list), 2 binding (2 = a control of
// the calling screen), 3 rows of a list, 4 kind (1 text, 4 date/time, 6 horizontal line,
// 7 vertical line, 8 picture, else the screen's field type), 5 index or column, 6 control name
// (the picture's path for a picture), 10 width.

#include <QString>
#include <QStringList>
#include <vector>

namespace zelbo::plantilla {

inline constexpr double kUnidadesPorMm = 3.8;

/// One line of a layout file, already unscrambled. Missing fields read as empty.
struct Linea {
    QStringList campos;
    /// Field n (from 1).
    QString campo(int n) const;
    /// Item n (from 1) of the binding list, field 8.
    QString item(int n) const;
    /// Element text in capitals, for the markers compared without regard to case.
    QString textoMayusculas() const { return campo(1).toUpper(); }
};

/// A whole layout file.
struct Plantilla {
    Linea encabezado;
    std::vector<Linea> elementos;
};

/// Reads every line of the file; false when it cannot be opened. A line that cannot be
/// unscrambled reads as empty.
bool Leer(const QString& ruta, Plantilla& p);
/// Writes the file as the readers expect it; false when it cannot be written.
bool Escribir(const QString& ruta, const Plantilla& p);

/// An element line from its fields (1 .. 9) and binding list (1 .. 10), both padded with
/// empty entries so that every reader finds the fields it counts on.
Linea CrearLinea(QStringList campos, QStringList lista = {});

/// A whole number of a layout field: false when the text is not one.
bool Entero(const QString& texto, int* valor);

} // namespace zelbo::plantilla
