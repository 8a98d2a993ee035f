/*
 * Checks a typed amount for sign, zero and limit, returning the first refusal.
 */
#include "core/MontoTecleado.h"

namespace zelbo {

QString RechazoMonto(Dinero monto, const QString& nombre, bool ceroAdmitido)
{
    if (monto < Dinero()) return QStringLiteral("\"%1\" no admite montos negativos.").arg(nombre);
    if (monto.esCero() && !ceroAdmitido) return QStringLiteral("\"%1\" debe ser mayor que cero.").arg(nombre);
    // The limit itself passes; the text below repeats it and must change with it.
    if (monto > kMontoTecleadoMaximo)
        return QStringLiteral("\"%1\" admite hasta %2.").arg(nombre, QStringLiteral("9,999,999,999,999.99"));
    return {};
}

} // namespace zelbo
