/*
 * Saves a client from the short form and sums up what that client owes. The form's data is cleaned
 * by LimpiarDatosCliente, and GuardarClienteRapido then writes the client, its extra fields and a
 * log row in one transaction. Codes pass through EscribirCodigoCliente so that two clients don't
 * share one. LeerInfoCliente is separate and only reads: it adds up open receivables and
 * purchases, and TextoMora words the overdue counts.
 */
#include "sales/ClienteRapido.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "posting/Unicidad.h"
#include "schema/Codigos.h"

#include <QSqlQuery>

namespace zelbo {

// replace edits the string in place, so it works on a copy and leaves the caller's text alone.
QString TextoLimpio(const QString& texto) { return QString(texto).replace(QLatin1Char('\''), QStringLiteral("´")).trimmed(); }

// Defaults are set after trimming, so a field of blanks gets its default too. The names and the
// code have no default and may stay empty.
void LimpiarDatosCliente(DatosClienteRapido& d)
{
    d.nit = TextoLimpio(d.nit).toUpper();
    d.nombres = TextoLimpio(d.nombres);
    d.apellidos = TextoLimpio(d.apellidos);
    d.telefono = TextoLimpio(d.telefono);
    d.direccion = TextoLimpio(d.direccion);
    d.codigo = d.codigo.trimmed();
    if (d.telefono.isEmpty()) d.telefono = QStringLiteral("----");
    if (d.direccion.isEmpty()) d.direccion = QStringLiteral("Ciudad");
    if (d.nit.isEmpty()) d.nit = QStringLiteral("C/F");
}

// An empty code never counts as used, so many clients can go without one. Leaving out the client's
// own key lets it be saved again with its code unchanged.
bool CodigoClienteUsado(const QString& codigo, int idCliente)
{
    return !codigo.isEmpty()
           && mdlPrincipal::ExisteRegistro(QStringLiteral("Clientes"), QStringLiteral("Codigo = ? AND IdCliente <> ?"), {codigo, idCliente});
}

// The left join also lists the fields this client has no value for; their text comes back null.
QVector<CampoCliente> LeerCamposCliente(int idCliente)
{
    QVector<CampoCliente> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Campos.IdCampo, Campos.Descrip, DatosCampos.Dato FROM Campos "
                                             "LEFT JOIN DatosCampos ON DatosCampos.IdCampo = Campos.IdCampo AND DatosCampos.IdIdentidad = ? "
                                             "WHERE Campos.Identidad = 1 ORDER BY Campos.IdCampo"),
                              {idCliente});
    while (q.next()) r.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), false});
    return r;
}

// The code is checked before the write, and the same check goes to EscribirUnico along with the
// write. An empty text from revisar means the code is free.
void EscribirCodigoCliente(const QString& codigo, int idCliente, const std::function<void()>& escribir)
{
    auto revisar = [&] { return CodigoClienteUsado(codigo, idCliente) ? kCodigoClienteExiste : QString(); };
    if (const QString r = revisar(); !r.isEmpty()) posteo::Rechazar(r);
    posteo::EscribirUnico(escribir, revisar);
}

// Expects an existing client key and, on its own, opens no transaction; GuardarClienteRapido calls
// it inside its own.
void GuardarCamposCliente(int idCliente, QVector<CampoCliente>& campos)
{
    for (CampoCliente& c : campos) {
        // Key 0 marks a field the user has just added. Its new key is put back into the caller's
        // list, and the value below is stored under it.
        if (c.idCampo == 0)
            c.idCampo = posteo::Insertar(QStringLiteral("Campos(IdCampo,Descrip,Identidad,Tipo)"), QStringLiteral("IdCampo"), {c.descrip, 1, 1});
        else if (c.cambio)
            posteo::Ejecutar(QStringLiteral("UPDATE Campos SET Descrip = ? WHERE IdCampo = ?"), {c.descrip, c.idCampo});
        // An emptied value stays as an empty text, never NULL.
        const QString dato = c.dato.isNull() ? QStringLiteral("") : c.dato;
        // Updates first and inserts only when no row was touched, which avoids a second value for
        // the same field and client. An empty value clears a stored row but doesn't create one.
        if (posteo::Ejecutar(QStringLiteral("UPDATE DatosCampos SET Dato = ? WHERE IdCampo = ? AND IdIdentidad = ?"), {dato, c.idCampo, idCliente}) == 0
            && !c.dato.isEmpty())
            posteo::Ejecutar(QStringLiteral("INSERT INTO DatosCampos (IdCampo, IdIdentidad, Dato) VALUES (?, ?, ?)"), {c.idCampo, idCliente, c.dato});
    }
}

void GuardarClienteRapido(DatosClienteRapido& d, bool accion, QVector<CampoCliente>* campos)
{
    Transaccion tx;
    QString palabras;
    if (accion && d.nuevo) {
        // A new client has no key yet, so 0 is passed and the code is compared with those of all
        // stored clients.
        EscribirCodigoCliente(d.codigo, 0, [&d] {
            d.idCliente = posteo::Insertar(QStringLiteral("Clientes(IdCliente,IdTipoC,Nombres,Apellidos,Direccion,Nit,Tel,CreditoMax,Estado,NDias,Codigo)"),
                                           QStringLiteral("IdCliente"),
                                           {1, d.nombres, d.apellidos, d.direccion, d.nit, d.telefono, 0, 1, 0, d.codigo});
        });
        palabras = QStringLiteral("Creación de cliente");
    } else if (accion) {
        EscribirCodigoCliente(d.codigo, d.idCliente, [&d] {
            posteo::Ejecutar(QStringLiteral("UPDATE Clientes SET Nombres = ?, Apellidos = ?, Tel = ?, Direccion = ?, Nit = ?, Codigo = ? "
                                            "WHERE IdCliente = ?"),
                             {d.nombres, d.apellidos, d.telefono, d.direccion, d.nit, d.codigo, d.idCliente});
        });
        if (campos) GuardarCamposCliente(d.idCliente, *campos);
        palabras = QStringLiteral("Actualización de cliente");
    }
    // Logged after the write, because a new client's key is known only once the insert has run.
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Clientes),
                                palabras + QLatin1Char(' ') + d.nombres + QLatin1Char(' ') + d.apellidos, d.idCliente);
    tx.confirmar();
}

// Counts of zero are left out, so the text is empty when all three are zero.
QString InfoCliente::TextoMora() const
{
    QString t;
    if (chequesRechazados > 0) t += QString::number(chequesRechazados) + QStringLiteral(" Cheques rechazados\r\n");
    if (abonosAnulados > 0) t += QString::number(abonosAnulados) + QStringLiteral(" Abonos anulados\r\n");
    if (sinAbono > 0) t += QString::number(sinAbono) + QStringLiteral(" Cuentas vencidas sin abono");
    return t;
}

// Goes through the open receivables once for the balance and the overdue counts, then asks Ventas
// for the dates and the purchase total.
InfoCliente LeerInfoCliente(int idCliente, const QDate& hoy)
{
    using namespace codigos;
    InfoCliente r;
    // One row per receivable, with its latest payment's document; payments made directly
    // (key 1) carry no document.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT CuentasC.Saldo, CuentasC.FechaV, "
                       "(SELECT COUNT(*) FROM AbonosC WHERE AbonosC.IdCuenta = CuentasC.IdCuenta), "
                       "(SELECT DocPago.Estado FROM AbonosC LEFT JOIN DocPago ON DocPago.IdDocPago = AbonosC.Estado AND AbonosC.Estado <> ? "
                       " WHERE AbonosC.IdCuenta = CuentasC.IdCuenta ORDER BY AbonosC.Fecha DESC, AbonosC.IdMov DESC LIMIT 1) "
                       "FROM CuentasC WHERE CuentasC.IdCliente = ? AND CuentasC.Saldo > 0 ORDER BY CuentasC.IdCuenta"),
        {AbonoEstado::PagoDirecto, idCliente});
    while (q.next()) {
        const Dinero saldo = Dinero::desdeVariant(q.value(0)).redondeado(4);
        r.saldo += saldo;
        const QDate vence = LeerFecha(q.value(1));
        // A receivable without a due date, or due today, isn't overdue. With 100 due yesterday and
        // 50 due today, the balance is 150 and the overdue part 100.
        if (!vence.isValid() || vence == FechaVacia() || vence >= hoy) continue;
        // Each overdue receivable adds to one count at most, judged by its latest payment. One
        // paid directly or with a document in another state adds to none, but its balance still
        // counts as overdue.
        if (q.value(2).toInt() == 0) ++r.sinAbono;
        else if (!q.value(3).isNull() && q.value(3).toInt() == EstadosDocPago::Rechazado) ++r.chequesRechazados;
        else if (!q.value(3).isNull() && q.value(3).toInt() == EstadosDocPago::Anulado) ++r.abonosAnulados;
        r.mora += saldo;
    }
    QSqlQuery v = EjecutarSql(QStringLiteral("SELECT MIN(Fecha), MAX(Fecha) FROM Ventas WHERE IdCliente = ?"), {idCliente});
    // MIN and MAX return a row even for a client without sales; both values are then NULL.
    if (v.next()) {
        r.primeraVenta = LeerFecha(v.value(0));
        r.ultimaVenta = LeerFecha(v.value(1));
    }
    // Only the three listed states add to purchases, so annulled sales stay out.
    r.compras = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM Ventas WHERE Estado IN (?, ?, ?) AND IdCliente = ?"),
                                              {EstadosVenta::Venta, EstadosVenta::Consignacion, EstadosVenta::EnCaja, idCliente}))
                    .redondeado(4);
    return r;
}

} // namespace zelbo
