/*
 * Does the arithmetic of serial ranges on plain texts, without touching the database. LargoPrefijo
 * uses DigitosFinales to split a pair into head and tail, and ContarRango subtracts the tails that
 * ValorSerie reads after that head.
 */
#include "catalog/Series.h"

#include <algorithm>

namespace zelbo::series {

namespace {
constexpr int kMaxCola = 10;
}

int DigitosFinales(const QString& s)
{
    int n = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to 0-9, which
    // ValorSerie can read.
    for (qsizetype i = s.size() - 1; i >= 0 && s.at(i).isDigit() && s.at(i).unicode() < 128; --i) ++n;
    return std::min(n, kMaxCola);
}

namespace {
bool cabezasIguales(QStringView a, QStringView b)
{
    if (a == b) return true;
    if (a.size() != b.size()) return false;
    const QChar arroba(QLatin1Char('@'));
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i) && a.at(i) != arroba && b.at(i) != arroba) return false;
    return true;
}
} // namespace

bool PrefijosIguales(const QString& a, const QString& b) { return cabezasIguales(a, b); }

int LargoPrefijo(const QString& a, const QString& b)
{
    // The shorter tail rules: "A098" and "A102" share the head "A", but "A99" and "A100" leave "A"
    // and "A1", which differ, giving -1.
    const int x = std::min(DigitosFinales(a), DigitosFinales(b));
    const QStringView ca = x ? QStringView(a).left(a.size() - x) : QStringView();
    const QStringView cb = x ? QStringView(b).left(b.size() - x) : QStringView();
    return cabezasIguales(ca, cb) ? int(ca.size()) : -1;
}

qint64 ValorSerie(const QString& s, int largoCabeza)
{
    // Eighteen digits fit in 64 bits; a tail is at most ten.
    qint64 v = 0;
    int digitos = 0;
    for (qsizetype i = largoCabeza; i < s.size() && digitos < 18; ++i, ++digitos) {
        const QChar c = s.at(i);
        if (c.unicode() < '0' || c.unicode() > '9') break;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

qint64 ContarRango(const QString& primero, const QString& ultimo)
{
    if (primero.isEmpty() || ultimo.isEmpty() || primero == ultimo) return 0;
    const int h = LargoPrefijo(primero, ultimo);
    if (h < 0) return 0;
    // "A098" to "A102" gives 102 - 98 + 1 = 5.
    const qint64 n = ValorSerie(ultimo, h) - ValorSerie(primero, h) + 1;
    return n < 0 ? 0 : n;
}

QString RellenarCeros(qint64 valor, int ancho)
{
    return QString::number(valor).rightJustified(ancho, QLatin1Char('0'));
}

} // namespace zelbo::series
