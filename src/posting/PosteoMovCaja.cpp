/*
 * Checks and posts the movements of a cash register: cash and payment documents coming in, going
 * out, moving to another register or to a bank account, or returning from collection. The table
 * kReglas gives each kind its texts, direction and document states, and the selection functions
 * tie each kind to the documents it may move. A form lists documents, validates the movement and
 * then saves it; the posting repeats the checks that protect the books. It takes the register's
 * balance row first, then writes log row, headers and lines, and confirms at the end.
 */
#include "posting/PosteoMovCaja.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "posting/DocumentosCobro.h"
#include "posting/Numeracion.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QSqlQuery>

namespace zelbo::caja {

using namespace posteo;

// Used by the validation and by the posting, so both refuse a missing register document in the
// same words.
const QString kSinDocumentoCaja = QStringLiteral("No hay un documento de Caja: créelo antes de registrar movimientos.");

namespace {

// One row per kind of movement. A new kind needs a row here, or regla finds nothing and the
// posting refuses it; it also needs its place in SeleccionDeTipo and TiposDeSeleccion.
struct Regla {
    TipoMov tipo;
    // Must begin with three characters such as "2. ", because the posting cuts them off for the
    // log: "2. Depositar a Cuenta" is logged as "Depositar a Cuenta".
    const char* texto;
    const char* motivo;
    // 1 in, 2 out. It goes into the register's header and also decides the sign with which the
    // balance moves.
    int tipoM;
    // Can differ from estadoNuevo: Trasladar writes 5 on the line of the register it leaves, while
    // the document itself ends in 1 because it lies in another register.
    int estadoLinea;       ///< EstadoDoc of the line at the register
    int estadoNuevo;       ///< DocPago.Estado afterwards
};

// Ingreso kinds: new documents (state 1); the others move listed ones.
constexpr Regla kReglas[] = {
    {TipoMov::IngresarCaja, "1. Ingresar a Caja", "Ingreso", 1, 1, 1},
    {TipoMov::IngresarAnticipo, "2. Ingresar como Anticipo", "Anticipo", 1, 1, 1},
    {TipoMov::Trasladar, "1. Trasladar a otra Caja", "Traslado", 2, 5, 1},
    {TipoMov::Depositar, "2. Depositar a Cuenta", "Depósito", 2, 5, 1},
    {TipoMov::EgresarCobro, "3. Egresar a cobro (retornable)", "Egreso por Cobro", 2, 2, 2},
    {TipoMov::EgresarNoRetornable, "4. Egresar (no retornable)", "", 2, 6, 6},
    {TipoMov::EgresarIncobrables, "5. Egresar como incobrables", "Egreso: Incobrables", 2, 5, 5},
    {TipoMov::Anular, "6. Anular", "Egreso por anulación de documentos", 2, 0, 0},
    {TipoMov::RetornarEfectivo, "1. Retornar como Efectivo", "Cobro de documentos", 1, 4, 4},
    {TipoMov::RetornarRechazados, "2. Retornar como Rechazados", "Documento(s) rechazado(s)", 1, 3, 3},
    {TipoMov::RetornarDoc, "3. Retornar a Caja como Doc.", "Retorno de Documentos", 1, 1, 1},
    {TipoMov::RetornarCaja, "1. Retornar a Caja", "Retorno de Incobrables", 1, 1, 1},
};

// Null for a kind without a row, such as Ninguno, so each caller has to handle that case.
const Regla* regla(TipoMov t)
{
    for (const Regla& r : kReglas)
        if (r.tipo == t) return &r;
    return nullptr;
}

} // namespace

// The newest history row of each document, found through the per-document index instead of
// grouping the whole history.
const QString kUltimoLugarDocumento = QStringLiteral(
    "NOT EXISTS (SELECT 1 FROM MovDocPago Posterior WHERE Posterior.IdDocPago = MovDocPago.IdDocPago "
    "AND Posterior.IdMovDocPago > MovDocPago.IdMovDocPago)");

// Joined on the document's key first: matched on a subquery's maximum alone, PostgreSQL hashed the
// whole history of every register to find a closing's documents.
const QString kJoinUltimoLugar = QStringLiteral("JOIN MovDocPago ON MovDocPago.IdDocPago = DocPago.IdDocPago AND ") + kUltimoLugarDocumento
                                 + QLatin1Char(' ');

namespace {
const QString& kUltimoLugar = kUltimoLugarDocumento;

/// States a document must still have, at this register, for the kind to move it.
QList<int> estadosPrevios(TipoMov t)
{
    switch (SeleccionDeTipo(t)) {
    // Both states count as lying in the register. This has to agree with ListarDocumentos, which
    // shows 1 and 3 together, or a listed document could not be moved.
    case Seleccion::EnCaja: return {1, 3};
    case Seleccion::EnCobro: return {2};
    case Seleccion::Incobrables: return {5};
    case Seleccion::Ingreso: break;
    }
    // Incoming kinds create their documents, so they have no earlier state to claim from.
    return {};
}

/// Takes the document out of its current state, still lying in this register. A document
/// another station moved meanwhile refuses the whole movement.
void reclamarDocumento(TipoMov t, int idDocPago, int idCaja, int estadoNuevo)
{
    // The states come from the kind: RetornarDoc takes a document only from 2 and leaves it in 1,
    // EgresarCobro takes it from 1 or 3 and leaves it in 2.
    cobro::ReclamarDocumentos({idDocPago}, estadosPrevios(t), estadoNuevo, {codigos::OrigenesDocPago::Caja, idCaja}, QString(),
                              QStringLiteral("Un documento elegido ya no está en la caja. Cargue la lista de nuevo."));
}

int nuevoDocumento(const DocumentoMov& d)
{
    // Key 1 stands for cash in the client payments' link to their document.
    const int desde = std::max(2, ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdDocPago), 0) + 1 FROM DocPago")).toInt());
    // With an empty table the query above gives 1, which is raised to 2; with a highest key of 40
    // the numbering starts at 41.
    return Insertar(QStringLiteral("DocPago(IdDocPago,IdEmisor,NDoc,FechaV,Info,Estado)"), QStringLiteral("IdDocPago"),
                    {d.idEmisor, d.nDoc, d.fechaV, d.info, codigos::EstadosDocPago::EnCobro}, desde);
}

QString moneda(Dinero d) { return FormatoNumero(d, QStringLiteral("Q ###,##0.00")); }

} // namespace

QString TextoTipo(TipoMov t)
{
    const Regla* r = regla(t);
    return r ? QString::fromUtf8(r->texto) : QString();
}

// Decoded as UTF-8 because the table holds narrow literals with accents, such as "Depósito".
// EgresarNoRetornable has an empty text, and so has a kind without a rule.
QString MotivoDeTipo(TipoMov t)
{
    const Regla* r = regla(t);
    return r ? QString::fromUtf8(r->motivo) : QString();
}

// Falls back to 1 for a kind without a rule. The posting does not use this fallback: it reads the
// rule itself and refuses when there is none.
int TipoMDe(TipoMov t)
{
    const Regla* r = regla(t);
    return r ? r->tipoM : 1;
}

bool EsIngreso(TipoMov t) { return t == TipoMov::IngresarCaja || t == TipoMov::IngresarAnticipo; }

// For kinds left out here the posting sets the cash to zero, so it writes no cash line; they move
// documents only.
bool LlevaEfectivo(TipoMov t)
{
    return EsIngreso(t) || t == TipoMov::Trasladar || t == TipoMov::Depositar || t == TipoMov::EgresarNoRetornable;
}

// The reverse of TiposDeSeleccion; the two must be changed together. The result also decides
// through estadosPrevios which states a document may be claimed from, and a kind without a case of
// its own falls to EnCaja.
Seleccion SeleccionDeTipo(TipoMov t)
{
    switch (t) {
    case TipoMov::RetornarEfectivo:
    case TipoMov::RetornarRechazados:
    case TipoMov::RetornarDoc: return Seleccion::EnCobro;
    case TipoMov::RetornarCaja: return Seleccion::Incobrables;
    case TipoMov::IngresarCaja:
    case TipoMov::IngresarAnticipo:
    case TipoMov::Ninguno: return Seleccion::Ingreso;
    default: return Seleccion::EnCaja;
    }
}

// Trasladar is offered only when there are several registers, since it needs a second one as
// destination. The other selections do not depend on variasCajas.
QList<TipoMov> TiposDeSeleccion(Seleccion s, bool variasCajas)
{
    switch (s) {
    case Seleccion::Ingreso: return {TipoMov::IngresarCaja, TipoMov::IngresarAnticipo};
    case Seleccion::EnCobro: return {TipoMov::RetornarEfectivo, TipoMov::RetornarRechazados, TipoMov::RetornarDoc};
    case Seleccion::Incobrables: return {TipoMov::RetornarCaja};
    case Seleccion::EnCaja: break;
    }
    QList<TipoMov> r;
    if (variasCajas) r << TipoMov::Trasladar;
    r << TipoMov::Depositar << TipoMov::EgresarCobro << TipoMov::EgresarNoRetornable << TipoMov::EgresarIncobrables
      << TipoMov::Anular;
    return r;
}

// New documents count without being ticked, listed ones only when ticked. The total, the amount
// checks and the posting loop all ask this function, so the total covers the same documents that
// get lines.
bool Cuenta(const MovimientoCaja& m, const DocumentoMov& d) { return EsIngreso(m.tipo) || d.seleccion; }

// With cash 100, a ticked document of 50 and an unticked one of 30, Depositar gives 150 and
// IngresarCaja 180. A document without an amount adds zero.
Dinero CalcularTotal(const MovimientoCaja& m)
{
    Dinero total = m.efectivo;
    for (const DocumentoMov& d : m.documentos)
        if (Cuenta(m, d)) total += d.monto.value_or(Dinero());
    return total;
}

// Stops at the first failure and names the control, and for documents the grid cell, to return to.
// A default FallaMovimiento means that nothing was found.
FallaMovimiento ValidarMovimiento(MovimientoCaja& m)
{
    // Changes the caller's movement, which is why the parameter is not const. Trimming comes
    // before the empty check below, so a text of blanks is refused.
    m.motivo = m.motivo.replace(QLatin1Char('\''), QStringLiteral("´")).trimmed();
    auto falla = [](const QString& texto, const QString& foco, int estilo = 32) {
        FallaMovimiento f;
        f.mensaje = texto;
        f.foco = foco;
        f.estilo = estilo;
        return f;
    };
    if (m.tipo == TipoMov::Ninguno) return falla(QStringLiteral("Tipo de movimiento"), QStringLiteral("cmbTipoMov"));
    if (m.idCaja == 0) return falla(QStringLiteral("Caja"), QStringLiteral("dcbCaja"));
    if (m.idDocRg <= 0) return falla(kSinDocumentoCaja, QStringLiteral("dcbDocRg"), 48);
    if (m.motivo.isEmpty()) return falla(QStringLiteral("Motivo del movimiento"), QStringLiteral("txtDescripcion"));
    // An Auto document with no number typed takes its next one when the movement is posted.
    if (m.nDoc.Vacio() && m.idDocRg != 1 && !Numeracion::Automatico(m.idDocRg))
        return falla(QStringLiteral("Número de documento"), QStringLiteral("txtDocRg"));
    // An unreadable number returns here, so the receipt check below can use the value directly.
    const std::optional<qint64> tecleado = m.nDoc.Leido();
    if (!tecleado) return falla(TextoNumeroInvalido(m.nDoc.Texto()), QStringLiteral("txtDocRg"));
    // Only a deposit needs the slip number and the account; the posting likewise reads the slip
    // number for this kind alone.
    if (m.tipo == TipoMov::Depositar) {
        if (m.nDeposito.Vacio()) return falla(QStringLiteral("Número de Boleta de Depósito"), QStringLiteral("txtDeposito"));
        if (!m.nDeposito.Leido()) return falla(TextoNumeroInvalido(m.nDeposito.Texto()), QStringLiteral("txtDeposito"), 48);
        if (m.idCuenta == 0) return falla(QStringLiteral("Cuenta bancaria"), QStringLiteral("dcbCuentas"));
    }
    // A proposed number is not checked here; the posting hands it to NumerarRecibo along with the
    // flag that says it was proposed. Document 1 and the number 0 are not checked either.
    if (m.idDocRg != 1 && *tecleado != 0 && !m.numeroPropuesto)
        if (const QString usado = PosteoCaja::RechazoRecibo(m.idDocRg, *tecleado); !usado.isEmpty())
            return falla(usado, QStringLiteral("txtDocRg"), 0);
    // A negative cash would move the registers and the account the wrong way; zero is the kinds'
    // "no cash".
    if (const QString rechazo = RechazoMonto(m.efectivo, QStringLiteral("Efectivo"), true); !rechazo.isEmpty())
        return falla(rechazo, QStringLiteral("txtEfectivo"), 48);
    // Also catches a movement with no cash where no listed document is ticked, since those add
    // nothing to the total.
    if (!(CalcularTotal(m) > Dinero())) return falla(QStringLiteral("Detalle del movimiento"), QString());
    if (m.tipo == TipoMov::Trasladar && m.idCajaDestino == m.idCaja)
        return falla(QStringLiteral("No pueden ser las cajas iguales"), QStringLiteral("dcbOCajas"));
    for (int i = 0; i < m.documentos.size(); ++i) {
        const DocumentoMov& d = m.documentos[i];
        // The order decides which empty cell is reported first. Issuer 0 passes, but the -1 that
        // ListarDocumentos gives for a missing issuer is refused.
        const std::pair<bool, const char*> vacios[] = {
            {d.idEmisor < 0, "¿Banco?"},  {d.nDoc == 0, "¿Número?"},
            {!d.fechaV.isValid(), "¿Fecha?"}, {d.idPago == 0, "¿Pago?"},
            {!d.monto || !(*d.monto > Dinero()), "¿Monto?"},
        };
        // Grid columns: Banco 0, Número 1, Fecha 2, Pago 3, Monto 5.
        const int columnas[] = {0, 1, 2, 3, 5};
        auto enCelda = [&](const QString& texto, int columna) {
            FallaMovimiento f = falla(texto, QStringLiteral("dgrMovimientos"));
            f.fila = i;
            f.columna = columna;
            return f;
        };
        for (int c = 0; c < 5; ++c)
            if (vacios[c].first) return enCelda(QString::fromUtf8(vacios[c].second), columnas[c]);
        // Reading the amount relies on the loop above, which has already returned when it is
        // missing or not above zero.
        if (const QString rechazo = RechazoMonto(*d.monto, QStringLiteral("Monto")); !rechazo.isEmpty()) return enCelda(rechazo, 5);
    }
    // The advance becomes a credit note of a client, so it cannot be posted without one.
    if (m.tipo == TipoMov::IngresarAnticipo && !m.anticipo) {
        FallaMovimiento f = falla(QStringLiteral("Escoga el cliente para el anticipo."), QString(), 48);
        f.titulo.clear();
        return f;
    }
    return {};
}

// State 1 stands for everything lying in the register, so it also brings the rejected documents of
// state 3; any other state is matched exactly, and 0 gives an empty list. The register is that of
// the document's newest history row, so one that has moved on no longer appears in its old
// register.
QList<DocumentoMov> ListarDocumentos(int idCaja, int estado)
{
    QList<DocumentoMov> r;
    if (estado == 0) return r;
    const QString estados = estado == 1 ? QStringLiteral("DocPago.Estado IN (1, 3)") : QStringLiteral("DocPago.Estado = ?");
    QVariantList valores{idCaja};
    // State 1 has its values written into the SQL and no second placeholder, so a value is added
    // only for the others.
    if (estado != 1) valores << estado;
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT DocPago.IdDocPago, DetalleMovCaja.IdPago, DocPago.IdEmisor, DocPago.Info, DocPago.FechaV, "
                       "DocPago.NDoc, DetalleMovCaja.Monto, DocPago.Estado FROM MovDocPago "
                       "JOIN DocPago ON DocPago.IdDocPago = MovDocPago.IdDocPago "
                       "JOIN DetalleMovCaja ON DetalleMovCaja.IdDetMovCaja = MovDocPago.IdDetMov "
                       "WHERE MovDocPago.Origen = 1 AND MovDocPago.IdOrigen = ? AND DetalleMovCaja.IdPago <> 6 AND ")
            + kUltimoLugar + QStringLiteral(" AND ") + estados + QStringLiteral(" ORDER BY DocPago.FechaV, DocPago.IdDocPago"),
        valores);
    while (q.next()) {
        DocumentoMov d;
        d.idDocPago = q.value(0).toInt();
        d.idPago = q.value(1).toInt();
        // Keeps a missing issuer apart from issuer 0, which the validation accepts.
        d.idEmisor = q.value(2).isNull() ? -1 : q.value(2).toInt();
        d.info = q.value(3).toString();
        d.fechaV = q.value(4).toDate();
        d.nDoc = q.value(5).toLongLong();
        d.monto = Dinero::desdeVariant(q.value(6)).redondeado(4);
        // Marked only in the list for state 1, the one that mixes rejected documents with the
        // rest.
        d.rechazado = estado == 1 && q.value(7).toInt() == codigos::EstadosDocPago::Rechazado;
        r.append(d);
    }
    return r;
}

// Uses the same conditions as ListarDocumentos with state 1, so the sum agrees with that list. A
// change to one filter belongs in the other too.
Dinero DocumentosEnCaja(int idCaja)
{
    return ValorDinero(QStringLiteral("SELECT ROUND(SUM(DetalleMovCaja.Monto), 4) FROM MovDocPago "
                                      "JOIN DocPago ON DocPago.IdDocPago = MovDocPago.IdDocPago "
                                      "JOIN DetalleMovCaja ON DetalleMovCaja.IdDetMovCaja = MovDocPago.IdDetMov "
                                      "WHERE MovDocPago.Origen = 1 AND MovDocPago.IdOrigen = ? AND DetalleMovCaja.IdPago <> 6 "
                                      "AND DocPago.Estado IN (1, 3) AND ")
                           + kUltimoLugar,
                       {idCaja});
}

namespace {

// Refuses what it can before opening the posting, then writes everything under one log row. It
// works on a const movement and builds its result afresh, so a repeated run begins from the same
// input.
ResultadoMovimiento movimientoCajaUnaVez(const MovimientoCaja& m)
{
    const Regla* r = regla(m.tipo);
    if (!r) Rechazar(QStringLiteral("Tipo de movimiento"));
    if (m.idDocRg <= 0) Rechazar(kSinDocumentoCaja);
    if (m.tipo == TipoMov::Depositar && m.idCuenta == 0) Rechazar(QStringLiteral("Cuenta bancaria"));
    if (m.tipo == TipoMov::Depositar && m.nDeposito.Vacio()) Rechazar(QStringLiteral("Número de Boleta de Depósito"));
    // Read for deposits only, so text left in the slip field does not affect the other kinds.
    const qint64 nDeposito = m.tipo == TipoMov::Depositar ? m.nDeposito.Numero() : 0;
    // The last argument lets zero through, which here means no cash; the amounts of the documents
    // below are checked without it.
    RevisarMonto(m.efectivo, QStringLiteral("Efectivo"), true);
    for (const DocumentoMov& d : m.documentos)
        if (Cuenta(m, d)) RevisarMonto(d.monto.value_or(Dinero()), QStringLiteral("Monto"));
    // A movement of nothing would write its headers with no line and be said saved.
    if (!(CalcularTotal(m) > Dinero())) Rechazar(QStringLiteral("Detalle del movimiento"));
    RechazarCajaRutero(m.idCaja);
    if (m.tipo == TipoMov::Trasladar) RechazarCajaRutero(m.idCajaDestino);

    PosteoCaja caja;
    const Dinero total = CalcularTotal(m);
    const Dinero efectivo = LlevaEfectivo(m.tipo) ? m.efectivo : Dinero();
    const int tipoM = r->tipoM;
    // Lines carry the amount as given and only the balance takes the sign: a transfer of 200 moves
    // the origin by -200, while its line says 200.
    auto signo = [tipoM](Dinero d) { return tipoM == 1 ? d : -d; };

    // The register's row first: from here no other station posts to it until this ends.
    caja.MoverBalance(m.idCaja, Dinero());

    ResultadoMovimiento res;
    res.nDoc = m.nDoc.Numero();
    // The number returned here may differ from the typed one, so the header and the result use
    // res.nDoc and not m.nDoc. Document 1 keeps the number as typed.
    if (m.idDocRg != 1) res.nDoc = caja.NumerarRecibo(m.idDocRg, res.nDoc, m.numeroPropuesto);

    const QString nombre = m.caja.trimmed();
    res.idMov = RegistrarMovimiento(QStringLiteral("10"), TextoTipo(m.tipo).mid(3) + QLatin1Char(' ') + moneda(total)
                                                            + QStringLiteral(" de Caja: ") + nombre + QStringLiteral(" por ")
                                                            + m.motivo);

    if (m.tipo == TipoMov::IngresarAnticipo && total > Dinero()) {
        if (!m.anticipo) Rechazar(QStringLiteral("Escoga el cliente para el anticipo."));
        // The note covers the whole advance: cash 100 and a document of 50 give one note of 150.
        notas::GuardarNotaCredito(res.idMov, {codigos::TiposNota::Cliente, m.anticipo->idCliente, m.anticipo->nDoc, total,
                                              QStringLiteral("Anticipo"), QString()});
    }
    // Expense 0 means none. Otherwise the whole total is charged, documents included.
    if (m.tipo == TipoMov::EgresarNoRetornable && m.idGasto != 0)
        Insertar(QStringLiteral("MovGastos(IdMovGasto,IdMov,IdGasto,Monto)"), QStringLiteral("IdMovGasto"),
                 {res.idMov, m.idGasto, total.aVariant()});

    EncabezadoCaja e;
    e.idMov = res.idMov;
    e.idCaja = m.idCaja;
    e.idDocRg = m.idDocRg;
    e.nDoc = res.nDoc;
    e.fecha = m.fecha;
    e.motivo = QStringLiteral("Por ") + m.motivo;
    e.tipoM = tipoM;
    const int idMovCaja = caja.AbrirMovimiento(e);
    // Document 0 marks the line as cash. Without cash there is neither a line nor a change of
    // balance at this step.
    if (efectivo > Dinero()) caja.MoverBalanceConLinea(m.idCaja, signo(efectivo), idMovCaja, 0, 1, efectivo, 1);

    PosteoBancos bancos;
    int idMovCuenta = 0, idDestino = 0;
    QList<LineaBanco> lineasBanco;
    if (m.tipo == TipoMov::Depositar) {
        EncabezadoBanco b;
        b.idMov = res.idMov;
        b.idCuenta = m.idCuenta;
        b.idPago = 4;
        b.nDoc = nDeposito;
        b.fecha = m.fecha;
        b.descripcion = QStringLiteral("Depósito de ") + nombre + QStringLiteral(" por ") + m.motivo;
        b.tipoM = 1;
        idMovCuenta = bancos.AbrirMovimiento(b);
        bancos.MoverBalance(m.idCuenta, Dinero()); // the account's row, after the register's
        if (efectivo > Dinero()) lineasBanco << LineaBanco{0, codigos::FormasPago::Efectivo, efectivo, 1};
    } else if (m.tipo == TipoMov::Trasladar) {
        // The copy keeps the log key, document, number and date, so both headers belong to one
        // movement; only register, reason and direction change.
        EncabezadoCaja d = e;
        d.idCaja = m.idCajaDestino;
        d.motivo = QStringLiteral("Traslado de ") + nombre + QStringLiteral(" por ") + m.motivo;
        d.tipoM = 1;
        // Runs even without cash, so the destination's row is reached before any document is
        // posted. The returned balance becomes the running balance of the cash line.
        const Dinero saldo = caja.MoverBalance(m.idCajaDestino, efectivo);
        idDestino = caja.AbrirMovimiento(d);
        if (efectivo > Dinero()) caja.AgregarLinea(idDestino, 0, 1, efectivo, saldo, 1);
    }

    for (const DocumentoMov& d : m.documentos) {
        if (!Cuenta(m, d)) continue;
        const Dinero monto = d.monto.value_or(Dinero());
        int idDocPago = d.idDocPago;
        // A listed document is claimed before its lines are written, so one that has meanwhile
        // moved stops the movement here.
        if (EsIngreso(m.tipo))
            idDocPago = nuevoDocumento(d);
        else
            reclamarDocumento(m.tipo, idDocPago, m.idCaja, r->estadoNuevo);
        // The origin's line goes first: the newest line is where the document lies.
        caja.AgregarLinea(idMovCaja, idDocPago, d.idPago, monto, caja.MoverBalance(m.idCaja, signo(monto)), r->estadoLinea);
        // Deposited documents stay in clearing: their bank lines follow their register lines.
        if (m.tipo == TipoMov::Depositar) {
            // Only gathered here; AsentarLineas writes the cash and all documents together after
            // the loop.
            lineasBanco << LineaBanco{idDocPago, d.idPago, monto, 1};
        } else if (m.tipo == TipoMov::Trasladar) {
            // Written after the origin's line, so the newest history row places the document in
            // the destination. Each line keeps the balance after its own move: from 500, with cash
            // 100 and documents of 50 and 30, the lines show 600, 650 and 680.
            caja.AgregarLinea(idDestino, idDocPago, d.idPago, monto, caja.MoverBalance(m.idCajaDestino, monto), 1);
        } else if (m.tipo == TipoMov::RetornarEfectivo) {
            // Clients' payments made with this document are settled along with its return as cash;
            // the text is the condition that the key completes.
            cobro::LiquidarAbonos(cobro::Parte::Clientes, QStringLiteral("= ?"), {idDocPago});
        } else if (m.tipo == TipoMov::Anular) {
            // Annuls the clients' payments linked to the document within the same posting, so the
            // two cannot end in different states.
            cobro::CambiarAbonos(cobro::Parte::Clientes, codigos::EstadosAbonoCliente::Anulado, QStringLiteral("= ?"), {idDocPago});
        }
    }

    if (m.tipo == TipoMov::Depositar) bancos.AsentarLineas(m.idCuenta, idMovCuenta, codigos::TiposMovimiento::Ingreso, lineasBanco);
    // Opened after caja and confirmed before it. It is built for every kind of movement, so it is
    // confirmed even when no bank line was written.
    bancos.Confirmar();
    caja.Confirmar();
    return res;
}

} // namespace

ResultadoMovimiento GuardarMovimiento(const MovimientoCaja& m)
{
    return posteo::Reintentando([&] { return movimientoCajaUnaVez(m); });
}

} // namespace zelbo::caja
