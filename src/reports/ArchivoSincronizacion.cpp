/*
 * Turns what a result grid shows into "~"-separated lines. EscribirReporteSincronizacion takes the
 * visible columns and the shown rows from the grid, passes the cells through ValorExportado and
 * hands each row to EscritorSincronizacion, which cleans the fields and writes one line. The order
 * of the calls is the layout of the file: header, captions, rows, then terminar.
 */
#include "reports/ArchivoSincronizacion.h"

#include "core/Conversion.h"
#include "reports/GridResultado.h"
#include "search/ModeloLista.h"

namespace zelbo::reportes {

namespace {

QString limpio(QString texto)
{
    texto.replace(QLatin1Char('~'), QLatin1Char('-'));
    // The pair goes first so that a Windows line break leaves one blank: "a\r\nb" gives "a b",
    // where the single replacements below would give two.
    texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// Every field followed by the separator, as the readers of both kinds expect.
QString lineaCampos(const QStringList& campos)
{
    QString r;
    for (const QString& c : campos) r += c + QLatin1Char('~');
    return r;
}

} // namespace

QVariant ValorExportado(const lista::ModeloLista& modelo, int fila, int columna)
{
    const QVariant v = modelo.valor(fila, columna);
    const lista::Columna& c = modelo.columnas()[size_t(columna)];
    // Any other column, and a NULL, passes through with its type intact, so that TextoValor can
    // still format it later.
    if (c.tipo != lista::TipoCampo::Fecha || c.formato.compare(QLatin1String("hh:mm:ss"), Qt::CaseInsensitive) != 0 || v.isNull()) return v;
    const QDateTime dt = LeerFechaHora(v);
    return dt.isValid() ? QVariant(dt.time().toString(QStringLiteral("HH:mm:ss"))) : v;
}

QString CampoSincronizacion(const QVariant& valor) { return limpio(TextoValor(valor)); }

QString EncabezadoSincronizacion(const QString& campo1, const QString& campo2, const QDate& del, const QDate& al)
{
    // Joining puts "~" between the fields, three in all, unlike lineaCampos, which also ends the
    // line with one.
    return QStringList{limpio(campo1), limpio(campo2), TextoFecha(del), TextoFecha(al)}.join(QLatin1Char('~'));
}

void EscritorSincronizacion::encabezado(const QString& campo1, const QString& campo2, const QDate& del, const QDate& al)
{
    lineas_.escribir(EncabezadoSincronizacion(campo1, campo2, del, al));
}

void EscritorSincronizacion::columnas(const QStringList& titulos)
{
    QStringList c;
    c.reserve(titulos.size());
    for (const QString& t : titulos) c << limpio(t);
    lineas_.escribir(lineaCampos(c));
}

void EscritorSincronizacion::fila(const QVariantList& valores)
{
    QStringList c;
    c.reserve(valores.size());
    for (const QVariant& v : valores) c << CampoSincronizacion(v);
    lineas_.escribir(lineaCampos(c));
}

void EscribirReporteSincronizacion(const GridResultado& grid, const QString& ruta, const QString& categoria, const QString& reporte,
                                   const QDate& del, const QDate& al, const std::function<void(qint64, qint64)>& avance)
{
    // Columns and rows are listed once, before writing, so the captions and all the rows share one
    // column order.
    const QList<int> columnas = grid.ColumnasVisibles();
    const std::vector<int> filas = grid.FilasMostradas();
    const ModeloResultado& m = *grid.modelo();
    QStringList titulos;
    for (int c : columnas) titulos << m.headerData(c, Qt::Horizontal).toString();
    EscritorSincronizacion archivo(ruta);
    archivo.encabezado(categoria, reporte, del, al);
    archivo.columnas(titulos);
    const qint64 n = qint64(filas.size());
    QVariantList valores;
    for (qint64 j = 0; j < n; ++j) {
        valores.clear();
        for (int c : columnas) valores << ValorExportado(m, filas[size_t(j)], c);
        archivo.fila(valores);
        // With three rows the calls are (1, 3), (2, 3), (3, 3); with no rows there is none.
        if (avance) avance(j + 1, n);
    }
    // Reached only once all the rows are written; an exception on the way skips it, and the file
    // does not take its name.
    archivo.terminar();
}

} // namespace zelbo::reportes
