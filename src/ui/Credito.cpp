/*
 * Decides whether a sale to a client may go on, first from the due dates of the open receivables,
 * then from the client's state. The first part may ask the user; the second can still overrule a
 * yes.
 */
#include "ui/Credito.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"

#include <QDate>

namespace mdlPrincipal {

bool VerificarCredito(int IdCliente)
{
    using namespace zelbo;
    bool resultado = true;
    // Open receivables of the client, each with whether a payment on it was made with a document
    // that has since been rejected (state 3).
    QSqlQuery q = EjecutarSql(QStringLiteral(
        "SELECT Clientes.Estado, CuentasC.FechaV, "
        "(SELECT COUNT(*) FROM AbonosC JOIN DocPago ON AbonosC.Estado = DocPago.IdDocPago "
        "WHERE AbonosC.IdCuenta = CuentasC.IdCuenta AND DocPago.IdDocPago <> 0 AND DocPago.Estado = 3) AS Rechazados "
        "FROM CuentasC JOIN Clientes ON CuentasC.IdCliente = Clientes.IdCliente "
        "WHERE CuentasC.Saldo > 0 AND Clientes.IdCliente = ? ORDER BY CuentasC.FechaV, CuentasC.IdCuenta"),
        {IdCliente});
    bool primera = true, enMora = false, rechazado = false;
    const QDate hoy = QDate::currentDate();
    while (q.next()) {
        // Every row carries the same client state, so the first is enough. State 2 ends the loop
        // before any due date is read, so overdue accounts raise no question.
        if (primera && q.value(0).toInt() == 2) {
            MostrarMensaje(QStringLiteral("El cliente tiene Crédito temporal."), Estilo::Informacion | Estilo::SoloAceptar);
            enMora = false;
            break;
        }
        primera = false;
        const QDate vence = LeerFecha(q.value(1));
        // An account due today is not yet overdue: one due on the 10th counts from the 11th.
        // Missing or empty dates never count.
        if (vence.isValid() && vence != FechaVacia() && vence < hoy) {
            enMora = true;
            rechazado = rechazado || q.value(2).toInt() > 0;
        }
    }
    q.finish();
    if (enMora) {
        const QString texto = rechazado
            ? QStringLiteral("El Cliente tiene Cuenta en mora \r\ndebido a cheque(s) rechazado(s).\r\n¿Desea efectuar la venta?")
            : QStringLiteral("El cliente tiene cuenta en mora.\r\n¿Desea efectuar la venta?");
        // The authorization is requested only after a yes; a no already settles the result.
        resultado = MostrarMensaje(texto, Estilo::SiNo | Estilo::Pregunta) == Respuesta::Si && AutorizarAcceso(1);
    }
    // Read separately because the query above returns no rows for a client without open balances.
    // A null or missing state does not block.
    const QVariant estado = ValorSql(QStringLiteral("SELECT Estado FROM Clientes WHERE IdCliente = ?"), {IdCliente});
    if (estado.isValid() && !estado.isNull() && estado.toInt() == 0) {
        MostrarMensaje(QStringLiteral("Cliente bloqueado. "), Estilo::Critico | Estilo::SoloAceptar);
        return false;
    }
    return resultado;
}

} // namespace mdlPrincipal
