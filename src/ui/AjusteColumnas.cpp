#include "ui/AjusteColumnas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <numeric>

namespace zelbo {

bool TextoEntero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return true;
    // An amount with its currency ("Q", "US$") and sign, a number, a percentage, and a total
    // followed by its share ("Q 250.00 (35.71%)").
    static const QRegularExpression numero(QStringLiteral(
        R"(^[-+]?(?:[A-Za-z]{0,3}[$€£¥]?\.?\s?)?[-+(]?\d[\d,.\s]*%?\)?(?:\s+\([-+]?\d[\d,.]*%?\))?$)"));
    static const QRegularExpression hora(QStringLiteral(R"(\d{1,2}:\d{2}(?::\d{2})?(?:\s?[AaPp]\.?\s?[Mm]\.?)?)"));
    static const QRegularExpression fecha(
        QStringLiteral(R"(^(?:\d{1,4}[-/.]\d{1,2}[-/.]\d{1,4}|\d{1,2}[-/ ]\p{L}{3,10}\.?[-/ ]\d{2,4})(?:[ T]%1)?$)").arg(hora.pattern()));
    static const QRegularExpression soloHora(QLatin1Char('^') + hora.pattern() + QLatin1Char('$'));
    return numero.match(t).hasMatch() || fecha.match(t).hasMatch() || soloHora.match(t).hasMatch();
}

QStringList PartirTexto(const QString& texto, const QFont& fuente, const QPaintDevice* dispositivo, qreal ancho)
{
    QStringList r;
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& parrafo : t.split(QLatin1Char('\n'))) {
        QTextLayout disposicion(parrafo, fuente, dispositivo);
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        disposicion.setTextOption(o);
        disposicion.beginLayout();
        const qsizetype antes = r.size();
        for (QTextLine l = disposicion.createLine(); l.isValid(); l = disposicion.createLine()) {
            l.setLineWidth(std::max<qreal>(ancho, 1));
            QString linea = parrafo.mid(l.textStart(), l.textLength());
            // The blank a line was broken at stays behind; the blanks a line starts with stay.
            while (!linea.isEmpty() && linea.back().isSpace()) linea.chop(1);
            r << linea;
        }
        disposicion.endLayout();
        if (r.size() == antes) r << QString();
    }
    return r;
}

namespace {

struct Medidas {
    QVector<qreal> minimos, naturales;
    QVector<bool> enteras;
    qreal margen = 0;
};

Medidas medir(const QStringList& titulos, const QVector<QStringList>& filas, const QFont& cuerpo, const QPaintDevice* d)
{
    QFont negrita = cuerpo;
    negrita.setBold(true);
    const QFontMetricsF m(cuerpo, d), mt(negrita, d);
    const qreal caracter = m.averageCharWidth();
    Medidas r;
    r.margen = caracter / 2;
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    for (int c = 0; c < titulos.size(); ++c) {
        bool entera = true;
        qreal mayor = 0, palabra = 0;
        for (const QStringList& fila : filas) {
            const QString s = fila.value(c);
            if (s.isEmpty()) continue;
            entera = entera && TextoEntero(s);
            for (const QString& l : s.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) mayor = std::max(mayor, m.horizontalAdvance(l));
            for (const QString& p : s.split(blancos, Qt::SkipEmptyParts)) palabra = std::max(palabra, m.horizontalAdvance(p));
        }
        // A hair more than measured: the line layout rounds its advances otherwise than the
        // metrics do, and a word measured to fit exactly would be broken.
        mayor += caracter / 8;
        palabra += caracter / 8;
        const qreal natural = std::max(mayor, mt.horizontalAdvance(titulos[c]) + caracter / 8) + 2 * r.margen;
        // A text column wraps at its blanks; a word longer than a dozen characters is broken.
        const qreal minimo = entera ? std::max(mayor, caracter) + 2 * r.margen
                                    : std::min(natural, std::clamp(palabra, 4 * caracter, 12 * caracter) + 2 * r.margen);
        r.minimos << minimo;
        r.naturales << natural;
        r.enteras << entera;
    }
    return r;
}

qreal suma(const QVector<qreal>& v) { return std::accumulate(v.begin(), v.end(), qreal(0)); }

QFont conPuntos(QFont f, qreal puntos)
{
    f.setPointSizeF(puntos);
    return f;
}

qreal puntosDe(const QFont& f, const QPaintDevice* d)
{
    if (f.pointSizeF() > 0) return f.pointSizeF();
    return f.pixelSize() * 72.0 / std::max(1, d ? d->logicalDpiY() : 96);
}

} // namespace

bool CabenEnUnaLinea(const QStringList& titulos, const QVector<QStringList>& filas, const QFont& base,
                     const QPaintDevice* dispositivo, qreal ancho)
{
    return suma(medir(titulos, filas, base, dispositivo).naturales) <= ancho;
}

AjusteColumnas AjustarColumnas(const QStringList& titulos, const QVector<QStringList>& filas, const QFont& base,
                               const QPaintDevice* dispositivo, qreal ancho, qreal puntosMinimos)
{
    const qreal inicial = puntosDe(base, dispositivo);
    const qreal piso = std::min(inicial, puntosMinimos);
    AjusteColumnas r;
    r.cuerpo = base;
    Medidas m = medir(titulos, filas, base, dispositivo);
    auto enteras = [&m] {
        qreal s = 0;
        for (int c = 0; c < m.minimos.size(); ++c)
            if (m.enteras[c]) s += m.minimos[c];
        return s;
    };
    // Half a point at a time down to the floor; below it only while the whole values alone
    // are too wide, and never below a size that still prints.
    for (qreal p = inicial; suma(m.minimos) > ancho;) {
        if (p <= piso && enteras() <= ancho) break;
        if (p <= 2) {
            r.cabe = false;
            break;
        }
        p = std::max<qreal>(2, p - 0.5);
        r.cuerpo = conPuntos(base, p);
        m = medir(titulos, filas, r.cuerpo, dispositivo);
    }
    r.margen = m.margen;
    r.enteras = m.enteras;
    r.anchos = m.minimos;
    qreal resto = ancho - suma(r.anchos);
    if (resto < 0) {
        // Text columns give up their longest word before a whole value is touched.
        qreal texto = 0;
        for (int c = 0; c < r.anchos.size(); ++c)
            if (!r.enteras[c]) texto += r.anchos[c] - 2 * r.margen - QFontMetricsF(r.cuerpo, dispositivo).averageCharWidth();
        const qreal quitar = std::min(-resto, std::max<qreal>(0, texto));
        for (int c = 0; c < r.anchos.size() && texto > 0; ++c)
            if (!r.enteras[c])
                r.anchos[c] -= quitar * (r.anchos[c] - 2 * r.margen - QFontMetricsF(r.cuerpo, dispositivo).averageCharWidth()) / texto;
        resto = ancho - suma(r.anchos);
        if (resto < -0.5) r.cabe = false;
        return r;
    }
    // First toward each column's one-line width, then the rest in proportion.
    QVector<qreal> faltan;
    for (int c = 0; c < r.anchos.size(); ++c) faltan << m.naturales[c] - r.anchos[c];
    const qreal falta = suma(faltan);
    if (falta >= resto) {
        // The columns that lack least are made whole first (a title, a user's name), the room
        // left shared evenly among the rest: one long text column wraps, not every column.
        QVector<int> orden(r.anchos.size());
        std::iota(orden.begin(), orden.end(), 0);
        std::sort(orden.begin(), orden.end(), [&faltan](int a, int b) { return faltan[a] < faltan[b]; });
        for (int i = 0; i < orden.size(); ++i) {
            const qreal parte = std::min(faltan[orden[i]], resto / qreal(orden.size() - i));
            r.anchos[orden[i]] += parte;
            resto -= parte;
        }
        return r;
    }
    r.anchos = m.naturales;
    resto -= falta;
    const qreal total = suma(r.anchos);
    for (int c = 0; c < r.anchos.size(); ++c) r.anchos[c] += total > 0 ? resto * r.anchos[c] / total : resto / r.anchos.size();
    return r;
}

} // namespace zelbo
