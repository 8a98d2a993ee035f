/*
 * Runs one report from lookup to filled model. CorrerReporte empties the model, resets the result
 * settings, and then either loads an imported report or copies the settings of the matching
 * definition into the context, prepares its formulas and runs its statement or row builder. The
 * context carries the parameters in and the display settings out, while the rows go to the model.
 * The commission totals come last because they look up columns by caption in the loaded result.
 */
#include "reports/CorridaReporte.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "reports/CategoriasReportes.h"
#include "reports/FormulasReporte.h"
#include "search/ModeloLista.h"
#include "search/Precios.h"

#include <QSqlQuery>

namespace zelbo::reportes {

namespace {

// Clears what an earlier run left about the result. The parameters of the screen, such as
// category, title, dates and seller, stay, because the run reads them next.
void limpiarResultado(ContextoReporte& ctx)
{
    ctx.totales = {};
    ctx.filtroTotal = {};
    ctx.blTotalPie = false;
    ctx.fechas = Fechas::Fechado;
    ctx.tipos.clear();
    ctx.costos.clear();
    ctx.grafico.reset();
    ctx.descuento.reset();
    ctx.formulaPrecio = nullptr;
    ctx.formulaComision = nullptr;
}

// Rows built in code carry no types: their first value that is not NULL tells.
void tipificarPorValores(lista::ModeloLista& modelo)
{
    for (int c = 0; c < int(modelo.columnas().size()); ++c) {
        lista::Columna& col = modelo.columna(c);
        if (col.tipo != lista::TipoCampo::Otro) continue;
        // Text is the fallback: it stays when the column holds only NULLs, when there are no rows,
        // or when the first value has a type that maps to no kind.
        col.tipo = lista::TipoCampo::Texto;
        for (int f = 0; f < modelo.filas(); ++f) {
            const QVariant v = modelo.valor(f, c);
            if (v.isNull()) continue;
            const lista::TipoCampo t = lista::TipoDeMetaTipo(v.typeId());
            if (t != lista::TipoCampo::Otro) col.tipo = t;
            // The first value that is not NULL settles the column, even if later rows hold another
            // type.
            break;
        }
    }
}

// A report that needs a formula the preferences cannot give opens nothing.
Abierto sinFormula(const QString& texto)
{
    MostrarMensaje(texto, Estilo::Informacion, QStringLiteral("Palvek"));
    return Abierto::Nada;
}

Abierto abrirImportado(ContextoReporte& ctx, lista::ModeloLista& modelo)
{
    if (ctx.titulo.isEmpty()) return Abierto::Nada;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT * FROM Reportes WHERE IdIdentidad = ?"), {ctx.titulo});
    modelo.cargar(q);
    // Another site's captions are all there is to tell its cost columns by.
    for (const lista::Columna& c : modelo.columnas())
        if (c.campo.startsWith(QLatin1String("Costo"), Qt::CaseInsensitive) || c.campo.startsWith(QLatin1String("Inversi"), Qt::CaseInsensitive))
            ctx.costos << c.campo;
    return Abierto::Importado;
}

} // namespace

Abierto CorrerReporte(ContextoReporte& ctx, lista::ModeloLista& modelo, const PreferenciasReportes& p)
{
    modelo.vaciar();
    limpiarResultado(ctx);
    if (ctx.categoria == kImportados) return abrirImportado(ctx, modelo);

    const Definicion* d = BuscarReporte(ctx.categoria, ctx.titulo, p);
    // A definition with neither a statement nor a row builder counts as no report. If it has both,
    // the statement is the one that runs.
    if (!d || (!d->sentencia && !d->filas)) return Abierto::Nada;
    // Copied before the builder is called, because the builder receives the context and may
    // replace these settings; copying afterwards would undo its changes.
    ctx.totales = d->totales;
    ctx.filtroTotal = d->filtroTotal;
    ctx.blTotalPie = d->blTotalPie;
    ctx.fechas = d->fechas;
    ctx.tipos = d->tipos;
    ctx.costos = d->costos;

    std::optional<lista::FormulaPrecio> precio;
    if (d->formulaPrecio) {
        precio.emplace(lista::PreferenciasLista::actuales());
        // An absent formula is told apart from an unreadable one so that each gets its own
        // message. Both checks come before the builder can see the formula.
        if (precio->vacia()) return sinFormula(lista::MensajeSinFormula());
        if (precio->invalida()) return sinFormula(MensajeFormulaInvalida());
        ctx.formulaPrecio = &*precio;
    }
    std::optional<FormulaComision> comision;
    if (d->formulaComision) {
        comision.emplace(stFormulaComision, cyImpuestoVentas);
        if (comision->invalida()) return sinFormula(MensajeFormulaInvalida());
        ctx.formulaComision = &*comision;
    }

    try {
        if (d->sentencia) {
            const Sentencia s = d->sentencia(ctx);
            QSqlQuery q = EjecutarSql(s.sql, s.valores);
            modelo.cargar(q);
        } else {
            TablaReporte tabla(modelo);
            d->filas(ctx, tabla);
            // Columns defined through TablaReporte start without a type, so the types are worked
            // out once the rows are in and before the load is closed.
            tipificarPorValores(modelo);
            modelo.terminarCarga();
        }
    } catch (...) {
        // A failure can come after part of the rows were added; emptying the model keeps a partial
        // result from being shown, and the exception still reaches the caller.
        modelo.vaciar();
        ctx.formulaPrecio = nullptr;
        ctx.formulaComision = nullptr;
        throw;
    }
    // The formulas live only as long as the run.
    ctx.formulaPrecio = nullptr;
    ctx.formulaComision = nullptr;
    // Runs after the load and overrides the definition's plan, since the positions depend on the
    // columns the result really has.
    TotalesComision(ctx, modelo, p);
    return Abierto::Reporte;
}

void TotalesComision(ContextoReporte& ctx, const lista::ModeloLista& modelo, const PreferenciasReportes& p)
{
    const QStringList titulos = {QStringLiteral("Comisión por ") + p.stDescripFamilias, QStringLiteral("Comisión por Ventas"),
                                 QStringLiteral("Comisión por Productos")};
    // With no seller chosen (0), the plan from the definition stays as it is.
    if (!titulos.contains(ctx.titulo) || ctx.idVendedor <= 0) return;
    ctx.totales.inColTotal[0] = modelo.indiceColumna(QStringLiteral("Monto"));
    // Without a factor column, "Monto" is summed as it stands; a factor left from the definition's
    // plan would multiply it row by row.
    ctx.totales.inColTotal[1] = -1;
    ctx.totales.inColTotal[2] = modelo.indiceColumna(QStringLiteral("Valor Comisión"));
    ctx.totales.titulo1 = QStringLiteral("Venta total");
    ctx.totales.titulo2 = QStringLiteral("Comisión total");
}

Dinero ComisionVendedor(int idVendedor, bool comisionPorFamilia, Dinero actual)
{
    // In these cases the current percentage is returned without a query.
    if (idVendedor <= 0 || comisionPorFamilia) return actual;
    return Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Comision FROM Vendedores WHERE IdVendedor = ?"), {idVendedor}));
}

} // namespace zelbo::reportes
