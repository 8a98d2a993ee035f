/*
 * Keeps the table of report definitions and the helpers used to write them. Definitions are added
 * by RegistrarReporte and found by BuscarReporte, which compares titles as the given preferences
 * word them. The PlanTotales factories fill in the positions of a totals plan, Sql and Fechado
 * make statement builders, and TablaReporte feeds rows built in code into the model.
 */
#include "reports/DefinicionReporte.h"

#include "search/ModeloLista.h"

namespace zelbo::reportes {

namespace {
std::vector<Definicion>& tabla()
{
    // Created on the first call, so definitions can be registered during static initialisation,
    // whatever the order of the source files.
    static std::vector<Definicion> definiciones;
    return definiciones;
}
} // namespace

PlanTotales PlanTotales::suma(int columna, const QString& titulo)
{
    PlanTotales p;
    p.inColTotal[0] = columna;
    p.titulo1 = titulo;
    return p;
}

PlanTotales PlanTotales::producto(int columna, int factor, const QString& titulo)
{
    PlanTotales p = suma(columna, titulo);
    // A row with 3 in `columna` and 10 in `factor` adds 30 to the first total.
    p.inColTotal[1] = factor;
    return p;
}

PlanTotales PlanTotales::dosSumas(int columna1, const QString& titulo1, int columna2, const QString& titulo2)
{
    PlanTotales p = suma(columna1, titulo1);
    p.inColTotal[2] = columna2;
    p.titulo2 = titulo2;
    return p;
}

PlanTotales PlanTotales::cuenta(const QString& titulo)
{
    PlanTotales p;
    // Here 0 only marks the element as set, since -1 means none; the first total then counts rows.
    p.inColTotal[3] = 0;
    p.titulo1 = titulo;
    return p;
}

PlanTotales PlanTotales::titulos(const QString& titulo1, const QString& titulo2)
{
    PlanTotales p;
    p.titulo1 = titulo1;
    p.titulo2 = titulo2;
    return p;
}

void TablaReporte::columnas(const QStringList& titulos)
{
    std::vector<lista::Columna> cols;
    for (const QString& t : titulos) {
        lista::Columna c;
        c.campo = t;
        // `Otro` marks the type as still open, which lets the run settle it from the values.
        c.tipo = lista::TipoCampo::Otro;
        cols.push_back(c);
    }
    modelo_.definir(std::move(cols));
    filas_ = 0;
}

void TablaReporte::fila(std::vector<QVariant> valores)
{
    modelo_.agregarFila(std::move(valores));
    ++filas_;
}

std::function<Sentencia(ContextoReporte&)> Sql(const QString& sql)
{
    // The text is captured by copy because the builder outlives the argument it was made from.
    return [sql](ContextoReporte&) { return Sentencia{sql, {}}; };
}

std::function<Sentencia(ContextoReporte&)> Fechado(const QString& sql)
{
    // The dates are read when the report runs, not when it is registered. The first placeholder
    // must be the from-date and the second the to-date.
    return [sql](ContextoReporte& c) { return Sentencia{sql, {c.FechaDel, c.FechaAl}}; };
}

void RegistrarReporte(Definicion d) { tabla().push_back(std::move(d)); }

const Definicion* BuscarReporte(const QString& categoria, const QString& titulo, const PreferenciasReportes& p)
{
    if (titulo.isEmpty()) return nullptr;
    for (const Definicion& d : tabla()) {
        if (d.titulo.texto(p) != titulo) continue;
        // The first match in registration order wins, so a definition without categories hides
        // later ones with the same title. The pointer leads into the table's vector and holds only
        // until a definition is added or the table is emptied.
        if (d.categorias.isEmpty() || d.categorias.contains(categoria)) return &d;
    }
    return nullptr;
}

void OlvidarReportes() { tabla().clear(); }

} // namespace zelbo::reportes
