/*
 * Reads, numbers, stores and deletes clients. A proposed code comes with a `contador` flag, which
 * has to be handed on to GuardarCliente so that a number taken from the type's counter is also
 * used up there. Storing and deleting each open their own transaction and confirm it as the last
 * step, after the client, its custom fields and the log row have all been handled.
 */
#include "accounts/Clientes.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <limits>

namespace zelbo::clientes {

namespace {

/// A whole number as the server's cast to a number reads it: blanks around it, a sign, an empty
/// text as 0; nothing when it is anything else or does not fit.
std::optional<qint64> codigoEntero(const QString& codigo)
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?\\d+$"));
    const QString t = codigo.trimmed();
    if (t.isEmpty()) return 0;
    if (!entero.match(t).hasMatch()) return std::nullopt;
    // The pattern has settled the shape, so a failure here means the number does not fit 64 bits.
    // " 007 " gives 7, an empty text 0 and "12A" nothing.
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

} // namespace

std::optional<DatosCliente> LeerCliente(const QString& columna, const QVariant& valor)
{
    // `columna` becomes part of the statement, because a column name cannot be a bound parameter,
    // so it must name a column of the view; `valor` is bound. The fields below are read by
    // position and depend on this column order.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCliente, Nombres, Apellidos, Tel, Direccion, Nit, CreditoMax, Estado, IdTipoC, "
                                             "Cliente, NDias, Codigo FROM VWClientes WHERE ")
                                  + columna + QStringLiteral(" = ? ORDER BY IdCliente"),
                              {valor});
    if (!q.next()) return std::nullopt;
    DatosCliente d;
    d.idCliente = q.value(0).toInt();
    d.nombres = q.value(1).toString();
    d.apellidos = q.value(2).toString();
    d.telefono = q.value(3).toString();
    d.direccion = q.value(4).toString();
    d.nit = q.value(5).toString();
    // NULL leaves the limit unset, which is not the same as a limit of 0.
    if (!q.value(6).isNull()) d.creditoMax = Dinero::desdeVariant(q.value(6)).redondeado(2);
    // A plain toInt would turn NULL into 0 and show the client as blocked.
    d.estado = q.value(7).isNull() ? codigos::EstadosCliente::Habilitado : q.value(7).toInt();
    d.idTipoC = q.value(8).toInt();
    d.tipo = q.value(9).toString();
    d.nDias = q.value(10).toInt();
    d.codigo = q.value(11).toString();
    return d;
}

PropuestaCodigo ProponerCodigo(const QVector<QVariant>& codigos, qint64 nCodigo)
{
    qint64 mayor = 0;
    bool hay = false;
    for (const QVariant& c : codigos) {
        // A NULL code has no say, unlike an empty one, which counts as 0.
        if (c.isNull()) continue;
        const std::optional<qint64> v = codigoEntero(c.toString());
        // The largest 64-bit number is treated like text, since adding one to it would overflow.
        // Codes 3 and "A-1" with a counter of 40 propose 41, flagged as taken from the counter.
        if (!v || *v == std::numeric_limits<qint64>::max()) {
            // A code that is not a whole number: the type numbers its clients by its counter.
            return {nCodigo + 1, true};
        }
        // The first code replaces the starting 0 instead of competing with it: a lone -5 proposes
        // -4, while 3 and 17 propose 18.
        mayor = hay ? std::max(mayor, *v) : *v;
        hay = true;
    }
    return {mayor + 1, false};
}

// Gathers the type's codes and its counter for the overload above; a NULL counter reads as 0.
PropuestaCodigo ProponerCodigo(int idTipoC)
{
    QVector<QVariant> codigos;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Codigo FROM Clientes WHERE IdTipoC = ?"), {idTipoC});
    while (q.next()) codigos.append(q.value(0));
    const qint64 contador = ValorSql(QStringLiteral("SELECT NCodigo FROM TipoClientes WHERE IdTipoC = ?"), {idTipoC}).toLongLong();
    return ProponerCodigo(codigos, contador);
}

void GuardarCliente(DatosCliente& d, bool contador, QVector<CampoCliente>& campos)
{
    Transaccion t;
    // Settled before the writes, because the client row and the counter update both use the type.
    if (d.idTipoC == 0) d.idTipoC = 1;
    // No limit is written as NULL, which LeerCliente turns back into an unset limit.
    const QVariant limite = d.creditoMax ? d.creditoMax->aVariant() : QVariant(QMetaType::fromType<double>());
    // Decided before the write: inserting fills in `d.idCliente`, and the log text further down
    // still has to tell a creation from an update.
    const bool nuevo = d.idCliente == 0;
    EscribirCodigoCliente(d.codigo, d.idCliente, [&] {
        if (nuevo)
            d.idCliente = posteo::Insertar(QStringLiteral("Clientes(IdCliente,IdTipoC,Nombres,Apellidos,Direccion,Nit,Tel,CreditoMax,Estado,NDias,Codigo)"),
                                           QStringLiteral("IdCliente"),
                                           {d.idTipoC, d.nombres, d.apellidos, d.direccion, d.nit, d.telefono, limite, d.estado, d.nDias, d.codigo});
        else
            posteo::Ejecutar(QStringLiteral("UPDATE Clientes SET IdTipoC = ?, Nombres = ?, Apellidos = ?, Tel = ?, Direccion = ?, Nit = ?, "
                                            "CreditoMax = ?, Estado = ?, NDias = ?, Codigo = ? WHERE IdCliente = ?"),
                             {d.idTipoC, d.nombres, d.apellidos, d.telefono, d.direccion, d.nit, limite, d.estado, d.nDias, d.codigo,
                              d.idCliente});
    });
    // NULL plus one would stay NULL in SQL, so an unset counter starts from 0 and becomes 1.
    if (contador) posteo::Ejecutar(QStringLiteral("UPDATE TipoClientes SET NCodigo = COALESCE(NCodigo, 0) + 1 WHERE IdTipoC = ?"), {d.idTipoC});
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Clientes),
                                (nuevo ? QStringLiteral("Creación de cliente ") : QStringLiteral("Actualización de cliente ")) + d.nombres
                                    + QLatin1Char(' ') + d.apellidos,
                                d.idCliente);
    // Comes after the insert because a new client's fields need the key it received.
    GuardarCamposCliente(d.idCliente, campos);
    t.confirmar();
}

QString RevisarEliminacion(int idCliente)
{
    // Nothing in the database refuses the deletion for us: what names the client keeps it.
    static const struct {
        const char* sql;
        const char* que;
    } usos[] = {
        {"SELECT 1 FROM Ventas WHERE IdCliente = ?", "ventas"},
        {"SELECT 1 FROM CuentasC WHERE IdCliente = ?", "cuentas por cobrar"},
        {"SELECT 1 FROM NotasCredito WHERE Id = ? AND Tipo IN (2, -2)", "notas de crédito o saldo a favor"},
        {"SELECT 1 FROM NotasDebito WHERE Id = ? AND Tipo = 2", "notas de débito"},
        {"SELECT 1 FROM VendedoresClientes WHERE IdCliente = ?", "vendedores asignados"},
        {"SELECT 1 FROM CuadreVendedores WHERE -IdVendedor = ?", "cuadres de rutero"}, // a route seller's own client row
        {"SELECT 1 FROM OrdenesServicio WHERE IdCliente = ?", "órdenes de servicio"},
        {"SELECT 1 FROM MovPuntos WHERE IdCliente = ?", "puntos"},
    };
    // The first use found gives the reason, so the table's order decides which one is shown. Every
    // statement takes the client's key as its one parameter. The reasons hold accented letters and
    // are read as UTF-8.
    for (const auto& u : usos)
        if (ValorSql(QString::fromLatin1(u.sql), {idCliente}).isValid())
            return QStringLiteral("No se puede eliminar el cliente: tiene ") + QString::fromUtf8(u.que) + QLatin1Char('.');
    return QString();
}

void EliminarCliente(int idCliente, const QString& nombres, const QString& apellidos)
{
    if (idCliente == 1) posteo::Rechazar(QStringLiteral("El cliente 1 no se puede eliminar."));
    Transaccion t;
    // Asked inside the transaction that deletes, so the check and the deletion belong together
    // even if the screen asked earlier.
    if (const QString r = RevisarEliminacion(idCliente); !r.isEmpty()) posteo::Rechazar(r);
    if (posteo::Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = ?"), {idCliente}) != 1)
        posteo::Rechazar(QStringLiteral("El cliente ya fue eliminado."));
    // The same `IdIdentidad` number may stand under another `Identidad`; the subquery limits the
    // deletion to the fields of `Identidad` 1.
    posteo::Ejecutar(QStringLiteral("DELETE FROM DatosCampos WHERE IdIdentidad = ? AND IdCampo IN (SELECT IdCampo FROM Campos WHERE Identidad = 1)"),
                     {idCliente});
    // The client no longer exists, so the log keeps 0 as key and the name in its text.
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Clientes),
                                QStringLiteral("Eliminación de cliente ") + nombres + QLatin1Char(' ') + apellidos, 0);
    t.confirmar();
}

} // namespace zelbo::clientes
