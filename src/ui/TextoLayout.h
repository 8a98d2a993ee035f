#pragma once
// Text helpers for printed documents: a long text wrapped into grid rows to the width that a
// document layout gives its element, and a weight written in the units of the trade.

#include <QString>
#include <vector>

class QTableWidget;

namespace mdlPrincipal {

/// Fills Grid (one column) with Texto as the layout file Archivo prints it: the element bound
/// to the grid's object name gives the font and the width; a style whose fourth character is
/// not "0" keeps the whole text in one cell, otherwise it is wrapped at blanks (a word wider
/// than the element is broken). With an empty path or no element the grid keeps one empty
/// cell. At most MaxFilas rows; 0 is no limit. False when the file cannot be read or an element's numbers
/// are not numbers; the grid keeps what was written so far.
bool AjustarTextoEnGrid(const QString& Archivo, const QString& Texto, QTableWidget& Grid, int MaxFilas = 0);

/// Pieces of Texto that each fill a printed width of Ancho layout units (3.8 to the
/// millimetre), measured character by character; a piece that ends inside a word is cut back
/// to the last Marca when that word is short beside what stands before it (twice its length
/// less than the mark's position). Pieces are trimmed of blanks; each takes one character at least.
std::vector<QString> PartirTexto(const QString& Texto, const QString& Fuente, double Puntos, bool Negrita, double Ancho,
                                 const QString& Marca);

/// Printed width of one character in millimetres, from a fixed metric at a fixed resolution so
/// that documents wrap alike on every machine. Monospaced faces (Courier, Consolas, Lucida
/// Console, names with "Mono") use a single width; every other face the metric of a plain
/// sans-serif face.
double AnchoCaracterMm(QChar c, const QString& Fuente, double Puntos, bool Negrita);

/// Weight in pounds as tons, quintals, pounds and ounces (" 1 Ton  1 qq  45 lbs  8 Oz");
/// each part only when above zero; empty for zero or less.
QString PesoEnTexto(double Libras);

} // namespace mdlPrincipal
