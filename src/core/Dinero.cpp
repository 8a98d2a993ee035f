/*
 * Builds, rounds and prints money held as a signed 64-bit count of ten-thousandths. Numbers, text
 * and database values are scaled to that count on the way in, and results pass through
 * desdeDiezmilesimas, which keeps the range symmetric. That symmetry is what lets the rounding
 * methods negate any amount without overflow. Overflow ends in ErrorMonto, except in desdeTexto
 * when the caller passes `ok`.
 */
#include "core/Dinero.h"

#include "core/Conexion.h"

#include <cmath>

namespace zelbo {

namespace {
qint64 potencia10(int n) { qint64 p = 1; while (n-- > 0) p *= 10; return p; }

// Ten-thousandths given as a floating-point number, rounded, or ErrorMonto. 2^63 is the first
// double past the range; everything below it converts exactly enough to round.
qint64 redondearEscalado(long double v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 9223372036854775808.0L) throw ErrorMonto();
    return std::llround(v);
}
}

Dinero Dinero::desdeDouble(double v)
{
    return desdeDiezmilesimas(redondearEscalado((long double)v * (long double)kEscala));
}

Dinero Dinero::desdeEntero(qint64 unidades)
{
    qint64 r = 0;
    if (__builtin_mul_overflow(unidades, kEscala, &r)) throw ErrorMonto();
    return desdeDiezmilesimas(r);
}

// Works on the digits themselves, never through a double. Either side of the point may be empty,
// as in ".5" or "5.", but not both.
Dinero Dinero::desdeTexto(const QString& texto, bool* ok)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char(','));
    bool neg = false;
    if (t.startsWith(QLatin1Char('-'))) { neg = true; t.remove(0, 1); }
    else if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? t : t.left(punto);
    const QString fraccion = punto < 0 ? QString() : t.mid(punto + 1);
    auto soloDigitos = [](const QString& s) {
        for (QChar c : s) if (!c.isDigit()) return false;
        return true;
    };
    if ((entera.isEmpty() && fraccion.isEmpty()) || !soloDigitos(entera) || !soloDigitos(fraccion)) {
        if (ok) *ok = false;
        return {};
    }
    // Leading zeros carry no magnitude; what remains must fit the range.
    qsizetype inicio = 0;
    while (inicio < entera.size() && entera.at(inicio) == QLatin1Char('0')) ++inicio;
    qint64 v = 0;
    // Padded on the right so that the digits count ten-thousandths: "5" becomes "5000".
    const QString cuatro = fraccion.left(4).leftJustified(4, QLatin1Char('0'));
    // Fifteen digits always fit in qint64, but their product with the scale may not, hence the
    // checked steps. The fifth decimal alone decides the rounding, and its carry runs through the
    // sum: "0.00995" gives 99 + 1 = 100, or 0.0100.
    const bool fuera = entera.size() - inicio > 15
        || __builtin_mul_overflow(entera.mid(inicio).toLongLong(), kEscala, &v)
        || __builtin_add_overflow(v, cuatro.toLongLong() + (fraccion.size() > 4 && fraccion.at(4).digitValue() >= 5 ? 1 : 0), &v);
    if (fuera) {
        if (!ok) throw ErrorMonto();
        *ok = false;
        return {};
    }
    if (ok) *ok = true;
    return desdeDiezmilesimas(neg ? -v : v);
}

Dinero Dinero::desdeVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::ULongLong:
        // Past the signed range it would read back as a negative count.
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) throw ErrorMonto();
        return desdeEntero(v.toLongLong());
    // Integers are whole units, not ten-thousandths.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return desdeEntero(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return desdeDouble(v.toDouble());
    default:
        if (v.canConvert<Dinero>() && v.typeId() == qMetaTypeId<Dinero>()) return v.value<Dinero>();
        // With no `ok` passed, text that is not a number reads as 0 and an amount out of range
        // throws.
        return desdeTexto(v.toString());
    }
}

QString Dinero::aTextoSql() const { return aTexto(4); }

QVariant Dinero::aVariant() const
{
    if (MotorActual() == Motor::SQLite) return aDouble();
    return aTextoSql();
}

Dinero Dinero::redondeado(int decimales) const
{
    decimales = qBound(0, decimales, 4);
    const qint64 paso = potencia10(4 - decimales);
    const qint64 a = diezmilesimas_ < 0 ? -diezmilesimas_ : diezmilesimas_;
    // With two decimals paso is 100: 1.2350 is 12350, cut to 12300, and the remainder 50 doubled
    // reaches 100, so one step is added and the result is 1.2400.
    qint64 r = a / paso * paso;
    if (a % paso * 2 >= paso && __builtin_add_overflow(r, paso, &r)) throw ErrorMonto();
    return desdeDiezmilesimas(diezmilesimas_ < 0 ? -r : r);
}

Dinero Dinero::redondeadoBancario(int decimales) const
{
    decimales = qBound(0, decimales, 4);
    const qint64 paso = potencia10(4 - decimales);
    if (paso == 1) return *this;
    const qint64 a = diezmilesimas_ < 0 ? -diezmilesimas_ : diezmilesimas_;
    qint64 q = a / paso;
    const qint64 resto = a % paso;
    // Above half goes up; exactly half goes up only from an odd quotient. With two decimals 1.2250
    // has quotient 122 and stays at 1.22, while 1.2350 has 123 and becomes 1.24.
    if (resto * 2 > paso || (resto * 2 == paso && (q % 2) == 1)) ++q;
    qint64 r = 0;
    if (__builtin_mul_overflow(q, paso, &r)) throw ErrorMonto();
    return desdeDiezmilesimas(diezmilesimas_ < 0 ? -r : r);
}

QString Dinero::aTexto(int decimales) const
{
    decimales = qBound(0, decimales, 4);
    // Rounded before the digits are split, so a carry reaches the integer part: 0.9960 with two
    // decimals prints "1.00".
    const qint64 v = redondeado(decimales).diezmilesimas_;
    const quint64 a = v < 0 ? 0 - quint64(v) : quint64(v);
    // Written from the last digit back: amounts are shown on every key of a sale.
    char texto[32];
    int i = int(sizeof texto);
    if (decimales > 0) {
        quint64 frac = (a % quint64(kEscala)) / quint64(potencia10(4 - decimales));
        for (int d = 0; d < decimales; ++d, frac /= 10) texto[--i] = char('0' + frac % 10);
        texto[--i] = '.';
    }
    quint64 entera = a / quint64(kEscala);
    // Runs at least once, so amounts below one keep their leading zero.
    do {
        texto[--i] = char('0' + entera % 10);
        entera /= 10;
    } while (entera > 0);
    // Tests the rounded value, so -0.0040 with two decimals prints "0.00" without a sign.
    if (v < 0) texto[--i] = '-';
    return QString::fromLatin1(texto + i, qsizetype(sizeof texto) - i);
}

Dinero Dinero::operator*(double factor) const
{
    // long double keeps the product of a 15-digit amount and a rate exact enough to round.
    return desdeDiezmilesimas(redondearEscalado((long double)diezmilesimas_ * (long double)factor));
}

Dinero Dinero::operator/(double divisor) const
{
    if (divisor == 0.0) return {};
    // A divisor close to zero can still push the quotient out of range, which throws.
    return desdeDiezmilesimas(redondearEscalado((long double)diezmilesimas_ / (long double)divisor));
}

} // namespace zelbo
