// The bank account reports, what users did and when they logged in and out, and the workshop's
// service orders.

#include "reports/Reportes.h"

#include "core/Conexion.h"

namespace zelbo::reportes {

namespace {

// Builds the SQL of a set of reports and hands each one to RegistrarReporte as a descriptor of
// title, categories, statement, column types and, for some, a total. The quoted column aliases tie
// the parts together: a statement names its output columns and kTipos gives types by those same
// names, so an alias and its entry must change together. Small helpers supply the SQL that would
// otherwise be written twice, namely the two halves of the movements union, the joins of the
// service orders and the client's full name. Dates are not written into the text but bound to
// question marks, so the order of the placeholders matters.
QString q(const char* s) { return QString::fromUtf8(s); }

// One constant for the category keeps the account reports under the same text; a differing
// spelling in one of them would put it in another category.
const QString kCuentas = QStringLiteral("Cuentas");

// Column types by alias, shared by the reports below, so an alias must mean the same kind of value
// wherever it is used: "Monto" is money in each of them. Spelling counts, accents included.
// Document numbers have no entry here under either of their aliases, "Número" and "Numero".
const std::vector<std::pair<QString, TipoColumna>> kTipos = {
    {q("Fecha"), TipoColumna::Fecha},     {q("Entrega"), TipoColumna::Fecha},   {q("Monto"), TipoColumna::Dinero},
    {q("Balance"), TipoColumna::Dinero},  {q("Ingreso"), TipoColumna::Dinero},  {q("Egreso"), TipoColumna::Dinero},
    {q("Saldo"), TipoColumna::Dinero},    {q("Dias"), TipoColumna::Entero},     {q("Hora"), TipoColumna::Hora},
    {q("Problema"), TipoColumna::TextoLargo}, {q("Observaciones"), TipoColumna::TextoLargo},
};

// Makes one half of the movements union. The condition in tipos becomes the whole WHERE clause as
// it stands, so it must be valid SQL and hold no placeholder, which would come before the two
// dates of the outer query and shift their binding.
QString movimientosCuenta(const QString& tipos, bool ingreso)
{
    // UNION ALL matches columns by position, so both branches must list them in the same order,
    // with Ingreso before Egreso. A Monto of 250 comes out as 250 and 0 when ingreso is true, and
    // as 0 and 250 otherwise. The two ids at the front are not shown in the report; the outer
    // query needs them for its ORDER BY.
    return q("SELECT IdDetMovCuenta, IdMovCuenta, Numero, Nombre, Fecha, Pago, ND AS NDoc, Descripcion, ") +
           (ingreso ? q("Monto AS Ingreso, 0 AS Egreso") : q("0 AS Ingreso, Monto AS Egreso")) + q(", Saldo FROM VWMovCuentas WHERE ") +
           tipos;
}

// The joins both workshop reports share, from the order to its client, document, journal row and
// user.
const char* kOrdenes =
    " FROM OrdenesServicio JOIN Clientes ON OrdenesServicio.IdCliente = Clientes.IdCliente "
    "JOIN DocumentosRg ON OrdenesServicio.IdDocRg = DocumentosRg.IdDocRg "
    "JOIN Movimientos ON OrdenesServicio.IdMov = Movimientos.IdMov "
    "JOIN Usuarios ON Movimientos.IdUsuario = Usuarios.IdUsuario ";

// In standard SQL, joining text to NULL gives NULL, so without COALESCE a client with no surname
// would lose the first name too. With it, "Ana" and a NULL surname give "Ana" and a trailing
// space.
QString clienteOrden() { return q("COALESCE(Clientes.Nombres, '') || ' ' || COALESCE(Clientes.Apellidos, '') AS \"Cliente\""); }

} // namespace

// Each descriptor copies kTipos, which is filled during static initialization, so this must be
// called after that, not from another file's static initializer.
void RegistrarReportesCuentas()
{
    const QStringList cuentas = {kCuentas};
    // The accounts as they stand, whatever the dates.
    RegistrarReporte({
        .titulo = "Cuentas",
        .categorias = cuentas,
        .sentencia = Sql(q("SELECT Cuentas.Numero AS \"Número\", Cuentas.Nombre AS \"Nombre\", Emisores.Emisor AS \"Emisor\", "
                           "Cuentas.Balance AS \"Balance\" FROM Cuentas JOIN Emisores ON Cuentas.IdEmisor = Emisores.IdEmisor "
                           "ORDER BY Cuentas.IdCuenta")),
        .tipos = kTipos,
    });
    // The 5 in the total is the position of "Monto" counted from zero, so a column added before it
    // means changing that number as well. IdMov and IdDetMovCuenta give movements of the same day
    // a fixed order.
    RegistrarReporte({
        .titulo = "Ingresos a Cuentas",
        .categorias = cuentas,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Descripcion AS \"Descripción\", Pago AS \"Documento\", ND AS \"Número\", "
                               "Nombre AS \"Cuenta\", Monto AS \"Monto\" FROM VWMovCuentas WHERE Estado = 1 AND TipoM = 1 "
                               "AND Fecha BETWEEN ? AND ? ORDER BY Fecha, IdMov, IdDetMovCuenta")),
        .totales = PlanTotales::suma(5, q("Ingreso total")),
        .tipos = kTipos,
    });
    // The "Pago a" column moves "Monto" to position 6. Only kind 2 is taken here, so the kind 3
    // movements that "Movimientos" lists as Egreso are not part of this total.
    RegistrarReporte({
        .titulo = "Egresos de Cuentas",
        .categorias = cuentas,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Descripcion AS \"Referencia\", Info AS \"Pago a\", Pago AS \"Pago\", ND AS \"Número\", "
                               "Nombre AS \"Cuenta\", Monto AS \"Monto\" FROM VWMovCuentas WHERE Estado = 1 AND TipoM = 2 "
                               "AND Fecha BETWEEN ? AND ? ORDER BY Fecha, IdMov, IdDetMovCuenta")),
        .totales = PlanTotales::suma(6, q("Egreso total")),
        .tipos = kTipos,
    });
    // Here the total adds "Ingreso", the ninth column and so position 8. The query sets no
    // condition on Estado, unlike "Ingresos a Cuentas", so the two totals need not agree.
    RegistrarReporte({
        .titulo = "Detalle de Ingresos",
        .categorias = cuentas,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Nombre AS \"Cuenta\", Banco AS \"Banco\", NDoc AS \"Depósito\", Pago AS \"Documento\", "
                               "DPNDoc AS \"Número\", Emisor AS \"Emisor\", Descripcion AS \"Descripción\", Ingreso AS \"Ingreso\" "
                               "FROM VWDMovCuenta WHERE TipoM = 1 AND Fecha BETWEEN ? AND ? ORDER BY Fecha, IdMov, DPNDoc")),
        .totales = PlanTotales::suma(8, q("Ingreso total")),
        .tipos = kTipos,
    });
    // Annulled movements too; a movement of kind 3 is an expense.
    RegistrarReporte({
        .titulo = "Movimientos",
        .categorias = cuentas,
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Numero AS \"Numero\", Nombre AS \"Nombre\", Pago AS \"Pago\", NDoc AS \"NDoc\", "
                               "Descripcion AS \"Descripcion\", Ingreso AS \"Ingreso\", Egreso AS \"Egreso\", Saldo AS \"Saldo\" FROM (") +
                             movimientosCuenta(q("TipoM = 1"), true) + q(" UNION ALL ") + movimientosCuenta(q("(TipoM = 2 OR TipoM = 3)"), false) +
                             q(") tbl WHERE Fecha BETWEEN ? AND ? ORDER BY IdMovCuenta, IdDetMovCuenta")),
        .tipos = kTipos,
    });
    // Cheques that went through an account, once each, filtered by the bank movement's date and
    // shown with the document's own.
    RegistrarReporte({
        .titulo = "Documentos Emitidos",
        .categorias = cuentas,
        .sentencia = Fechado(q("SELECT DocPago.FechaV AS \"Fecha\", Pagos.Pago AS \"Documento\", DocPago.NDoc AS \"Número\", DocPago.Info AS \"Pago a\", "
                               "MovCuentas.Descripcion AS \"Descripción\", d.Monto AS \"Monto\", "
                               "COALESCE(Cuentas.Nombre, '') || ' ' || COALESCE(Cuentas.Numero, '') AS \"Cuenta\", "
                               "CASE DocPago.Estado WHEN 1 THEN 'En Cobro' WHEN 2 THEN 'Bloqueado' WHEN 3 THEN 'Rechazado' WHEN 4 THEN 'Cobrado' "
                               "WHEN 0 THEN 'Anulado' END AS \"Estado\" FROM DocPago "
                               "JOIN (SELECT IdDocPago, MIN(IdPago) AS IdPago, MIN(IdMovCuenta) AS IdMovCuenta, MIN(Monto) AS Monto "
                               "FROM DetalleMovCuenta GROUP BY IdDocPago) d ON DocPago.IdDocPago = d.IdDocPago "
                               "JOIN Pagos ON d.IdPago = Pagos.IdPago JOIN MovCuentas ON d.IdMovCuenta = MovCuentas.IdMovCuenta "
                               "JOIN Cuentas ON MovCuentas.IdCuenta = Cuentas.IdCuenta "
                               "WHERE MovCuentas.Fecha BETWEEN ? AND ? AND MovCuentas.IdPago = 3 ORDER BY 1, DocPago.IdDocPago")),
        .tipos = kTipos,
    });
    // IdMov settles the order of actions recorded with the same date and hour.
    RegistrarReporte({
        .titulo = "Actividades de Usuarios",
        .categorias = {q("Usuarios")},
        .sentencia = Fechado(q("SELECT Fecha AS \"Fecha\", Hora AS \"Hora\", Nombre AS \"Nombre\", Usuario AS \"Usuario\", "
                               "Descripcion AS \"Descripción\" FROM VWUsuarios WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha, Hora, IdMov")),
        .tipos = kTipos,
    });
    // The shell writes these texts in more than one letter case.
    RegistrarReporte({
        .titulo = "Inicios y Cierres de Sesión",
        .categorias = {q("Usuarios")},
        .sentencia = [](ContextoReporte& c) -> Sentencia {
            // Both sides are lowered, the column by the database and the texts here, so "INICIO de
            // Sesión" matches too. The whole text must be equal; one with anything added is left
            // out. Values bind by position, the two texts first and then the dates, which is why
            // this report builds its own Sentencia.
            return {q("SELECT Usuarios.Nombre AS \"Nombre\", Movimientos.Fecha AS \"Fecha\", Movimientos.Hora AS \"Hora\", "
                      "Movimientos.Descripcion AS \"Descripcion\" FROM Movimientos JOIN Usuarios ON Movimientos.IdUsuario = Usuarios.IdUsuario "
                      "WHERE (LOWER(Movimientos.Descripcion) = ? OR LOWER(Movimientos.Descripcion) = ?) "
                      "AND Movimientos.Fecha BETWEEN ? AND ? ORDER BY Movimientos.IdMov"),
                    {q("Inicio de Sesión").toLower(), q("Cierre de Sesión").toLower(), c.FechaDel, c.FechaAl}};
        },
        .tipos = kTipos,
    });
    // The period is tested against the order's own date, while "Fecha" and "Dias" come from its
    // journal row, so a date shown can lie outside the period when the two differ. State 4 is the
    // concluded one, as the next report labels it. An order whose Estado is NULL fails the <> test
    // and is not listed here.
    RegistrarReporte({
        .titulo = "Ordenes de Servicio Pendientes",
        .categorias = {q("Taller")},
        .sentencia = FechadoAlCorrer([]() -> QString { return q("SELECT Movimientos.Fecha AS \"Fecha\", ") + Dialecto::diasEntre(q("Movimientos.Fecha"), Dialecto::hoy()) +
                             q(" AS \"Dias\", DocumentosRg.Documento AS \"Documento\", OrdenesServicio.NDoc AS \"Número\", ") + clienteOrden() +
                             q(", OrdenesServicio.Problema AS \"Problema\", OrdenesServicio.Observaciones AS \"Observaciones\", "
                               "Usuarios.Usuario AS \"Usuario\"") +
                             q(kOrdenes) +
                             q("WHERE OrdenesServicio.Estado <> 4 AND OrdenesServicio.EstadoInterno = 0 AND OrdenesServicio.Fecha BETWEEN ? AND ? "
                               "ORDER BY OrdenesServicio.NDoc, OrdenesServicio.IdOrdenServicio"); }),
        .tipos = kTipos,
    });
    // "Factura" is text in both branches: the sale's number, or 'En Caja' while it waits there.
    RegistrarReporte({
        .titulo = "Ordenes de Servicio (Todas)",
        .categorias = {q("Taller")},
        .sentencia = FechadoAlCorrer([]() -> QString { return q("SELECT Movimientos.Fecha AS \"Fecha\", CASE OrdenesServicio.Estado WHEN 4 THEN OrdenesServicio.FechaE END AS \"Entrega\", "
                               "CASE OrdenesServicio.Estado WHEN 4 THEN ") +
                             Dialecto::diasEntre(q("Movimientos.Fecha"), q("OrdenesServicio.FechaE")) + q(" ELSE ") +
                             Dialecto::diasEntre(q("Movimientos.Fecha"), Dialecto::hoy()) +
                             q(" END AS \"Dias\", DocumentosRg.Documento AS \"Documento\", OrdenesServicio.NDoc AS \"Número\", ") + clienteOrden() +
                             q(", OrdenesServicio.Problema AS \"Problema\", OrdenesServicio.Observaciones AS \"Observaciones\", "
                               "CASE OrdenesServicio.Estado WHEN 4 THEN 'Concluida' ELSE 'Pendiente' END AS \"Estado\", Usuarios.Usuario AS \"Usuario\", "
                               "CASE WHEN COALESCE(OrdenesServicio.IdVenta, 0) = 0 THEN 'No' ELSE 'Si' END AS \"Facturado\", "
                               "CASE WHEN Ventas.NDoc IS NULL THEN NULL WHEN Ventas.NDoc = '0' THEN 'En Caja' ELSE ") +
                             Dialecto::aTexto(q("Ventas.NDoc")) + q(" END AS \"Factura\"") + q(kOrdenes) +
                             q("LEFT JOIN Ventas ON OrdenesServicio.IdVenta = Ventas.IdVenta "
                               "WHERE OrdenesServicio.EstadoInterno = 0 AND OrdenesServicio.Fecha BETWEEN ? AND ? "
                               "ORDER BY OrdenesServicio.NDoc, OrdenesServicio.IdOrdenServicio"); }),
        .tipos = kTipos,
    });
}

} // namespace zelbo::reportes
