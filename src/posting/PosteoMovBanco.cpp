/*
 * Turns a deposit, a withdrawal or a cheque into a movement-log row, a bank header and its lines,
 * and also inserts new expense kinds. Both postings check the amounts, open a PosteoBancos and
 * look the account up. They write the log row first because the header carries its key, then the
 * header because the lines carry its key, and confirm last. The public functions run these steps
 * through Reintentando, so a posting is a callable that can start again from the same input.
 */
#include "posting/PosteoMovBanco.h"

#include "core/Conversion.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

namespace zelbo {

using namespace posteo;
using namespace codigos;

namespace {
const QString kFormatoLocal = QStringLiteral("Q ###,###,##0.00");
}

// A line of kind Deposito is plain only while idEmisor is 0; with issuer 7 it is a payment
// document. Kinds other than cash and Deposito are documents even without an issuer, and the
// posting of a deposit then refuses them with "¿Banco?".
bool LineaDeposito::esMontoSimple() const
{
    return idPago == FormasPago::Efectivo || (idPago == FormasPago::Deposito && idEmisor == 0);
}

// Gives an empty text when the account has no row. Both postings rely on that, after trimming the
// separator blanks, to refuse an unknown account.
QString TextoCuenta(int idCuenta, int espacios)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombre, Numero FROM Cuentas WHERE IdCuenta = ?"), {idCuenta});
    if (!q.next()) return QString();
    return q.value(0).toString() + QString(espacios, QLatin1Char(' ')) + q.value(1).toString();
}

QString TextoTipoMovimiento(int tipoM)
{
    return tipoM == TiposMovimiento::Egreso ? QStringLiteral("Egreso") : QStringLiteral("Ingreso");
}

namespace {

int movimientoBancoUnaVez(const MovimientoBanco& m)
{
    const bool egreso = m.tipoM == TiposMovimiento::Egreso;
    const qint64 nDoc = m.nDoc.Numero();
    if (m.lineas.isEmpty()) Rechazar(QStringLiteral("Agrege detalle"));
    if (egreso && m.lineas.size() != 1) Rechazar(QStringLiteral("Un egreso lleva una sola línea."));

    Dinero total;
    for (const LineaDeposito& l : m.lineas) {
        if (l.monto.esCero() || l.monto.esNegativo()) Rechazar(QStringLiteral("¿Monto?"));
        RevisarMonto(l.monto, QStringLiteral("Monto"));
        // Issuer and number are asked of deposits only, because the single line of a withdrawal is
        // never written as a document.
        if (!egreso && !l.esMontoSimple() && l.idEmisor == 0) Rechazar(QStringLiteral("¿Banco?"));
        if (!egreso && !l.esMontoSimple() && l.nDoc == 0) Rechazar(QStringLiteral("¿Número?"));
        total += l.monto;
    }

    PosteoBancos banco;
    const QString cuenta = TextoCuenta(m.idCuenta).trimmed();
    if (cuenta.isEmpty()) Rechazar(QStringLiteral("No existe la cuenta bancaria %1.").arg(m.idCuenta));
    // Taken first so that the row is ours until the commit.
    banco.MoverBalance(m.idCuenta, Dinero());

    const int idMov = RegistrarMovimiento(QStringLiteral("10"), TextoTipoMovimiento(m.tipoM) + QStringLiteral(" de ")
                                                                    + FormatoNumero(total, kFormatoLocal) + QStringLiteral(" Cuenta: ")
                                                                    + cuenta + QStringLiteral(" por ") + m.descripcion);
    EncabezadoBanco e;
    e.idMov = idMov;
    e.idCuenta = m.idCuenta;
    e.idPago = m.idPago;
    e.nDoc = nDoc;
    e.fecha = m.fecha;
    e.descripcion = m.descripcion;
    e.tipoM = egreso ? TiposMovimiento::Egreso : TiposMovimiento::Ingreso;
    const int idMovCuenta = banco.AbrirMovimiento(e);

    QList<LineaBanco> lineas;
    for (const LineaDeposito& l : m.lineas) {
        // A withdrawal goes in as collected cash, whatever kind or issuer its line carries.
        if (egreso) {
            lineas << LineaBanco{0, FormasPago::Efectivo, l.monto, EstadosDocPago::Cobrado};
        } else if (l.esMontoSimple()) {
            lineas << LineaBanco{0, l.idPago, l.monto, EstadosDocPago::Cobrado};
        } else {
            // Inserted before the bank line, which needs its key. Document and line both get
            // EnCobro, while plain lines get Cobrado, and the document takes the movement's date.
            const int idDoc = Insertar(QStringLiteral("DocPago(IdDocPago,IdEmisor,NDoc,FechaV,Estado)"), QStringLiteral("IdDocPago"),
                                       {l.idEmisor, l.nDoc, m.fecha, EstadosDocPago::EnCobro});
            lineas << LineaBanco{idDoc, l.idPago, l.monto, EstadosDocPago::EnCobro};
        }
    }
    banco.AsentarLineas(m.idCuenta, idMovCuenta, e.tipoM, lineas);
    banco.Confirmar();
    return idMov;
}

} // namespace

int PostearMovimientoBanco(const MovimientoBanco& m)
{
    return posteo::Reintentando([&] { return movimientoBancoUnaVez(m); });
}

namespace {

int chequeUnaVez(const ChequeEmitido& c)
{
    RevisarMonto(c.monto, QStringLiteral("Monto"));
    PosteoBancos banco;
    const QString cuenta = TextoCuenta(c.idCuenta).trimmed();
    if (cuenta.isEmpty()) Rechazar(QStringLiteral("No existe la cuenta bancaria %1.").arg(c.idCuenta));
    const int idMov = RegistrarMovimiento(QStringLiteral("10"), QStringLiteral("Emisión de Cheque No.") + QString::number(c.nDoc)
                                                                    + QStringLiteral(" por ") + FormatoNumero(c.monto, kFormatoLocal)
                                                                    + QStringLiteral(" de la cuenta:") + cuenta + QStringLiteral(" por ")
                                                                    + c.referencia);
    EncabezadoBanco e;
    e.idMov = idMov;
    e.idCuenta = c.idCuenta;
    e.idPago = FormasPago::Cheque;
    e.nDoc = 0; // the number lives in the payment document
    e.fecha = c.fecha;
    e.descripcion = c.referencia;
    // Neither the 1 of a deposit nor the 2 of a withdrawal. The same value goes to AsentarLineas,
    // together with a line in EnCobro.
    e.tipoM = 3;
    const int idMovCuenta = banco.AbrirMovimiento(e);
    const int idDoc = Insertar(QStringLiteral("DocPago(IdDocPago,IdEmisor,NDoc,FechaV,Info,Estado)"), QStringLiteral("IdDocPago"),
                               {0, c.nDoc, c.fecha, c.pagueseA, EstadosDocPago::EnCobro});
    banco.AsentarLineas(c.idCuenta, idMovCuenta, e.tipoM, {{idDoc, FormasPago::Cheque, c.monto, EstadosDocPago::EnCobro}});
    // Tied to the cheque by idMov and written before the confirmation, so the expense is kept or
    // lost together with the cheque.
    if (c.idGasto != 0)
        Insertar(QStringLiteral("MovGastos(IdMovGasto,IdMov,IdGasto,Monto)"), QStringLiteral("IdMovGasto"),
                 {idMov, c.idGasto, c.monto.aVariant()});
    banco.Confirmar();
    return idMov;
}

} // namespace

int PostearCheque(const ChequeEmitido& c)
{
    return posteo::Reintentando([&] { return chequeUnaVez(c); });
}

int CrearGasto(const QString& nombre)
{
    // Inside a caller's transaction this guard only joins it, so the new expense lasts only if the
    // caller commits as well.
    Transaccion tx;
    const int id = Insertar(QStringLiteral("Gastos(IdGasto,Gasto,Tipo)"), QStringLiteral("IdGasto"), {nombre, 0});
    tx.confirmar();
    return id;
}

} // namespace zelbo
