#pragma once
// Fixed text forms of numbers and dates (never the machine's locale) and the implicit
// conversions that screens lean on: leading-number parse, banker's rounding, truncation.

#include "core/Dinero.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zelbo {

/// Leading number of a text: blanks skipped, then sign, digits, one point, exponent.
/// Empty or non-numeric text gives 0 ("12abc" gives 12, "  3.5 kg" gives 3.5).
double Val(const QString& texto);
/// Integer with halves to the even integer (2.5 → 2, 3.5 → 4, -2.5 → -2).
qint64 RedondeoBancario(double v);
/// Integer part, towards zero.
qint64 Truncar(double v);
/// Rounds to `decimales` with halves away from zero, on the decimal text of the value so
/// that 1.005 rounds to 1.01 as a person expects.
double Redondear(double v, int decimales);

/// The program's one currency format, which the pattern "Currency" names.
inline constexpr const char* kFormatoMoneda = "Q ###,##0.00";

/// Number formatted by a pattern of the kind the preferences store: "0.00", "#,##0.00",
/// "Q ###,##0.00", "##0.00%", "0", "#,##0.####", or "Currency" (any letter case) for the
/// currency format. Point for decimals, comma for thousands.
QString FormatoNumero(double v, const QString& patron);
QString FormatoNumero(const Dinero& v, const QString& patron);

/// Date or time formatted by a pattern such as "dd/mm/yyyy", "dd/MMM/yyyy", "ddmmyy",
/// "HH:mm", "hh:mm:ss". "m" is the month except right after an hour, as users write it;
/// "mmm" gives the Spanish month abbreviation ("MMM" capitalised).
QString FormatoFecha(const QDateTime& v, const QString& patron);
QString FormatoFecha(const QDate& v, const QString& patron);
/// "dd/mm/yyyy".
QString TextoFecha(const QDate& v);
/// Day-first text ("5/3/2020", "05/03/2020", "05-03-20") or ISO text to a date; invalid
/// date when it is not one.
QDate FechaDesdeTexto(const QString& texto);
/// A date read from the database (QDate, QDateTime or ISO text as SQLite keeps it).
QDate LeerFecha(const QVariant& v);
QDateTime LeerFechaHora(const QVariant& v);
/// Text form of a database value: numbers with a point, at most four decimals and no
/// trailing zeros; dates day first; NULL as empty text.
QString TextoValor(const QVariant& v);

/// The date that stands for "no date".
inline QDate FechaVacia() { return QDate(1900, 1, 1); }

/// Apostrophes typed into a field become grave accents before they reach the database.
QString SinApostrofes(QString texto);

/// Single-byte Windows-1252 text, used by exchanged files, layout files and the scrambler.
/// Every byte maps to one character and back (the five unassigned bytes to U+0081 etc.);
/// a character outside the code page becomes "?".
namespace Cp1252 {
QByteArray aBytes(const QString& texto);
QString aTexto(const QByteArray& bytes);
}

} // namespace zelbo
