#pragma once
// How a printed grid fits its page: each column as wide as its values need, every amount, number
// and date whole on one line, text columns wrapped, and the font made smaller (down to a floor)
// when the columns would not fit otherwise. Plain decisions over texts and a font, so that each
// case is checked without a printer.

#include <QFont>
#include <QStringList>
#include <QVector>

class QPaintDevice;

namespace zelbo {

/// Whether a cell's text is an amount, a number, a percentage, a date or a time ("Q 1,234.50",
/// "-3", "12.5%", "05/03/2024", "01-mar-2024", "14:30"): printed whole, never broken nor cut.
bool TextoEntero(const QString& texto);

/// The lines `texto` takes in `ancho` (device units of `dispositivo`) in `fuente`: broken at
/// blanks, and inside a word only where the word alone is wider. Never empty.
QStringList PartirTexto(const QString& texto, const QFont& fuente, const QPaintDevice* dispositivo, qreal ancho);

struct AjusteColumnas {
    QFont cuerpo;           ///< the rows' font; the titles use it in bold
    QVector<qreal> anchos;  ///< each column's width, together the width asked for
    QVector<bool> enteras;  ///< columns whose values are never broken
    qreal margen = 0;       ///< blank on each side of a cell's text
    bool cabe = true;       ///< false when even the smallest font left a value wider than its column
};

/// The columns of `titulos` over the rows `filas` in `ancho`: the largest font from `base` down
/// to `puntosMinimos` at which every whole value and every text column's longest word fit, the
/// room left shared out toward each column's one-line width and then in its proportion. Below the
/// floor only when the whole values alone are wider than the page at the floor: a value cut
/// would print a wrong figure.
AjusteColumnas AjustarColumnas(const QStringList& titulos, const QVector<QStringList>& filas, const QFont& base,
                               const QPaintDevice* dispositivo, qreal ancho, qreal puntosMinimos = 6);

/// Whether the columns fit `ancho` each on one line in `base` (no wrapping, no smaller font).
bool CabenEnUnaLinea(const QStringList& titulos, const QVector<QStringList>& filas, const QFont& base,
                     const QPaintDevice* dispositivo, qreal ancho);

} // namespace zelbo
