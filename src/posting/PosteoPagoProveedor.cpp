#include "posting/PosteoPagoProveedor.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/Numeracion.h"
#include "posting/PosteoConciliacion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace zelbo::pagos {

using namespace posteo;
using namespace codigos;

namespace {

/// An amount as plain number text: no separators, no trailing zeros.
QString TextoPlano(Dinero d)
{
    QString t = d.aTexto(4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

bool califica(const PagoProveedor& p, const CuentaPagar& c) { return p.todo || c.seleccion; }

// Payables claimed per statement: well below the bound values either database accepts.
constexpr int kLotePagar = 400;

/// Takes every qualifying payable's row and compares what the screen showed with what is stored.
void reclamarCuentas(const PagoProveedor& p)
{
    QVector<const CuentaPagar*> cuentas;
    for (const CuentaPagar& c : p.cuentas)
        if (califica(p, c)) cuentas << &c;
    for (qsizetype i = 0; i < cuentas.size(); i += kLotePagar) {
        const qsizetype n = std::min<qsizetype>(kLotePagar, cuentas.size() - i);
        QString marcas;
        QVariantList claves;
        QHash<int, const CuentaPagar*> porClave;
        for (qsizetype k = i; k < i + n; ++k) {
            marcas += k == i ? QStringLiteral("?") : QStringLiteral(",?");
            claves << cuentas[k]->idCuenta;
            porClave.insert(cuentas[k]->idCuenta, cuentas[k]);
        }
        // Taking the rows first makes a second station's payment wait for this one's end.
        if (Ejecutar(QStringLiteral("UPDATE CuentasP SET Saldo = Saldo WHERE TipoM = ? AND IdCuenta IN (") + marcas + QLatin1Char(')'),
                     QVariantList{TiposCuenta::PorPagar} + claves)
            != porClave.size())
            Rechazar(kCuentasCambiadas);
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT c.IdCuenta, c.Saldo, (SELECT ROUND(SUM(a.Abono), 4) FROM AbonosP a WHERE a.IdCuenta = c.IdCuenta "
                                                 "AND a.TipoM = ?) FROM CuentasP c WHERE c.IdCuenta IN (")
                                      + marcas + QLatin1Char(')'),
                                  QVariantList{EstadosAbonoProveedor::EnCobro} + claves);
        while (q.next()) {
            const CuentaPagar* c = porClave.value(q.value(0).toInt());
            if (!c || Dinero::desdeVariant(q.value(1)).redondeado(4) != c->saldo
                || Dinero::desdeVariant(q.value(2)).redondeado(4) != c->enCobro)
                Rechazar(kCuentasCambiadas);
        }
    }
}

void insertarAbono(int idMov, int idCuenta, int idDocRg, qint64 nDoc, const QDate& fecha, Dinero abono, Dinero saldo, int tipoM,
                   int estado)
{
    Ejecutar(QStringLiteral("INSERT INTO AbonosP(IdMov,IdCuenta,IdDocRg,NDoc,Fecha,Abono,Saldo,TipoM,Estado) VALUES(?,?,?,?,?,?,?,?,?)"),
             {idMov, idCuenta, idDocRg, nDoc, fecha, abono.aVariant(), saldo.aVariant(), tipoM, estado});
}

void bajarCuenta(int idCuenta, Dinero monto)
{
    Ejecutar(QStringLiteral("UPDATE CuentasP SET Saldo = ROUND(Saldo - ?, 4) WHERE IdCuenta = ?"), {monto.aVariant(), idCuenta});
}

/// What `monto` (dollars when `moneda` is 1, converted at the payable's own rate) pays on `c`
/// in local currency, never what is in collection; lowers `monto` and the payable's balance.
Dinero aplicar(CuentaPagar& c, Dinero& monto, int moneda)
{
    const Dinero disponible = c.saldo - c.enCobro;
    if (disponible <= Dinero() || monto <= Dinero()) return Dinero();
    Dinero aplicado;
    if (moneda != 0) {
        // The dollars the payable shows, to the cent: that many close it at its local balance,
        // whatever the rate's last digits make of them, and that many are what the cheque gives
        // it, so that a cheque of the shown balances' sum closes every one of them.
        const Dinero mostrado = (disponible / c.tc).redondeado(2);
        if (monto >= mostrado) {
            aplicado = disponible;
            monto -= mostrado;
        } else {
            aplicado = std::min((monto * c.tc).redondeado(2), disponible);
            monto = Dinero();
        }
        // Less than half a cent, of dollars or of local currency, is no remainder.
        if (monto.redondeado(2).esCero() || (monto * c.tc).redondeado(2).esCero()) monto = Dinero();
    } else {
        aplicado = std::min(monto, disponible);
        monto -= aplicado;
    }
    c.saldo -= aplicado;
    return aplicado;
}

/// The discount reaches only what is not in collection, so that settling a cheque later never
/// takes a payable below zero.
void repartirDescuento(const PagoProveedor& p, QVector<CuentaPagar>& cuentas, int idMov)
{
    Dinero queda = p.descuento;
    for (CuentaPagar& c : cuentas) {
        if (queda <= Dinero()) break;
        if (!califica(p, c)) continue;
        const Dinero aplicado = aplicar(c, queda, 0);
        if (aplicado <= Dinero()) continue;
        bajarCuenta(c.idCuenta, aplicado);
        insertarAbono(idMov, c.idCuenta, 1, 0, p.fecha, aplicado, c.saldo, EstadosAbonoProveedor::Descuento, AbonoEstado::PagoDirecto);
    }
    if (queda > Dinero()) Rechazar(kAbonoMayorAlTotal);
}

/// Spreads `monto` (dollars when `moneda` is 1), lowering it to what no payable could take, and
/// returns the description naming the payables it reached.
QString distribuir(const PagoProveedor& p, QVector<CuentaPagar>& cuentas, int idMov, Dinero& monto, int estado, int moneda)
{
    QString descripcion = QStringLiteral("Pago de ") + TextoPlano(p.abono) + QStringLiteral(" al proveedor ") + p.proveedor;
    for (CuentaPagar& c : cuentas) {
        if (monto <= Dinero()) break;
        if (!califica(p, c)) continue;
        const Dinero aplicado = aplicar(c, monto, moneda);
        if (aplicado <= Dinero()) continue;
        const bool enCobro = estado != AbonoEstado::PagoDirecto;
        insertarAbono(idMov, c.idCuenta, p.idDocRg, p.nDoc.Numero(), p.fecha, aplicado, c.saldo,
                      enCobro ? EstadosAbonoProveedor::EnCobro : EstadosAbonoProveedor::Cancelado, estado);
        if (!enCobro) bajarCuenta(c.idCuenta, aplicado);
        descripcion += QStringLiteral(", ") + c.documento + QStringLiteral(" No.") + QString::number(c.nDoc);
    }
    return descripcion;
}

/// The payment's number: an automatic document takes its next free one, a manual one keeps the
/// number typed (refused when another payment holds it; 0 only when the user accepted it).
Numeracion::Modo modoAbono()
{
    return {};
}

qint64 numerarAbono(int idDocRg, qint64 propuesto)
{
    const QVariant autom = Valor(QStringLiteral("SELECT NAuto FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg});
    if (!autom.isValid()) Rechazar(QStringLiteral("No existe el tipo de documento."));
    Numeracion::Modo modo = modoAbono();
    if (autom.toInt() != 0) return Numeracion(idDocRg, modo).Tomar(0);
    if (propuesto <= 0) return 0;
    modo.tomarSiguiente = false;
    modo.mensajeUsado = QStringLiteral("El número de ")
        + Valor(QStringLiteral("SELECT Documento FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).toString() + QStringLiteral("\r ya existe");
    return Numeracion(idDocRg, modo).Tomar(propuesto);
}

int documentosProveedorUnaVez(const QList<DocumentoProveedor>& docs, const QDate& fecha, const QString& texto, int accion)
{
    Transaccion t;
    const int idMov = RegistrarMovimiento(QStringLiteral("10"), texto);
    // One bank movement per account, in the order the accounts first appear.
    QList<int> cuentas;
    for (const DocumentoProveedor& d : docs)
        if (!cuentas.contains(d.idCuenta)) cuentas << d.idCuenta;
    for (int idCuenta : cuentas) {
        Conciliacion c;
        c.idCuenta = idCuenta;
        c.clase = ClaseDocumento::Emitidos;
        c.estado = EstadosDocPago::EnCobro;
        c.accion = accion;
        c.fecha = fecha;
        c.descripcion = texto;
        c.idMov = idMov;
        c.idPago = FormasPago::Cheque;
        for (const DocumentoProveedor& d : docs)
            if (d.idCuenta == idCuenta) c.documentos << DocumentoConciliar{d.idDocPago, d.idPago, d.monto};
        PostearConciliacion(c);
    }
    t.confirmar();
    return idMov;
}

int documentosProveedor(const QList<DocumentoProveedor>& docs, const QDate& fecha, const QString& texto, int accion)
{
    return Reintentando([&] { return documentosProveedorUnaVez(docs, fecha, texto, accion); });
}

} // namespace

namespace {

ResultadoPagoProveedor pagoProveedorUnaVez(const PagoProveedor& pedido)
{
    for (const Cheque& c : pedido.cheques)
        if (c.Monto <= Dinero()) Rechazar(QStringLiteral("Monto de Cheque"));
    for (const Efectivo& e : pedido.efectivo)
        if (e.Monto <= Dinero()) Rechazar(QStringLiteral("¿Monto?"));
    for (const NotaCredito& n : pedido.notas)
        if (n.Monto <= Dinero()) Rechazar(QStringLiteral("Monto a Liquidar"));
    if (pedido.descuento < Dinero()) Rechazar(QStringLiteral("Descuento mayor a total."));
    // What is applied is what the lines pay: an amount that says otherwise is a mistake.
    Dinero lineas, local;
    for (const ItemPago& item : pedido.lista) {
        if (item.id == 0) continue;
        for (const Cheque& c : pedido.cheques)
            if (c.Id == item.id) lineas += c.Monto;
        for (const Efectivo& e : pedido.efectivo)
            if (e.Id == item.id) lineas += e.Monto, local += e.Monto;
        for (const NotaCredito& n : pedido.notas)
            if (n.Id == item.id) lineas += n.Monto, local += n.Monto;
    }
    if (pedido.abono != lineas) Rechazar(kAbonoDistinto);

    Transaccion t;
    reclamarCuentas(pedido);
    PagoProveedor p = pedido;
    ResultadoPagoProveedor r;
    qint64 nDoc = p.nDoc.Numero();
    if (p.idDocRg != 1 && lineas > Dinero()) nDoc = numerarAbono(p.idDocRg, nDoc);
    p.nDoc = nDoc;
    r.nDoc = nDoc;
    QString tablas = QStringLiteral("6");
    if (p.conCheques) tablas += QStringLiteral(",12");
    if (p.conEfectivo) tablas += QStringLiteral(",9");
    r.idMov = RegistrarMovimiento(tablas, QStringLiteral("Abono a Proveedor ") + p.proveedor);

    QVector<Cheque> cheques;
    for (const ItemPago& item : p.lista) {
        if (item.id == 0) continue;
        for (const Cheque& c : p.cheques)
            if (c.Id == item.id) {
                cheques << c;
                cheques.last().IdDocPago = EmitirCheque(r.idMov, c);
            }
        for (const Efectivo& e : p.efectivo)
            if (e.Id == item.id) {
                // One payment, one document and one number: the cash leaves under the payment's.
                Efectivo propio = e;
                propio.IdDocRg = p.idDocRg;
                propio.Ndoc = p.nDoc.Numero();
                EgresarEfectivoNumerado(r.idMov, propio);
            }
        for (const NotaCredito& n : p.notas)
            if (n.Id == item.id) UsarNota(r.idMov, n);
    }

    QVector<CuentaPagar> cuentas = p.cuentas;
    if (p.descuento > Dinero()) repartirDescuento(p, cuentas, r.idMov);
    // A dollar cheque is worth what each payable's rate makes of it: what none could take would
    // leave the business's money paid to nothing.
    for (const Cheque& c : cheques) {
        Dinero resto = c.Monto;
        r.descripcion = distribuir(p, cuentas, r.idMov, resto, c.IdDocPago, c.Moneda);
        if (resto > Dinero()) Rechazar(kAbonoMayorAlTotal);
    }
    if (local > Dinero() || cheques.isEmpty()) {
        Dinero resto = local;
        r.descripcion = distribuir(p, cuentas, r.idMov, resto, AbonoEstado::PagoDirecto, 0);
        if (resto > Dinero()) Rechazar(kAbonoMayorAlTotal);
    }
    Ejecutar(QStringLiteral("UPDATE Movimientos SET Descripcion = ? WHERE IdMov = ?"), {r.descripcion, r.idMov});
    t.confirmar();
    for (const Cheque& c : cheques) r.cheques << DatosImpresion(c);
    return r;
}

} // namespace

ResultadoPagoProveedor PostearPagoProveedor(const PagoProveedor& pedido)
{
    return posteo::Reintentando([&] { return pagoProveedorUnaVez(pedido); });
}

ValorAbono ValorLocal(const PagoProveedor& p)
{
    ValorAbono v;
    QVector<CuentaPagar> cuentas = p.cuentas;
    auto repartir = [&](Dinero monto, int moneda) {
        for (CuentaPagar& c : cuentas) {
            if (monto <= Dinero()) break;
            if (califica(p, c)) v.local += aplicar(c, monto, moneda);
        }
        if (monto <= Dinero()) return;
        if (moneda != 0) v.sobraDolares = true;
        else v.local += monto;
    };
    repartir(p.descuento, 0);
    v.local = Dinero();
    Dinero local;
    for (const ItemPago& item : p.lista) {
        for (const Cheque& c : p.cheques)
            if (item.id != 0 && c.Id == item.id) repartir(c.Monto, c.Moneda);
        for (const Efectivo& e : p.efectivo)
            if (item.id != 0 && e.Id == item.id) local += e.Monto;
        for (const NotaCredito& n : p.notas)
            if (item.id != 0 && n.Id == item.id) local += n.Monto;
    }
    repartir(local, 0);
    return v;
}

int AnularDocumentosProveedor(const QList<DocumentoProveedor>& docs, const QDate& fecha, const QString& proveedor)
{
    return documentosProveedor(docs, fecha, QStringLiteral("Anulación de documentos a proveedor ") + proveedor, 1);
}

int CobrarDocumentosProveedor(const QList<DocumentoProveedor>& docs, const QDate& fecha, const QString& proveedor)
{
    return documentosProveedor(docs, fecha, QStringLiteral("Cancelación de pago a proveedor ") + proveedor, 3);
}

qint64 NumeroAbonoPropuesto(int idDocRg) { return Numeracion::Propuesta(idDocRg, modoAbono()); }

} // namespace zelbo::pagos
