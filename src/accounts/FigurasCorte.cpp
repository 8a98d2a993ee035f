#include "accounts/FigurasCorte.h"

#include "core/Conexion.h"
#include "posting/PosteoCorteCaja.h"
#include "posting/PosteoMovCaja.h"

#include <QSqlQuery>

namespace zelbo::caja {

namespace {

Dinero dinero(const QVariant& v) { return Dinero::desdeVariant(v).redondeado(4); }

Dinero suma(const QString& sql, const QVariantList& valores) { return dinero(ValorSql(sql, valores)); }

/// The documents whose newest place is the register, in state 1, of the given kinds.
QList<DocumentoCorte> documentosEnCaja(int idCaja, const QString& pagos)
{
    QList<DocumentoCorte> r;
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT DocPago.IdEmisor, Pagos.Pago, DocPago.NDoc, DetalleMovCaja.Monto, DocPago.FechaV, "
                       "DocPago.IdDocPago, DetalleMovCaja.IdPago FROM MovDocPago "
                       "JOIN DocPago ON DocPago.IdDocPago = MovDocPago.IdDocPago "
                       "JOIN DetalleMovCaja ON DetalleMovCaja.IdDetMovCaja = MovDocPago.IdDetMov "
                       "JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago "
                       "WHERE MovDocPago.Origen = 1 AND MovDocPago.IdOrigen = ? AND DocPago.Estado = 1 "
                       "AND DetalleMovCaja.IdPago IN (")
            + pagos + QStringLiteral(") AND ") + kUltimoLugarDocumento
            + QStringLiteral(" ORDER BY DocPago.FechaV, DocPago.IdDocPago"),
        {idCaja});
    while (q.next()) {
        DocumentoCorte d;
        d.idEmisor = q.value(0).toInt();
        d.pago = q.value(1).toString();
        d.nDoc = q.value(2).toLongLong();
        d.monto = dinero(q.value(3));
        d.fechaV = q.value(4).toDate();
        d.idDocPago = q.value(5).toInt();
        d.idPago = q.value(6).toInt();
        r.append(d);
    }
    return r;
}

Dinero sumaDocumentos(const QList<DocumentoCorte>& l)
{
    Dinero s;
    for (const DocumentoCorte& d : l) s += d.monto;
    return s;
}

const QString kNotas = QStringLiteral(
    "FROM MovNtCredito JOIN VWCorteCaja ON MovNtCredito.IdMov = VWCorteCaja.IdMov "
    "JOIN NotasCredito ON MovNtCredito.IdNtCredito = NotasCredito.IdDoc "
    "WHERE VWCorteCaja.Fecha = ? AND VWCorteCaja.IdCaja = ? AND VWCorteCaja.IdPago = 6 AND VWCorteCaja.IdMovCaja > ?");

const QString kDepositos = QStringLiteral(
    "FROM VWDMovCuenta JOIN VWVentas ON VWVentas.IdMov = VWDMovCuenta.IdMov "
    "WHERE VWDMovCuenta.Fecha = ? AND VWDMovCuenta.IdMov > ?");

} // namespace

QList<Denominacion> Denominaciones()
{
    QList<Denominacion> r;
    for (const char* m : {"100", "50", "20", "10", "5", "1", "0.50", "0.25", "0.10", "0.05", "0.01"})
        r.append({Dinero::desdeTexto(QLatin1String(m)), 0, Dinero()});
    return r;
}

Dinero CalcularArqueo(const QList<Denominacion>& arqueo)
{
    Dinero s;
    for (const Denominacion& d : arqueo) s += d.total;
    return s;
}

Dinero CalcularDocumentos(const QList<DocumentoCorte>& documentos)
{
    Dinero s;
    for (const DocumentoCorte& d : documentos)
        if (d.seleccion) s += d.monto;
    return s;
}

FigurasCorte CargarCorte(int idCaja, const QDate& fecha)
{
    FigurasCorte f;
    f.ultimoCorteFecha = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCaja), 0) FROM MovCaja "
                                                 "WHERE Motivo LIKE 'Liquidación de Caja:%' AND Fecha = ?"),
                                  {fecha})
                             .toInt();
    f.ultimoCorteCaja = UltimoCorte(idCaja);

    QSqlQuery k = EjecutarSql(
        QStringLiteral("SELECT Fecha, 'Saldo Anterior' AS Motivo, '' AS Pago, 0 AS Ingresos, 0 AS Egresos, "
                       "ROUND(Saldo - Ingresos + Egresos, 4) AS Saldo, IdMovCaja - 1 AS IdMovCaja, IdDetMovCaja "
                       "FROM VWKardexCaja WHERE Fecha = ? AND IdDetMovCaja = "
                       "(SELECT MIN(IdDetMovCaja) FROM VWKardexCaja WHERE Fecha = ? AND IdCaja = ?) "
                       "UNION SELECT Fecha, Motivo, Pago, Ingresos, Egresos, Saldo, IdMovCaja, IdDetMovCaja "
                       "FROM VWKardexCaja WHERE Fecha = ? AND IdCaja = ? ORDER BY Fecha, IdMovCaja, IdDetMovCaja"),
        {fecha, fecha, idCaja, fecha, idCaja});
    while (k.next())
        f.kardex.append({k.value(0).toDate(), k.value(1).toString(), k.value(2).toString(), dinero(k.value(3)),
                         dinero(k.value(4)), dinero(k.value(5)), k.value(6).toInt(), k.value(7).toInt()});

    f.arqueo = Denominaciones();
    f.balance = dinero(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {idCaja}));
    // Read from the header itself: a closing of cash alone has no document row in the views.
    f.idMovUltimoCorte =
        ValorSql(QStringLiteral("SELECT IdMov FROM MovCaja WHERE IdMovCaja = ?"), {f.ultimoCorteFecha}).toInt();

    // One read of the register's documents, split by kind here: each kind read apart cost a
    // closing of thousands of documents several passes over the register's history.
    f.documentos = documentosEnCaja(idCaja, QStringLiteral("3, 5, 8"));
    Dinero chequesYOtros;
    for (const DocumentoCorte& doc : f.documentos) {
        if (doc.idPago == 3) f.listaCheques.append(doc);
        if (doc.idPago == 8) f.listaTarjetas.append(doc);
        if (doc.idPago == 3 || doc.idPago == 5) chequesYOtros += doc.monto;
    }
    if (!f.balance.esCero()) {
        f.efectivo = f.balance - DocumentosEnCaja(idCaja);
        f.cheques = chequesYOtros;
        f.tarjetas = sumaDocumentos(f.listaTarjetas);
        f.depositos = suma(QStringLiteral("SELECT ROUND(SUM(Ingreso), 4) ") + kDepositos, {fecha, f.idMovUltimoCorte});
        f.notasCredito =
            suma(QStringLiteral("SELECT ROUND(SUM(MovNtCredito.Monto), 4) ") + kNotas, {fecha, idCaja, f.ultimoCorteFecha});
    }

    QSqlQuery n = EjecutarSql(QStringLiteral("SELECT NotasCredito.NDoc, VWCorteCaja.Fecha, MovNtCredito.Monto ") + kNotas
                                  + QStringLiteral(" ORDER BY VWCorteCaja.Fecha"),
                              {fecha, idCaja, f.ultimoCorteFecha});
    while (n.next()) f.listaNotas.append({n.value(0).toLongLong(), n.value(1).toDate(), dinero(n.value(2))});

    QSqlQuery d = EjecutarSql(
        QStringLiteral("SELECT VWDMovCuenta.Fecha, Numero, VWDMovCuenta.Nombre, Descripcion, VWDMovCuenta.NDoc, Pago, "
                       "VWVentas.Monto, VWVentas.Nombres || ' ' || VWVentas.Apellidos ")
            + kDepositos,
        {fecha, f.idMovUltimoCorte});
    while (d.next())
        f.listaDepositos.append({d.value(0).toDate(), d.value(1).toString(), d.value(2).toString(), d.value(3).toString(),
                                 d.value(4).toLongLong(), d.value(5).toString(), dinero(d.value(6)), d.value(7).toString()});

    f.totalCaja = f.efectivo + f.cheques + f.tarjetas;
    f.totalOtros = f.depositos;
    f.total = f.totalCaja + f.totalOtros;
    return f;
}

} // namespace zelbo::caja
