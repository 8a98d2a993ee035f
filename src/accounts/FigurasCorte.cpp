/*
 * Collects, with SELECTs alone, what a register's closing for one date shows, and works out its
 * totals. CargarCorte drives it: the keys of the last closings are read first because they are the
 * lower bounds of the credit note and deposit queries, and the figures come last, summed from the
 * rows already read. The functions that take a list work on it alone, without the database, so
 * they can be called again on rows the user has changed.
 */
#include "accounts/FigurasCorte.h"

#include "core/Conexion.h"
#include "posting/PosteoCorteCaja.h"
#include "posting/PosteoMovCaja.h"

#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace zelbo::caja {

namespace {

// Each amount read passes through here, so sums are made of values already rounded to 4 decimals.
Dinero dinero(const QVariant& v) { return Dinero::desdeVariant(v).redondeado(4); }

/// What lies in the register in one read: the documents (credit notes apart) whose newest
/// place is the register, in state 1 or rejected. Those in state 1 of the kinds that leave with
/// a closing are offered; all of them are counted out of the cash. Reading the two sets apart
/// went twice over the documents' history.
struct EnCaja {
    QList<DocumentoCorte> ofrecidos;
    Dinero total;
};

// Makes one pass over the register's documents, feeding both the amount to take out of the cash
// and the list offered for withdrawal.
EnCaja documentosEnCaja(int idCaja)
{
    EnCaja r;
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT Emisores.Emisor, Pagos.Pago, DocPago.NDoc, DetalleMovCaja.Monto, DocPago.FechaV, "
                       "DocPago.IdDocPago, DetalleMovCaja.IdPago, DocPago.Estado, Pagos.IdPago FROM DocPago ")
            + kJoinUltimoLugar
            + QStringLiteral("JOIN DetalleMovCaja ON DetalleMovCaja.IdDetMovCaja = MovDocPago.IdDetMov "
                             "LEFT JOIN Pagos ON Pagos.IdPago = DetalleMovCaja.IdPago "
                             "LEFT JOIN Emisores ON Emisores.IdEmisor = DocPago.IdEmisor "
                             "WHERE DocPago.Estado IN (1, 3) AND MovDocPago.Origen = 1 AND MovDocPago.IdOrigen = ? "
                             "AND DetalleMovCaja.IdPago <> 6 ORDER BY DocPago.FechaV, DocPago.IdDocPago"),
        {idCaja});
    while (q.next()) {
        DocumentoCorte d;
        d.emisor = q.value(0).toString();
        d.pago = q.value(1).toString();
        d.nDoc = q.value(2).toLongLong();
        d.monto = dinero(q.value(3));
        d.fechaV = q.value(4).toDate();
        d.idDocPago = q.value(5).toInt();
        d.idPago = q.value(6).toInt();
        // Added before the filter below: a document of 200 in state 3 raises the total by 200
        // although it is not offered.
        r.total += d.monto;
        const bool seRetira = d.idPago == 3 || d.idPago == 5 || d.idPago == 8;
        // The left join leaves column 8 null when the payment kind has no row in Pagos; such a
        // document still counts in the total but is not offered.
        if (q.value(7).toInt() == 1 && seRetira && !q.value(8).isNull()) r.ofrecidos.append(d);
    }
    return r;
}

Dinero sumaDocumentos(const QList<DocumentoCorte>& l)
{
    Dinero s;
    for (const DocumentoCorte& d : l) s += d.monto;
    return s;
}

// The placeholders take date, register and closing key in that order. The strict comparison leaves
// out the closing itself and what precedes it; a key of 0 lets the whole day through.
const QString kNotas = QStringLiteral(
    "FROM MovNtCredito JOIN VWCorteCaja ON MovNtCredito.IdMov = VWCorteCaja.IdMov "
    "JOIN NotasCredito ON MovNtCredito.IdNtCredito = NotasCredito.IdDoc "
    "WHERE VWCorteCaja.Fecha = ? AND VWCorteCaja.IdCaja = ? AND VWCorteCaja.IdPago = 6 AND VWCorteCaja.IdMovCaja > ?");

// The sale itself, not its view: that repeats a sale once per seller, and reading it whole kept a
// server from narrowing it to the day's deposits.
const QString kDepositos = QStringLiteral(
    "FROM VWDMovCuenta JOIN Ventas ON Ventas.IdMov = VWDMovCuenta.IdMov JOIN Clientes ON Clientes.IdCliente = Ventas.IdCliente "
    "WHERE VWDMovCuenta.Fecha = ? AND VWDMovCuenta.IdMov > ?");

} // namespace

// Expects the rows sorted by date, movement and line, since the place of the new row is found by
// binary search. An empty day gets no opening row.
QList<FilaKardex> ConSaldoAnterior(QList<FilaKardex> filas)
{
    if (filas.isEmpty()) return filas;
    // The day's first line (lowest key) gives the balance before it; its row sorts with the
    // movement key one below, before that movement's lines.
    const FilaKardex& primera = *std::min_element(filas.cbegin(), filas.cend(), [](const FilaKardex& a, const FilaKardex& b) {
        return a.idDetMovCaja < b.idDetMovCaja;
    });
    // Undoes the first line's own effect: a balance of 150 after an income of 50 gives 150 - 50 +
    // 0 = 100. The row is complete before the insertion, which may move the element that primera
    // refers to.
    const FilaKardex anterior{primera.fecha, QStringLiteral("Saldo Anterior"), QString(), Dinero(), Dinero(),
                              primera.saldo - primera.ingresos + primera.egresos, primera.idMovCaja - 1, primera.idDetMovCaja};
    const auto clave = [](const FilaKardex& k) { return std::tuple(k.fecha, k.idMovCaja, k.idDetMovCaja); };
    // If the first line belongs to movement 40, the opening row carries 39 and lands ahead of the
    // lines of 40.
    const auto donde = std::lower_bound(filas.begin(), filas.end(), anterior,
                                        [&](const FilaKardex& a, const FilaKardex& b) { return clave(a) < clave(b); });
    filas.insert(donde, anterior);
    return filas;
}

QList<Denominacion> Denominaciones()
{
    QList<Denominacion> r;
    // The values start as text because a binary floating-point literal cannot hold 0.05 or 0.10
    // exactly.
    for (const char* m : {"100", "50", "20", "10", "5", "1", "0.50", "0.25", "0.10", "0.05", "0.01"})
        r.append({Dinero::desdeTexto(QLatin1String(m)), 0, Dinero()});
    return r;
}

// Adds the stored totals and does not multiply: a row of 20 with quantity 3 counts 60 only once
// its total has been set to 60.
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
    // COALESCE turns a day without closings into 0, which then works as an open lower bound for
    // the credit notes.
    f.ultimoCorteFecha = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovCaja), 0) FROM MovCaja "
                                                 "WHERE Motivo LIKE 'Liquidación de Caja:%' AND Fecha = ?"),
                                  {fecha})
                             .toInt();
    f.ultimoCorteCaja = UltimoCorte(idCaja);

    // The ORDER BY matches the sort key of ConSaldoAnterior and must change together with it. The
    // column order is that of the members of FilaKardex, which is filled by position.
    QSqlQuery k = EjecutarSql(QStringLiteral("SELECT Fecha, Motivo, Pago, Ingresos, Egresos, Saldo, IdMovCaja, IdDetMovCaja "
                                             "FROM VWKardexCaja WHERE Fecha = ? AND IdCaja = ? "
                                             "ORDER BY Fecha, IdMovCaja, IdDetMovCaja"),
                              {fecha, idCaja});
    while (k.next())
        f.kardex.append({k.value(0).toDate(), k.value(1).toString(), k.value(2).toString(), dinero(k.value(3)),
                         dinero(k.value(4)), dinero(k.value(5)), k.value(6).toInt(), k.value(7).toInt()});
    f.kardex = ConSaldoAnterior(f.kardex);

    f.arqueo = Denominaciones();
    f.balance = dinero(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {idCaja}));
    // Read from the header itself: a closing of cash alone has no document row in the views.
    f.idMovUltimoCorte =
        ValorSql(QStringLiteral("SELECT IdMov FROM MovCaja WHERE IdMovCaja = ?"), {f.ultimoCorteFecha}).toInt();

    const EnCaja enCaja = documentosEnCaja(idCaja);
    f.documentos = enCaja.ofrecidos;
    Dinero chequesYOtros;
    for (const DocumentoCorte& doc : f.documentos) {
        if (doc.idPago == 3) f.listaCheques.append(doc);
        if (doc.idPago == 8) f.listaTarjetas.append(doc);
        // Kind 5 adds to this sum but enters neither list, so the cheques figure can exceed the
        // rows of listaCheques: 300 of kind 3 and 100 of kind 5 give 400.
        if (doc.idPago == 3 || doc.idPago == 5) chequesYOtros += doc.monto;
    }

    // Each list is read once; its total is summed from the rows read.
    Dinero notas;
    QSqlQuery n = EjecutarSql(QStringLiteral("SELECT NotasCredito.NDoc, VWCorteCaja.Fecha, MovNtCredito.Monto ") + kNotas
                                  + QStringLiteral(" ORDER BY VWCorteCaja.Fecha"),
                              {fecha, idCaja, f.ultimoCorteFecha});
    while (n.next()) {
        f.listaNotas.append({n.value(0).toLongLong(), n.value(1).toDate(), dinero(n.value(2))});
        notas += f.listaNotas.last().monto;
    }

    Dinero depositos;
    // This bound is the closing's IdMov, not its IdMovCaja, because the deposits view is compared
    // by IdMov.
    QSqlQuery d = EjecutarSql(
        QStringLiteral("SELECT VWDMovCuenta.Fecha, Numero, VWDMovCuenta.Nombre, Descripcion, VWDMovCuenta.NDoc, Pago, "
                       "Ventas.Monto, Clientes.Nombres || ' ' || Clientes.Apellidos, Ingreso ")
            + kDepositos,
        {fecha, f.idMovUltimoCorte});
    while (d.next()) {
        f.listaDepositos.append({d.value(0).toDate(), d.value(1).toString(), d.value(2).toString(), d.value(3).toString(),
                                 d.value(4).toLongLong(), d.value(5).toString(), dinero(d.value(6)), d.value(7).toString()});
        // The total adds the account's income (Ingreso), while the row above shows the amount of
        // the sale, Ventas.Monto.
        depositos += dinero(d.value(8));
    }

    // With a balance of 0 these five figures keep their initial value, and so do the totals below,
    // even when the lists hold rows.
    if (!f.balance.esCero()) {
        // Takes out the documents not offered as well. A balance of 1000 with a cheque of 300, a
        // card voucher of 200 and a rejected cheque of 100 leaves 400 in cash, and totalCaja is
        // 400 + 300 + 200 = 900.
        f.efectivo = f.balance - enCaja.total;
        f.cheques = chequesYOtros;
        f.tarjetas = sumaDocumentos(f.listaTarjetas);
        f.depositos = depositos;
        f.notasCredito = notas;
    }

    f.totalCaja = f.efectivo + f.cheques + f.tarjetas;
    f.totalOtros = f.depositos;
    f.total = f.totalCaja + f.totalOtros;
    return f;
}

} // namespace zelbo::caja
