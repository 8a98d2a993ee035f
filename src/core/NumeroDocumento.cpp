#include "core/NumeroDocumento.h"

namespace zelbo {

std::optional<qint64> LeerNumeroDocumento(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Only digits: a sign, a decimal point, an exponent or a letter is no document number, and a
    // leading-number reading would turn "13.7" into 13 or "1e3" into 1000.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    qsizetype primera = 0;
    while (primera < t.size() - 1 && t.at(primera) == QLatin1Char('0')) ++primera;
    // Counted before reading: twenty digits would not fit the reading's 64 bits and would wrap.
    if (t.size() - primera > 10) return std::nullopt;
    const qint64 n = t.mid(primera).toLongLong();
    if (n < 1 || n > kNumeroDocumentoMaximo) return std::nullopt;
    return n;
}

QString TextoNumeroInvalido(const QString& texto)
{
    return QStringLiteral("El número \"%1\" no es válido: el número del documento es un número entero de 1 a %2.")
        .arg(texto.trimmed())
        .arg(kNumeroDocumentoMaximo);
}

} // namespace zelbo
