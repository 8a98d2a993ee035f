/*
 * Wraps a text into the rows of a one-column grid by adding up printed character widths, and
 * writes a weight in pounds as tons, quintals, pounds and ounces. For the grid, the layout file is
 * searched for the element bound to the grid's object name; its font, size, bold flag and width
 * then steer PartirTexto. Widths come from fixed tables, not from the fonts installed on the
 * machine. The weight conversion is independent of the wrapping, and nothing is remembered between
 * calls.
 */
#include "ui/TextoLayout.h"

#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "ui/ArchivoPlantilla.h"

#include <QTableWidget>
#include <cmath>

namespace mdlPrincipal {

namespace {

// Advance widths in thousandths of an em of a plain sans-serif face, characters 32 to 126.
constexpr short kNormal[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' ' .. '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // '0' .. '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // '@' .. 'O'
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // 'P' .. '_'
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // '`' .. 'o'
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};      // 'p' .. '~'
// Indexed like kNormal, by character code minus 32, so both tables need the same 95 characters in
// the same order.
constexpr short kNegrita[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// The measuring device's resolution: widths are whole dots of it, as on a printer.
constexpr double kPuntosPorPulgada = 600.0;
// Layout units per millimetre.
constexpr double kUnidadesPorMm = 3.8;

// Accented letters are reduced to their base before the table lookup, so "í" counts as "i": 222
// normal, 278 bold. Characters outside the tables get the same width in both weights.
int milesimasEm(QChar c, bool monoespaciada, bool negrita)
{
    if (monoespaciada) return 600;
    // Accented letters take the width of their base letter.
    if (c.unicode() > 126 && c.decompositionTag() == QChar::Canonical) c = c.decomposition().at(0);
    const char16_t u = c.unicode();
    if (u >= 32 && u <= 126) return (negrita ? kNegrita : kNormal)[u - 32];
    switch (u) {
    case 0x00BF: return 611; // ¿
    case 0x00A1: return 333; // ¡
    case 0x00B0: return 400; // °
    default: return 556;
    }
}

bool esMonoespaciada(const QString& fuente)
{
    const QString f = fuente.toLower();
    return f.contains(QLatin1String("courier")) || f.contains(QLatin1String("mono")) ||
           f.contains(QLatin1String("consol")) || f.contains(QLatin1String("lucida console"));
}

struct Elemento {
    QString fuente;
    double puntos = 0;
    bool negrita = false;
    QString estilo;
    double ancho = 0;
};

// Scans the layout for the element bound to `control`. 0 found, 1 not found, -1 unreadable.
int buscarElemento(const QString& archivo, const QString& control, Elemento* e)
{
    zelbo::plantilla::Plantilla p;
    if (!zelbo::plantilla::Leer(archivo, p)) return -1;
    for (const auto& l : p.elementos) {
        // The first usable match ends the search; entries with fewer than eight fields are passed
        // over.
        if (l.item(6) != control || l.campos.size() < 8) continue;
        bool ok1 = false, ok2 = false, ok3 = false;
        e->fuente = l.campo(4);
        e->puntos = l.campo(5).trimmed().toDouble(&ok1);
        // This field must be a number too, although its value is not kept.
        l.item(3).trimmed().toDouble(&ok2);
        e->ancho = l.item(10).trimmed().toDouble(&ok3);
        if (!ok1 || !ok2 || !ok3) return -1;
        e->estilo = l.campo(9);
        e->negrita = e->estilo.startsWith(QLatin1Char('1'));
        return 0;
    }
    return 1;
}

QTableWidgetItem* celda(const QString& texto)
{
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// Trims blanks only, as the layout's texts are padded with blanks and nothing else.
QString sinBlancos(const QString& s)
{
    // i and j bound the part to keep; in an all-blank text they meet and the result is empty.
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i) == QLatin1Char(' ')) ++i;
    while (j > i && s.at(j - 1) == QLatin1Char(' ')) --j;
    return s.mid(i, j - i);
}

// A number as its plain text: a leading blank for the sign, no zero before the point.
QString numeroConSigno(double v)
{
    QString t = QString::number(v, 'g', 15);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    return QLatin1Char(' ') + t;
}

} // namespace

double AnchoCaracterMm(QChar c, const QString& Fuente, double Puntos, bool Negrita)
{
    // Table width to points, points to whole dots, dots to millimetres. A normal "a" at 10 points:
    // 556 gives 5.56 points, 46.33 dots rounded to 46, and so about 1.947 mm.
    const double puntosTipograficos = milesimasEm(c, esMonoespaciada(Fuente), Negrita) * Puntos / 1000.0;
    const double dots = std::round(puntosTipograficos * kPuntosPorPulgada / 72.0);
    return dots * 25.4 / kPuntosPorPulgada;
}

std::vector<QString> PartirTexto(const QString& Texto, const QString& Fuente, double Puntos, bool Negrita, double Ancho,
                                 const QString& Marca)
{
    std::vector<QString> r;
    const qsizetype largo = Texto.size();
    qsizetype p = 0;
    while (p < largo) {
        QString pieza;
        double suma = 0;
        // At least one character a piece, so that a zero width cannot hold the loop.
        while (p < largo && (suma < Ancho || pieza.isEmpty())) {
            const QChar c = Texto.at(p++);
            pieza += c;
            // Each width is cut to whole units before it is added: 1.947 mm is 7.4 units and
            // counts as 7. The character that reaches Ancho still belongs to the piece, so a width
            // of 50 takes eight such letters, seven giving only 49.
            suma += std::floor(AnchoCaracterMm(c, Fuente, Puntos, Negrita) * kUnidadesPorMm);
        }
        const qsizetype b = pieza.lastIndexOf(Marca) + 1; // from 1; 0 when none
        // t counts the characters from the mark to the end, the mark included. In a piece of 20
        // whose last mark is the 16th character, b is 16 and t is 5; 10 is below 16, so 15
        // characters stay and p goes back 5.
        const qsizetype t = pieza.size() - b + 1;
        // The piece ends inside a word near its end: that word starts the next piece.
        if (p < largo && Texto.mid(p - 1, Marca.size()) != Marca && Texto.mid(p, Marca.size()) != Marca && b > 0 && 2 * t < b) {
            pieza = pieza.left(b - 1);
            // p now stands on the mark itself, so the next piece begins with it; a blank is
            // trimmed off there, though its width has counted. The loop still advances, because 2
            // * t < b leaves at least two characters consumed.
            p -= t;
        }
        r.push_back(sinBlancos(pieza));
    }
    return r;
}

bool AjustarTextoEnGrid(const QString& Archivo, const QString& Texto, QTableWidget& Grid, int MaxFilas)
{
    Grid.clear();
    Grid.setColumnCount(1);
    Grid.setRowCount(1);
    // This blank cell is what remains on the early returns, and also when Texto is empty and
    // yields no pieces.
    Grid.setItem(0, 0, celda(QString()));
    if (Archivo.isEmpty()) return true;

    Elemento e;
    const int r0 = buscarElemento(Archivo, Grid.objectName(), &e);
    if (r0 < 0) return false;
    if (r0 > 0 || e.estilo.isEmpty()) return true;
    if (e.estilo.size() < 4 || e.estilo.at(3) != QLatin1Char('0')) {
        Grid.item(0, 0)->setText(Texto);
        return true;
    }

    int r = 0;
    for (const QString& texto : PartirTexto(Texto, e.fuente, e.puntos, e.negrita, e.ancho, QStringLiteral(" "))) {
        // Row 0 exists already and keeps its height; only the further rows are inserted and sized.
        if (r > 0) {
            Grid.insertRow(r);
            Grid.setRowHeight(r, 20); // 300 twips
        }
        Grid.setItem(r, 0, celda(texto));
        ++r;
        if (MaxFilas > 0 && r >= MaxFilas) break;
    }
    return true;
}

QString PesoEnTexto(double Libras)
{
    // Works in whole hundredths of a pound. 2145.5 gives 214550: 50 hundredths are 8 ounces, 2145
    // pounds hold 21 quintals, and those make 1 ton and 1 quintal with 45 pounds over.
    const qint64 c = zelbo::RedondeoBancario(Libras * 100.0);
    if (c <= 0) return {};
    const double onzas = double(c % 100) / 100.0 * 16.0;
    const qint64 libras = c / 100;
    const qint64 quintales = libras / 100;
    const qint64 toneladas = quintales / 20;
    QString r;
    if (toneladas > 0) r += numeroConSigno(double(toneladas)) + QStringLiteral(" Ton");
    if (quintales % 20 > 0) r += QLatin1Char(' ') + numeroConSigno(double(quintales % 20)) + QStringLiteral(" qq");
    if (libras % 100 > 0) r += QLatin1Char(' ') + numeroConSigno(double(libras % 100)) + QStringLiteral(" lbs");
    if (onzas > 0) r += QLatin1Char(' ') + numeroConSigno(onzas) + QStringLiteral(" Oz");
    return r;
}

} // namespace mdlPrincipal
