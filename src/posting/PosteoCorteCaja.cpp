#include "posting/PosteoCorteCaja.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoMovCaja.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"

#include <algorithm>

namespace zelbo::caja {

using namespace posteo;

const QString kCifrasCambiaron =
    QStringLiteral("Las cifras de la caja cambiaron desde que se cargaron.\r\nSe cargan de nuevo; revise el corte.");

namespace {

const QString kTitulo = QStringLiteral("Corte de Caja");
const QString kPrefijoCorte = QStringLiteral("Liquidación de Caja: ");

QString moneda(Dinero d) { return FormatoNumero(d, QStringLiteral("Q ###,##0.00")); }

// The keys written out as numbers, not bound: a list of bound values is searched from end to
// end for every row on PostgreSQL (a closing of 75,000 documents took minutes), while a list
// of constants is hashed. They are integers formatted here, so they cannot change the SQL.
QString listaClaves(const QList<int>& claves)
{
    QStringList r;
    r.reserve(claves.size());
    for (int id : claves) r << QString::number(id);
    return r.join(QLatin1Char(','));
}

/// The closing's document lines at the register: the selected documents that still lie in it,
/// in the order the closing lists them, each with the balance after it. Returns the rows written.
int lineasOrigen(int idMovCaja, Dinero saldo, const CorteCaja& c)
{
    const QVariantList valores{idMovCaja, saldo.aVariant(), c.idCaja};
    // Started from just the selected documents still in state 1, each with its newest place:
    // a test for later rows, row by row over the register's whole history, took PostgreSQL
    // 49 s for a closing of 5,000 documents.
    const QString claves = listaClaves(c.seleccionados);
    return Ejecutar(
        QStringLiteral("INSERT INTO DetalleMovCaja(IdMovCaja,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) "
                       "SELECT CAST(? AS INTEGER), IdDocPago, IdPago, Monto, "
                       "ROUND(? - SUM(Monto) OVER (ORDER BY FechaV, IdDocPago ROWS UNBOUNDED PRECEDING), 4), 5 FROM ("
                       "SELECT DocPago.IdDocPago, DetalleMovCaja.IdPago, DetalleMovCaja.Monto, DocPago.FechaV FROM DocPago ")
            + kJoinUltimoLugar
            + QStringLiteral("JOIN DetalleMovCaja ON DetalleMovCaja.IdDetMovCaja = MovDocPago.IdDetMov "
                             "WHERE DocPago.IdDocPago IN (")
            + claves
            + QStringLiteral(") AND DocPago.Estado = 1 AND MovDocPago.Origen = 1 AND MovDocPago.IdOrigen = ?"
                             ") Documentos ORDER BY FechaV, IdDocPago"),
        valores);
}

/// The same documents at the destination, in the order of the closing's lines, with the
/// destination's running balance.
void lineasDestino(const QString& tablaLineas, const QString& claveMov, int idMovDestino, Dinero saldo, int idMovCaja)
{
    Ejecutar(QStringLiteral("INSERT INTO ") + tablaLineas + QLatin1Char('(') + claveMov
                 + QStringLiteral(",IdDocPago,IdPago,Monto,Saldo,EstadoDoc) "
                                  "SELECT CAST(? AS INTEGER), IdDocPago, IdPago, Monto, "
                                  "ROUND(? + SUM(Monto) OVER (ORDER BY IdDetMovCaja ROWS UNBOUNDED PRECEDING), 4), 1 "
                                  "FROM DetalleMovCaja WHERE IdMovCaja = ? AND IdDocPago <> 0 ORDER BY IdDetMovCaja"),
             {idMovDestino, saldo.aVariant(), idMovCaja});
}

} // namespace

bool CorteVacio(const CorteCaja& c) { return !(c.Total() > Dinero()); }

FallaCorte RevisarCorte(const CorteCaja& c)
{
    FallaCorte f;
    if (c.efectivo < Dinero() || c.documentos < Dinero()) {
        // Below zero would move the register and the destination the wrong way with no line.
        f.mensaje = QStringLiteral("El efectivo a egresar no puede ser menor que cero.");
        f.estilo = 48;
    } else if (const QString rechazo = RechazoMonto(c.efectivo, QStringLiteral("Efectivo"), true); !rechazo.isEmpty()) {
        f.mensaje = rechazo;
        f.estilo = 48;
    } else if (c.Total() > c.balance) {
        f.mensaje = QStringLiteral("Hay una diferencia de \r") + moneda(c.balance - c.Total()) + QStringLiteral("\r\n");
        f.estilo = 48;
    } else if (c.efectivo > c.efectivoEsperado) {
        f.mensaje = QStringLiteral("Efectivo a egresar mayor al que esta en caja");
        f.estilo = 48;
    } else if (c.destino == DestinoCorte::Ninguno) {
        f.mensaje = QStringLiteral("Seleccione destino de corte de caja.");
        f.estilo = 64;
        f.titulo = kTitulo;
        f.foco = QStringLiteral("cmbSeleccion");
        f.mostrarLiquidacion = true;
    } else if (c.destino == DestinoCorte::Cajas && c.idDestino == c.idCaja) {
        f.mensaje = QStringLiteral("No se pueden realizar\rTrasladados a la misma caja");
        f.estilo = 16;
        f.titulo = kTitulo;
        f.foco = QStringLiteral("dcbOCajas");
        f.mostrarLiquidacion = true;
    } else if (c.destino == DestinoCorte::Cuentas && (c.nDeposito.Vacio() || !c.nDeposito.Leido())) {
        // Nothing typed is asked for; what is typed and no number says why.
        f.mensaje = c.nDeposito.Vacio() ? QStringLiteral("Ingrese número de depósito.") : TextoNumeroInvalido(c.nDeposito.Texto());
        f.estilo = c.nDeposito.Vacio() ? 64 : 48;
        f.titulo = kTitulo;
        f.foco = QStringLiteral("txtDeposito");
        f.mostrarLiquidacion = true;
    }
    return f;
}

int UltimoCorte(int idCaja)
{
    // Read backwards from the newest movement: it stops at the last closing, usually a day
    // back, where the highest key of all matches tested the register's whole history.
    return ValorSql(QStringLiteral("SELECT IdMovCaja FROM MovCaja WHERE IdCaja = ? AND Motivo LIKE ? "
                                   "ORDER BY IdMovCaja DESC LIMIT 1"),
                    {idCaja, kPrefijoCorte + QLatin1Char('%')})
        .toInt();
}

namespace {

int corteUnaVez(const CorteCaja& c)
{
    if (CorteVacio(c)) Rechazar(QStringLiteral("El corte no pasó las revisiones."));
    if (const FallaCorte f = RevisarCorte(c)) Rechazar(f.mensaje);
    QList<int> unicos = c.seleccionados;
    std::sort(unicos.begin(), unicos.end());
    if (std::adjacent_find(unicos.begin(), unicos.end()) != unicos.end()) Rechazar(kCifrasCambiaron);
    RechazarCajaRutero(c.idCaja);
    if (c.destino == DestinoCorte::Cajas) RechazarCajaRutero(c.idDestino);

    PosteoCaja caja;
    const Dinero total = c.Total();
    // Taking the register's row is the claim: a second closing waits here and then finds the
    // closing this one wrote.
    const Dinero antes = caja.MoverBalance(c.idCaja, -total) + total;
    if (UltimoCorte(c.idCaja) != c.ultimoCorte) Rechazar(kCifrasCambiaron);

    const QString nombre = c.caja.trimmed();
    const int idMov = RegistrarMovimiento(QStringLiteral("10"), kPrefijoCorte + nombre);
    EncabezadoCaja e;
    e.idMov = idMov;
    e.idCaja = c.idCaja;
    e.idDocRg = 1;
    e.nDoc = 0;
    e.fecha = QDate::currentDate();
    e.motivo = kPrefijoCorte + nombre + QLatin1Char(' ') + c.descripcion;
    e.tipoM = 2;
    const int idMovCaja = caja.AbrirMovimiento(e);

    Dinero saldo = antes;
    if (c.efectivo > Dinero()) {
        saldo -= c.efectivo;
        caja.AgregarLinea(idMovCaja, 0, 1, c.efectivo, saldo, 1);
    }
    const int n = c.seleccionados.size();
    if (n > 0) {
        if (lineasOrigen(idMovCaja, saldo, c) != n) Rechazar(kCifrasCambiaron);
        const Dinero tomados = ValorDinero(
            QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM DetalleMovCaja WHERE IdMovCaja = ? AND IdDocPago <> 0"), {idMovCaja});
        if (tomados != c.documentos) Rechazar(kCifrasCambiaron);
        const int estado = c.destino == DestinoCorte::Egresar ? 6 : 1;
        if (Ejecutar(QStringLiteral("UPDATE DocPago SET Estado = ? WHERE Estado = 1 AND IdDocPago IN "
                                    "(SELECT IdDocPago FROM DetalleMovCaja WHERE IdMovCaja = ? AND IdDocPago <> 0)"),
                     {estado, idMovCaja})
            != n)
            Rechazar(kCifrasCambiaron);
    }

    PosteoBancos bancos;
    const QString traslado = QStringLiteral("Traslado de ") + c.caja + QStringLiteral(" por Corte de Caja");
    if (c.destino == DestinoCorte::Cajas) {
        const Dinero inicial = caja.MoverBalance(c.idDestino, total) - total;
        EncabezadoCaja d = e;
        d.idCaja = c.idDestino;
        d.motivo = traslado;
        d.tipoM = 1;
        const int idDestino = caja.AbrirMovimiento(d);
        if (c.efectivo > Dinero()) caja.AgregarLinea(idDestino, 0, 1, c.efectivo, inicial + c.efectivo, 1);
        if (n > 0)
            lineasDestino(QStringLiteral("DetalleMovCaja"), QStringLiteral("IdMovCaja"), idDestino, inicial + c.efectivo, idMovCaja);
    } else if (c.destino == DestinoCorte::Cuentas) {
        // Deposited documents wait in clearing: only the cash moves the account's balance.
        const Dinero inicial = bancos.MoverBalance(c.idDestino, c.efectivo) - c.efectivo;
        EncabezadoBanco b;
        b.idMov = idMov;
        b.idCuenta = c.idDestino;
        b.idPago = 4;
        b.nDoc = c.nDeposito.Numero();
        b.fecha = QDate::currentDate();
        b.descripcion = traslado;
        b.tipoM = 1;
        const int idDestino = bancos.AbrirMovimiento(b);
        if (c.efectivo > Dinero()) bancos.AgregarLinea(idDestino, 0, 1, c.efectivo, inicial + c.efectivo, 1);
        if (n > 0)
            lineasDestino(QStringLiteral("DetalleMovCuenta"), QStringLiteral("IdMovCuenta"), idDestino, inicial + c.efectivo,
                          idMovCaja);
    }

    // The shortage is the cash the cashier agreed is missing, never documents left behind.
    const Dinero faltante = c.Faltante();
    if (c.faltante && faltante > Dinero()) {
        EncabezadoCaja f = e;
        f.idMov = RegistrarMovimiento(QStringLiteral("10"), QStringLiteral("Egreso por faltante en caja: ") + nombre);
        f.motivo = QStringLiteral("Egreso por faltante en caja: ") + nombre;
        const int idFaltante = caja.AbrirMovimiento(f);
        caja.MoverBalanceConLinea(c.idCaja, -faltante, idFaltante, 0, 1, faltante, 1);
    }

    bancos.Confirmar();
    caja.Confirmar();
    return idMov;
}

} // namespace

int GuardarCorte(const CorteCaja& c)
{
    return posteo::Reintentando([&] { return corteUnaVez(c); });
}

} // namespace zelbo::caja
