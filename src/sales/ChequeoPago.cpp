/*
 * Checks a payment in stages, from what was typed to what the client may owe. VerificarPago first
 * tests the fields and the document and deposit lines, adding up their amounts as it goes. It then
 * reads the client's credit terms and compares the sums with the total to pay, asking the user
 * where a choice remains. A field fault returns through rechazo with the place to put the focus,
 * while a declined question returns an empty, unaccepted result. VerificarNotasCredito is a second
 * pass over the credit-note lines.
 */
#include "sales/ChequeoPago.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoPago.h"

#include <QSqlQuery>

namespace zelbo {

namespace {

using Foco = ResultadoChequeo::Foco;

const QString kCajas = QStringLiteral("Cajas");
const QString kCaja = QStringLiteral("Caja");
const QString kMonto = QStringLiteral("Monto");
const QString kNoAutorizado = QStringLiteral("Crédito no Autorizado");
constexpr int kPregunta = Estilo::Pregunta;
// The second button is the default, so a plain Enter answers No.
constexpr int kSiNoNo = Estilo::SiNo + Estilo::Pregunta + Estilo::BotonPredeterminado2; // 292

// Shows the message, then returns a result whose aceptado keeps its default of false. Column and
// row matter only for faults in a document or deposit line.
ResultadoChequeo rechazo(const QString& texto, int estilo, const QString& titulo, Foco foco, int columna = 0, int fila = 0)
{
    MostrarMensaje(texto, estilo, titulo);
    ResultadoChequeo r;
    r.foco = foco;
    r.columna = columna;
    r.fila = fila;
    return r;
}

} // namespace

ResultadoChequeo VerificarPago(DatosChequeo& d)
{
    // Changes the caller's data, so the text that was checked is also the text the caller goes on
    // with. Trimming comes before the empty test, so blanks alone don't count as a reason.
    d.descripcion = d.descripcion.replace(QLatin1Char('\''), QStringLiteral("´")).trimmed();
    if (d.idCaja == 0) return rechazo(QStringLiteral("Caja para el ingreso."), kPregunta, kCajas, Foco::Caja);
    if (d.descripcion.isEmpty()) return rechazo(QStringLiteral("Motivo del movimiento"), kPregunta, kCajas, Foco::Descripcion);
    // Only document 1 may go without a number.
    if (d.nDoc.Vacio() && d.idDocRg != 1) return rechazo(QStringLiteral("Número de documento"), kPregunta, kCajas, Foco::NumeroRecibo);
    const std::optional<qint64> numero = d.nDoc.Leido();
    if (!numero) return rechazo(TextoNumeroInvalido(d.nDoc.Texto()), Estilo::Exclamacion, kCajas, Foco::NumeroRecibo);
    if (!d.numeroPropuesto)
        if (const QString usado = PosteoCaja::RechazoRecibo(d.idDocRg, *numero); !usado.isEmpty())
            return rechazo(usado, Estilo::Exclamacion, kCajas, Foco::NumeroRecibo);

    if (const QString r = RechazoEfectivo(d.efectivo, d.totalAPagar); !r.isEmpty())
        return rechazo(r, Estilo::Exclamacion, kCajas, Foco::Efectivo);

    Dinero documentos;
    for (int i = 0; i < d.documentos.size(); ++i) {
        const LineaChequeo& l = d.documentos[i];
        // Ties a fault to the current row. The columns are 0 kind, 1 issuer, 2 number, 3 date and
        // 4 amount.
        auto falla = [&](const char* texto, int col) { return rechazo(QString::fromUtf8(texto), kPregunta, kCajas, Foco::Documento, col, i); };
        if (l.idPago == 0) return falla("Elija un Documento de Pago", 0);
        // A credit note is the one kind that needs no issuer.
        if (l.idPago != FormasPago::NotaCredito && l.idEmisor == 0) return falla("¿Banco/Emisor del Documento?", 1);
        if (l.nDoc == 0) return falla("¿Número del Documento?", 2);
        if (!l.fechaV.isValid()) return falla("¿Fecha de Emisión del Documento?", 3);
        // An amount not given and an amount of zero or less get different messages. Past this loop
        // every line has an amount, and the later code reads it without testing again.
        if (!l.monto) return falla("¿Monto del Documento?", 4);
        if (*l.monto <= Dinero()) return falla("Monto no válido", 4);
        if (const QString r = RechazoMonto(*l.monto, kMonto); !r.isEmpty()) return rechazo(r, Estilo::Exclamacion, kCajas, Foco::Documento, 4, i);
        documentos += *l.monto;
    }
    Dinero depositos;
    for (int i = 0; i < d.depositos.size(); ++i) {
        const DepositoChequeo& l = d.depositos[i];
        auto falla = [&](const char* texto, int col) { return rechazo(QString::fromUtf8(texto), kPregunta, kCajas, Foco::Deposito, col, i); };
        if (l.idCuenta == 0) return falla("Elija la Cuenta Bancaria", 0);
        if (l.nDoc == 0) return falla("¿Número del Depósito?", 2);
        // A deposit number is looked up within its own account, so the account has to be known
        // first.
        if (PosteoBancos::NumeroUsado(l.idCuenta, l.nDoc)) return falla("El número de depósito ya fue ingresado.", 2);
        if (!l.fechaV.isValid()) return falla("¿Fecha del Depósito?", 3);
        if (!l.monto) return falla("¿Monto del Depósito?", 4);
        if (*l.monto <= Dinero()) return falla("Monto del Depósito no válido", 4);
        if (const QString r = RechazoMonto(*l.monto, kMonto); !r.isEmpty()) return rechazo(r, Estilo::Exclamacion, kCajas, Foco::Deposito, 4, i);
        depositos += *l.monto;
    }
    // A payment on account of nothing would store nothing; a sale's nothing goes on credit.
    if (!d.venta)
        if (const QString r = RechazoMonto(d.efectivo + documentos + depositos, QStringLiteral("TOTAL")); !r.isEmpty())
            return rechazo(r, Estilo::Exclamacion, kCajas, Foco::Efectivo);

    // The client's credit: a NULL limit is unlimited, 0 is no credit.
    std::optional<Dinero> creditoMax;
    // NULL days and 0 days differ later on: NULL leaves the payment date unset, 0 gives the empty
    // date.
    std::optional<int> nDias;
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT CreditoMax, NDias FROM Clientes WHERE IdCliente = ?"), {d.idCliente});
        if (q.next()) {
            if (!q.value(0).isNull()) creditoMax = Dinero::desdeVariant(q.value(0)).redondeado(4);
            if (!q.value(1).isNull()) nDias = q.value(1).toInt();
        }
    }
    // Limit less the client's open balances: a limit of 1000 with 300 open leaves 700. It reads
    // creditoMax directly, so callers must first test that there is a limit.
    auto disponible = [&] {
        const Dinero abierto = Dinero::desdeTexto(mdlPrincipal::ObtenerDato(QStringLiteral("CuentasC"), QStringLiteral("SUM(Saldo)"),
                                                                            QStringLiteral("IdCliente = ? AND Saldo > 0"), {d.idCliente}));
        return *creditoMax - abierto;
    };

    ResultadoChequeo r;
    for (int i = 0; i < d.documentos.size(); ++i) {
        const LineaChequeo& l = d.documentos[i];
        // Only documents still to be collected count against the credit; other kinds are passed
        // over.
        if (l.idPago != FormasPago::DocumentoPorCobrar) continue;
        r.totalPref += *l.monto;
        // The last day itself is accepted: with 30 days and today 1 May, a cheque dated 31 May
        // passes and one dated 1 June is refused. NULL or 0 days turn the test off.
        if (nDias && *nDias != 0 && l.fechaV > d.hoy.addDays(*nDias)) {
            ResultadoChequeo f = rechazo(QStringLiteral("La fecha del Cheque #") + QString::number(l.nDoc) + QStringLiteral(" por ")
                                             + TextoMoneda(*l.monto) + QStringLiteral("\r sobrepasa los días de Crédito."),
                                         Estilo::Exclamacion, QStringLiteral("Número de Dias"), Foco::Documento, 3, i);
            return f;
        }
    }
    if (!r.totalPref.esCero()) {
        // A zero limit refuses such documents outright, for a sale and for a payment on account
        // alike.
        if (creditoMax && creditoMax->esCero()) {
            MostrarMensaje(QStringLiteral("Los Documentos por cobrar (") + TextoMoneda(r.totalPref)
                               + QStringLiteral(") \rno pueden ingresarse porque el Cliente\r\nno tiene Crédito. "),
                           Estilo::Exclamacion, kCaja);
            return ResultadoChequeo{};
        }
        // The sum of documents already includes those to be collected, so they are added back as
        // credit. For a total of 1000 with 200 in cash and 300 in documents, 100 of them to be
        // collected, the credit needed is 1000 - 300 - 200 + 100 = 600.
        if (d.venta && creditoMax && d.totalAPagar - documentos - d.efectivo + r.totalPref > disponible()
            && MostrarMensaje(QStringLiteral("El total de documentos es mayor\r\nal crédito disponible.\r¿Desea continuar?"), kSiNoNo,
                              kNoAutorizado)
                   != Respuesta::Si)
            return ResultadoChequeo{};
    }

    // Cash is left out on purpose: the first two cases below ask whether documents and deposits
    // alone reach the total.
    const Dinero pagado = documentos + depositos;
    if (pagado > d.totalAPagar) {
        const int resp = MostrarMensaje(QStringLiteral("La cantidad cancelada en Documentos\res mayor que el Total a pagar.\r\n"
                                                       "¿Abonar diferencia a Cliente?"),
                                        Estilo::SiNoCancelar + Estilo::Pregunta, kCaja);
        if (resp == Respuesta::Cancelar) return ResultadoChequeo{};
        // Yes and No both go on to acceptance; the answer only decides whether the excess is
        // credited to the client.
        r.abonarDif = resp == Respuesta::Si;
    } else if (pagado == d.totalAPagar && d.efectivo > Dinero()) {
        MostrarMensaje(QStringLiteral("Los Documentos cubren el total a Pagar.\rEl Efectivo no es necesario."), Estilo::Critico, kCaja);
        return ResultadoChequeo{};
    } else if (d.venta && pagado + d.efectivo < d.totalAPagar) {
        // A total of 500 with 300 in documents and 100 in cash leaves 100 for credit. A payment on
        // account never reaches this branch.
        const Dinero resto = d.totalAPagar - pagado - d.efectivo;
        if (creditoMax && creditoMax->esCero()) {
            MostrarMensaje(QStringLiteral("Hay un faltante de ") + TextoMoneda(resto) + QStringLiteral("\rEl Cliente no tiene crédito"),
                           Estilo::Exclamacion, kCaja);
            return ResultadoChequeo{};
        }
        if (MostrarMensaje(QStringLiteral("Hay una Diferencia de ") + TextoMoneda(resto) + QStringLiteral("\r¿Desea dejarla al Crédito?"),
                           kSiNoNo, QStringLiteral("Pago Incompleto"))
            != Respuesta::Si)
            return ResultadoChequeo{};
        // A remainder equal to the available credit passes without a question.
        if (creditoMax && resto > disponible()
            && MostrarMensaje(QStringLiteral("Total mayor a límite de crédito.\r¿Desea Continuar?"), kSiNoNo, kNoAutorizado)
                   == Respuesta::No)
            return ResultadoChequeo{};
        // The days run from the date of the sale, not from today: a sale of 1 March with 15 days
        // falls due on 16 March.
        if (nDias) r.fechaPago = *nDias == 0 ? FechaVacia() : d.fechaVenta.addDays(*nDias);
    }
    // This is the only place that accepts, so each early return above means refused.
    r.aceptado = true;
    return r;
}

// Lines of other kinds are skipped, and the first note that fails ends the loop. A note without an
// amount is checked as 0.
bool VerificarNotasCredito(const DatosChequeo& d)
{
    for (const LineaChequeo& l : d.documentos) {
        if (l.idPago != FormasPago::NotaCredito) continue;
        const QString falla = RevisarNotaCredito(d.idCliente, l.nDoc, l.monto.value_or(Dinero()));
        if (!falla.isEmpty()) {
            MostrarMensaje(falla, Estilo::SoloAceptar, QString());
            return false;
        }
    }
    return true;
}

} // namespace zelbo
