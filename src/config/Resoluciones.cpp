/*
 * Loads, checks, stores and deletes numbered ranges grouped by series, where each range has a date
 * and a first and last number. Edits to a single cell are checked against the rows in memory by
 * ValidarEdicion, while GuardarResolucion repeats the rules inside a transaction against freshly
 * loaded rows before it writes and logs the change. Both rely on ValidarRango for continuity with
 * earlier rows and on ValidarTraslape for overlaps. Row order matters, since "earlier" means a
 * lower position in the vector, which CargarResoluciones fills by ascending IdResolucion.
 */
#include "config/Resoluciones.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::config {

namespace {

const QString kConVentas = QStringLiteral("No se puede modificar la resolución\r\nporque ya tiene ventas asignadas.");

// Null or blank input gives no number, which the checks treat differently from 0. Text that is not
// a number converts to 0.
std::optional<qint64> enteroOpcionalRango(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return v.toLongLong();
}

// Letter case is ignored but spaces are not, so edited series are trimmed before they are compared
// here.
bool mismaSerie(const RangoResolucion& a, const RangoResolucion& b) { return a.Serie.toUpper() == b.Serie.toUpper(); }

QString textoNumeroRango(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

} // namespace

std::vector<RangoResolucion> CargarResoluciones()
{
    std::vector<RangoResolucion> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdResolucion, Resolucion, Fecha, Serie, Del, Al, Estado FROM Resoluciones "
                                             "ORDER BY IdResolucion"));
    while (q.next()) {
        RangoResolucion f;
        f.IdResolucion = q.value(0).toInt();
        f.Resolucion = q.value(1).toString();
        f.Fecha = LeerFecha(q.value(2));
        f.Serie = q.value(3).toString();
        f.Del = enteroOpcionalRango(q.value(4));
        f.Al = enteroOpcionalRango(q.value(5));
        // A NULL state leaves the field as the struct initialises it instead of turning into 0.
        if (!q.value(6).isNull()) f.Estado = q.value(6).toInt();
        r.push_back(f);
    }
    return r;
}

bool TieneVentas(int idResolucion)
{
    // A range not stored yet has no sales, whatever rows carry no range.
    return idResolucion > 0
           && mdlPrincipal::ExisteRegistro(QStringLiteral("VentasRes"), QStringLiteral("IdResolucion = ?"), {idResolucion});
}

// Compares del..al with every other row of the same series, before or after it, both ends
// included. Against a stored 1 to 100, a range from 100 to 200 overlaps and one from 101 does not.
// An empty result means no overlap.
QString ValidarTraslape(const std::vector<RangoResolucion>& filas, size_t actual, qint64 del, qint64 al)
{
    for (size_t i = 0; i < filas.size(); ++i) {
        const RangoResolucion& r = filas[i];
        if (i == actual || !r.Del || !mismaSerie(r, filas[actual])) continue;
        const qint64 desde = *r.Del;
        // A row with no upper end yet counts as the single number Del.
        const qint64 hasta = r.Al.value_or(desde);
        if (del <= hasta && al >= desde) return QStringLiteral("El rango se traslapa con otro de la misma serie.");
    }
    return QString();
}

// Requires n to continue the series: after rows 1 to 100 and 101 to 250, only 251 passes. A series
// with no earlier row must start at 1, so callers that let the very first range start elsewhere
// have to skip this check.
QString ValidarRango(const std::vector<RangoResolucion>& filas, size_t actual, qint64 n)
{
    const RangoResolucion& c = filas[actual];
    qint64 ultimo = 0;
    for (size_t i = 0; i < actual; ++i) {
        const RangoResolucion& r = filas[i];
        if (!mismaSerie(r, c)) continue;
        // The date must be strictly later than that of each earlier row of the series; the same
        // day is refused.
        if (!c.Fecha.isValid() || c.Fecha <= r.Fecha) return QStringLiteral("Fecha inferior al Rango válido.");
        if (n < r.Del.value_or(0)) return QStringLiteral("Número inferior al Rango válido.");
        if (n <= r.Al.value_or(0)) return QStringLiteral("Número contenido en Rango anterior.");
        // Ends up holding the upper end of the nearest earlier row of the series.
        ultimo = r.Al.value_or(0);
    }
    if (n != ultimo + 1) return QStringLiteral("Número inferior debe ser ") + QString::number(ultimo + 1) + QStringLiteral(". ");
    // The loop saw only earlier rows, so later ones are covered here. Without an upper end, just n
    // itself is tested.
    return ValidarTraslape(filas, actual, n, qMax(n, c.Al.value_or(n)));
}

// Tries the new value on a copy of the rows, so the caller's vector stays as it was. A refused
// value returns a message with no validity, whereas the range checks return true or false along
// with their message.
EfectoEdicion ValidarEdicion(const std::vector<RangoResolucion>& filas, size_t actual, int columna, const QVariant& valor,
                             bool conVentas)
{
    if (conVentas) return {kConVentas, std::nullopt};
    std::vector<RangoResolucion> con = filas;
    RangoResolucion& f = con[actual];
    // Reads the copy by reference, so it sees the value just written through f.
    auto rango = [&](qint64 n) -> EfectoEdicion {
        const QString m = ValidarRango(con, actual, n);
        return {m, m.isEmpty()};
    };
    switch (columna) {
    case ColResolucion:
        if (valor.toString().trimmed().isEmpty()) return {QStringLiteral("Debe i ngresar el número de Resolución. "), std::nullopt};
        return {};
    case ColFecha:
        f.Fecha = valor.toDate();
        if (!f.Fecha.isValid()) return {QStringLiteral("Debe ingresar la Fecha. "), std::nullopt};
        if (f.Del && !f.Serie.isEmpty()) return rango(*f.Del);
        return {};
    case ColSerie:
        f.Serie = valor.toString().trimmed().toUpper();
        if (f.Serie.isEmpty()) return {QStringLiteral("Debe ingresar la Serie. "), std::nullopt};
        if (f.Del) return rango(*f.Del);
        return {};
    case ColDel: {
        f.Del = enteroOpcionalRango(valor);
        // Clearing the lower end is accepted without a message, but the row is marked as not
        // valid.
        if (!f.Del) return {QString(), false};
        // The ends must differ: 5 to 5 is refused as well as 6 to 5.
        if (f.Al && *f.Del >= *f.Al) return {QStringLiteral("Rango inválido. "), std::nullopt};
        EfectoEdicion e;
        // The very first range may start anywhere: with one row there is nothing to follow.
        if (con.size() > 1) e = rango(*f.Del);
        if (!e.mensaje.isEmpty()) return e;
        // A good start alone does not complete the range while the upper end is missing.
        if (!f.Al) e.valido = false;
        return e;
    }
    case ColAl: {
        f.Al = enteroOpcionalRango(valor);
        if (!f.Al) return {};
        if (f.Del.value_or(0) >= *f.Al) return {QStringLiteral("Rango inválido. "), std::nullopt};
        // Moving the upper end cannot break continuity with earlier rows, so only overlaps are
        // checked.
        const QString m = ValidarTraslape(con, actual, f.Del.value_or(0), *f.Al);
        return {m, m.isEmpty()};
    }
    default: return {};
    }
}

// Returns the message for the first missing field, or an empty string when all are present.
QString ValidarCampos(const RangoResolucion& r)
{
    if (r.Resolucion.trimmed().isEmpty()) return QStringLiteral("Debe ingresar la Resolución. ");
    if (!r.Fecha.isValid()) return QStringLiteral("Debe ingresar la Fecha. ");
    if (r.Serie.trimmed().isEmpty()) return QStringLiteral("Debe ingresar la Serie. ");
    if (!r.Del) return QStringLiteral("Debe ingresar el rango inferior. ");
    if (!r.Al) return QStringLiteral("Debe ingresar el rango superior. ");
    return QString();
}

void GuardarResolucion(RangoResolucion& r)
{
    Transaccion t;
    // Every range's row is locked first, so that two stations saving ranges check them one
    // after the other against what the first one stored.
    EjecutarSql(QStringLiteral("UPDATE Resoluciones SET Estado = Estado"));
    // Work goes on in a copy, and r receives it only after the commit, so a rejected save leaves
    // the caller's row unchanged.
    RangoResolucion g = r;
    g.Serie = g.Serie.trimmed().toUpper();
    // Only a missing state becomes 1; a state of 0 is kept.
    if (!g.Estado) g.Estado = 1;
    const QString faltante = ValidarCampos(g);
    if (!faltante.isEmpty()) posteo::Rechazar(faltante);
    // Dereferencing is valid here because ValidarCampos has already rejected a missing end.
    if (*g.Del >= *g.Al) posteo::Rechazar(QStringLiteral("Rango inválido. "));

    // Must be read after the locking update above, or the checks could miss a range another
    // station has just stored.
    std::vector<RangoResolucion> filas = CargarResoluciones();
    // For a new range this is the index it gets from push_back below.
    size_t pos = filas.size();
    bool rangoCambiado = true;
    if (g.IdResolucion > 0) {
        for (size_t i = 0; i < filas.size(); ++i)
            if (filas[i].IdResolucion == g.IdResolucion) pos = i;
        if (pos == filas.size()) posteo::Rechazar(QStringLiteral("La resolución fue eliminada en otra estación."));
        if (TieneVentas(g.IdResolucion)) posteo::Rechazar(kConVentas);
        const RangoResolucion& o = filas[pos];
        rangoCambiado = o.Del != g.Del || o.Fecha != g.Fecha || !mismaSerie(o, g);
        filas[pos] = g;
    } else {
        filas.push_back(g);
    }
    // Continuity is checked only when start, date or series changed. A first range of 500 to 600
    // would otherwise fail on a later edit of its name, because ValidarRango would demand 1. A
    // lone row gets just the overlap check for the same reason.
    const QString m = rangoCambiado && filas.size() > 1 ? ValidarRango(filas, pos, *g.Del) : ValidarTraslape(filas, pos, *g.Del, *g.Al);
    if (!m.isEmpty()) posteo::Rechazar(m);

    const bool nueva = g.IdResolucion == 0;
    const QVariantList valores{g.Resolucion, g.Fecha, g.Serie, *g.Del, *g.Al, *g.Estado};
    if (nueva) {
        // The generated id is needed for the log entry and for the row handed back to the caller.
        g.IdResolucion = ValorSql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) "
                                                 "VALUES (?, ?, ?, ?, ?, ?) RETURNING IdResolucion"),
                                  valores)
                             .toInt();
    } else {
        EjecutarSql(QStringLiteral("UPDATE Resoluciones SET Resolucion = ?, Fecha = ?, Serie = ?, Del = ?, Al = ?, Estado = ? "
                                   "WHERE IdResolucion = ?"),
                    QVariantList(valores) << g.IdResolucion);
    }
    const QString sentencia = (nueva ? QStringLiteral("Ingreso de Resolución ") : QStringLiteral("Modificación de Resolución "))
                              + g.Resolucion + QStringLiteral(" del ") + TextoFecha(g.Fecha) + QStringLiteral(" Serie ") + g.Serie
                              + QStringLiteral(" Del ") + textoNumeroRango(g.Del) + QStringLiteral(" Al ") + textoNumeroRango(g.Al);
    posteo::RegistrarMovimiento(QStringLiteral("13"), sentencia, g.IdResolucion);
    t.confirmar();
    r = g;
}

void EliminarResolucion(int idResolucion)
{
    Transaccion t;
    if (TieneVentas(idResolucion))
        posteo::Rechazar(QStringLiteral("No se puede eliminar la resolución \r\nporque tiene ventas relacionadas."));
    if (mdlPrincipal::ExisteRegistro(QStringLiteral("Cajas"), QStringLiteral("IdResolucion = ?"), {idResolucion}))
        posteo::Rechazar(QStringLiteral("No se puede eliminar la resolución \r\nporque está asignada a una caja."));
    // Read before the delete, since the log text needs the name once the row is gone.
    const QString resolucion = ValorSql(QStringLiteral("SELECT Resolucion FROM Resoluciones WHERE IdResolucion = ?"), {idResolucion}).toString();
    // Deleted meanwhile by another station: nothing left to do or to log.
    if (EjecutarComando(QStringLiteral("DELETE FROM Resoluciones WHERE IdResolucion = ?"), {idResolucion}) == 0) return;
    posteo::RegistrarMovimiento(QStringLiteral("13"),
                                QStringLiteral("Eliminación de Resolución ") + resolucion + QStringLiteral(" (ID Interno: ")
                                    + QString::number(idResolucion) + QLatin1Char(')'),
                                0);
    t.confirmar();
}

} // namespace zelbo::config
