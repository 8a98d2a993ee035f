/*
 * Keeps an amount's exact value and the text written for it as properties of the line edit, so
 * that LeerMonto can tell an untouched field from an edited one.
 */
#include "sales/CampoMonto.h"

#include "core/Conversion.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QVariant>

namespace zelbo::ventas {

namespace {
const char* const kMonto = "zelboMonto";
const char* const kTexto = "zelboMontoTexto";
}

void PonerMonto(QLineEdit* campo, Dinero monto, const QString& formato)
{
    const QString texto = FormatoNumero(monto, formato);
    campo->setText(texto);
    campo->setProperty(kMonto, QVariant::fromValue(monto.diezmilesimas()));
    campo->setProperty(kTexto, texto);
}

Dinero LeerMonto(const QLineEdit* campo)
{
    const QVariant exacto = campo->property(kMonto);
    // With a two-decimal format, 12.3456 shows as 12.35 but still reads back as 12.3456.
    if (exacto.isValid() && campo->property(kTexto).toString() == campo->text())
        return Dinero::desdeDiezmilesimas(exacto.toLongLong());
    // Drops currency signs and thousands commas: "Q 1,250.50" becomes "1250.50".
    static const QRegularExpression ajeno(QStringLiteral("[^0-9.\\-]"));
    return Dinero::desdeTexto(campo->text().remove(ajeno));
}

} // namespace zelbo::ventas
