/*
 * Builds the lists from which a movement is picked for annulment and carries the annulment out. A
 * caption from TiposTransaccion picks the query in ConsultaTransaccion, and the same caption goes
 * with the chosen key to RechazoTransaccion and AnularTransaccion. The first column of each query
 * is that key: a movement, except for waiting orders, which have their own key and never reach the
 * annulment engine. Sales have a separate query, outside the table of types.
 */
#include "accounts/ConsultasAnulacion.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"
#include "ui/AvisosEstacion.h"

#include <functional>

namespace zelbo::anulaciones {

namespace {

// These captions are also the identity of each type: they are compared as whole texts when a list
// is built or a row annulled, and they end up in the annulment's description. A caller must pass
// them back unchanged.
const QString kAbonosP = QStringLiteral("Abonos a Proveedores");
const QString kAbonosC = QStringLiteral("Abonos de Clientes");
const QString kCompras = QStringLiteral("Compras");
const QString kCuadreProductos = QStringLiteral("Cuadre de Productos Ruteros");
const QString kCuadreMonetario = QStringLiteral("Cuadre Monetario Ruteros");
const QString kBodega = QStringLiteral("Movimientos de Bodega");
const QString kCaja = QStringLiteral("Movimientos de Caja");
const QString kCuentas = QStringLiteral("Movimientos de Cuentas");
const QString kSala = QStringLiteral("Movimientos de Sala de Venta");
const QString kOrdenesServicio = QStringLiteral("Ordenes de Servicio");
const QString kOrdenesEspera = QStringLiteral("Ordenes en Espera");
const QString kVentasEspera = QStringLiteral("Ventas en Espera");

// A `TipoM` other than 1 or 2 shows as NULL, since the CASE has no ELSE.
const QString kTipo = QStringLiteral("CASE TipoM WHEN 1 THEN 'Ingreso' WHEN 2 THEN 'Egreso' END AS \"Tipo\"");

// One row of CuadreVendedores carries two movements, so `clave` says which column is listed as the
// key: `IdMov` goes with state 1 and `IdMov2` with state 2. A row therefore appears in one of the
// two settlement lists at a time.
QString cuadre(const char* clave, int estado)
{
    // Each arg call fills the %1 of its own literal before the pieces are joined, so the shared
    // fragments between them never go through a replacement.
    return QStringLiteral("SELECT CuadreVendedores.%1 AS \"IdMov\", CuadreVendedores.Fecha AS \"Fecha\", Vendedores.Nombres AS \"Nombres\", "
                          "Vendedores.Apellidos AS \"Apellidos\", DocumentosRg.Documento AS \"Documento\", ")
               .arg(QLatin1String(clave))
        + kNumeroCuadre
        + QStringLiteral(" AS \"NDoc\", CuadreVendedores.Diferencia AS \"Diferencia\" FROM CuadreVendedores "
                         "JOIN Vendedores ON CuadreVendedores.IdVendedor = Vendedores.IdVendedor ")
        + kJoinDocumentoCuadre
        + QStringLiteral("WHERE CuadreVendedores.Fecha BETWEEN ? AND ? AND CuadreVendedores.Estado = %1 ORDER BY 1").arg(estado);
}

// Serves both the warehouse and the sales floor lists; they differ in the heading of the place and
// in `condicion`. That text is joined with AND and no brackets, so a condition with an OR at its
// top level would have to bring its own or it would escape the date range.
QString movPVenta(const QString& caption, const QString& condicion)
{
    return QStringLiteral("SELECT IdMov AS \"IdMov\", Fecha AS \"Fecha\", PVenta AS \"%1\", Documento AS \"Documento\", NDoc AS \"Número\", "
                          "Motivo AS \"Motivo\", Descripcion AS \"Descripcion\", ")
               .arg(caption)
        + kTipo + QStringLiteral(" FROM VWMovPVenta WHERE Descripcion NOT LIKE 'Compra%' AND Fecha BETWEEN ? AND ? AND ")
        + condicion + QStringLiteral(" ORDER BY IdMov");
}

/// Client payments: several receivables per payment summed on one row, a single receivable's
/// payment with its own balance; only paid rows (in collection ones are not listed).
QString abonosClientes()
{
    // Counts and sums the rows of each movement within the dates. A payment of 100 spread as 60
    // and 40 over two receivables gives `NumCuentas` 2 and `Haber` 100. The fragment holds two
    // date parameters and is used twice below, so the finished query needs four values.
    const QString grupo = QStringLiteral("(SELECT COUNT(*) AS NumCuentas, SUM(Abono) AS Haber, SUM(Saldo) AS Saldo, IdMov FROM AbonosC "
                                         "WHERE Fecha BETWEEN ? AND ? GROUP BY IdMov) MultAbono "
                                         "JOIN AbonosC ON MultAbono.IdMov = AbonosC.IdMov "
                                         "JOIN DocumentosRg ON AbonosC.IdDocRg = DocumentosRg.IdDocRg "
                                         "JOIN CuentasC ON AbonosC.IdCuenta = CuentasC.IdCuenta ");
    // Joining back to AbonosC yields one row per receivable; DISTINCT folds them when the shown
    // columns agree. The two halves split on `NumCuentas`, above 1 and equal to 1, so a payment is
    // listed by one of them.
    return QStringLiteral("SELECT DISTINCT MultAbono.IdMov AS \"IdMov\", AbonosC.Fecha AS \"Fecha\", Clientes.Nombres AS \"Nombres\", "
                          "Clientes.Apellidos AS \"Apellidos\", DocumentosRg.Documento AS \"Documento\", AbonosC.NDoc AS \"Número\", "
                          "MultAbono.Haber AS \"Abono\", MultAbono.Saldo AS \"Saldo\" FROM ")
        + grupo
        + QStringLiteral("JOIN Clientes ON CuentasC.IdCliente = Clientes.IdCliente WHERE MultAbono.NumCuentas > 1 AND AbonosC.TipoM = 1 "
                         "UNION SELECT MultAbono.IdMov, AbonosC.Fecha, Clientes.Nombres, Clientes.Apellidos, DocumentosRg.Documento, "
                         "AbonosC.NDoc, MultAbono.Haber, AbonosC.Saldo FROM ")
        + grupo
        + QStringLiteral("JOIN Movimientos ON AbonosC.IdMov = Movimientos.IdMov JOIN Clientes ON CuentasC.IdCliente = Clientes.IdCliente "
                         "WHERE MultAbono.NumCuentas = 1 AND AbonosC.TipoM = 1");
}

// `caption` refers to one of the constants above, which live as long as the program. `preferencia`
// is a pointer so that the setting is read when the list is asked for, not when the table is
// built.
struct Tipo {
    const QString& caption;
    const bool* preferencia; ///< nullptr: always offered
    std::function<QString()> sql;
};

// The table behind both the offered types and their queries; its order is the order in which the
// captions are offered. It is built once, but each query text is made anew when requested. A new
// entry needs exactly two date parameters, start before end, unless ConsultaTransaccion is taught
// otherwise.
const QList<Tipo>& tipos()
{
    static const QList<Tipo> t = {
        {kAbonosP, nullptr,
         [] {
             return QStringLiteral("SELECT IdMov AS \"IdMov\", Fecha AS \"Fecha\", Proveedor AS \"Proveedor\", Documento AS \"Documento\", "
                                   "NDoc AS \"Número\", Abono AS \"Abono\", Saldo AS \"Saldo\" FROM VWAbonosP "
                                   "WHERE Fecha BETWEEN ? AND ? AND TipoM <> 3 ORDER BY IdMov");
         }},
        {kAbonosC, nullptr, abonosClientes},
        {kCompras, nullptr,
         [] {
             return QStringLiteral("SELECT IdMov AS \"IdMov\", Fecha AS \"Fecha\", Proveedor AS \"Proveedor\", Documento AS \"Documento\", "
                                   "NDoc AS \"Número\", Monto AS \"Monto\" FROM VWCompras WHERE Fecha BETWEEN ? AND ? ORDER BY IdMov");
         }},
        {kCuadreProductos, &blRuteros, [] { return cuadre("IdMov", 1); }},
        {kCuadreMonetario, &blRuteros, [] { return cuadre("IdMov2", 2); }},
        {kBodega, nullptr, [] { return movPVenta(QStringLiteral("Bodega"), QStringLiteral("TipoPv IN (1, 4, 5)")); }},
        // Sales and purchases leave by their operation, not by a word inside the reason.
        {kCaja, nullptr,
         [] {
             // The NOT EXISTS tests take no parameters, so the two dates are still the only values
             // to bind although they stand at the end.
             return QStringLiteral("SELECT IdMov AS \"IdMov\", Fecha AS \"Fecha\", Caja AS \"Caja\", Documento AS \"Documento\", "
                                   "NDoc AS \"Número\", Motivo AS \"Motivo\", Monto AS \"Monto\", ")
                 + kTipo
                 + QStringLiteral(" FROM VWMovCaja WHERE Estado = 1 AND NOT EXISTS (SELECT 1 FROM Ventas WHERE Ventas.IdMov = VWMovCaja.IdMov) "
                                  "AND NOT EXISTS (SELECT 1 FROM Compras WHERE Compras.IdMov = VWMovCaja.IdMov) "
                                  "AND Fecha BETWEEN ? AND ? ORDER BY IdMov");
         }},
        {kCuentas, nullptr,
         [] {
             return QStringLiteral("SELECT IdMov AS \"IdMov\", Fecha AS \"Fecha\", Numero AS \"NúmCta\", Nombre AS \"Nombre\", "
                                   "Pago AS \"Documento\", NDoc AS \"Número\", Descripcion AS \"Descripción\", Monto AS \"Monto\", ")
                 + kTipo + QStringLiteral(" FROM VWMovCuentas WHERE Estado = 1 AND Fecha BETWEEN ? AND ? ORDER BY IdMov");
         }},
        {kSala, nullptr,
         [] { return movPVenta(QStringLiteral("Sala de Venta"), QStringLiteral("Descripcion NOT LIKE 'Venta%' AND TipoPv = 2")); }},
        {kOrdenesServicio, &blTaller,
         [] {
             return QStringLiteral("SELECT OrdenesServicio.IdMov AS \"IdMov\", OrdenesServicio.Fecha AS \"Fecha\", "
                                   "Clientes.Nombres || ' ' || Clientes.Apellidos AS \"Cliente\", DocumentosRg.Documento AS \"Documento\", "
                                   "OrdenesServicio.NDoc AS \"Número\" FROM OrdenesServicio "
                                   "JOIN Clientes ON OrdenesServicio.IdCliente = Clientes.IdCliente "
                                   "JOIN DocumentosRg ON OrdenesServicio.IdDocRg = DocumentosRg.IdDocRg "
                                   "WHERE OrdenesServicio.Fecha BETWEEN ? AND ? ORDER BY OrdenesServicio.IdMov");
         }},
        {kOrdenesEspera, &blOrdenEnEspera,
         [] {
             // The key here is the kitchen order, not a movement, hence the separate branch in
             // AnularTransaccion. That branch sets the state to 1, which takes the order off this
             // list. EXISTS asks for the order's presence in the view without repeating the row
             // for each match.
             return QStringLiteral("SELECT ColaDeEntregas.IdOrdenCocina AS \"IdOrdenCocina\", ColaDeEntregas.Fecha AS \"Fecha\", "
                                   "ColaDeEntregas.Orden AS \"Orden\" FROM ColaDeEntregas WHERE ColaDeEntregas.Fecha BETWEEN ? AND ? "
                                   "AND ColaDeEntregas.Estado = 0 AND EXISTS (SELECT 1 FROM VWOrdenesCocina "
                                   "WHERE VWOrdenesCocina.IdOrdenCocina = ColaDeEntregas.IdOrdenCocina) "
                                   "ORDER BY ColaDeEntregas.Fecha, ColaDeEntregas.Orden");
         }},
        {kVentasEspera, &blCajaVentas,
         [] {
             return QStringLiteral("SELECT IdMov AS \"IdMov\", Fecha AS \"Fecha\", Nombres AS \"Nombres\", Apellidos AS \"Apellidos\", "
                                   "Monto AS \"Monto\" FROM VWVentasEnCola WHERE Fecha BETWEEN ? AND ?");
         }},
    };
    return t;
}

} // namespace

// The flag changes the source as well as the columns: without it, sales of states 1 and 6 come
// from VWVentas; with it, VWVentasRes adds the numbering range and the user and lists every state
// but 0. Both take the same two dates.
Consulta ConsultaVentas(bool equipoAutorizado, const QDate& del, const QDate& al)
{
    // The brackets around the two states matter: AND binds tighter than OR, so without them sales
    // of state 6 would be listed from any date.
    if (!equipoAutorizado)
        return {QStringLiteral("SELECT IdMov AS \"IdMov\", Fecha AS \"Fecha\", Nombres AS \"Nombres\", Apellidos AS \"Apellidos\", "
                               "Documento AS \"Documento\", NDoc AS \"Número\", Monto AS \"Monto\" FROM VWVentas "
                               "WHERE Fecha BETWEEN ? AND ? AND (Estado = 1 OR Estado = 6)"),
                {del, al}};
    // "Fecha Res." is a column name with a blank and a dot, so it has to stay in double quotes.
    return {QStringLiteral("SELECT IdMov AS \"IdMov\", Resolucion AS \"Resolucion\", \"Fecha Res.\", Serie AS \"Serie\", Del AS \"Del\", "
                           "Al AS \"Al\", Documento AS \"Documento\", NDoc AS \"Número\", Nombres || ' ' || Apellidos AS \"Cliente\", "
                           "Monto AS \"Monto\", Nombre AS \"Usuario\" FROM VWVentasRes WHERE Fecha BETWEEN ? AND ? AND Estado <> 0 "
                           "ORDER BY Fecha, Documento, NDoc"),
            {del, al}};
}

// Settings are looked at on each call, so a type appears or disappears as its preference changes.
QStringList TiposTransaccion()
{
    QStringList r;
    for (const Tipo& t : tipos())
        if (!t.preferencia || *t.preferencia) r << t.caption;
    return r;
}

Consulta ConsultaTransaccion(const QString& tipo, const QDate& del, const QDate& al)
{
    // Asking the offered list, not the table, makes a type whose preference is off give an empty
    // query, just like an unknown caption: "Ordenes de Servicio" while `blTaller` is false, for
    // instance.
    if (!TiposTransaccion().contains(tipo)) return {};
    for (const Tipo& t : tipos()) {
        if (t.caption != tipo) continue;
        Consulta c{t.sql(), {del, al}};
        // Client payments name the range in both halves of their UNION, so the values become
        // start, end, start, end. Parameters are bound by position, and a missing pair would leave
        // the second half without dates.
        if (tipo == kAbonosC) c.valores << del << al;
        return c;
    }
    return {};
}

bool AnularTransaccion(const QString& tipo, int clave, QStringList* avisos)
{
    // A waiting order has no movement to reverse: its state is changed and the call ends here,
    // without the engine and without notices to other stations.
    if (tipo == kOrdenesEspera) {
        EjecutarComando(QStringLiteral("UPDATE ColaDeEntregas SET Estado = 1 WHERE IdOrdenCocina = ?"), {clave});
        return true;
    }
    // A money settlement's day goes back to goods settled inside the engine, whichever list
    // its movement is annulled from.
    if (!anulacion::AnularMovimiento(clave, QStringLiteral("Anulación en ") + tipo, true, avisos)) return false;
    // Sent once the engine has accepted the annulment; a refused one returns above and tells the
    // other stations nothing.
    AvisarAnulacion();
    return true;
}

QString RechazoTransaccion(const QString& tipo, int clave)
{
    // A waiting order's key must not reach the engine, which would take it for a movement number;
    // an empty text means no objection.
    return tipo == kOrdenesEspera ? QString() : anulacion::RechazoAnulacion(clave);
}

// Each notice depends on its own preference, so a shop with both turned on sends two and one with
// neither sends none.
void AvisarAnulacion()
{
    if (blCajaVentas) EnviarAvisoEstacion(QStringLiteral("ACAJA"));
    if (blDespacho) EnviarAvisoEstacion(QStringLiteral("ADESP"));
}

} // namespace zelbo::anulaciones
