#pragma once
// Fixed-point money with four decimals, the scale of the NUMERIC(19,4) columns.

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <limits>
#include <stdexcept>

namespace zelbo {

/// An amount that money cannot hold: beyond the range of Dinero, or not a finite number.
/// Thrown instead of wrapping into a wrong amount.
class ErrorMonto : public std::range_error {
public:
    ErrorMonto() : std::range_error("Monto no válido") {}
};

class Dinero {
public:
    static constexpr qint64 kEscala = 10000;
    /// The largest amount in ten-thousandths (922,337,203,685,477.5807); the range is symmetric.
    static constexpr qint64 kMaximo = std::numeric_limits<qint64>::max();

    constexpr Dinero() = default;
    constexpr Dinero(int unidades) : diezmilesimas_(qint64(unidades) * kEscala) {}
    /// Throws ErrorMonto for the one value outside the symmetric range.
    static constexpr Dinero desdeDiezmilesimas(qint64 v)
    {
        if (v < -kMaximo) throw ErrorMonto();
        Dinero d;
        d.diezmilesimas_ = v;
        return d;
    }
    /// Rounds to the nearest ten-thousandth, halves away from zero. A value out of range or
    /// not finite throws ErrorMonto.
    static Dinero desdeDouble(double v);
    /// Exact parse of "1234.5", "-0.0001", "1,234.50" (thousands commas are ignored).
    /// Digits beyond the fourth decimal are rounded; a text that is not a number gives 0
    /// and clears *ok. A number out of range clears *ok as well, or throws ErrorMonto when
    /// no `ok` is given.
    static Dinero desdeTexto(const QString& texto, bool* ok = nullptr);
    /// Reads a database value: numbers, decimal text, NULL (= 0). Out of range throws.
    static Dinero desdeVariant(const QVariant& v);
    /// Whole units, checked against the range.
    static Dinero desdeEntero(qint64 unidades);

    constexpr qint64 diezmilesimas() const { return diezmilesimas_; }
    double aDouble() const { return double(diezmilesimas_) / kEscala; }
    /// Decimal text with a point and exactly four decimals, the form bound into SQL.
    QString aTextoSql() const;
    /// Value to bind as a parameter: exact decimal text for PostgreSQL's NUMERIC, a double for
    /// SQLite, which compares an unaffiliated text with a number as unequal.
    QVariant aVariant() const;
    /// Rounded to `decimales` (0..4) with halves away from zero.
    Dinero redondeado(int decimales) const;
    /// Rounded to `decimales` with halves to the even digit.
    Dinero redondeadoBancario(int decimales) const;
    /// Plain text with `decimales` decimals and no grouping ("1234.50").
    QString aTexto(int decimales = 2) const;

    constexpr bool esCero() const { return diezmilesimas_ == 0; }
    constexpr bool esNegativo() const { return diezmilesimas_ < 0; }
    constexpr Dinero abs() const { return desdeDiezmilesimas(diezmilesimas_ < 0 ? -diezmilesimas_ : diezmilesimas_); }

    // Arithmetic that would leave the range throws ErrorMonto instead of wrapping.
    constexpr Dinero operator-() const { return desdeDiezmilesimas(-diezmilesimas_); }
    constexpr Dinero operator+(Dinero o) const
    {
        qint64 r = 0;
        if (__builtin_add_overflow(diezmilesimas_, o.diezmilesimas_, &r)) throw ErrorMonto();
        return desdeDiezmilesimas(r);
    }
    constexpr Dinero operator-(Dinero o) const
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(diezmilesimas_, o.diezmilesimas_, &r)) throw ErrorMonto();
        return desdeDiezmilesimas(r);
    }
    Dinero& operator+=(Dinero o) { return *this = *this + o; }
    Dinero& operator-=(Dinero o) { return *this = *this - o; }
    /// Money times a quantity or rate, rounded to four decimals.
    Dinero operator*(double factor) const;
    Dinero operator*(int factor) const
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(diezmilesimas_, qint64(factor), &r)) throw ErrorMonto();
        return desdeDiezmilesimas(r);
    }
    /// Money divided by a quantity, rounded to four decimals; division by zero gives 0.
    Dinero operator/(double divisor) const;

    constexpr auto operator<=>(const Dinero&) const = default;

private:
    qint64 diezmilesimas_ = 0;
};

} // namespace zelbo

Q_DECLARE_METATYPE(zelbo::Dinero)
