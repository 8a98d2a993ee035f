/*
 * Registers the report families and builds the SQL fragments they share: quoted captions, unit and
 * remainder columns, and statements whose text waits for the run. The fragments are spliced into
 * larger statements as text, so their arguments are SQL expressions, while values travel apart as
 * bound parameters. CopiarFilas runs a finished statement and moves its rows into the report
 * table.
 */
#include "reports/Reportes.h"

#include "core/Conexion.h"
#include "core/Preferencias.h"

#include <QSqlRecord>

namespace zelbo::reportes {

void RegistrarReportes()
{
    RegistrarReportesProductos();
    RegistrarReportesExistencias();
    RegistrarReportesVentas();
    RegistrarReportesCaja();
    RegistrarReportesCuentas();
    RegistrarReportesClientes();
    RegistrarReportesVendedores();
    RegistrarReportesComisiones();
}

std::function<Sentencia(ContextoReporte&)> FechadoAlCorrer(std::function<QString()> sql)
{
    // The text function lives in the closure and is called again on each run. The dates bind by
    // position, so its text needs exactly two placeholders, start before end.
    return [sql = std::move(sql)](ContextoReporte& c) { return Sentencia{sql(), {c.FechaDel, c.FechaAl}}; };
}

QString Alias(const QString& titulo)
{
    // One database driver drops quotes from result column names: none is kept, so that both
    // show a caption alike.
    QString t = titulo;
    t.remove(QLatin1Char('"'));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString FamiliaMarca(const QString& tabla)
{
    const QString p = tabla.isEmpty() ? QString() : tabla + QLatin1Char('.');
    return p + QStringLiteral("Familia AS ") + Alias(stDescripFamilias) + QStringLiteral(", ") + p +
           QStringLiteral("Marca AS ") + Alias(stDescripMarcas);
}

QString Truncado(const QString& expr)
{
    if (MotorActual() == Motor::SQLite) return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
    return QStringLiteral("CAST(TRUNC(%1) AS INTEGER)").arg(expr);
}

bool ConUnidades() { return blDerivados || blUnidades; }

QString Unidades(const QString& cantidad, const QString& uBase, const QString& alias, const QString& fraccion, bool dividir)
{
    // The factor 1.0 keeps integer columns from dividing as integers, and NULLIF makes a zero base
    // give NULL instead of a division error.
    const QString porUnidad = QStringLiteral("(%1) * 1.0 / NULLIF(%2, 0)").arg(cantidad, uBase);
    // Here one column comes out and `fraccion` is unused; with units on there are two, so the
    // positions of later columns shift by one.
    if (!ConUnidades())
        return (dividir ? QStringLiteral("ROUND(%1, 4)").arg(porUnidad) : cantidad) + QStringLiteral(" AS ") + Alias(alias);
    const QString enteras = Truncado(porUnidad);
    return enteras + QStringLiteral(" AS ") + Alias(alias) + QStringLiteral(", ROUND((%1) - %2 * %3, 4) AS ").arg(cantidad, uBase, enteras) +
           Alias(fraccion);
}

QStringList ColumnasDe(const QSqlQuery& q)
{
    QStringList r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) r << rec.fieldName(i);
    return r;
}

void CopiarFilas(TablaReporte& t, const Sentencia& s, const std::function<void(std::vector<QVariant>&)>& ajustar)
{
    QSqlQuery q = EjecutarSql(s.sql, s.valores);
    const QStringList cols = ColumnasDe(q);
    // The headings are set before the first row is read, so an empty result still has its columns.
    t.columnas(cols);
    while (q.next()) {
        std::vector<QVariant> fila;
        fila.reserve(size_t(cols.size()));
        for (int i = 0; i < cols.size(); ++i) fila.push_back(q.value(i));
        if (ajustar) ajustar(fila);
        t.fila(std::move(fila));
    }
}

} // namespace zelbo::reportes
