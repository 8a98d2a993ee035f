/*
 * Builds the database's views from numbered CREATE VIEW texts embedded as resources. The texts are
 * parsed once, on first use, into a catalogue sorted by id, which later calls share. A rebuild
 * drops the views whose names begin with VW, then runs the texts in that order and stops at the
 * first failure. PostgreSQL and SQLite take different paths, since they check a view's sources at
 * different moments.
 */
#include "schema/Vistas.h"

#include "core/Conexion.h"
#include "core/Avisos.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

// Q_INIT_RESOURCE must be expanded outside any namespace, so this wrapper stands at global scope
// for leerCatalogo to call.
static void cargarRecursoVistas() { Q_INIT_RESOURCE(Vistas); }

namespace zelbo::esquema {

namespace {

QVector<TextoVista> leerCatalogo()
{
    cargarRecursoVistas();
    static const QRegularExpression marca(QStringLiteral("^-- (\\d+)\\s*$"), QRegularExpression::MultilineOption);
    static const QRegularExpression nombre(QStringLiteral("^CREATE VIEW (\\w+) AS"), QRegularExpression::CaseInsensitiveOption);
    QVector<TextoVista> r;
    for (const char* archivo : {":/esquema/sql/vistas_1.sql", ":/esquema/sql/vistas_2.sql", ":/esquema/sql/vistas_3.sql"}) {
        QFile f(QString::fromLatin1(archivo));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texto = QString::fromUtf8(f.readAll());
        auto it = marca.globalMatch(texto);
        QRegularExpressionMatch actual;
        // A text runs from the end of its own marker to the start of the next one, or to the end
        // of the file for the last; whatever precedes the first marker is ignored.
        auto cerrar = [&](qsizetype fin) {
            TextoVista v;
            v.id = actual.captured(1).toInt();
            v.sql = texto.mid(actual.capturedEnd(), fin - actual.capturedEnd()).trimmed();
            v.nombre = nombre.match(v.sql).captured(1);
            r << v;
        };
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (actual.hasMatch()) cerrar(m.capturedStart());
            actual = m;
        }
        if (actual.hasMatch()) cerrar(texto.size());
    }
    std::sort(r.begin(), r.end(), [](const TextoVista& a, const TextoVista& b) { return a.id < b.id; });
    return r;
}

// Stored names need the quotes to keep their letter case: PostgreSQL folds an unquoted name to
// lower case.
QString entreComillas(const QString& nombre)
{
    QString n = nombre;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

void borrarVista(const QString& nombre)
{
    EjecutarSql(QStringLiteral("DROP VIEW IF EXISTS ") + entreComillas(nombre));
}

} // namespace

const QVector<TextoVista>& CatalogoVistas()
{
    static const QVector<TextoVista> catalogo = leerCatalogo();
    return catalogo;
}

void BorrarVistas()
{
    QStringList nuestras;
    for (const QString& v : Dialecto::vistas())
        if (v.left(2).toUpper() == QLatin1String("VW")) nuestras << entreComillas(v);
    if (nuestras.isEmpty()) return;
    if (MotorActual() == Motor::PostgreSQL) {
        // One statement: PostgreSQL then accepts views that read one another in any order,
        // and still refuses when a view outside the list depends on one of them.
        EjecutarSql(QStringLiteral("DROP VIEW IF EXISTS ") + nuestras.join(QStringLiteral(", ")));
        return;
    }
    // SQLite's DROP VIEW takes a single name and does not look at dependents, so the order is
    // free.
    for (const QString& v : nuestras) EjecutarSql(QStringLiteral("DROP VIEW IF EXISTS ") + v);
}

bool CrearVistas()
{
    // Stands outside the try: a failed drop is thrown to the caller instead of returning false.
    BorrarVistas();
    for (const TextoVista& v : CatalogoVistas()) {
        if (v.sql.isEmpty()) continue;
        try {
            EjecutarSql(v.sql);
            // SQLite accepts a view over a missing table and fails only when it is read.
            if (MotorActual() == Motor::SQLite) {
                try {
                    EjecutarSql(QStringLiteral("SELECT * FROM ") + v.nombre + QStringLiteral(" LIMIT 0"));
                } catch (const ErrorBaseDatos&) {
                    // The CREATE itself succeeded, so the view is removed before the error goes on
                    // to the outer catch like that of a refused text.
                    borrarVista(v.nombre);
                    throw;
                }
            }
        } catch (const ErrorBaseDatos& e) {
            // Inside an operation the error stays with it and its caller reports after the rollback.
            if (!Transaccion::enCurso())
                MostrarMensaje(e.numero + QStringLiteral(", ") + e.descripcion + v.sql, Estilo::SoloAceptar, QString());
            return false;
        }
    }
    return true;
}

} // namespace zelbo::esquema
