/*
 * Holds a number box's content as text and parses it only when Leido or Numero asks, so blank
 * gives 0 while unreadable text gives nothing or is refused.
 */
#include "posting/NumeroTecleado.h"

#include "posting/PosteoSql.h"

namespace zelbo {

NumeroTecleado NumeroTecleado::DeTexto(const QString& texto)
{
    NumeroTecleado n;
    n.texto_ = texto;
    return n;
}

NumeroTecleado NumeroTecleado::DeValor(const QVariant& valor)
{
    // Any type but QString goes through toLongLong, so an invalid variant becomes 0, nothing
    // typed.
    return valor.typeId() == QMetaType::QString ? DeTexto(valor.toString()) : NumeroTecleado(valor.toLongLong());
}

std::optional<qint64> NumeroTecleado::Leido() const
{
    if (Vacio()) return 0;
    return LeerNumeroDocumento(texto_);
}

qint64 NumeroTecleado::Numero() const
{
    const std::optional<qint64> n = Leido();
    if (!n) posteo::Rechazar(TextoNumeroInvalido(texto_));
    return *n;
}

} // namespace zelbo
