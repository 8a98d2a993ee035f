#include "posting/PosteoPago.h"

#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "core/Preferencias.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <algorithm>

namespace zelbo {

using namespace posteo;

namespace {

constexpr int kEstadoLinea = codigos::EstadosDocPago::EnCobro;

void aplicarNota(const Pago& p, const LineaDocumentoPago& l)
{
    const QString rechazo = RevisarNotaCredito(p.idCliente, l.nDoc, l.monto);
    if (!rechazo.isEmpty()) Rechazar(rechazo);
    const QVariant idDoc = Valor(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE Tipo = ? AND Id = ? AND NDoc = ?"),
                                 {codigos::TiposNota::Cliente, p.idCliente, l.nDoc});
    notas::UsarNotaCredito(p.idMov, idDoc.toInt(), l.monto);
}

} // namespace

QString RevisarNotaCredito(int idCliente, qint64 nDoc, Dinero monto)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(Monto - COALESCE(Liquidado, 0), 4), Estado FROM NotasCredito "
                                             "WHERE Tipo = ? AND Id = ? AND NDoc = ?"),
                              {codigos::TiposNota::Cliente, idCliente, nDoc});
    // An annulled note is as good as none: it never pays.
    if (!q.next() || q.value(1).toInt() == codigos::EstadosNota::Anulada)
        return QStringLiteral("Se Ingresó Una Nota de Crédito No Existente");
    if (Dinero::desdeVariant(q.value(0)).redondeado(4) < monto)
        return QStringLiteral("El Monto sobrepasa lo disponible\rNota de Crédito No. ") + QString::number(nDoc);
    if (q.value(1).toInt() == codigos::EstadosNota::Liquidada)
        return QStringLiteral("Ya se canceló la Nota de Crédito\rNúmero ") + QString::number(nDoc);
    return QString();
}

QString RechazoEfectivo(Dinero efectivo, Dinero debido)
{
    // A sale whose returns outweigh it owes below zero: the cash its dialog proposes is that
    // amount, handed out, and only its size is bounded.
    return RechazoMonto(debido < Dinero() ? efectivo.abs() : efectivo, QStringLiteral("Efectivo"), true);
}

namespace {

/// A line of the documents table that is no document: the cash goes in its own box.
bool sinDocumento(const LineaDocumentoPago& l) { return l.idPago == FormasPago::Efectivo && l.idEmisor == 0; }

ResultadoPago pagoUnaVez(Pago& p, int idMovCaja)
{
    // Checked before anything is taken: a refused payment leaves no row and uses no number.
    if (const QString rechazo = RechazoEfectivo(p.efectivo, p.totalAPagar); !rechazo.isEmpty()) Rechazar(rechazo);
    Dinero documentos, notas, depositos;
    for (const LineaDocumentoPago& l : p.lineas) {
        if (sinDocumento(l)) continue;
        RevisarMonto(l.monto, QStringLiteral("Monto"));
        documentos += l.monto;
        if (l.idPago == FormasPago::NotaCredito) notas += l.monto;
    }
    for (const DepositoPago& d : p.depositos) {
        RevisarMonto(d.monto, QStringLiteral("Monto"));
        depositos += d.monto;
    }
    const Dinero pagado = p.efectivo + documentos + depositos;
    // A payment on account of nothing has nothing to store.
    if (!p.venta) RevisarMonto(pagado, QStringLiteral("TOTAL"));

    ResultadoPago r;
    r.idMovCaja = idMovCaja;
    const qint64 numero = p.nDoc.Numero();
    PosteoCaja caja;
    int ultimaCuenta = 0;

    if (!pagado.esCero()) {
        // The cash kept and the change, from what was paid beside it.
        const Dinero posteado = documentos + depositos;
        Dinero guardado;
        Dinero cambio;
        if (p.totalAPagar > p.efectivo + posteado) {
            guardado = p.efectivo;
        } else if (p.abonarDif || p.noVuelto) {
            guardado = p.efectivo;
            p.abonarDif = true;
        } else {
            guardado = p.totalAPagar - posteado;
            cambio = p.efectivo - guardado;
        }
        // The register moves by the lines it gets: the documents (a credit note is no money in
        // it) and the cash kept, which is below zero when documents and deposits beyond the
        // total are handed back as change. The running balance starts from the balance this
        // transaction found, not from the one the dialog showed: another station may have
        // posted since.
        const Dinero delta = documentos - notas + guardado;
        Dinero corriente = caja.MoverBalance(p.idCaja, delta) - delta;

        const bool sinNumero = p.idDocRg == 1 && numero == 0;
        const qint64 nDoc = sinNumero ? 0 : caja.NumerarRecibo(p.idDocRg, numero, p.numeroPropuesto);
        p.nDoc = nDoc;
        const bool hayDocumentos = std::any_of(p.lineas.cbegin(), p.lineas.cend(), [](const auto& l) { return !sinDocumento(l); });
        if (hayDocumentos || !guardado.esCero())
            r.idMovCaja = caja.AbrirMovimiento({p.idMov, p.idCaja, p.idDocRg, nDoc, p.fecha, p.descripcion,
                                                codigos::TiposMovimiento::Ingreso, 1},
                                               r.idMovCaja);

        const int estadoDoc = blDocsEnCobro ? codigos::EstadosDocPago::EnCobro : codigos::EstadosDocPago::Cobrado;
        for (LineaDocumentoPago& l : p.lineas) {
            if (sinDocumento(l)) continue;
            if (l.idPago == FormasPago::NotaCredito) {
                l.idEmisor = 1;
                aplicarNota(p, l);
            }
            l.idDocPago = Insertar(QStringLiteral("DocPago(IdDocPago,IdEmisor,NDoc,FechaV,Estado)"), QStringLiteral("IdDocPago"),
                                   {l.idEmisor, l.nDoc, l.fechaV, estadoDoc});
            if (p.totalPref > Dinero() && p.venta && blDocsEnCobro && l.idPago == FormasPago::DocumentoPorCobrar) {
                // The cheque stays owed until it is collected; its due date is its own date.
                ultimaCuenta = Insertar(QStringLiteral("CuentasC(IdCuenta,IdMov,IdCliente,Fecha,Saldo,TipoM,FechaV,Monto,Descrip)"),
                                        QStringLiteral("IdCuenta"),
                                        {p.idMov, p.idCliente, p.fechaVenta, l.monto.aVariant(), codigos::TiposCuenta::PorCobrar,
                                         l.fechaV, l.monto.aVariant(), QString()});
                Ejecutar(QStringLiteral("INSERT INTO AbonosC(IdMov,IdCuenta,IdDocRg,NDoc,Fecha,Abono,Saldo,TipoM,Estado) "
                                        "VALUES(?,?,1,0,?,?,0,?,?)"),
                         {p.idMov, ultimaCuenta, l.fechaV, l.monto.aVariant(), codigos::EstadosAbonoCliente::EnCobro, l.idDocPago});
            }
            if (l.idPago != FormasPago::NotaCredito) corriente += l.monto;
            caja.AgregarLinea(r.idMovCaja, l.idDocPago, l.idPago, l.monto, corriente, kEstadoLinea);
        }

        if (!p.depositos.isEmpty()) {
            PosteoBancos bancos;
            const DepositoPago& primero = p.depositos.first();
            const int idMovCuenta = bancos.AbrirMovimiento({p.idMov, primero.idCuenta, FormasPago::Efectivo, primero.nDoc,
                                                            primero.fechaV, p.descripcion, codigos::TiposMovimiento::Ingreso, 1});
            for (const DepositoPago& d : p.depositos)
                bancos.AsentarLineas(d.idCuenta, idMovCuenta, codigos::TiposMovimiento::Ingreso,
                                     {{0, FormasPago::Efectivo, d.monto, kEstadoLinea}});
            bancos.Confirmar();
        }

        p.totalAPagar -= posteado;
        if (!guardado.esCero())
            caja.AgregarLinea(r.idMovCaja, 0, FormasPago::Efectivo, guardado, corriente + guardado, kEstadoLinea);
        p.totalAPagar -= guardado;
        if (!p.abonarDif && !blCajaVentas && cambio > Dinero()) r.vuelto = cambio;
    }

    if (p.totalAPagar > Dinero() && p.venta) {
        const Dinero resto = p.totalAPagar;
        if (ultimaCuenta != 0) {
            Ejecutar(QStringLiteral("UPDATE CuentasC SET Monto = ROUND(Monto + ?, 4), Saldo = ROUND(Saldo + ?, 4) WHERE IdCuenta = ?"),
                     {resto.aVariant(), resto.aVariant(), ultimaCuenta});
        } else {
            const QDate vence = p.fechaPago.isValid() ? p.fechaPago : FechaVacia();
            Insertar(QStringLiteral("CuentasC(IdCuenta,IdMov,IdCliente,Fecha,Saldo,TipoM,FechaV,Monto)"), QStringLiteral("IdCuenta"),
                     {p.idMov, p.idCliente, p.fechaVenta, resto.aVariant(), codigos::TiposCuenta::PorCobrar, vence, resto.aVariant()});
        }
    }
    caja.Confirmar();
    return r;
}

} // namespace

ResultadoPago PostearPago(Pago& p, int idMovCaja)
{
    // Storing moves the request's own figures (balance, number, the lines' ids): each try starts
    // from the request as it came.
    const Pago dado = p;
    return posteo::Reintentando([&] { return pagoUnaVez(p, idMovCaja); }, [&] { p = dado; });
}

namespace {

int pagoEfectivoUnaVez(PagoEfectivo& p, int idMovCaja)
{
    if (const QString rechazo = RechazoEfectivo(p.efectivo, p.totalAPagar); !rechazo.isEmpty()) Rechazar(rechazo);
    if (p.total.esCero()) return idMovCaja;
    PosteoCaja caja;
    // The register moves by the cash line it gets, so no balance change is left without a line.
    const Dinero posteado = p.totalAPagar > p.efectivo ? p.efectivo : p.totalAPagar;
    const int clave = caja.AbrirMovimiento({p.idMov, p.idCaja, 1, 0, p.fecha, p.descripcion, codigos::TiposMovimiento::Ingreso, 1},
                                           idMovCaja);
    if (posteado.esCero()) caja.MoverBalance(p.idCaja, posteado);
    else caja.MoverBalanceConLinea(p.idCaja, posteado, clave, 0, FormasPago::Efectivo, posteado, kEstadoLinea);
    p.totalAPagar -= posteado;
    caja.Confirmar();
    return clave;
}

} // namespace

int PostearPagoEfectivo(PagoEfectivo& p, int idMovCaja)
{
    const PagoEfectivo dado = p;
    return posteo::Reintentando([&] { return pagoEfectivoUnaVez(p, idMovCaja); }, [&] { p = dado; });
}

QString TextoMoneda(Dinero monto) { return FormatoNumero(monto, QStringLiteral("Q #,##0.00")); }

QString TextoVuelto(Dinero vuelto) { return QStringLiteral("VUELTO:  ") + TextoMoneda(vuelto); }

} // namespace zelbo
