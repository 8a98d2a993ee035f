/*
 * Moves a batch of payment documents at a bank account from one state to another. A fixed table
 * maps document kind, listed state and chosen action to a Transicion, which drives everything
 * after it: the state claimed for the documents, the kind of bank movement, the effect of its
 * lines on the balance and what happens to the payments made with the documents. The work runs in
 * one transaction, and the bank lines must be written before the payments are touched, because the
 * payments are found through those lines.
 */
#include "posting/PosteoConciliacion.h"

#include "core/Conversion.h"
#include "posting/DocumentosCobro.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoMovBanco.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QSet>

namespace zelbo {

using namespace posteo;
using namespace codigos;

namespace {

struct FilaTransicion {
    ClaseDocumento clase;
    int estado;
    int accion;
    Transicion t;
};

const QList<FilaTransicion>& tabla()
{
    // Each row reads kind, listed state and action, then new state, sign, payment TipoM, settle
    // flag and prefix. Emitidos, 1, 3 therefore takes an issued document from state 1 to 4, lowers
    // the account and settles its payments. The action is a position in the lists of
    // EstadosConciliacion, so reordering either side alone would make a menu entry run another
    // action.
    static const QList<FilaTransicion> t = {
        {ClaseDocumento::Emitidos, 1, 1, {0, 0, EstadosAbonoProveedor::Anulado, false, QStringLiteral("Anulación de ")}},
        {ClaseDocumento::Emitidos, 1, 2, {2, 0, -1, false, QStringLiteral("Bloqueo de ")}},
        {ClaseDocumento::Emitidos, 1, 3, {4, -1, -1, true, QStringLiteral("Cobro de ")}},
        {ClaseDocumento::Emitidos, 1, 4, {3, 0, -1, false, QStringLiteral("Rechazo de ")}},
        {ClaseDocumento::Emitidos, 2, 1, {1, 0, EstadosAbonoProveedor::EnCobro, false, QStringLiteral("Desbloqueo de ")}},
        {ClaseDocumento::Emitidos, 3, 1, {1, 0, EstadosAbonoProveedor::EnCobro, false, QStringLiteral("Habilitación de ")}},
        {ClaseDocumento::Recibidos, 1, 1, {4, 1, -1, true, QStringLiteral("Compensación de ")}},
        {ClaseDocumento::Recibidos, 1, 2, {3, 0, -1, false, QStringLiteral("Rechazo de ")}},
        {ClaseDocumento::Recibidos, 1, 3, {0, 0, EstadosAbonoCliente::Anulado, false, QStringLiteral("Anulación de ")}},
        {ClaseDocumento::Recibidos, 3, 1, {1, 0, -1, false, QStringLiteral("Retorno a Compensación de ")}},
    };
    return t;
}

/// The payments the documents made, found through the movement's own lines so that no list of
/// keys is read again for every row.
void tocarAbonos(const Conciliacion& c, const Transicion& t, int idMovCuenta)
{
    const cobro::Parte parte = c.clase == ClaseDocumento::Recibidos ? cobro::Parte::Clientes : cobro::Parte::Proveedores;
    const QString delLote = QStringLiteral("IN (SELECT IdDocPago FROM DetalleMovCuenta WHERE IdMovCuenta = ?)");
    // The rows that settle carry -1 as tipoMAbonos, so they end at the next test and their
    // payments are not changed a second time.
    if (t.liquidar) cobro::LiquidarAbonos(parte, delLote, {idMovCuenta});
    if (t.tipoMAbonos < 0) return;
    const int enCobro = parte == cobro::Parte::Clientes ? EstadosAbonoCliente::EnCobro : EstadosAbonoProveedor::EnCobro;
    // Going back to collection has its own routine; other values are simply set. The comparison
    // uses the code of the party at hand, since clients and suppliers have separate enumerations.
    if (t.tipoMAbonos == enCobro) cobro::ReabrirAbonos(parte, delLote, {idMovCuenta});
    else cobro::CambiarAbonos(parte, t.tipoMAbonos, delLote, {idMovCuenta});
}

} // namespace

const QList<EstadoConciliacion>& EstadosConciliacion(ClaseDocumento clase)
{
    // codigo, not the number in the label, is what the transition table is searched by: received
    // documents show "2. Rechazados" with code 3.
    static const QList<EstadoConciliacion> emitidos = {
        {QStringLiteral("1. En circulación"), 1,
         {QStringLiteral("1. Anular"), QStringLiteral("2. Bloquear"), QStringLiteral("3. Cobrar"), QStringLiteral("4. Rechazar")}},
        {QStringLiteral("2. Bloqueados"), 2, {QStringLiteral("1. Desbloquear")}},
        {QStringLiteral("3. Rechazados"), 3, {QStringLiteral("1. Habilitar")}},
    };
    static const QList<EstadoConciliacion> recibidos = {
        {QStringLiteral("1. En compensación"), 1, {QStringLiteral("1. Cobrar"), QStringLiteral("2. Rechazar"), QStringLiteral("3. Anular")}},
        {QStringLiteral("2. Rechazados"), 3, {QStringLiteral("1. En Compensación")}},
    };
    return clase == ClaseDocumento::Emitidos ? emitidos : recibidos;
}

const Transicion* BuscarTransicion(ClaseDocumento clase, int estado, int accion)
{
    // The pointer leads into a static table, so it stays valid after the call and must not be
    // deleted.
    for (const FilaTransicion& f : tabla())
        if (f.clase == clase && f.estado == estado && f.accion == accion) return &f.t;
    return nullptr;
}

QString DescripcionConciliacion(ClaseDocumento clase, int estado, int accion, const QList<qint64>& numeros)
{
    // An unknown action does not fail here; the text merely lacks its prefix.
    const Transicion* t = BuscarTransicion(clase, estado, accion);
    QStringList n;
    for (qint64 x : numeros) n << QString::number(x);
    return (t ? t->prefijo : QString()) + QLatin1Char(' ')
        + (clase == ClaseDocumento::Emitidos ? QStringLiteral("Documentos Emitidos") : QStringLiteral("Documentos Recibidos"))
        + QStringLiteral(" No. ") + n.join(QLatin1Char(','));
}

namespace {

int conciliacionUnaVez(const Conciliacion& c)
{
    const Transicion* t = BuscarTransicion(c.clase, c.estado, c.accion);
    if (!t) Rechazar(QStringLiteral("Acción no válida para el estado elegido."));
    QList<DocumentoConciliar> docs;
    QSet<int> vistos;
    Dinero total;
    // A document listed twice is kept once, so neither the total nor the account counts it double.
    for (const DocumentoConciliar& d : c.documentos)
        if (!vistos.contains(d.idDocPago)) {
            vistos.insert(d.idDocPago);
            docs << d;
            total += d.monto;
        }
    if (docs.isEmpty()) Rechazar(QStringLiteral("No hay ningún documento seleccionado"));

    // Opens or joins the transaction only after the checks that need no database. A refusal from
    // here on leaves it unconfirmed.
    PosteoBancos banco;
    const QString cuenta = TextoCuenta(c.idCuenta, 7).trimmed();
    if (cuenta.isEmpty()) Rechazar(QStringLiteral("No existe la cuenta bancaria %1.").arg(c.idCuenta));
    QList<int> ids;
    for (const DocumentoConciliar& d : docs) ids << d.idDocPago;
    // The claim requires the listed state and this account; the IdEmisor condition also keeps
    // issued and received documents apart, 0 marking the issued ones.
    cobro::ReclamarDocumentos(ids, {c.estado}, t->estadoNuevo, {OrigenesDocPago::Cuenta, c.idCuenta},
                              c.clase == ClaseDocumento::Emitidos ? QStringLiteral(" AND IdEmisor = 0") : QStringLiteral(" AND IdEmisor <> 0"));

    // The account's row before the log's: one order for every writer.
    banco.MoverBalance(c.idCuenta, Dinero());

    const int idMov = c.idMov != 0 ? c.idMov
                                   : RegistrarMovimiento(QStringLiteral("10"), QStringLiteral("Conciliación de documentos de la Cuenta: ") + cuenta
                                                                                   + QStringLiteral(" por ") + FormatoNumero(total, QStringLiteral("0.00")));
    EncabezadoBanco e;
    e.idMov = idMov;
    e.idCuenta = c.idCuenta;
    e.idPago = c.idPago;
    e.nDoc = 0;
    e.fecha = c.fecha;
    e.descripcion = c.descripcion;
    // Sign 0 becomes kind 3, for which Efecto yields zero: the lines are recorded and the balance
    // stays.
    e.tipoM = t->signo < 0 ? TiposMovimiento::Egreso : t->signo > 0 ? TiposMovimiento::Ingreso : 3;
    const int idMovCuenta = banco.AbrirMovimiento(e);
    QList<LineaBanco> lineas;
    // Both states travel with the line because Efecto counts a collected document only when it
    // came from clearing. A received document of 250 collected from state 1 raises an account of
    // 1000 to 1250.
    for (const DocumentoConciliar& d : docs) lineas << LineaBanco{d.idDocPago, d.idPago, d.monto, t->estadoNuevo, c.estado};
    banco.AsentarLineas(c.idCuenta, idMovCuenta, e.tipoM, lineas);
    tocarAbonos(c, *t, idMovCuenta);
    banco.Confirmar();
    return idMov;
}

} // namespace

int PostearConciliacion(const Conciliacion& c)
{
    // Each attempt repeats the whole posting from the unchanged request, building its document
    // list and total anew.
    return posteo::Reintentando([&] { return conciliacionUnaVez(c); });
}

} // namespace zelbo
