/*
 * Writes cheques, cash and credit notes paid out under a movement the caller has already opened. A
 * cheque gets a bank header and a payment document, then the line that joins them. Cash is
 * numbered first where its type needs it, then lowers the register's balance and records the
 * result on its line.
 */
#include "posting/PagosSalientes.h"

#include "posting/PosteoBancos.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QVariantList>

namespace zelbo::pagos {

using namespace posteo;

int EmitirCheque(int idMov, const Cheque& c)
{
    RevisarMonto(c.Monto, QStringLiteral("Monto"));
    PosteoBancos bancos;
    // Read only to be recorded: with 500 in the account, a cheque for 80 still writes 500 on its
    // line.
    const Dinero balance = ValorDinero(QStringLiteral("SELECT Balance FROM Cuentas WHERE IdCuenta = ?"), {c.IdCuenta});
    EncabezadoBanco e;
    e.idMov = idMov;
    e.idCuenta = c.IdCuenta;
    e.idPago = codigos::FormasPago::Cheque;
    e.nDoc = 0;
    e.fecha = c.Fecha;
    e.descripcion = c.Descrip.trimmed();
    e.tipoM = 3;
    e.estado = 1;
    const int idMovCuenta = bancos.AbrirMovimiento(e);
    // Inserted before the bank line, which carries this key.
    const int idDocPago = Insertar(QStringLiteral("DocPago(IdDocPago,IdEmisor,NDoc,FechaV,Info,Estado)"), QStringLiteral("IdDocPago"),
                                   {0, c.Ndoc, c.Fecha, c.Paguesea.trimmed(), codigos::EstadosDocPago::EnCobro});
    bancos.AgregarLinea(idMovCuenta, idDocPago, codigos::FormasPago::Cheque, c.Monto, balance, codigos::EstadosDocPago::EnCobro);
    bancos.Confirmar();
    return idDocPago;
}

qint64 EgresarEfectivo(int idMov, const Efectivo& e)
{
    // Before the number is taken: a refused amount takes none.
    RevisarMonto(e.Monto, QStringLiteral("Monto"));
    // Type 1 skips NumerarRecibo: its number is stored as it came, 0 when blank.
    if (e.IdDocRg == 1) {
        EgresarEfectivoNumerado(idMov, e);
        return e.Ndoc.Numero();
    }
    // A copy, because the number may change: a proposed 41 already taken can come back as 42.
    Efectivo numerado = e;
    {
        PosteoCaja caja;
        // The dialog's proposal, taken meanwhile, moves on and the screen says so after the
        // commit; a number the user typed is refused.
        numerado.Ndoc = caja.NumerarRecibo(e.IdDocRg, e.Ndoc.Numero(), e.numeroPropuesto);
        caja.Confirmar();
    }
    EgresarEfectivoNumerado(idMov, numerado);
    return numerado.Ndoc.Numero();
}

void EgresarEfectivoNumerado(int idMov, const Efectivo& e)
{
    // Checked here too, since callers with their own number enter directly.
    RevisarMonto(e.Monto, QStringLiteral("Monto"));
    RechazarCajaRutero(e.IdCaja);
    PosteoCaja caja;
    // Moved before the line is written, which needs the balance after the withdrawal: 300 less 50
    // records 250. The line's amount stays positive; tipoM marks it as money out.
    const Dinero saldo = caja.MoverBalance(e.IdCaja, -e.Monto);
    EncabezadoCaja enc;
    enc.idMov = idMov;
    enc.idCaja = e.IdCaja;
    enc.idDocRg = e.IdDocRg;
    enc.nDoc = e.Ndoc.Numero();
    enc.fecha = e.Fecha;
    enc.motivo = e.Descrip.trimmed();
    enc.tipoM = codigos::TiposMovimiento::Egreso;
    enc.estado = 1;
    const int idMovCaja = caja.AbrirMovimiento(enc);
    caja.AgregarLinea(idMovCaja, 0, codigos::FormasPago::Efectivo, e.Monto, saldo, 1);
    caja.Confirmar();
}

void UsarNota(int idMov, const NotaCredito& n) { notas::UsarNotaCredito(idMov, n.IdNtCredito, n.Monto); }

QVariantList DatosImpresion(const Cheque& c)
{
    return {c.IdCuenta, c.Fecha, c.Ndoc, c.Paguesea, c.Descrip, c.Monto.aVariant()};
}

} // namespace zelbo::pagos
