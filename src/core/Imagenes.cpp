/*
 * Writes a cost in letters by replacing its digits one by one.
 */
#include "core/Imagenes.h"

#include "core/Preferencias.h"

namespace mdlPrincipal {

QString CostoEnCodigo(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (zelbo::stCodigoCosto.isEmpty()) return t;
    QString r;
    for (const QChar c : t) {
        // The digit is the index, so stLetrasCosto needs entries 0 to 9.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += zelbo::stLetrasCosto[c.unicode() - '0'];
        else r += c;
    }
    return r;
}

} // namespace mdlPrincipal
