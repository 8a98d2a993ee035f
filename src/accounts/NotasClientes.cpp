/*
 * Supports the customers' credit and debit note screens: it proposes the next number, splits the
 * detail text into rows and checks a note before it is saved. The two checks clean the texts
 * inside the note they receive and stop at the first failure, naming where possible the field to
 * focus; an empty result means the note passed.
 */
#include "accounts/NotasClientes.h"

#include "core/Conexion.h"
#include "core/MontoTecleado.h"
#include "posting/PosteoNotas.h"
#include "sales/ClienteRapido.h"
#include "schema/Codigos.h"

namespace zelbo::notas {

// A highest number of 41 proposes 42, and an empty table 1. Nothing is reserved, so two screens
// may get the same proposal. The table name is joined into the SQL, as names cannot be bound, and
// must come from code, never from typed text.
qint64 ProponerNumero(const QString& tabla)
{
    const QVariant mayor = ValorSql(QStringLiteral("SELECT MAX(NDoc) FROM ") + tabla + QStringLiteral(" WHERE Tipo = ?"),
                                    {codigos::TiposNota::Cliente});
    return mayor.isNull() ? 1 : mayor.toLongLong() + 1;
}

// Rows are parted by ';' and fields by '~': "a~b~c;d~e;" gives (a, b, c) and (d, e, empty). Empty
// text still gives one row of three empty fields.
QVector<QStringList> FilasDetalle(const QString& detalle)
{
    QStringList filas = detalle.trimmed().split(QLatin1Char(';'));
    // A separator in the last place opens no row.
    if (filas.size() > 1 && filas.last().isEmpty()) filas.removeLast();
    QVector<QStringList> r;
    for (const QString& f : filas) {
        QStringList campos = f.split(QLatin1Char('~'));
        while (campos.size() < 3) campos << QString();
        // A fourth field and beyond are dropped, so callers can index 0 to 2 freely.
        r.append(campos.mid(0, 3));
    }
    return r;
}

namespace {

FallaNota falla(const QString& mensaje, int estilo, const QString& titulo, const QString& foco = QString())
{
    return {mensaje, estilo, titulo, foco};
}

} // namespace

FallaNota ValidarNotaCredito(DatosNota& d)
{
    const QString titulo = QStringLiteral("Notas de Crédito");
    d.cliente = TextoLimpio(d.cliente);
    d.razon = TextoLimpio(d.razon);
    if (d.cliente.isEmpty() || d.idCliente == 0) return falla(QStringLiteral("Cliente"), 32, titulo, QStringLiteral("txtCliente"));
    if (const QString r = RevisarNumeroCredito(codigos::TiposNota::Cliente, d.idCliente, d.nDoc, d.idDoc); !r.isEmpty())
        return falla(r, 48, titulo);
    if (d.razon.isEmpty()) return falla(QStringLiteral("Razón"), 32, titulo, QStringLiteral("txtRazon"));
    // A note with segundoPlano set may carry an amount of 0.
    if (!d.segundoPlano && d.monto.esCero()) return falla(QStringLiteral("Monto"), 32, titulo, QStringLiteral("txtMonto"));
    if (const QString r = RechazoMonto(d.monto, QStringLiteral("Monto"), true); !r.isEmpty()) return falla(r, 48, titulo, QStringLiteral("txtMonto"));
    if (d.monto < d.liquidado) return falla(QStringLiteral("Monto menor a Liquidado"), 48, titulo, QStringLiteral("txtMonto"));
    // A balance in favour of 0 sets no ceiling; with 100, an amount of 100 passes and 120 is
    // refused.
    if (!d.saldoAFavor.esCero() && d.monto > d.saldoAFavor)
        return falla(QStringLiteral("Monto mayor que Saldo a favor."), 48, QString(), QStringLiteral("txtMonto"));
    return {};
}

FallaNota ValidarNotaDebito(DatosNota& d)
{
    const QString titulo = QStringLiteral("Notas de Débito");
    d.cliente = TextoLimpio(d.cliente);
    d.razon = TextoLimpio(d.razon);
    if (d.cliente.isEmpty() || d.idCliente == 0) return falla(QStringLiteral("Cliente"), 32, titulo, QStringLiteral("txtCliente"));
    if (const QString r = RevisarNumeroDebito(codigos::TiposNota::Cliente, d.idCliente, d.nDoc, d.idDoc); !r.isEmpty())
        return falla(r, 48, titulo);
    if (d.razon.isEmpty()) return falla(QStringLiteral("Razón"), 32, titulo, QStringLiteral("txtRazon"));
    // Zero is refused here whatever segundoPlano says, and neither the settled amount nor the
    // balance in favour is compared.
    if (d.monto.esCero()) return falla(QStringLiteral("Monto"), 32, titulo, QStringLiteral("txtMonto"));
    if (const QString r = RechazoMonto(d.monto, QStringLiteral("Monto")); !r.isEmpty()) return falla(r, 48, titulo, QStringLiteral("txtMonto"));
    return {};
}

} // namespace zelbo::notas
