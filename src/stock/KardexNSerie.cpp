/*
 * Finds the stored row that holds a typed serial or range, then supplies the label, history query
 * and column formats needed to show it. The lookup splits the typed text into a prefix and its
 * final digits, lets SQL pick the rows by prefix, and compares the tails as numbers, because a
 * serial in the middle of a stored range appears in no column. The history query and its list of
 * fields are matched by column position, so they have to change together.
 */
#include "stock/KardexNSerie.h"

#include "catalog/Series.h"
#include "core/Conexion.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace zelbo::stock {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts. An empty text
// is refused, so callers that allow one test for it first.
bool soloDigitos(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The number after the first `inicio` characters, when all the rest are digits; an empty
// rest counts as 0, as an empty range end does.
std::optional<double> cola(const QString& s, int inicio)
{
    const QString r = s.mid(inicio);
    if (r.isEmpty()) return 0.0;
    if (!soloDigitos(r)) return std::nullopt;
    return r.toDouble();
}

// Reads by position in the order of kColumnas: a column inserted there shifts the indexes after
// it.
FilaNSerie leerFila(const QSqlQuery& q)
{
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
            q.value(5).toString(), q.value(6).toString(), q.value(7).toInt()};
}

const QString kColumnas = QStringLiteral("SELECT IdNSerie, IdProducto, IdDerivado, IdPadre, IdPVenta, NSerie, "
                                         "COALESCE(NSerieFin, ''), Estado FROM NSerie ");

} // namespace

BusquedaNSerie BuscarNSerie(const QString& S, const QString& E)
{
    BusquedaNSerie r;
    const int L = int(S.size());
    const int d = series::DigitosFinales(S);
    const QString P = S.left(L - d);

    if (E.isEmpty() && d == 0) {
        QSqlQuery q = EjecutarSql(kColumnas + QStringLiteral("WHERE NSerie = ? AND COALESCE(NSerieFin, '') = '' AND Estado <> 0 "
                                                             "ORDER BY IdNSerie"),
                                  {S});
        if (q.next()) r.fila = leerFila(q);
        return r;
    }
    // The end needs as many final digits as the start has: for AB0100, an end typed as 0200 passes
    // and 20 is refused.
    if (!E.isEmpty() && (d == 0 || !soloDigitos(E.right(d)) || E.size() < d)) {
        r.rangoInvalido = true;
        return r;
    }

    // Candidates of the same series prefix (and, for one serial, the same length); the tails
    // are compared as numbers below.
    const QString sql = kColumnas + QStringLiteral("WHERE SUBSTR(NSerie, 1, ?) = ? AND Estado <> 0 ") +
                        (E.isEmpty() ? QStringLiteral("AND LENGTH(NSerie) = ? ") : QString()) + QStringLiteral("ORDER BY IdNSerie");
    QVariantList valores{L - d, P};
    // The length keeps leading zeros apart: AB012 and AB0012 both have the tail value 12 but are
    // different serials.
    if (E.isEmpty()) valores << L;
    QSqlQuery q = EjecutarSql(sql, valores);
    const double T = S.right(d).toDouble();
    const double TE = E.right(d).toDouble();
    while (q.next()) {
        const FilaNSerie f = leerFila(q);
        const std::optional<double> inicio = cola(f.nSerie, L - d);
        if (!inicio || f.nSerie.size() <= L - d) continue;
        const std::optional<double> fin = cola(f.nSerieFin, L - d);
        if (!fin) continue;
        // For AB0105 against a stored AB0100 to AB0200, the prefix is AB and 105 lies between 100
        // and 200.
        const bool contiene = T >= *inicio && T <= *fin;
        // A row without an end has fin 0, so the numeric test misses it for any tail above 0; the
        // text comparison finds it instead. A typed range must have both ends inside the same
        // stored row.
        const bool encontrada = E.isEmpty() ? ((f.nSerie == S && f.nSerieFin.isEmpty()) || contiene)
                                            : (contiene && TE >= *inicio && TE <= *fin);
        if (encontrada) {
            r.fila = f;
            return r;
        }
    }
    return r;
}

QString EtiquetaEstadoNSerie(int estado)
{
    switch (estado) {
    case 1: return QStringLiteral("En Bodega");
    case 2: return QStringLiteral("RMA local");
    case 10: return QStringLiteral("Cambio de Garantía");
    case 99: return QStringLiteral("RMA externo");
    case 101: return QStringLiteral("Vendido");
    case 102: return QStringLiteral("Garantía de Proveedores");
    case 104: return QStringLiteral("Salida Bodega");
    default: return QStringLiteral("Desconocido");
    }
}

// IdMov orders the movements that share a Fecha.
QString ConsultaHistorialNSerie()
{
    return QStringLiteral("SELECT Fecha AS \"Fecha\", Documento AS \"Documento\", NDoc AS \"Número\", Descripcion AS \"Descripcion\", "
                          "A AS \"A\", PVenta AS \"Bodega/Sala de Ventas\", RTRIM(NSerie) AS \"No. Serie\", "
                          "RTRIM(NSerieFin) AS \"AL\" FROM VWMovNSerie WHERE IdNSerie = ? ORDER BY Fecha, IdMov");
}

QVector<CampoHistorial> CamposHistorialNSerie()
{
    // Fecha, Documento, Número, Descripcion, A, Bodega/Sala de Ventas, No. Serie, AL, as the
    // tables define them.
    return {{TipoCampo::Fecha}, {TipoCampo::Texto, 100}, {TipoCampo::Entero},     {TipoCampo::Texto, 500},
            {TipoCampo::Texto, 200}, {TipoCampo::Texto, 200}, {TipoCampo::Texto, 100}, {TipoCampo::Texto, 100}};
}

// Only texts pass their size on; the other kinds send 0. Otro keeps the default format.
FormatoColumna FormatoColumnaHistorial(const CampoHistorial& campo, const QVariant& celdaActual)
{
    switch (campo.tipo) {
    case TipoCampo::Entero: return lista::FormatoPorTipo(lista::TipoCampo::Entero, 0, celdaActual);
    case TipoCampo::Decimal: return lista::FormatoPorTipo(lista::TipoCampo::Numero, 0, celdaActual);
    case TipoCampo::Fecha: return lista::FormatoPorTipo(lista::TipoCampo::Fecha, 0, celdaActual);
    case TipoCampo::Texto: return lista::FormatoPorTipo(lista::TipoCampo::Texto, campo.largo, celdaActual);
    case TipoCampo::Otro: break;
    }
    return {};
}

} // namespace zelbo::stock
