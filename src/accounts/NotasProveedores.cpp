/*
 * Checks a supplier's credit or debit note before it is stored. Both public functions run one
 * routine and differ only in the caption and in the number check it calls. The routine cleans the
 * supplier name and the reason inside the caller's struct, then stops at the first check that
 * fails, so one message at most comes back. An empty result means the note passed.
 */
#include "accounts/NotasProveedores.h"

#include "core/MontoTecleado.h"
#include "posting/PosteoNotas.h"
#include "schema/Codigos.h"

namespace zelbo::notas {

namespace {

QString limpio(QString t) { return t.replace(QLatin1Char('\''), QChar(0x00B4)).trimmed(); }

FallaNota validar(DatosNota& d, bool debito)
{
    const QString titulo = debito ? QStringLiteral("Notas de Débito") : QStringLiteral("Notas de Crédito");
    d.cliente = limpio(d.cliente);
    d.razon = limpio(d.razon);
    if (d.cliente.isEmpty()) return {QStringLiteral("Proveedor"), 32, titulo, QStringLiteral("txtProveedor")};
    const int tipo = codigos::TiposNota::Proveedor;
    const QString repetido = debito ? RevisarNumeroDebito(tipo, d.idCliente, d.nDoc, d.idDoc)
                                    : RevisarNumeroCredito(tipo, d.idCliente, d.nDoc, d.idDoc);
    if (!repetido.isEmpty()) return {repetido, 48, titulo, QString()};
    if (d.razon.isEmpty()) return {QStringLiteral("Razón"), 32, titulo, QStringLiteral("txtRazon")};
    // A note of nothing, or of less than nothing, is no note.
    if (d.monto <= Dinero()) return {QStringLiteral("Monto"), 32, titulo, QStringLiteral("txtMonto")};
    if (const QString rechazo = RechazoMonto(d.monto, QStringLiteral("Monto")); !rechazo.isEmpty())
        return {rechazo, 48, titulo, QStringLiteral("txtMonto")};
    // An amount equal to what is applied passes: with 100.00 applied, 100.00 is accepted and 99.99
    // refused.
    if (d.monto < d.liquidado) return {QStringLiteral("Monto menor ada liquidado"), 48, titulo, QStringLiteral("txtMonto")};
    return {};
}

} // namespace

FallaNota ValidarNotaCreditoProveedor(DatosNota& d) { return validar(d, false); }
FallaNota ValidarNotaDebitoProveedor(DatosNota& d) { return validar(d, true); }

} // namespace zelbo::notas
