/*
 * Turns numbers, money amounts and dates into text with fixed rules, and reads text and database
 * values back. Number formatting runs in three steps: the pattern is parsed into a PatronNumero,
 * kept in a per-thread cache, the value is rounded and split into integer and fraction digits, and
 * aplicarPatron joins them with sign, prefix, grouping and suffix. Date reading accepts native Qt
 * types first and otherwise tries text forms, ending in FechaDesdeTexto. TextoValor builds on both
 * halves, sending ISO text through the date reader and then through itself. The last part maps
 * text to single bytes and back through one table.
 */
#include "core/Conversion.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace zelbo {

double Val(const QString& texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto.at(i).isSpace()) ++i;
    QString num;
    if (i < n && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+'))) num += texto.at(i++);
    bool punto = false, digitos = false;
    while (i < n) {
        const QChar c = texto.at(i);
        // isDigit also accepts digits of other scripts, so the code bound keeps the mantissa to
        // ASCII.
        if (c.isDigit() && c.unicode() < 128) { num += c; digitos = true; }
        else if (c == QLatin1Char('.') && !punto) { num += c; punto = true; }
        else break;
        ++i;
    }
    // A lone sign or point is not a number.
    if (!digitos) return 0.0;
    // The exponent is gathered apart and joined only when it has digits, so "3e" and "3e+" both
    // give 3 while "3e2" gives 300.
    if (i < n && (texto.at(i) == QLatin1Char('e') || texto.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (texto.at(j) == QLatin1Char('-') || texto.at(j) == QLatin1Char('+'))) exp += texto.at(j++);
        bool hay = false;
        while (j < n && texto.at(j).isDigit()) { exp += texto.at(j++); hay = true; }
        if (hay) num += exp;
    }
    return num.toDouble();
}

qint64 RedondeoBancario(double v)
{
    // NaN and the infinities have no integer form, and converting them would be undefined
    // behaviour.
    if (!std::isfinite(v)) return 0;
    return qint64(std::nearbyint(v)); // default rounding mode: to nearest, ties to even
}

qint64 Truncar(double v) { return std::isfinite(v) ? qint64(std::trunc(v)) : 0; }

double Redondear(double v, int decimales)
{
    if (!std::isfinite(v)) return 0.0;
    // The shortest decimal text of a double is what a person reads; round that. Runs for every
    // figure a sale line shows, so the text stays on the stack.
    char t[32];
    // Fifteen significant digits drop the binary noise of a double: 0.1 + 0.2 is written as 0.3.
    // The longest such text, with sign, point and exponent, fits in the buffer.
    const auto escrito = std::to_chars(t, t + sizeof t, v, std::chars_format::general, 15);
    double leido = 0;
    std::from_chars(t, escrito.ptr, leido);
    const double p = std::pow(10.0, decimales);
    const double escalado = leido * p;
    // The product can fall just under a half, so it is moved one representable step away from zero
    // before rounding. For 1.005 and two decimals, leido * p is 100.49999999999999, the step makes
    // it 100.5, round gives 101 and the result is 1.01.
    const double r = std::round(std::nextafter(escalado, escalado > 0 ? HUGE_VAL : -HUGE_VAL));
    return r / p;
}

namespace {

// A number pattern taken apart. "Q ###,##0.00" gives prefix "Q ", agrupar true, enterosMinimos 1
// and decimalesFijos 2. Only the presence of a comma counts, not its place, because grouping is by
// threes.
struct PatronNumero {
    QString prefijo, sufijo;
    bool agrupar = false;
    int enterosMinimos = 0;
    int decimalesFijos = 0;
    int decimalesOpcionales = 0;
    bool porcentaje = false;
};

// The number spans from the first to the last "0" or "#"; the text on either side is copied as it
// stands into prefix and suffix.
PatronNumero leerPatron(const QString& dado)
{
    const QString patron = dado.compare(QLatin1String("Currency"), Qt::CaseInsensitive) == 0 ? QString::fromLatin1(kFormatoMoneda) : dado;
    PatronNumero p;
    qsizetype ini = -1, fin = -1;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (ini < 0) ini = i;
            fin = i;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && ini >= 0) {
            fin = i;
        }
    }
    // Without a placeholder the whole pattern is prefix and no decimals are asked for, so the
    // value follows it rounded to an integer: "kg" with 12.6 gives "kg13".
    if (ini < 0) { p.prefijo = patron; return p; }
    // A trailing point or comma belongs to the number only when digits follow it.
    while (fin > ini && (patron.at(fin) == QLatin1Char('.') || patron.at(fin) == QLatin1Char(',')))
        --fin;
    p.prefijo = patron.left(ini);
    p.sufijo = patron.mid(fin + 1);
    const QString num = patron.mid(ini, fin - ini + 1);
    const qsizetype punto = num.indexOf(QLatin1Char('.'));
    const QString ent = punto < 0 ? num : num.left(punto);
    const QString dec = punto < 0 ? QString() : num.mid(punto + 1);
    p.agrupar = ent.contains(QLatin1Char(','));
    for (QChar c : ent) if (c == QLatin1Char('0')) ++p.enterosMinimos;
    for (QChar c : dec) {
        if (c == QLatin1Char('0')) ++p.decimalesFijos;
        else if (c == QLatin1Char('#')) ++p.decimalesOpcionales;
    }
    // The sign may stand before or after the number. It stays in the text, and the flag makes
    // FormatoNumero multiply by 100.
    p.porcentaje = p.prefijo.contains(QLatin1Char('%')) || p.sufijo.contains(QLatin1Char('%'));
    return p;
}

// A screen formats every figure with one of a few patterns: each is read once per thread.
const PatronNumero& analizar(const QString& patron)
{
    thread_local std::vector<std::pair<QString, PatronNumero>> leidos;
    for (const auto& [texto, p] : leidos)
        if (texto == patron) return p;
    // The bound keeps the linear search short. Clearing or growing the vector invalidates earlier
    // references, so a caller may use the returned one only until the next call with a new pattern
    // on the same thread.
    if (leidos.size() >= 64) leidos.clear();
    leidos.emplace_back(patron, leerPatron(patron));
    return leidos.back().second;
}

// Every figure a screen shows passes here: the text is built once, in place.
QString aplicarPatron(bool negativo, QString entera, QString fraccion, const PatronNumero& p)
{
    // entera: digits without sign; fraccion: exactly decimalesFijos+decimalesOpcionales digits.
    while (fraccion.size() > p.decimalesFijos && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
    // A pattern with no "0" before the point shows no integer zero: 0.5 under "#.00" becomes
    // ".50".
    if (entera == QLatin1String("0") && p.enterosMinimos == 0) entera.clear();
    if (entera.size() < p.enterosMinimos) entera = entera.rightJustified(p.enterosMinimos, QLatin1Char('0'));
    bool todoCero = true;
    for (const QString* parte : {&entera, &fraccion})
        for (QChar c : *parte) if (c.isDigit() && c != QLatin1Char('0')) todoCero = false;
    const qsizetype n = entera.size();
    QString r;
    r.reserve(2 + p.prefijo.size() + n + n / 3 + 1 + fraccion.size() + p.sufijo.size());
    // The sign is dropped when no digit other than zero is left, as when a Dinero of -0.0040 is
    // shown with two decimals. It goes before the prefix: "-Q 5.00".
    if (negativo && !todoCero) r += QLatin1Char('-');
    r += p.prefijo;
    const qsizetype inicio = r.size();
    if (p.agrupar) {
        for (qsizetype i = 0; i < n; ++i) {
            // Counts the digits still to come: with the seven digits of 1234567, commas fall
            // before indexes 1 and 4, giving 1,234,567.
            if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char(',');
            r += entera.at(i);
        }
    } else {
        r += entera;
    }
    if (!fraccion.isEmpty()) {
        r += QLatin1Char('.');
        r += fraccion;
    }
    // Zero under a pattern made only of "#" has lost all its digits by now; one is put back so
    // that the figure is not blank.
    if (r.size() == inicio) r += QLatin1Char('0');
    r += p.sufijo;
    return r;
}

} // namespace

QString FormatoNumero(double v, const QString& patron)
{
    if (patron.isEmpty()) return TextoValor(v);
    const PatronNumero& p = analizar(patron);
    // Scaled before rounding, so the decimals of the pattern apply to the percentage: 0.125 under
    // "0.0%" gives "12.5%".
    if (p.porcentaje) v *= 100.0;
    const int dec = p.decimalesFijos + p.decimalesOpcionales;
    const double r = Redondear(v, dec);
    // Optional decimals are printed too, because aplicarPatron expects the full count and trims
    // the zeros itself: 1234.5 under "#,##0.####" arrives as "1234" and "5000" and leaves as
    // "1,234.5".
    const QString t = QString::number(std::fabs(r), 'f', dec);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    return aplicarPatron(r < 0, punto < 0 ? t : t.left(punto), punto < 0 ? QString() : t.mid(punto + 1), p);
}

// Takes its digits from the fixed-point amount rather than from a double, except for percentages
// and the empty pattern, which go through aDouble.
QString FormatoNumero(const Dinero& v, const QString& patron)
{
    if (patron.isEmpty()) return TextoValor(v.aDouble());
    const PatronNumero& p = analizar(patron);
    if (p.porcentaje) return FormatoNumero(v.aDouble(), patron);
    const int dec = qMin(4, p.decimalesFijos + p.decimalesOpcionales);
    const QString t = v.abs().aTexto(dec);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    QString frac = punto < 0 ? QString() : t.mid(punto + 1);
    const int quiere = p.decimalesFijos + p.decimalesOpcionales;
    // Dinero has four decimals at most; a pattern that asks for more gets zeros on the right,
    // which keeps the digit count aplicarPatron relies on.
    if (frac.size() < quiere) frac = frac.leftJustified(quiere, QLatin1Char('0'));
    return aplicarPatron(v.esNegativo(), punto < 0 ? t : t.left(punto), frac, p);
}

namespace {
const char* const kMeses[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                "jul", "ago", "sep", "oct", "nov", "dic"};
const char* const kMesesLargos[12] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                      "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
// Monday comes first because QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday. The accented
// names are why these are read as UTF-8.
const char* const kDias[7] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

QString capital(const QString& s, bool mayuscula)
{
    if (!mayuscula || s.isEmpty()) return s;
    return s.left(1).toUpper() + s.mid(1);
}
} // namespace

// Walks the pattern by runs of one letter, ignoring case; the length of the run picks the form,
// and the case of its first letter decides whether a name is capitalised. Other characters are
// copied, and there is no way to escape a pattern letter. An invalid date gives empty text.
QString FormatoFecha(const QDateTime& v, const QString& patron)
{
    if (!v.isValid()) return {};
    const QDate d = v.date();
    const QTime t = v.time();
    QString r;
    bool despuesDeHora = false;
    qsizetype i = 0;
    const qsizetype n = patron.size();
    auto corrida = [&](QChar c) {
        qsizetype j = i;
        while (j < n && patron.at(j).toLower() == c.toLower()) ++j;
        return j - i;
    };
    while (i < n) {
        const QChar c = patron.at(i);
        const QChar l = c.toLower();
        const qsizetype k = corrida(c);
        if (l == QLatin1Char('d')) {
            if (k == 1) r += QString::number(d.day());
            else if (k == 2) r += QString::number(d.day()).rightJustified(2, QLatin1Char('0'));
            else if (k == 3) r += capital(QString::fromUtf8(kDias[d.dayOfWeek() - 1]).left(3), c.isUpper());
            else r += capital(QString::fromUtf8(kDias[d.dayOfWeek() - 1]), c.isUpper());
            despuesDeHora = false;
        } else if (l == QLatin1Char('y')) {
            r += k <= 2 ? QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'))
                        : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            despuesDeHora = false;
        } else if (l == QLatin1Char('h')) {
            // The hour is on the 24-hour clock for both "h" and "H".
            int h = t.hour();
            r += k >= 2 ? QString::number(h).rightJustified(2, QLatin1Char('0')) : QString::number(h);
            // Makes a following "m" or "mm" mean minutes. Separators leave the flag alone, so in
            // "dd/mm/yyyy HH:mm" the first "mm" is the month and the second the minutes, which
            // then clear it.
            despuesDeHora = true;
        } else if (l == QLatin1Char('n') || (l == QLatin1Char('m') && despuesDeHora && k <= 2)) {
            r += k >= 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0')) : QString::number(t.minute());
            despuesDeHora = false;
        } else if (l == QLatin1Char('m')) {
            if (k == 1) r += QString::number(d.month());
            else if (k == 2) r += QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
            else if (k == 3) r += capital(QString::fromLatin1(kMeses[d.month() - 1]), c.isUpper());
            else r += capital(QString::fromLatin1(kMesesLargos[d.month() - 1]), c.isUpper());
        } else if (l == QLatin1Char('s')) {
            r += k >= 2 ? QString::number(t.second()).rightJustified(2, QLatin1Char('0')) : QString::number(t.second());
        } else {
            r += c;
            i += 1;
            continue;
        }
        i += k;
    }
    return r;
}

QString FormatoFecha(const QDate& v, const QString& patron)
{
    return FormatoFecha(QDateTime(v, QTime(0, 0)), patron);
}

QString TextoFecha(const QDate& v) { return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate FechaDesdeTexto(const QString& texto)
{
    // SQLite hands every date back as "yyyy-MM-dd" text; a list of thousands of rows reads it
    // without the patterns below.
    if (texto.size() >= 10 && texto[4] == u'-' && texto[7] == u'-') {
        int partes[3] = {0, 0, 0};
        bool digitos = true;
        // These are the digit positions of "yyyy-MM-dd", without the dashes at 4 and 7; indexes 0
        // to 3 build the year, 5 and 6 the month, 8 and 9 the day.
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char16_t c = texto[i].unicode();
            if (c < u'0' || c > u'9') {
                digitos = false;
                break;
            }
            int& parte = partes[i < 4 ? 0 : i < 7 ? 1 : 2];
            parte = parte * 10 + (c - u'0');
        }
        // Whatever follows the tenth character is ignored, so a timestamp gives its date. An
        // impossible day such as 2024-02-30 comes back as an invalid QDate.
        if (digitos) return QDate(partes[0], partes[1], partes[2]);
    }
    const QString t = texto.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    // Anchored at the end, unlike the ISO pattern: a day-first date followed by a time is not
    // accepted.
    static const QRegularExpression dia(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2,4})$"));
    auto m = iso.match(t);
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = dia.match(t);
    if (m.hasMatch()) {
        int anio = m.captured(3).toInt();
        // For example, 29 becomes 2029 and 30 becomes 1930.
        if (m.captured(3).size() <= 2) anio += anio < 30 ? 2000 : 1900; // two-digit years as the desktop reads them
        return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
    }
    return {};
}

QDate LeerFecha(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return FechaDesdeTexto(v.toString());
}

QDateTime LeerFechaHora(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Last resort for day-first dates and for text that merely begins with an ISO date; the result
    // is at midnight, whatever followed the date.
    if (!dt.isValid()) {
        const QDate d = FechaDesdeTexto(s);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QString TextoValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Rounding comes first so that halves are settled by Redondear and not by the printing.
        // 12.5 is then printed as "12.5000" and trimmed to "12.5"; 3 passes through "3." before
        // losing its point.
        const double d = Redondear(v.toDouble(), 4);
        QString s = QString::number(d, 'f', 4);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        // Redondear returns negative zero for zero and for tiny negative values, so a sign may be
        // left over.
        if (s == QLatin1String("-0")) s = QStringLiteral("0");
        return s;
    }
    case QMetaType::QDate:
        return TextoFecha(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is taken as a date without a time, so a real 00:00:00 is not shown.
        if (dt.time() == QTime(0, 0)) return TextoFecha(dt.date());
        return TextoFecha(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QString: {
        // SQLite hands dates back as ISO text.
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T](\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?))?$"));
        const QString s = v.toString();
        // Most text is not a date: the pattern's fixed dashes rule it out before the match,
        // which filtering a long list would otherwise run on every cell.
        if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-')) return s;
        const auto m = iso.match(s);
        if (m.hasMatch()) {
            const QDateTime dt = LeerFechaHora(s);
            // The captured group tells whether the text had a time part. The call carries a date
            // type, so it cannot come back to this case. Text shaped like a date but impossible,
            // such as "2024-02-30", is returned unchanged.
            if (dt.isValid()) return TextoValor(m.capturedLength(1) > 0 ? QVariant(dt) : QVariant(dt.date()));
        }
        return s;
    }
    default:
        // The type id of Dinero is assigned at run time, so it cannot be a case label.
        if (v.typeId() == qMetaTypeId<Dinero>()) return TextoValor(v.value<Dinero>().aDouble());
        return v.toString();
    }
}

QString SinApostrofes(QString texto)
{
    texto.replace(QLatin1Char('\''), QLatin1Char('`'));
    return texto;
}

namespace Cp1252 {
namespace {
// 0x80..0x9F; 0 marks the five unassigned bytes, which map to the C1 control of the same value.
const char16_t kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Outside 0x80..0x9F a byte and its Unicode character have the same value, so the table covers
// just that block.
char16_t aUnicode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0 && kAlto[b - 0x80] != 0) return kAlto[b - 0x80];
    return b;
}
} // namespace

QByteArray aBytes(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) { r += char(u); continue; }
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            // Unassigned slots compare against their own C1 value, mirroring aUnicode: U+0081
            // matches at index 1 and gives 0x81, as U+20AC gives 0x80 at index 0.
            const char16_t m = kAlto[i] != 0 ? kAlto[i] : char16_t(0x80 + i);
            if (m == u) { b = char(0x80 + i); break; }
        }
        r += b;
    }
    return r;
}

QString aTexto(const QByteArray& bytes)
{
    QString r;
    r.reserve(bytes.size());
    // char may be signed; without the cast a byte from 0x80 up would turn negative and become a
    // wrong character.
    for (char b : bytes) r += QChar(aUnicode(static_cast<unsigned char>(b)));
    return r;
}
} // namespace Cp1252

} // namespace zelbo
