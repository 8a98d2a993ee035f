#include "accounts/CuentasCobrar.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <algorithm>

namespace zelbo::cobros {

namespace {

struct Consulta {
    QString sql;
    QVariantList valores;
};

/// The rows of the client, or in seller scope the seller's own and his clients'. Bound, so a
/// seller's clients come in once whatever their number.
Consulta Alcance(const QString& tabla, int idCliente)
{
    if (!AlcanceVendedor(idCliente)) return {tabla + QStringLiteral(".IdCliente = ?"), {idCliente}};
    return {QStringLiteral("(%1.IdCliente = ? OR %1.IdCliente IN (SELECT IdCliente FROM VendedoresClientes WHERE IdVendedor = ?))").arg(tabla),
            {idCliente, -idCliente}};
}

QString Hoy() { return Dialecto::hoy(); }

/// The due date, or the date for an account without one (1900 or none).
QString FechaBase(const QString& tabla)
{
    return QStringLiteral("CASE WHEN %1.FechaV IS NULL OR %2 = 1900 THEN %1.Fecha ELSE %1.FechaV END")
        .arg(tabla, Dialecto::anio(tabla + QStringLiteral(".FechaV")));
}

/// The open receivables' query, ordered as the list shows them.
Consulta Pendientes(int idCliente)
{
    const QString dias = Dialecto::diasEntre(QStringLiteral("VWCuentasC.FechaV"), Hoy());
    const Consulta venta = Alcance(QStringLiteral("VWCuentasC"), idCliente);
    const Consulta nota = Alcance(QStringLiteral("VWCuentasCXNtDebito"), idCliente);
    Consulta c;
    // Annulled payments (TipoM 0) are not payments in any half.
    c.sql = QStringLiteral("SELECT VWCuentasC.IdCuenta AS IdCuenta, VWCuentasC.Fecha AS Fecha, VWCuentasC.Documento AS Documento, "
                           "CAST(VWCuentasC.NDoc AS VARCHAR(20)) AS NDoc, VWCuentasC.Monto AS Monto, "
                           "ROUND(COALESCE(SUM(AbonosC.Abono), 0), 4) AS Abonos, VWCuentasC.Saldo AS Saldo, VWCuentasC.FechaV AS FechaV, "
                           "CASE WHEN %1 > 0 THEN %1 ELSE 0 END AS Dias, VWCuentasC.Descrip AS Descrip "
                           "FROM VWCuentasC LEFT JOIN AbonosC ON AbonosC.IdCuenta = VWCuentasC.IdCuenta AND AbonosC.TipoM <> 0 "
                           "WHERE %2 AND VWCuentasC.TipoM = 1 "
                           "GROUP BY VWCuentasC.IdCuenta, VWCuentasC.Fecha, VWCuentasC.Documento, VWCuentasC.NDoc, VWCuentasC.Monto, "
                           "VWCuentasC.Saldo, VWCuentasC.FechaV, VWCuentasC.Descrip "
                           "UNION SELECT VWCuentasCXNtDebito.IdCuenta, VWCuentasCXNtDebito.Fecha, VWCuentasCXNtDebito.Documento, "
                           "CAST(VWCuentasCXNtDebito.NDoc AS VARCHAR(20)), VWCuentasCXNtDebito.Monto, "
                           "ROUND(COALESCE(SUM(AbonosC.Abono), 0), 4), VWCuentasCXNtDebito.Saldo, VWCuentasCXNtDebito.FechaV, 0, "
                           "VWCuentasCXNtDebito.Razon "
                           "FROM VWCuentasCXNtDebito LEFT JOIN AbonosC ON AbonosC.IdCuenta = VWCuentasCXNtDebito.IdCuenta AND AbonosC.TipoM <> 0 "
                           "WHERE %3 AND VWCuentasCXNtDebito.TipoM = 1 "
                           "GROUP BY VWCuentasCXNtDebito.IdCuenta, VWCuentasCXNtDebito.Fecha, VWCuentasCXNtDebito.Documento, "
                           "VWCuentasCXNtDebito.NDoc, VWCuentasCXNtDebito.Monto, VWCuentasCXNtDebito.Saldo, VWCuentasCXNtDebito.FechaV, "
                           "VWCuentasCXNtDebito.Razon")
                .arg(dias, venta.sql, nota.sql);
    c.valores = venta.valores + nota.valores;
    if (AlcanceVendedor(idCliente)) {
        // The seller's settlement balances.
        c.sql += QStringLiteral(" UNION SELECT VWCuentasXCuadre.IdCuenta, VWCuentasXCuadre.Fecha, VWCuentasXCuadre.Documento, "
                                "CAST(VWCuentasXCuadre.NDoc AS VARCHAR(20)), VWCuentasXCuadre.Monto, "
                                "ROUND(COALESCE(SUM(AbonosC.Abono), 0), 4), VWCuentasXCuadre.Saldo, VWCuentasXCuadre.FechaV, 0, "
                                "VWCuentasXCuadre.Descrip "
                                "FROM VWCuentasXCuadre LEFT JOIN AbonosC ON AbonosC.IdCuenta = VWCuentasXCuadre.IdCuenta AND AbonosC.TipoM <> 0 "
                                "WHERE VWCuentasXCuadre.IdCliente = ? AND VWCuentasXCuadre.TipoM = 1 AND VWCuentasXCuadre.Saldo > 0 "
                                "GROUP BY VWCuentasXCuadre.IdCuenta, VWCuentasXCuadre.Fecha, VWCuentasXCuadre.Documento, VWCuentasXCuadre.NDoc, "
                                "VWCuentasXCuadre.Monto, VWCuentasXCuadre.Saldo, VWCuentasXCuadre.FechaV, VWCuentasXCuadre.Descrip");
        c.valores << idCliente;
    }
    return c;
}

/// The keys of the open receivables, as a sub-select.
Consulta CuentasDe(int idCliente)
{
    Consulta p = Pendientes(idCliente);
    p.sql = QStringLiteral("SELECT IdCuenta FROM (") + p.sql + QStringLiteral(") TBL");
    return p;
}

QDate FechaReal(const QVariant& v)
{
    const QDate d = LeerFecha(v);
    return d.isValid() && d.year() != 1900 ? d : QDate();
}

} // namespace

QString TextoMonto(const Dinero& monto)
{
    return monto == Dinero() ? QStringLiteral("Q 0.00") : FormatoNumero(monto, QStringLiteral("Currency"));
}

bool AlcanceVendedor(int idCliente) { return idCliente < 0 && !blFacturarVendedor; }

std::vector<CuentaPendiente> LeerCuentasPendientes(int idCliente)
{
    Consulta c = Pendientes(idCliente);
    QSqlQuery q = EjecutarSql(c.sql + QStringLiteral(" ORDER BY IdCuenta, Fecha, NDoc, FechaV"), c.valores);
    std::vector<CuentaPendiente> r;
    while (q.next()) {
        CuentaPendiente p;
        p.idCuenta = q.value(0).toInt();
        p.fecha = LeerFecha(q.value(1));
        p.documento = q.value(2).toString();
        p.nDoc = q.value(3).toString();
        p.monto = Dinero::desdeVariant(q.value(4));
        p.abonos = Dinero::desdeVariant(q.value(5));
        p.saldo = Dinero::desdeVariant(q.value(6));
        p.fechaV = FechaReal(q.value(7));
        if (p.fechaV.isValid()) p.dias = q.value(8).toInt();
        p.descrip = q.value(9).toString();
        r.push_back(std::move(p));
    }
    return r;
}

Dinero SaldoVencido(int idCliente, int dias, bool masDe)
{
    const Consulta venta = Alcance(QStringLiteral("VWCuentasC"), idCliente);
    const Consulta nota = Alcance(QStringLiteral("VWCuentasCXNtDebito"), idCliente);
    // Every part is added (UNION ALL): two parts of the same sum are two sums.
    QString partes = QStringLiteral("SELECT VWCuentasC.Saldo AS Saldo, %1 AS Base FROM VWCuentasC WHERE %2 AND VWCuentasC.TipoM = 1 "
                                    "UNION ALL SELECT VWCuentasCXNtDebito.Saldo, %3 FROM VWCuentasCXNtDebito WHERE %4 AND VWCuentasCXNtDebito.TipoM = 1")
                         .arg(FechaBase(QStringLiteral("VWCuentasC")), venta.sql, FechaBase(QStringLiteral("VWCuentasCXNtDebito")), nota.sql);
    QVariantList valores = venta.valores + nota.valores;
    if (AlcanceVendedor(idCliente)) {
        partes += QStringLiteral(" UNION ALL SELECT VWCuentasXCuadre.Saldo, %1 FROM VWCuentasXCuadre WHERE VWCuentasXCuadre.IdCliente = ? "
                                 "AND VWCuentasXCuadre.TipoM = 1 AND VWCuentasXCuadre.Saldo > 0")
                      .arg(FechaBase(QStringLiteral("VWCuentasXCuadre")));
        valores << idCliente;
    }
    valores << dias;
    const QString sql = QStringLiteral("SELECT ROUND(SUM(Saldo), 4) FROM (%1) TBL WHERE %2 %3 ? AND Base <= %4")
                            .arg(partes, Dialecto::diasEntre(QStringLiteral("Base"), Hoy()), masDe ? QStringLiteral(">") : QStringLiteral("<="), Hoy());
    return Dinero::desdeVariant(ValorSql(sql, valores));
}

SaldosVencidos LeerSaldosVencidos(int idCliente)
{
    const Dinero cero;
    SaldosVencidos s;
    s.saldo30 = std::max(cero, SaldoVencido(idCliente, 30, false));
    s.saldo60 = std::max(cero, SaldoVencido(idCliente, 60, false) - s.saldo30);
    s.saldo90 = std::max(cero, SaldoVencido(idCliente, 90, false) - s.saldo60 - s.saldo30);
    s.saldoN = std::max(cero, SaldoVencido(idCliente, 90, true));
    return s;
}

Dinero TotalEnCobro(int idCliente)
{
    const Consulta c = CuentasDe(idCliente);
    return Dinero::desdeVariant(
        ValorSql(QStringLiteral("SELECT ROUND(SUM(Abono), 4) FROM AbonosC WHERE IdCuenta IN (") + c.sql + QStringLiteral(") AND TipoM = 3"), c.valores));
}

QHash<int, Dinero> EnCobroPorCuenta(int idCliente)
{
    const Consulta c = CuentasDe(idCliente);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCuenta, ROUND(SUM(Abono), 4) FROM AbonosC WHERE IdCuenta IN (") + c.sql
                                  + QStringLiteral(") AND TipoM = 3 GROUP BY IdCuenta"),
                              c.valores);
    QHash<int, Dinero> r;
    while (q.next()) r.insert(q.value(0).toInt(), Dinero::desdeVariant(q.value(1)));
    return r;
}

std::vector<DocumentoCobro> LeerDocumentosEnCobro(int idCliente)
{
    const Consulta c = CuentasDe(idCliente);
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT VWCheques.IdOrigen, VWCheques.Origen, VWCheques.IdDocPago, VWCheques.IdPago, VWCheques.IdEmisor, "
                       "VWCheques.FechaV, CAST(VWCheques.NDoc AS VARCHAR(30)), VWCheques.Monto, VWCheques.Estado, Emisores.Emisor, Pagos.Pago "
                       "FROM VWCheques JOIN (SELECT Estado FROM AbonosC WHERE IdCuenta IN (")
            + c.sql
            + QStringLiteral(") AND TipoM = 3 GROUP BY Estado) TBL2 ON VWCheques.IdDocPago = TBL2.Estado "
                             "LEFT JOIN Emisores ON Emisores.IdEmisor = VWCheques.IdEmisor "
                             "LEFT JOIN Pagos ON Pagos.IdPago = VWCheques.IdPago ORDER BY VWCheques.IdDocPago"),
        c.valores);
    std::vector<DocumentoCobro> r;
    while (q.next()) {
        DocumentoCobro d;
        d.idOrigen = q.value(0).toInt();
        d.origen = q.value(1).toInt();
        d.idDocPago = q.value(2).toInt();
        d.idPago = q.value(3).toInt();
        d.idEmisor = q.value(4).toInt();
        d.fechaV = LeerFecha(q.value(5));
        d.nDoc = q.value(6).toString();
        d.monto = Dinero::desdeVariant(q.value(7));
        d.estado = q.value(8).toInt();
        d.banco = q.value(9).toString();
        d.pago = q.value(10).toString();
        r.push_back(std::move(d));
    }
    return r;
}

SaldosFavor LeerSaldosFavor(int idCliente)
{
    SaldosFavor s;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(Monto - Liquidado, 4) FROM NotasCredito WHERE Id = ? AND Tipo = ? ORDER BY IdDoc"),
                              {idCliente, codigos::TiposNota::SaldoCliente});
    if (q.next()) s.aFavor = Dinero::desdeVariant(q.value(0));
    s.notasCredito = Dinero::desdeVariant(ValorSql(
        QStringLiteral("SELECT ROUND(SUM(Monto) - SUM(Liquidado), 4) FROM NotasCredito WHERE Id = ? AND Tipo = ?"), {idCliente, codigos::TiposNota::Cliente}));
    return s;
}

void CambiarFechaPago(int idCuenta, const QString& documento, const QString& nDoc, const QDate& anterior, const QDate& nueva)
{
    Transaccion t;
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::CambioCuenta),
                                QStringLiteral("Modificacion fecha de pago %1 No. %2 del %3 al %4")
                                    .arg(documento, nDoc, TextoFecha(anterior), TextoFecha(nueva)));
    if (posteo::Ejecutar(QStringLiteral("UPDATE CuentasC SET FechaV = ? WHERE IdCuenta = ?"), {nueva, idCuenta}) != 1)
        posteo::Rechazar(QStringLiteral("La cuenta ya no existe."));
    t.confirmar();
}

std::vector<FilaHistorial> LeerHistorial(int idCliente)
{
    // The client's payment movements, so that the counts by movement stay small.
    const QString movimientos = QStringLiteral("SELECT AbonosC.IdMov FROM AbonosC JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta "
                                               "WHERE CuentasC.IdCliente = ?");
    const QString multi = QStringLiteral("(SELECT COUNT(*) AS NumCuentas, SUM(Abono) AS Haber, SUM(Saldo) AS Saldo, IdMov FROM AbonosC "
                                         "WHERE IdMov IN (%1) GROUP BY IdMov) MultAbono")
                              .arg(movimientos);
    const QString sql =
        QStringLiteral(
            "SELECT CuentasC.IdMov AS IdMov, CuentasC.Fecha AS Fecha, DocumentosRg.Documento AS Documento, "
            "CAST(Ventas.NDoc AS VARCHAR(20)) AS NDoc, CuentasC.Monto AS Debe, 0 AS Haber, CuentasC.Monto AS SaldoCuenta, "
            "'Venta ' || DocumentosRg.Documento || ' No.' || Ventas.NDoc AS Descrip "
            "FROM CuentasC JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov AND Ventas.IdCliente = CuentasC.IdCliente "
            "JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg WHERE CuentasC.IdCliente = ? "
            "UNION SELECT AbonosC.IdMov, AbonosC.Fecha, DocumentosRg.Documento, CAST(AbonosC.NDoc AS VARCHAR(20)), 0, "
            "ROUND(MultAbono.Haber, 4), ROUND(MultAbono.Saldo, 4), 'Abono a varias cuentas' FROM %1 "
            "JOIN AbonosC ON AbonosC.IdMov = MultAbono.IdMov JOIN DocumentosRg ON DocumentosRg.IdDocRg = AbonosC.IdDocRg "
            "JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta "
            "WHERE MultAbono.NumCuentas > 1 AND CuentasC.IdCliente = ? AND AbonosC.TipoM = 1 "
            "UNION SELECT AbonosC.IdMov, AbonosC.Fecha, DocumentosRg.Documento, CAST(AbonosC.NDoc AS VARCHAR(20)), 0, AbonosC.Abono, "
            "AbonosC.Saldo, Movimientos.Descripcion FROM %1 "
            "JOIN AbonosC ON AbonosC.IdMov = MultAbono.IdMov JOIN DocumentosRg ON DocumentosRg.IdDocRg = AbonosC.IdDocRg "
            "JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta JOIN Movimientos ON Movimientos.IdMov = AbonosC.IdMov "
            "WHERE MultAbono.NumCuentas = 1 AND CuentasC.IdCliente = ? AND AbonosC.TipoM = 1 "
            "UNION SELECT NotasDebito.IdMov, CuentasC.Fecha, 'Nota de Débito', CAST(NotasDebito.NDoc AS VARCHAR(20)), CuentasC.Monto, 0, "
            "CuentasC.Monto, NotasDebito.Razon FROM NotasDebito "
            "JOIN CuentasC ON CuentasC.IdCliente = NotasDebito.Id AND CuentasC.IdMov = NotasDebito.IdMov "
            "WHERE CuentasC.IdCliente = ? AND NotasDebito.Tipo = ? "
            "UNION SELECT NotasCredito.IdMov, Movimientos.Fecha, 'Nota Crédito', CAST(NotasCredito.NDoc AS VARCHAR(20)), NotasCredito.Monto, 0, "
            "-NotasCredito.Monto, 'Nota de Crédito del Saldo a Favor' FROM NotasCredito "
            "JOIN MovNtCredito ON MovNtCredito.IdMov = NotasCredito.IdMov JOIN Movimientos ON Movimientos.IdMov = NotasCredito.IdMov "
            "JOIN NotasCredito NotasCredito1 ON NotasCredito1.IdDoc = MovNtCredito.IdNtCredito "
            "WHERE NotasCredito.Tipo = ? AND NotasCredito1.Tipo = ? AND NotasCredito.Id = ? "
            "ORDER BY Fecha, IdMov")
            .arg(multi);
    const int nota = codigos::TiposNota::Cliente;
    QSqlQuery q = EjecutarSql(sql, {idCliente, idCliente, idCliente, idCliente, idCliente, idCliente, nota, nota,
                                    codigos::TiposNota::SaldoCliente, idCliente});

    // The cash movement's reason of each movement, in one read.
    QHash<int, QString> motivos;
    QSqlQuery m = EjecutarSql(QStringLiteral("SELECT IdMov, Motivo FROM MovCaja WHERE IdMov IN (SELECT IdMov FROM CuentasC WHERE IdCliente = ? "
                                             "UNION %1 UNION SELECT IdMov FROM NotasCredito WHERE Id = ? AND Tipo = ?) ORDER BY IdMovCaja DESC")
                                  .arg(movimientos),
                              {idCliente, idCliente, idCliente, nota});
    while (m.next()) motivos.insert(m.value(0).toInt(), m.value(1).toString());

    std::vector<FilaHistorial> r;
    Dinero saldo;
    while (q.next()) {
        FilaHistorial f;
        f.idMov = q.value(0).toInt();
        f.fecha = LeerFecha(q.value(1));
        f.documento = q.value(2).toString();
        f.numero = q.value(3).toString();
        f.debe = Dinero::desdeVariant(q.value(4));
        f.haber = Dinero::desdeVariant(q.value(5));
        // The first row starts from its own recorded balance, not from 0.
        saldo = r.empty() ? Dinero::desdeVariant(q.value(6)) : saldo + f.debe - f.haber;
        f.saldo = saldo;
        const QString motivo = motivos.value(f.idMov);
        f.motivo = (motivo.isEmpty() ? q.value(7).toString() : motivo).left(150);
        r.push_back(std::move(f));
    }
    return r;
}

int CubetaAntiguedad(int dias)
{
    if (dias <= 15) return 0;
    if (dias <= 30) return 1;
    if (dias <= 45) return 2;
    if (dias <= 60) return 3;
    return 4;
}

std::vector<FilaAntiguedad> LeerAntiguedad(int idCliente)
{
    // Annulled payments (TipoM 0) are no payments; those in collection are.
    const QString sql =
        QStringLiteral("SELECT CuentasC.IdMov, CuentasC.Fecha, DocumentosRg.Documento, CAST(Ventas.NDoc AS VARCHAR(20)), CuentasC.FechaV, "
                       "CuentasC.Monto, ROUND(COALESCE(SUM(AbonosC.Abono), 0), 4), CuentasC.Saldo, "
                       "'Venta ' || DocumentosRg.Documento || ' No.' || Ventas.NDoc, %1 "
                       "FROM CuentasC JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov AND Ventas.IdCliente = CuentasC.IdCliente "
                       "JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg "
                       "LEFT JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta AND AbonosC.TipoM <> 0 "
                       "WHERE CuentasC.IdCliente = ? AND CuentasC.Fecha < %2 "
                       "GROUP BY CuentasC.IdMov, CuentasC.Fecha, DocumentosRg.Documento, Ventas.NDoc, CuentasC.FechaV, CuentasC.Monto, "
                       "CuentasC.Saldo, CuentasC.IdCuenta ORDER BY CuentasC.Fecha, CuentasC.IdMov")
            .arg(Dialecto::diasEntre(QStringLiteral("CuentasC.Fecha"), Hoy()), Hoy());
    QSqlQuery q = EjecutarSql(sql, {idCliente});
    std::vector<FilaAntiguedad> r;
    while (q.next()) {
        FilaAntiguedad f;
        f.idMov = q.value(0).toInt();
        f.fecha = LeerFecha(q.value(1));
        f.documento = q.value(2).toString();
        f.numero = q.value(3).toString();
        f.fechaV = LeerFecha(q.value(4));
        f.debe = Dinero::desdeVariant(q.value(5));
        f.abonos = std::max(Dinero(), Dinero::desdeVariant(q.value(6)));
        f.saldo = Dinero::desdeVariant(q.value(7));
        f.motivo = q.value(8).toString().left(100);
        f.dias = q.value(9).toInt();
        f.cubeta = CubetaAntiguedad(f.dias);
        r.push_back(std::move(f));
    }
    return r;
}

} // namespace zelbo::cobros
