#include "posting/PosteoAbonosCliente.h"

#include "core/Conversion.h"
#include "posting/CreditoVuelto.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QHash>
#include <QMap>

namespace zelbo::abonos {

using namespace posteo;
using namespace codigos;

QVector<Aplicado> Repartir(const QVector<CuentaAbono>& cuentas, bool todo, const QVector<MedioAbono>& medios, bool docsEnCobro)
{
    QVector<Aplicado> r;
    QVector<Dinero> saldo;
    for (const CuentaAbono& c : cuentas) saldo << c.saldo;
    qsizetype i = 0;
    for (const MedioAbono& m : medios) {
        Dinero monto = m.monto;
        const int tipoM = (m.marca == AbonoEstado::PagoDirecto || !docsEnCobro) ? EstadosAbonoCliente::Cancelado : EstadosAbonoCliente::EnCobro;
        while (i < cuentas.size() && monto > Dinero()) {
            const CuentaAbono& c = cuentas.at(i);
            const Dinero abierto = saldo.at(i) - c.enCobro;
            if (!(todo || c.seleccion) || !(abierto > Dinero())) {
                ++i;
                continue;
            }
            const Dinero v = abierto < monto ? abierto : monto;
            monto -= v;
            saldo[i] -= v;
            r.append({int(i), v, tipoM, m.marca});
            // A receivable with something left keeps the next means; what is left of it may also
            // be in collection, and the next pass then finds nothing open and moves on.
            if (!(saldo.at(i) > Dinero())) ++i;
        }
    }
    return r;
}

namespace {

void aplicarPagoUnaVez(const PagoCuentas& p)
{
    // A payment of nothing, or of what no box takes, pays no receivable.
    RevisarMonto(p.recibido, QStringLiteral("TOTAL"));
    Transaccion tx;
    const QVector<Aplicado> filas = Repartir(p.cuentas, p.todo, p.medios, p.docsEnCobro);

    // Per receivable, in the order first reached: what lowers its balance now.
    QVector<int> orden;
    QHash<int, Dinero> directo;
    for (const Aplicado& a : filas) {
        if (!directo.contains(a.fila)) orden << a.fila;
        Dinero& d = directo[a.fila];
        if (a.tipoM == EstadosAbonoCliente::Cancelado) d += a.abono;
    }

    QHash<int, Dinero> corriente; ///< per receivable: open amount after the rows written so far
    for (int fila : orden) {
        const CuentaAbono& c = p.cuentas.at(fila);
        // Lowering the balance (by 0 when only documents in collection pay it) takes the row, so
        // the open amount read next is final until the commit.
        if (Ejecutar(QStringLiteral("UPDATE CuentasC SET Saldo = ROUND(Saldo - ?, 4) WHERE IdCuenta = ?"),
                     {directo.value(fila).aVariant(), c.idCuenta})
            != 1)
            Rechazar(kCuentaCambio);
        QSqlQuery& q = Preparada(QStringLiteral("SELECT Saldo, COALESCE((SELECT SUM(a.Abono) FROM AbonosC a WHERE a.IdCuenta = CuentasC.IdCuenta "
                                                "AND a.TipoM = ?), 0) FROM CuentasC WHERE IdCuenta = ?"),
                                 {EstadosAbonoCliente::EnCobro, c.idCuenta});
        if (!q.next()) {
            q.finish();
            Rechazar(kCuentaCambio);
        }
        // The rows' running balance starts from the account as it stands now: a document in
        // collection may have been collected since the list was read.
        const Dinero saldo = Dinero::desdeVariant(q.value(0)).redondeado(4) + directo.value(fila);
        const Dinero abierto = saldo - Dinero::desdeVariant(q.value(1)).redondeado(4);
        q.finish();
        if (abierto != c.saldo - c.enCobro) Rechazar(kCuentaCambio);
        corriente[fila] = saldo;
        if (c.documento != p.etiquetaConsignacion)
            Ejecutar(QStringLiteral("UPDATE Ventas SET Estado = ? WHERE Estado = ? AND IdMov = (SELECT IdMov FROM CuentasC WHERE IdCuenta = ?)"),
                     {EstadosVenta::Venta, EstadosVenta::Consignacion, c.idCuenta});
    }

    QString descripcion;
    const QString inicio = QStringLiteral("Pago de ") + FormatoNumero(p.recibido, QStringLiteral("Currency")) + QStringLiteral(" del cliente ") + p.cliente;
    int marca = 0;
    for (const Aplicado& a : filas) {
        const CuentaAbono& c = p.cuentas.at(a.fila);
        Dinero& saldo = corriente[a.fila];
        saldo -= a.abono;
        Ejecutar(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {p.idMov, c.idCuenta, p.idDocRg, p.nDoc, p.fecha, a.abono.aVariant(), saldo.aVariant(), a.tipoM, a.marca});
        // The log row names the receivables the last means reached.
        if (descripcion.isEmpty() || a.marca != marca) descripcion = inicio;
        marca = a.marca;
        descripcion += QStringLiteral(", ") + c.documento + QStringLiteral(" No.") + c.nDoc;
    }
    if (!descripcion.isEmpty())
        Ejecutar(QStringLiteral("UPDATE Movimientos SET Descripcion = ? WHERE IdMov = ?"), {descripcion.left(250), p.idMov});
    tx.confirmar();
}

} // namespace

void AplicarPago(const PagoCuentas& p)
{
    posteo::ReintentarSiChoca([&] { aplicarPagoUnaVez(p); });
}

namespace {

int movimientoDocumentos(const QString& descripcion)
{
    return RegistrarMovimiento(QString::fromLatin1(CodigosTablasMov::Documentos), descripcion);
}

void reclamar(const DocumentoEnCobro& d, int estadoNuevo)
{
    cobro::ReclamarDocumentos({d.idDocPago}, {d.estado}, estadoNuevo, {d.origen, d.idOrigen}, QString(),
                              QStringLiteral("El documento No. ") + d.nDoc
                                  + QStringLiteral(" cambió de estado o de lugar en otra estación. Los documentos se cargan de nuevo."));
}

/// The account's one bank header of this run.
int encabezadoBanco(PosteoBancos& bancos, QMap<int, int>& encabezados, int idMov, int idCuenta, const QDate& fecha, int tipoM,
                    const QString& descripcion)
{
    int& o = encabezados[idCuenta];
    if (o == 0) {
        EncabezadoBanco e;
        e.idMov = idMov;
        e.idCuenta = idCuenta;
        e.idPago = 3;
        e.fecha = fecha;
        e.descripcion = descripcion;
        e.tipoM = tipoM;
        o = bancos.AbrirMovimiento(e);
    }
    return o;
}

EncabezadoCaja encabezadoCaja(int idMov, int idCaja, const QDate& fecha, const QString& motivo, int tipoM)
{
    EncabezadoCaja e;
    e.idMov = idMov;
    e.idCaja = idCaja;
    e.fecha = fecha;
    e.motivo = motivo;
    e.tipoM = tipoM;
    return e;
}

} // namespace

namespace {

int anularDocumentosUnaVez(const QVector<DocumentoEnCobro>& docs, const QString& cliente, const QDate& fecha)
{
    PosteoCaja caja;
    PosteoBancos bancos;
    const int m = movimientoDocumentos(QStringLiteral("Anulación de Abono de cliente ") + cliente);
    const QString motivo = QStringLiteral("Anulación de abono de cliente ") + cliente;
    QMap<int, int> cajas, cuentas;
    QMap<int, QVector<Dinero>> retirado; ///< per document with a line here: what each of its operations' credit gave back
    int nota = 0;
    for (const DocumentoEnCobro& d : docs) {
        reclamar(d, EstadosDocPago::Anulado);
        // What the document paid beyond what it applied to accounts was credited to the client:
        // that much goes too, not the surplus other documents of the same payment left.
        Dinero resto = d.monto - ValorDinero(QStringLiteral("SELECT ROUND(COALESCE(SUM(Abono), 0), 4) FROM AbonosC WHERE TipoM = ? AND Estado = ?"),
                                             {EstadosAbonoCliente::EnCobro, d.idDocPago});
        QVector<Dinero> partes;
        for (int idMov : cobro::MovimientosDelDocumento(d.idDocPago, m)) {
            const Dinero parte = resto > Dinero()
                ? RetirarVuelto(idMov, QStringLiteral("El saldo a favor que dejó el documento No. ") + d.nDoc
                                          + QStringLiteral(" ya fue usado. Anule primero el movimiento que lo usó."),
                                resto, &nota)
                : Dinero();
            resto -= parte;
            partes << parte;
        }
        if (d.origen == OrigenesDocPago::Caja || d.origen == OrigenesDocPago::Cuenta) retirado.insert(d.idDocPago, partes);
        if (d.origen == OrigenesDocPago::Caja) {
            int& o = cajas[d.idOrigen];
            if (o == 0) o = caja.AbrirMovimiento(encabezadoCaja(m, d.idOrigen, fecha, motivo, TiposMovimiento::Egreso));
            caja.AgregarLinea(o, d.idDocPago, d.idPago, d.monto, caja.MoverBalance(d.idOrigen, Dinero() - d.monto), EstadosDocPago::Anulado);
        } else if (d.origen == OrigenesDocPago::Cuenta) {
            // In clearing it was never counted in the balance: the line records it unchanged.
            const int o = encabezadoBanco(bancos, cuentas, m, d.idOrigen, fecha, 3, motivo);
            bancos.AsentarLineas(d.idOrigen, o, 3, {{d.idDocPago, d.idPago, d.monto, EstadosDocPago::Anulado}});
        }
        cobro::CambiarAbonos(cobro::Parte::Clientes, EstadosAbonoCliente::Anulado, QStringLiteral("= ?"), {d.idDocPago});
    }
    QVector<Dinero> porOperacion;
    for (const QVector<Dinero>& partes : std::as_const(retirado)) porOperacion << partes;
    GuardarVueltoRetirado(m, nota, porOperacion);
    bancos.Confirmar();
    caja.Confirmar();
    return m;
}

} // namespace

int AnularDocumentos(const QVector<DocumentoEnCobro>& docs, const QString& cliente, const QDate& fecha)
{
    return posteo::Reintentando([&] { return anularDocumentosUnaVez(docs, cliente, fecha); });
}

namespace {

int cobrarDocumentosUnaVez(const QVector<DocumentoEnCobro>& docs, const QString& cliente, const QDate& fecha)
{
    PosteoCaja caja;
    PosteoBancos bancos;
    movimientoDocumentos(QStringLiteral("Egreso de Documento a cobro"));
    const QString cancelacion = QStringLiteral("Cancelación de pago de cliente ") + cliente;
    const int r = movimientoDocumentos(cancelacion);
    QMap<int, int> cuentas;
    for (const DocumentoEnCobro& d : docs) {
        reclamar(d, EstadosDocPago::Cobrado);
        if (d.origen == OrigenesDocPago::Caja) {
            // Out for collection and back collected: the register's balance does not move.
            const int s = caja.AbrirMovimiento(encabezadoCaja(r, d.idOrigen, fecha, QStringLiteral("Egreso de documeto a cobro"), TiposMovimiento::Egreso));
            const int u = caja.AbrirMovimiento(encabezadoCaja(r, d.idOrigen, fecha, cancelacion, TiposMovimiento::Ingreso));
            const Dinero b = caja.Balance(d.idOrigen);
            caja.AgregarLinea(s, d.idDocPago, d.idPago, d.monto, b - d.monto, EstadosDocPago::Bloqueado);
            caja.AgregarLinea(u, d.idDocPago, d.idPago, d.monto, b, EstadosDocPago::Cobrado);
        } else if (d.origen == OrigenesDocPago::Cuenta) {
            const int l = encabezadoBanco(bancos, cuentas, r, d.idOrigen, fecha, TiposMovimiento::Ingreso, cancelacion);
            bancos.AsentarLineas(d.idOrigen, l, TiposMovimiento::Ingreso,
                                 {{d.idDocPago, d.idPago, d.monto, EstadosDocPago::Cobrado, d.estado}});
        }
        cobro::LiquidarAbonos(cobro::Parte::Clientes, QStringLiteral("= ?"), {d.idDocPago});
    }
    bancos.Confirmar();
    caja.Confirmar();
    return r;
}

} // namespace

int CobrarDocumentos(const QVector<DocumentoEnCobro>& docs, const QString& cliente, const QDate& fecha)
{
    return posteo::Reintentando([&] { return cobrarDocumentosUnaVez(docs, cliente, fecha); });
}

void HabilitarCreditoTemporal(int idCliente)
{
    if (Ejecutar(QStringLiteral("UPDATE Clientes SET Estado = ? WHERE IdCliente = ?"), {EstadosCliente::CreditoTemporal, idCliente}) != 1)
        Rechazar(kClienteBorrado);
}

} // namespace zelbo::abonos
