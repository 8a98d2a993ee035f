/*
 * Loads, checks and posts the money settlement of a seller's day, weighing the sales of the
 * covered days against the cash, documents, deposits, credits and expenses that account for them.
 * CargarDia marks the rows it reads as soloLectura; rows without that mark count as typed on the
 * screen, and much of the later code turns on this difference. ValidarCuadreMonetario checks the
 * filled day, and GuardarCuadreMonetario posts it, after taking its locks and loading the day
 * again to see that nothing changed. The check and the posting both use CalcularDiferencia, so
 * they decide on the same figures. The seller's box, sale point type and client account all go by
 * the negative of his key.
 */
#include "route/CuadreMonetario.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>

namespace zelbo::ruta {

namespace {

// Rounds to four decimals whatever type the driver returns for the sum, so that the figures of two
// loads can be compared for equality.
Dinero dinero(const QString& sql, const QVariantList& v)
{
    return Dinero::desdeVariant(ValorSql(sql, v)).redondeado(4);
}

// Keeps a missing value apart from 0, which ValidarCuadreMonetario needs to tell a cell left empty
// from one with a wrong value.
template <class T>
std::optional<T> opcional(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.value<T>();
}

// Same distinction for amounts: null stays empty and is not turned into a zero amount.
std::optional<Dinero> montoOpcional(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return Dinero::desdeVariant(v).redondeado(4);
}

// The register lines of a movement set with their documents. A line without a document row
// (expenses among them) is listed as well as counted.
const QString kLineasCaja = QStringLiteral(
    "SELECT MovCaja.Fecha, DetalleMovCaja.IdPago, DocPago.NDoc, DocPago.IdEmisor, ROUND(DetalleMovCaja.Monto, 4), MovCaja.Motivo "
    "FROM MovCaja JOIN DetalleMovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja "
    "LEFT JOIN DocPago ON DetalleMovCaja.IdDocPago = DocPago.IdDocPago WHERE MovCaja.Estado = 1 AND ");

// Lists the lines that aren't cash, which has payment key 1. The amounts are not added up here,
// because CargarDia takes the total of these lines with a query of its own; adding them to
// d.documentos would count them twice.
void documentosDeLineas(DiaMonetario& d, const QString& condicion, const QVariantList& v)
{
    QSqlQuery q = EjecutarSql(kLineasCaja + condicion + QStringLiteral(" AND MovCaja.TipoM = 1 AND DetalleMovCaja.IdPago > 1 "
                                                                        "ORDER BY DetalleMovCaja.IdDetMovCaja"),
                              v);
    while (q.next()) {
        DocumentoCuadre r;
        r.fechaV = q.value(0).toDate();
        r.idPago = q.value(1).toInt();
        // Number and issuer stay empty for a line whose LEFT JOIN found no document.
        r.nDoc = opcional<qint64>(q.value(2));
        r.idEmisor = opcional<int>(q.value(3));
        r.monto = montoOpcional(q.value(4));
        r.soloLectura = true;
        d.documentosDia.push_back(r);
    }
}

// The completed sales of the seller's truck over the days the settlement covers.
const QString kVentasDia = QStringLiteral("SELECT IdMov FROM VWVentas WHERE Fecha BETWEEN ? AND ? AND Estado = 1 AND TipoPV = ?");

// The text in `movimientos` goes inside IN ( ), so it may be a subquery or a single mark, and `v`
// must fill exactly the marks it holds. Credit notes have no register line, so their amounts are
// added to d.documentos here; the call therefore has to come after that field is first assigned.
void notasUsadas(DiaMonetario& d, const QDate& hoy, const QString& movimientos, const QVariantList& v)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(MovNtCredito.Monto, 4), NotasCredito.NDoc FROM MovNtCredito "
                                             "JOIN NotasCredito ON MovNtCredito.IdNtCredito = NotasCredito.IdDoc "
                                             "WHERE MovNtCredito.IdMov IN (")
                                  + movimientos + QStringLiteral(") ORDER BY MovNtCredito.IdMovNC"),
                              v);
    while (q.next()) {
        DocumentoCuadre r;
        // The query brings no date for the note, so the row takes the day given by the caller.
        r.fechaV = hoy;
        r.idPago = kPagoNotaCredito;
        r.nDoc = q.value(1).toLongLong();
        r.monto = Dinero::desdeVariant(q.value(0)).redondeado(4);
        r.soloLectura = true;
        d.documentos += *r.monto;
        d.documentosDia.push_back(r);
    }
}

// Adds to d.depositos instead of setting it, so that the two calls made for a settled day, one for
// the sales and one for the settlement's own movement, build one total.
void depositos(DiaMonetario& d, const QString& condicion, const QVariantList& v)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT m.IdCuenta, e.Emisor, m.NDoc, m.Fecha, ROUND(m.Ingreso, 4) FROM VWDMovCuenta m "
                                             "LEFT JOIN Emisores e ON e.IdEmisor = m.IdEmisor WHERE ")
                                  + condicion + QStringLiteral(" ORDER BY m.IdMov, m.IdCuenta"),
                              v);
    while (q.next()) {
        DepositoCuadre r;
        r.idCuenta = q.value(0).toInt();
        r.emisor = q.value(1).toString();
        r.nDoc = q.value(2).toLongLong();
        r.fechaV = q.value(3).toDate();
        r.monto = Dinero::desdeVariant(q.value(4)).redondeado(4);
        r.soloLectura = true;
        d.depositos += *r.monto;
        d.depositosDia.push_back(r);
    }
}

// The query must return client, reason and amount in that order. Like the deposits, the total
// grows over successive calls.
void creditos(DiaMonetario& d, const QString& sql, const QVariantList& v)
{
    QSqlQuery q = EjecutarSql(sql, v);
    while (q.next()) {
        CreditoCuadre r;
        // No client key is read, only the name. ValidarCuadreMonetario lets the -1 pass because
        // the row is read-only, and the posting skips such rows.
        r.idCliente = -1;
        r.cliente = q.value(0).toString();
        r.motivo = q.value(1).toString();
        r.monto = Dinero::desdeVariant(q.value(2)).redondeado(4);
        r.soloLectura = true;
        d.creditos += *r.monto;
        d.creditosDia.push_back(r);
    }
}

// Left open at the end: callers append further conditions and their own ORDER BY.
const QString kCreditosVenta = QStringLiteral("SELECT Nombres || ' ' || Apellidos, Descripcion, Monto FROM VWVentasCreditoXRutero "
                                              "WHERE IdVendedor = ? AND Fecha BETWEEN ? AND ?");

/// What the settled days put into the seller's box and the settlement takes out of it: money
/// of later days stays in the box for their own settlement.
const QString kEntradasCaja = QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM VWDetalleMovCaja WHERE Estado = 1 AND TipoM = 1 "
                                             "AND IdCaja = ? AND Fecha BETWEEN ? AND ?");

} // namespace

// A settlement covers the days since the seller's previous one. If that was on the 3rd and `dia`
// is the 6th, the range starts on the 4th. Without an earlier settlement it starts in 1900 and so
// takes in whatever he has pending.
QDate InicioCuadre(int idVendedor, const QDate& dia)
{
    const QDate previo =
        posteo::Valor(QStringLiteral("SELECT MAX(Fecha) FROM CuadreVendedores WHERE IdVendedor = ? AND Fecha < ?"), {idVendedor, dia}).toDate();
    return previo.isValid() ? previo.addDays(1) : QDate(1900, 1, 1);
}

QString TextoDia(const QDate& d) { return FormatoFecha(d, QStringLiteral("dd/MMM/yyyy")); }

// Returns early with the day only partly filled when there is no seller, no valid date or no
// settlement row; the caller tells these cases apart from `modo`, not from the amounts. `hoy`
// serves only to date the credit note rows.
DiaMonetario CargarDia(int idVendedor, const QString& vendedor, const QDate& dia, const QDate& hoy)
{
    DiaMonetario d;
    d.idVendedor = idVendedor;
    d.vendedor = vendedor;
    d.dia = dia;
    if (idVendedor == 0) return d;
    d.modo = ModoDia::SinCuadre;
    if (!dia.isValid()) return d;
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdMov, Estado, IdMov2, Diferencia FROM CuadreVendedores WHERE IdVendedor = ? AND Fecha = ? "
                                             "ORDER BY IdCuadre"),
                              {idVendedor, dia});
    // If the day has several settlement rows, the one with the lowest IdCuadre is used.
    if (!c.next()) return d;
    d.lnIdMovCuadre = c.value(0).toInt();
    // The posting sets this state and writes IdMov2 together, so in a review IdMov2 names the
    // movement that holds what was posted.
    const bool revision = c.value(1).toInt() == codigos::EstadosCuadre::Dinero;
    const int idMov2 = c.value(2).toInt();
    d.difP = montoOpcional(c.value(3));
    d.modo = revision ? ModoDia::Revision : ModoDia::Cuadre;
    const int caja = -idVendedor;
    const QDate desde = InicioCuadre(idVendedor, dia);
    d.desde = desde;

    d.pagosR = dinero(QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM VWVentas WHERE Fecha BETWEEN ? AND ? AND Estado = 1 AND TipoPV = ?"),
                      {desde, dia, caja});
    const QString sumaCaja = QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM VWDetalleMovCaja WHERE Estado = 1 AND TipoM = 1 AND ");
    // Before the posting the money is found in the seller's box by date; afterwards it is found by
    // the movement that took it into the register. The two conditions have three marks and one, so
    // `v` below has to be chosen by the same test.
    const QString deLaCaja = revision ? QStringLiteral("IdMov = ?") : QStringLiteral("IdCaja = ? AND Fecha BETWEEN ? AND ?");
    const QVariantList v = revision ? QVariantList{idMov2} : QVariantList{caja, desde, dia};
    d.efectivo = dinero(sumaCaja + deLaCaja + QStringLiteral(" AND Pago = 'Efectivo'"), v);
    // Covers every form of payment, not just cash, because the posting takes the whole of it out
    // of the seller's box.
    if (!revision) d.entradasCaja = dinero(kEntradasCaja, {caja, desde, dia});
    // Remembers the cash as read, since `efectivo` can be changed on the screen. ConservarTecleado
    // and mismaCarga compare against this copy.
    d.cyEfectivoCaja = d.efectivo;
    // Sets the total that notasUsadas later adds the credit notes to, so this line has to stay
    // ahead of those calls.
    d.documentos = dinero(sumaCaja + deLaCaja + QStringLiteral(" AND Pago <> 'Efectivo'"), v);

    // Ventas is filtered by sale point key, so the seller's point is looked up first through its
    // type.
    const int punto = ValorSql(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE TipoPv = ?"), {caja}).toInt();
    // Each sale's own discount once, beside the sum of its lines'.
    const Dinero descuento = dinero(QStringLiteral("SELECT ROUND(COALESCE((SELECT SUM(DetalleVenta.Descuento) FROM DetalleVenta JOIN Ventas "
                                                   "ON DetalleVenta.IdVenta = Ventas.IdVenta WHERE Ventas.IdPVenta = ? AND Ventas.Fecha BETWEEN ? AND ?), 0) "
                                                   "+ COALESCE((SELECT SUM(Descuento) FROM Ventas WHERE IdPVenta = ? AND Fecha BETWEEN ? AND ? "
                                                   "AND EXISTS (SELECT 1 FROM DetalleVenta WHERE DetalleVenta.IdVenta = Ventas.IdVenta)), 0), 4)"),
                                    {punto, desde, dia, punto, desde, dia});
    // A negative sum is shown as no discount at all.
    d.descuentos = descuento > Dinero() ? descuento : Dinero();

    // `v` fits here as well, because both conditions ask for the same values in the same order as
    // the sums above.
    documentosDeLineas(d, revision ? QStringLiteral("MovCaja.IdMov = ?") : QStringLiteral("MovCaja.IdCaja = ? AND MovCaja.Fecha BETWEEN ? AND ?"), v);
    // These are the notes and deposits entered with the sales themselves, so they are read in both
    // modes.
    notasUsadas(d, hoy, kVentasDia, {desde, dia, caja});
    depositos(d, QStringLiteral("m.IdMov IN (") + kVentasDia + QLatin1Char(')'), {desde, dia, caja});
    if (revision) {
        // The notes typed at the posting were spent under its own movement, with no register line.
        notasUsadas(d, hoy, QStringLiteral("?"), {idMov2});
        depositos(d, QStringLiteral("m.IdMov = ?"), {idMov2});
        creditos(d, kCreditosVenta + QStringLiteral(" ORDER BY Fecha"), {idVendedor, desde, dia});
        // The debit notes come from the credits typed at the posting, which are stored under its
        // movement.
        creditos(d, QStringLiteral("SELECT Nombres || ' ' || Apellidos, Razon, Monto FROM VWCuentasCXNtDebito WHERE IdMov = ? ORDER BY IdCuenta"),
                 {idMov2});
        // Leaving out the seller's own box matters: the posting also writes an exit from that box
        // under the same movement, and it would otherwise be counted as an expense.
        d.gastos = dinero(QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM VWDetalleMovCaja WHERE IdCaja <> ? AND IdMov = ? AND Estado = 1 AND TipoM = 2"),
                          {caja, idMov2});
        QSqlQuery g = EjecutarSql(kLineasCaja + QStringLiteral("MovCaja.IdCaja <> ? AND MovCaja.IdMov = ? AND MovCaja.TipoM = 2 "
                                                               "ORDER BY DetalleMovCaja.IdDetMovCaja"),
                                  {caja, idMov2});
        while (g.next()) d.gastosDia.push_back({g.value(5).toString().trimmed(), Dinero::desdeVariant(g.value(4)).redondeado(4)});
    } else {
        // An open day lists only the credits whose EnCobro is null or 0, while a review lists them
        // all.
        creditos(d, kCreditosVenta + QStringLiteral(" AND (EnCobro IS NULL OR EnCobro = 0) ORDER BY Fecha"), {idVendedor, desde, dia});
    }

    // If the settlement's movement also holds a sale, the proposed text names that sale's document
    // and number. The user can still change it before posting.
    QSqlQuery venta = EjecutarSql(QStringLiteral("SELECT Documento, NDoc FROM VWVentas WHERE IdMov = ? ORDER BY IdVenta"), {d.lnIdMovCuadre});
    if (venta.next())
        d.descripcion = QStringLiteral("Ingreso por Cuadre de ") + vendedor + QStringLiteral(" y Venta con ") + venta.value(0).toString()
                        + QStringLiteral(" No. ") + venta.value(1).toString() + QStringLiteral(" del ")
                        + FormatoFecha(dia, QStringLiteral("dd/MM/yyyy"));
    else
        d.descripcion = QStringLiteral("Ingreso por Cuadre de ") + vendedor + QStringLiteral(" del día ") + TextoDia(dia);
    return d;
}

// `monto` is what the seller accounts for, `dif` what is still missing from the sales, and
// `cuenta` what is charged to him. With sales of 1000, cash 600, documents 200, credits 100 and
// expenses 50, monto is 950 and dif 50; a difP of 20 makes cuenta 70. With cash 700 instead, dif
// is -50 and cuenta stays at 20: a surplus doesn't reduce the difference carried in difP.
Diferencia CalcularDiferencia(const DiaMonetario& d)
{
    Diferencia r;
    r.monto = d.efectivo + d.documentos + d.depositos + d.creditos + d.gastos;
    r.dif = d.pagosR - d.efectivo - d.documentos - d.depositos - d.creditos - d.gastos;
    const Dinero difP = d.difP.value_or(Dinero());
    r.cuenta = r.dif > Dinero() ? r.dif + difP : difP;
    return r;
}

// Stops at the first thing wrong and returns it with the field or cell to go to; a default
// FallaMonetaria means the day can be posted. The cheap checks of fields and rows come first, then
// the questions to the user, then the credit notes. `c` is changed too, as its description is
// cleaned in place.
FallaMonetaria ValidarCuadreMonetario(CuadrePorPagar& c, const Preguntar& preguntar)
{
    auto falla = [](const QString& m, int estilo, const QString& titulo, const QString& foco = QString()) {
        FallaMonetaria f;
        f.mensaje = m;
        f.estilo = estilo;
        f.titulo = titulo;
        f.foco = foco;
        return f;
    };
    // Points at a grid cell: panel 0 holds the documents, 1 the deposits and 2 the credits, with
    // row and column counted from 0.
    auto celda = [&](int panel, const QString& m, int col, int fila, const QString& titulo) {
        FallaMonetaria f = falla(m, 32, titulo);
        f.panel = panel;
        f.columna = col;
        f.fila = fila;
        return f;
    };
    // Used when the user answers a question by not going on. It carries no message, because there
    // is nothing more to tell.
    auto detenido = [] {
        FallaMonetaria f;
        f.detenido = true;
        return f;
    };
    const QString cajas = QStringLiteral("Cajas");
    DiaMonetario& d = c.dia;
    d.descripcion = d.descripcion.replace(QLatin1Char('\''), QStringLiteral("´")).trimmed();
    if (c.caja.isEmpty()) return falla(QStringLiteral("Caja para el ingreso."), 32, cajas, QStringLiteral("dcbCaja"));
    if (d.descripcion.isEmpty()) return falla(QStringLiteral("Motivo del movimiento"), 32, cajas, QStringLiteral("txtDescripcion"));
    // Document type 1 needs no number, and the posting doesn't number it either.
    if (c.idDocRg != 1 && c.nDoc.Vacio()) return falla(QStringLiteral("Número de documento"), 32, cajas, QStringLiteral("txtDocRg"));
    // The number was typed but couldn't be read, so the message is built from the text as typed.
    if (c.idDocRg != 1 && !c.nDoc.Leido()) return falla(TextoNumeroInvalido(c.nDoc.Texto()), 48, cajas, QStringLiteral("txtDocRg"));

    const Dinero cero;
    for (int i = 0; i < int(d.documentosDia.size()); ++i) {
        const DocumentoCuadre& r = d.documentosDia[i];
        if (!r.idPago) return celda(0, QStringLiteral("Elija un Documento de Pago."), 0, i, cajas);
        // A credit note has no bank or issuer, so that cell may stay empty for it.
        if (*r.idPago != kPagoNotaCredito && !r.idEmisor) return celda(0, QStringLiteral("¿Banco/Emisor del Documento?"), 1, i, cajas);
        if (!r.nDoc) return celda(0, QStringLiteral("¿Número del Documento?"), 2, i, cajas);
        if (!r.fechaV) return celda(0, QStringLiteral("¿Fecha de Emisión del Documento?"), 3, i, cajas);
        if (!r.monto) return celda(0, QStringLiteral("¿Monto del Documento?"), 4, i, cajas);
        if (*r.monto <= cero) return celda(0, QStringLiteral("Monto no válido."), 4, i, cajas);
    }
    // The column goes from 0 to 2 because the issuer in column 1 isn't asked for.
    for (int i = 0; i < int(d.depositosDia.size()); ++i) {
        const DepositoCuadre& r = d.depositosDia[i];
        if (!r.idCuenta) return celda(1, QStringLiteral("Elija la Cuenta Bancaria"), 0, i, cajas);
        if (!r.nDoc) return celda(1, QStringLiteral("¿Número del Depósito?"), 2, i, cajas);
        if (!r.fechaV) return celda(1, QStringLiteral("¿Fecha del Depósito?"), 3, i, cajas);
        if (!r.monto) return celda(1, QStringLiteral("¿Monto del Depósito?"), 4, i, cajas);
        if (*r.monto <= cero) return celda(1, QStringLiteral("Monto del Depósito no válido"), 4, i, cajas);
    }
    for (int i = 0; i < int(d.creditosDia.size()); ++i) {
        const CreditoCuadre& r = d.creditosDia[i];
        if (r.cliente.isEmpty()) return celda(2, QStringLiteral("Elija el Cliente."), 1, i, QString());
        if (!r.monto) return celda(2, QStringLiteral("¿Monto del Crédito?"), 5, i, QString());
        if (*r.monto <= cero) return celda(2, QStringLiteral("Monto del Crédito no válido."), 5, i, QString());
        // A client left empty by its search (0) or never chosen cannot take a debit note.
        if (!r.soloLectura && r.idCliente <= 0) return celda(2, QStringLiteral("Elija el Cliente."), 1, i, QString());
    }
    // An empty or zero expense is accepted, as the posting writes no line for it. Only a negative
    // amount is refused.
    for (const GastoCuadre& g : d.gastosDia)
        if (g.monto && *g.monto < cero) return falla(QStringLiteral("Monto del Gasto no válido."), 48, QString());

    const Diferencia x = CalcularDiferencia(d);
    // This can only come from a negative difP, since a surplus in `dif` isn't carried into
    // `cuenta`.
    if (x.cuenta < cero)
        return falla(QStringLiteral("La diferencia a cuenta vendedor\r\nno puede ser negativa."), 48, QString());
    if (x.dif < cero
        && preguntar(QStringLiteral("Hay una diferencia a favor de ") + FormatoNumero(-x.dif, QStringLiteral("Q ###,###,##0.00"))
                         + QStringLiteral("\r\n¿Desea continuar?"),
                     36, QString())
               == 7)
        return detenido();
    // The charge to the seller is held against the credit limit of his client account. Without
    // that client, or with a null limit, nothing is checked.
    if (x.cuenta > cero) {
        const QVariant maximo = ValorSql(QStringLiteral("SELECT CreditoMax FROM Clientes WHERE IdCliente = ?"), {-d.idVendedor});
        if (maximo.isValid() && !maximo.isNull()) {
            const Dinero limite = Dinero::desdeVariant(maximo).redondeado(4);
            // A limit of 0 refuses any charge outright, while going past a limit above 0 only
            // asks.
            if (limite.esCero())
                return falla(QStringLiteral("El total a cuenta rutero de ") + FormatoNumero(x.cuenta, QStringLiteral("Q ###,###,##0.00"))
                                 + QStringLiteral("\r\nno puede efectuarse porque el Rutero \r\nno tiene crédito."),
                             48, QStringLiteral("Cuadre Monetario"));
            const Dinero usado = dinero(QStringLiteral("SELECT ROUND(SUM(Saldo), 4) FROM CuentasC WHERE IdCliente = ? AND Saldo > 0"),
                                        {-d.idVendedor});
            // With a limit of 1000 and 700 already owed, 300 are left: a charge of 350 brings the
            // question, one of 300 doesn't.
            if (x.cuenta > limite - usado
                && preguntar(QStringLiteral("El total a cuenta de rutero\r\nes mayor límite de crédito. \r\n¿Desea continuar?"), 292,
                             QStringLiteral("Crédito"))
                       == 7)
                return detenido();
        }
    }

    // Credit notes typed by hand: the rows naming one note together against what it has left.
    std::map<qint64, Dinero> porNota;
    // Two rows of 60 on a note with 100 left would each fit alone, so they are added first and the
    // 120 is refused. Number and amount can be read directly because the loop over the documents
    // has already refused rows without them.
    for (const DocumentoCuadre& r : d.documentosDia)
        if (r.idPago == kPagoNotaCredito && !r.soloLectura) porNota[*r.nDoc] += *r.monto;
    for (const auto& [nDoc, monto] : porNota) {
        // The note has to belong to the seller's own client account; a number that exists only for
        // another client counts as not existing.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(Monto - COALESCE(Liquidado, 0), 4), Estado FROM NotasCredito "
                                                 "WHERE Tipo = 2 AND Id = ? AND NDoc = ?"),
                                  {-d.idVendedor, nDoc});
        if (!q.next()) return falla(QStringLiteral("Se ingresó una Nota de Crédito no existente."), 48, QString());
        if (monto > Dinero::desdeVariant(q.value(0)))
            return falla(QStringLiteral("El Monto sobrepasa lo disponible.\rNota de Crédito No. ") + QString::number(nDoc), 48, QString());
        // Reached only when the amount still fits, so it catches a note marked as settled although
        // its figures leave something.
        if (q.value(1).toInt() == codigos::EstadosNota::Liquidada)
            return falla(QStringLiteral("Ya se canceló la Nota de Crédito\rNúmero ") + QString::number(nDoc), 48, QString());
    }
    return {};
}

// Carries what the user typed over to a fresh load of the same day. Read-only rows of the old load
// are dropped, because the new load brings its own; copying them would double them.
void ConservarTecleado(const DiaMonetario& antes, DiaMonetario& ahora)
{
    for (const DocumentoCuadre& r : antes.documentosDia)
        if (!r.soloLectura) ahora.documentosDia.push_back(r);
    for (const DepositoCuadre& r : antes.depositosDia)
        if (!r.soloLectura) ahora.depositosDia.push_back(r);
    for (const CreditoCuadre& r : antes.creditosDia)
        if (!r.soloLectura) ahora.creditosDia.push_back(r);
    // Expense rows have no read-only mark, so all of them are taken over.
    ahora.gastosDia.insert(ahora.gastosDia.end(), antes.gastosDia.begin(), antes.gastosDia.end());
    // The totals are worked out again only after the rows are joined, so that they cover loaded
    // and typed rows alike.
    ahora.documentos = SumaMontos(ahora.documentosDia);
    ahora.depositos = SumaMontos(ahora.depositosDia);
    ahora.creditos = SumaMontos(ahora.creditosDia);
    ahora.gastos = SumaMontos(ahora.gastosDia);
    // Cash the user never touched follows the new load. Otherwise the larger figure wins: with 520
    // typed over 500, a reload that finds 550 gives 550, and one that still finds 500 keeps 520.
    if (antes.efectivo != antes.cyEfectivoCaja) ahora.efectivo = std::max(antes.efectivo, ahora.cyEfectivoCaja);
}

namespace {

// What was read at the load, as opposed to typed: the rows shown read-only and the figures the
// register receives and the box gives up.
bool mismaCarga(const DiaMonetario& a, const DiaMonetario& b)
{
    // Dates are left out on purpose: a credit note row carries the day its load was made with, not
    // a stored one. The vectors are compared in order, so this depends on the ORDER BY of the
    // loading queries.
    auto documentos = [](const DiaMonetario& d) {
        std::vector<std::tuple<std::optional<int>, std::optional<int>, std::optional<qint64>, std::optional<Dinero>>> r;
        for (const DocumentoCuadre& x : d.documentosDia)
            if (x.soloLectura) r.emplace_back(x.idPago, x.idEmisor, x.nDoc, x.monto);
        return r;
    };
    auto depositos = [](const DiaMonetario& d) {
        std::vector<std::tuple<std::optional<int>, std::optional<qint64>, std::optional<Dinero>>> r;
        for (const DepositoCuadre& x : d.depositosDia)
            if (x.soloLectura) r.emplace_back(x.idCuenta, x.nDoc, x.monto);
        return r;
    };
    auto creditos = [](const DiaMonetario& d) {
        std::vector<std::tuple<QString, QString, std::optional<Dinero>>> r;
        for (const CreditoCuadre& x : d.creditosDia)
            if (x.soloLectura) r.emplace_back(x.cliente, x.motivo, x.monto);
        return r;
    };
    // `efectivo`, the expenses and the description may have been edited, so they take no part;
    // cyEfectivoCaja stands for the cash as it was read.
    return a.modo == b.modo && a.lnIdMovCuadre == b.lnIdMovCuadre && a.desde == b.desde && a.pagosR == b.pagosR
           && a.cyEfectivoCaja == b.cyEfectivoCaja && a.entradasCaja == b.entradasCaja && a.descuentos == b.descuentos
           && a.difP == b.difP && documentos(a) == documentos(b) && depositos(a) == depositos(b) && creditos(a) == creditos(b);
}

/// The amounts typed on the screen, as its checks took them: a row's amount is never below zero
/// nor past the boxes, and pays something unless it is an expense left at the 0 it came with.
void revisarMontos(const DiaMonetario& d)
{
    const QString monto = QStringLiteral("Monto");
    // The last argument lets a zero through, since a day may be settled without any cash. Expenses
    // use it too, while documents, deposits and credits have to pay something.
    posteo::RevisarMonto(d.efectivo, QStringLiteral("Efectivo"), true);
    for (const DocumentoCuadre& r : d.documentosDia)
        if (!r.soloLectura) posteo::RevisarMonto(r.monto.value_or(Dinero()), monto);
    for (const DepositoCuadre& r : d.depositosDia)
        if (!r.soloLectura) posteo::RevisarMonto(r.monto.value_or(Dinero()), monto);
    for (const CreditoCuadre& r : d.creditosDia)
        if (!r.soloLectura) posteo::RevisarMonto(r.monto.value_or(Dinero()), monto);
    for (const GastoCuadre& r : d.gastosDia) posteo::RevisarMonto(r.monto.value_or(Dinero()), monto, true);
}

// One complete attempt at the posting. It changes neither `c` nor anything else that outlives it
// in memory, so Reintentando can run it again from the start.
ResultadoMonetario cuadreMonetarioUnaVez(const CuadrePorPagar& c)
{
    const DiaMonetario& d = c.dia;
    // Read before anything is written, whether or not the day leaves cash to number.
    const qint64 tecleado = c.nDoc.Numero();
    // Done before the transaction opens, so a wrong amount is refused without taking any lock.
    revisarMontos(d);
    PosteoCaja caja; // opens the posting's transaction
    ResultadoMonetario res;
    const Diferencia x = CalcularDiferencia(d);
    const int rutero = -d.idVendedor;

    // The seller's settlements up to the day, then the box and the register, each by key: an
    // annulment that moves the day's range, or a late entry into the box, is either seen by the
    // reload below or waits for this commit.
    {
        QList<int> cuadres;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCuadre FROM CuadreVendedores WHERE IdVendedor = ? AND Fecha <= ?"), {d.idVendedor, d.dia});
        while (q.next()) cuadres << q.value(0).toInt();
        orden::TomarPorClave(QStringLiteral("CuadreVendedores"), QStringLiteral("IdCuadre"), cuadres);
    }
    // When nothing was handed over, no box is moved further down, so none is taken here.
    if (!x.monto.esCero() && c.idCaja != 0) orden::TomarPorClave(QStringLiteral("Cajas"), QStringLiteral("IdCaja"), {rutero, c.idCaja});
    // The reload has to follow the locks. Read earlier, the day could still change between the
    // comparison and the writing.
    const DiaMonetario ahora = CargarDia(d.idVendedor, d.vendedor, d.dia);
    // Tested before the comparison, which would fail as well because of `modo`, so that the user
    // is told the day is already paid and not merely that it changed.
    if (ahora.modo == ModoDia::Revision) posteo::Rechazar(kYaPagado);
    if (!mismaCarga(d, ahora)) posteo::Rechazar(kCuadreCambio);

    const QString textoDia = TextoDia(d.dia);
    // Comes first among the writes, because the settlement, the register and bank movements, the
    // notes and the seller's debt all refer to this key.
    res.idMov = posteo::RegistrarMovimiento(QString(),
                                            QStringLiteral("Cuadre Monetario de Vendedor ") + d.vendedor + QStringLiteral(" del día ") + textoDia
                                                + QStringLiteral(", ingresado el ") + FormatoFecha(c.fecha, QStringLiteral("dd/MM/yyyy")),
                                            d.idVendedor);
    // The claim of the day: a second station, or a second accept, finds it settled and stops.
    const QString marca = x.dif < Dinero() ? QStringLiteral(", DiferenciaM = ?") : QString();
    // The values follow the marks of the UPDATE: the two new values, the surplus if there is one,
    // then the key and the state expected. The surplus is stored as a positive amount, so a dif of
    // -50 is written as 50.
    QVariantList valores{res.idMov, codigos::EstadosCuadre::Dinero};
    if (x.dif < Dinero()) valores << (-x.dif).aVariant();
    valores << d.lnIdMovCuadre << codigos::EstadosCuadre::Mercaderia;
    if (d.lnIdMovCuadre == 0
        || posteo::Ejecutar(QStringLiteral("UPDATE CuadreVendedores SET IdMov2 = ?, Estado = ?") + marca
                                + QStringLiteral(" WHERE IdMov = ? AND Estado = ?"),
                            valores)
               != 1)
        posteo::Rechazar(kYaPagado);

    // Skipped when the seller accounts for nothing; the day is still marked as settled and the
    // whole shortfall goes to his account further down.
    if (!x.monto.esCero()) {
        if (c.idCaja == 0) posteo::Rechazar(QStringLiteral("Caja para el ingreso."));
        RechazarCajaRutero(c.idCaja);
        caja.MoverBalance(c.idCaja, Dinero()); // the register's row: no other posting to it until this ends
        res.nDoc = tecleado;
        // The number that comes back is the one stored and reported to the caller, in place of the
        // one typed.
        if (c.idDocRg != 1) res.nDoc = caja.NumerarRecibo(c.idDocRg, tecleado, c.numeroPropuesto);
        // Also serves as the pattern for the expense and box exit headers below, which copy it and
        // change only what differs.
        EncabezadoCaja e;
        e.idMov = res.idMov;
        e.idCaja = c.idCaja;
        e.idDocRg = c.idDocRg;
        e.nDoc = res.nDoc;
        e.fecha = c.fecha;
        e.motivo = d.descripcion;
        e.tipoM = 1;
        const int entrada = caja.AbrirMovimiento(e);
        // Overwritten by each movement opened later, so it ends up naming the last one. Lines of
        // the entry must use `entrada`.
        res.lnIdMovCj = entrada;

        // Loaded and typed documents both enter the register here, but only a typed credit note is
        // used up now; the loaded ones were already spent by the sales.
        for (const DocumentoCuadre& r : d.documentosDia) {
            const Dinero monto = r.monto.value_or(Dinero());
            const bool nota = r.idPago == kPagoNotaCredito;
            if (nota && !r.soloLectura) {
                const QVariant idDoc = posteo::Valor(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE Tipo = 2 AND Id = ? AND NDoc = ?"),
                                                     {rutero, r.nDoc.value_or(0)});
                if (!idDoc.isValid()) posteo::Rechazar(QStringLiteral("Se ingresó una Nota de Crédito no existente."));
                notas::UsarNotaCredito(res.idMov, idDoc.toInt(), monto);
            }
            // Key 1 stands for cash in the client payments' link to their document.
            const int desde = std::max(2, posteo::Valor(QStringLiteral("SELECT COALESCE(MAX(IdDocPago), 0) + 1 FROM DocPago")).toInt());
            const int idDocPago = posteo::Insertar(QStringLiteral("DocPago(IdDocPago,IdEmisor,NDoc,FechaV,Info,Estado)"), QStringLiteral("IdDocPago"),
                                                   {nota ? 1 : r.idEmisor.value_or(0), r.nDoc.value_or(0), r.fechaV.value_or(c.fecha),
                                                    QString(), codigos::EstadosDocPago::EnCobro},
                                                   desde);
            // A credit note brings neither money nor paper into the register.
            if (!nota) caja.AgregarLinea(entrada, idDocPago, r.idPago.value_or(0), monto, caja.MoverBalance(c.idCaja, monto), 1);
        }

        // One bank movement per account that got deposits here.
        PosteoBancos bancos;
        // Account key to the bank movement opened for it. Two deposits into account 4 and one into
        // account 7 give two movements with three lines.
        std::map<int, int> movCuenta;
        for (const DepositoCuadre& r : d.depositosDia) {
            // Deposits loaded with the day already have their own bank movement, so writing them
            // again would credit the account twice.
            if (r.soloLectura) continue;
            const int cuenta = r.idCuenta.value_or(0);
            auto it = movCuenta.find(cuenta);
            // The first deposit of an account gives the movement its number and date; later ones
            // only add a line.
            if (it == movCuenta.end()) {
                EncabezadoBanco b;
                b.idMov = res.idMov;
                b.idCuenta = cuenta;
                b.idPago = 1;
                b.nDoc = r.nDoc.value_or(0);
                b.fecha = r.fechaV.value_or(c.fecha);
                b.descripcion = d.descripcion;
                b.tipoM = 1;
                it = movCuenta.emplace(cuenta, bancos.AbrirMovimiento(b)).first;
            }
            const Dinero monto = r.monto.value_or(Dinero());
            bancos.AsentarLineas(cuenta, it->second, codigos::TiposMovimiento::Ingreso, {{0, codigos::FormasPago::Efectivo, monto, 1}});
        }

        const QString razonCredito = QStringLiteral("Crédito por Venta del ") + FormatoFecha(d.dia, QStringLiteral("dd/MM/yyyy"));
        for (const CreditoCuadre& r : d.creditosDia) {
            // Loaded credits are already on record from the sales, and their rows have no client
            // key to write a note for.
            if (r.soloLectura) continue;
            notas::NotaDebito n;
            n.tipo = codigos::TiposNota::Cliente;
            n.id = r.idCliente;
            n.monto = r.monto.value_or(Dinero());
            n.razon = razonCredito;
            n.fecha = c.fecha;
            n.nDoc = posteo::Valor(QStringLiteral("SELECT COALESCE(MAX(NDoc), 0) + 1 FROM NotasDebito")).toLongLong();
            // A number another station stored meanwhile takes the next one.
            for (int intento = 0;; ++intento, ++n.nDoc) {
                // The savepoint confines a failed insert to itself. Without it PostgreSQL would
                // refuse every later statement of the transaction, and the next number couldn't be
                // tried.
                PuntoRetorno punto;
                try {
                    notas::GuardarNotaDebito(res.idMov, n);
                    punto.liberar();
                    break;
                } catch (const ErrorBaseDatos& e) {
                    // Only a broken rule is worth another number: if 105 is taken, 106 follows.
                    // Other errors leave at once, and so does the 21st failure in a row.
                    if (e.numero != posteo::kErrorRegla || intento >= 20) throw;
                }
            }
        }

        // Cash goes in as one line without a document, under payment key 1. The call that moves
        // the register's balance also supplies the balance figure for the line.
        if (d.efectivo > Dinero()) caja.AgregarLinea(entrada, 0, 1, d.efectivo, caja.MoverBalance(c.idCaja, d.efectivo), 1);

        const Dinero gastos = SumaMontos(d.gastosDia);
        // Expenses leave the register in an exit movement of their own, opened only if they add up
        // to something. That also means the list isn't empty when its first row gives the movement
        // its reason.
        if (gastos > Dinero()) {
            EncabezadoCaja g = e;
            g.motivo = d.gastosDia.front().razon.trimmed() + QStringLiteral(" de ") + d.vendedor;
            g.tipoM = 2;
            res.lnIdMovCj = caja.AbrirMovimiento(g);
            for (const GastoCuadre& r : d.gastosDia) {
                const Dinero monto = r.monto.value_or(Dinero());
                // A row left at its 0 spent nothing: no line of nothing.
                if (monto.esCero()) continue;
                caja.AgregarLinea(res.lnIdMovCj, 0, 1, monto, caja.MoverBalance(c.idCaja, -monto), 1);
                const QString razon = r.razon.trimmed();
                // An expense without a reason is still paid out above, but there is no text to
                // remember.
                if (razon.isEmpty()) continue;
                // New reasons are kept for later use. The comparison ignores case and outer
                // spaces, so "gasolina" isn't added when "Gasolina" is there.
                if (!posteo::Valor(QStringLiteral("SELECT 1 FROM Misc WHERE LOWER(TRIM(Misc)) = LOWER(?) AND Valor1 = ?"),
                                   {razon, QString::number(codigos::TiposMisc::GastoCuadre)})
                         .isValid())
                    posteo::Insertar(QStringLiteral("Misc(IdMisc,Misc,Valor1)"), QStringLiteral("IdMisc"),
                                     {razon, QString::number(codigos::TiposMisc::GastoCuadre)});
            }
        }

        // The seller's box gives up what the register received from it: the covered days' entries
        // as loaded, found unchanged above.
        const Dinero enCaja = d.entradasCaja;
        // The exit takes out the entries as loaded, not the cash typed: if the user corrected the
        // cash, the seller's box still gives up exactly what the covered days put into it.
        EncabezadoCaja b = e;
        b.idCaja = rutero;
        b.motivo = QStringLiteral("Egreso por Cuadre");
        b.tipoM = 2;
        res.lnIdMovCj = caja.AbrirMovimiento(b);
        caja.AgregarLinea(res.lnIdMovCj, 0, 1, enCaja, caja.MoverBalance(rutero, -enCaja), 1);
        // `bancos` ends with this block, so it has to be confirmed here, ahead of the final
        // confirmation of `caja`.
        bancos.Confirmar();
    }

    // Stands outside the block above so that a seller who handed over nothing is charged too.
    // Balance and amount start equal, as nothing has been paid on the debt yet.
    if (x.cuenta > Dinero())
        posteo::Insertar(QStringLiteral("CuentasC(IdCuenta,IdMov,IdCliente,Fecha,Saldo,TipoM,FechaV,Monto,Descrip)"), QStringLiteral("IdCuenta"),
                         {res.idMov, rutero, d.dia, x.cuenta.aVariant(), codigos::TiposCuenta::PorCobrar, FechaVacia(), x.cuenta.aVariant(),
                          QStringLiteral("Dif. Cuadre Monetario del ") + textoDia});
    // The last step: a refusal or error anywhere before it leaves the posting unconfirmed,
    // including the claim of the day.
    caja.Confirmar();
    return res;
}

} // namespace

ResultadoMonetario GuardarCuadreMonetario(const CuadrePorPagar& c)
{
    return posteo::Reintentando([&] { return cuadreMonetarioUnaVez(c); });
}

} // namespace zelbo::ruta
