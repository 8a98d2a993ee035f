/*
 * Keeps the price rows of one item consistent while they are edited. An edit enters through
 * recalcularFila, elegirBase or recalcularCosto and ends in recalcular, which settles the row
 * itself and then passes its new price down to the discount rows based on it. Rows refer to each
 * other by key, not by index, with 0 for no base, so removing a row does not shift the links. The
 * cost has to be set before agregar, cargar or recalcularCosto is called, since they all work from
 * it.
 */
#include "catalog/BufferPrecios.h"

#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"

#include <algorithm>

namespace zelbo::catalogo {

namespace {

/// An amount as the "Precio Base" cell holds it: two decimals unless more are needed.
QString textoMonto(Dinero d)
{
    // 12.5 gives "12.50", while 12.345 gives "12.3450".
    return d.redondeado(2) == d ? d.aTexto(2) : d.aTexto(4);
}

} // namespace

// Takes a copy of the global preferences; a buffer built from it does not follow later changes to
// them.
ReglasPrecio ReglasPrecio::actuales()
{
    ReglasPrecio r;
    r.formulaPrecio = FormulaPrecioVigente();
    r.formulaGanancia = FormulaGananciaVigente();
    r.noCentavos = blNoCentavos;
    r.impuestoVentas = cyImpuestoVentas;
    r.costoVentas = cyCostoVentas;
    return r;
}

std::unique_ptr<lista::FormulasPrecio> ReglasPrecio::formulas() const
{
    lista::PreferenciasLista p;
    p.stFormulaPrecio = formulaPrecio;
    p.cyImpuestoVentas = impuestoVentas;
    p.cyCostoVentas = costoVentas;
    p.blNoCentavos = noCentavos;
    return std::make_unique<lista::FormulasPrecio>(p, formulaGanancia);
}

BufferPrecios::BufferPrecios(const ReglasPrecio& reglas, VarianteEditor variante)
    : reglas_(reglas), variante_(variante), formulas_(reglas.formulas())
{
}

BufferPrecios::~BufferPrecios() = default;

void BufferPrecios::limpiar()
{
    filas.clear();
    contadorTemporal = 0;
}

int BufferPrecios::indice(int idPrecio) const
{
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].IdPrecio == idPrecio) return int(i);
    return -1;
}

int BufferPrecios::agregar()
{
    FilaPrecio f;
    // Counts down from -1, so a new row cannot clash with a positive stored key. The counter is
    // not turned back by quitar, so a removed row's key is not given out again before limpiar.
    f.IdPrecio = --contadorTemporal;
    f.Precio = costo;
    f.IdTipo = variante_ == VarianteEditor::Servicio ? 2 : 1;
    f.Descripcion = QStringLiteral("Precio") + QString::number(filas.size() + 1);
    f.Pred = filas.empty() ? 1 : 0;
    filas.push_back(f);
    return int(filas.size()) - 1;
}

bool BufferPrecios::quitar(int fila)
{
    if (filas.size() < 2 || fila < 0 || fila >= int(filas.size())) return false;
    const int k = filas[size_t(fila)].IdPrecio;
    filas.erase(filas.begin() + fila);
    // Rows based on the removed one keep their price but lose the link; a discount row without a
    // base is then left alone by recalcular.
    for (FilaPrecio& f : filas) {
        if (f.IdPrecioBase == k) {
            f.PrecioBase.clear();
            f.IdPrecioBase = 0;
        }
    }
    return true;
}

Dinero BufferPrecios::descuento(Dinero base, Dinero porcentaje) const
{
    // A base of 80 with 15 per cent gives 68; a negative percentage raises the price.
    const Dinero v = base - base * (porcentaje.aDouble() / 100.0);
    // Cut to cents before going up to five cents, as the stored prices are shown: a value with
    // a third decimal would otherwise end off the five-cent steps.
    return reglas_.noCentavos ? lista::SinCentavos(v.aDouble()) : v;
}

// Derives the margin from cost and price, the reverse of calcularPrecio. The returned value is
// stored even when the formula failed; the failure is only passed on through `alFallarFormula`.
void BufferPrecios::calcularGanancia(int fila)
{
    FilaPrecio& f = filas[size_t(fila)];
    bool fallo = false;
    const double v = formulas_->ganancia(costo.aDouble(), f.Equiv.aDouble(), f.Precio.aDouble(),
                                         lista::FallosFormula::SalvoSinResultado, fallo);
    f.Equiv = Dinero::desdeDouble(v);
    if (fallo && alFallarFormula) alFallarFormula();
}

void BufferPrecios::calcularPrecio(int fila)
{
    FilaPrecio& f = filas[size_t(fila)];
    bool fallo = false;
    const double v = formulas_->precio(costo.aDouble(), f.Equiv.aDouble(), f.Precio.aDouble(),
                                       lista::FallosFormula::Todos, fallo);
    f.Precio = reglas_.noCentavos ? lista::SinCentavos(v) : Dinero::desdeDouble(v);
    if (fallo && alFallarFormula) alFallarFormula();
}

void BufferPrecios::recalcularFila(int fila, int columna)
{
    if (fila < 0 || fila >= int(filas.size())) return;
    recalcular(fila, columna, 0);
}

// For kinds 1 and 2 an edited percentage sets the price, and the other accepted columns set the
// margin. Kind 3 takes its price from the base. Example: a base at 100 has a 10 per cent row at
// 90, which has a 5 per cent row at 85.50; moving the base to 200 gives 180 and then 171.
void BufferPrecios::recalcular(int fila, int columna, int profundidad)
{
    // The remaining columns, such as name or minimum, do not affect amounts.
    static constexpr int columnas[] = {Col::Tipo, Col::Precio, Col::Porcentaje, Col::Pred, Col::PrecioBase};
    if (std::find(std::begin(columnas), std::end(columnas), columna) == std::end(columnas)) return;
    // Loops are refused when a base is chosen; the depth only guards against stored data.
    if (profundidad > int(filas.size())) return;

    FilaPrecio* f = &filas[size_t(fila)];
    if (f->TipoP == 1 || f->TipoP == 2) {
        if (columna == Col::Porcentaje) calcularPrecio(fila);
        else calcularGanancia(fila);
    } else if (f->TipoP == 3) {
        const Dinero base = Dinero::desdeTexto(f->PrecioBase);
        // An empty or zero base leaves the price as it is instead of turning it into 0.
        if (!base.esCero()) f->Precio = descuento(base, f->Equiv);
    }
    f = &filas[size_t(fila)];
    const int k = f->IdPrecio;
    const Dinero p = f->Precio;

    // A predetermined row has no base, as elegirBase also requires. The price has not been changed
    // by the link's removal, so nothing is passed down.
    if (columna == Col::Pred) {
        if (!f->PrecioBase.isEmpty()) {
            f->PrecioBase.clear();
            f->IdPrecioBase = 0;
        }
        return;
    }
    // Key 0 means "no base"; going on would match every row without one.
    if (k == 0) return;
    for (size_t j = 0; j < filas.size(); ++j) {
        if (filas[j].IdPrecioBase != k) continue;
        filas[j].PrecioBase = textoMonto(p);
        // Only a discount follows its base; fixed and margin rows keep their own price.
        if (filas[j].TipoP == 3) {
            filas[j].Precio = descuento(p, filas[j].Equiv);
            recalcular(int(j), Col::Precio, profundidad + 1);
        }
    }
}

// Kind 2 keeps its margin and gets a new price. Kind 1 keeps its price, and only the product
// screen renews its margin. A discount row visited before its base is corrected when the base
// passes its price down.
void BufferPrecios::recalcularCosto()
{
    for (size_t i = 0; i < filas.size(); ++i) {
        const int tipo = filas[i].TipoP;
        if (variante_ == VarianteEditor::Producto) recalcular(int(i), tipo > 1 ? Col::Porcentaje : Col::Precio, 0);
        else if (tipo == 2 || tipo == 3) recalcular(int(i), Col::Porcentaje, 0);
    }
}

// Climbs from the proposed base through its own bases. With row -2 based on -1 and -3 based on -2,
// basing -1 on -3 walks -3, -2, -1 and finds itself. The step limit ends a walk through a loop
// already in the data, which also counts as a loop.
bool BufferPrecios::cierraCiclo(int fila, int idBase) const
{
    if (idBase == 0 || fila < 0 || fila >= int(filas.size())) return false;
    const int k = filas[size_t(fila)].IdPrecio;
    int actual = idBase;
    for (size_t paso = 0; actual != 0 && paso <= filas.size(); ++paso) {
        if (actual == k) return true;
        const int i = indice(actual);
        if (i < 0) return false;
        actual = filas[size_t(i)].IdPrecioBase;
    }
    return actual != 0;
}

bool BufferPrecios::elegirBase(int fila, int idBase)
{
    if (fila < 0 || fila >= int(filas.size())) return false;
    FilaPrecio& f = filas[size_t(fila)];
    // Removing the base is allowed for a predetermined row too; only setting one is refused.
    if (idBase != 0 && (f.predeterminado() || cierraCiclo(fila, idBase) || indice(idBase) < 0)) return false;
    f.IdPrecioBase = idBase;
    // The text must be in place before recalcular, which reads the base amount from it.
    f.PrecioBase = idBase == 0 ? QString() : textoMonto(filas[size_t(indice(idBase))].Precio);
    recalcular(fila, Col::PrecioBase, 0);
    return true;
}

void BufferPrecios::cargar(const std::vector<std::pair<lista::PrecioGuardado, FilaPrecio>>& guardadas,
                           lista::FallosFormula fallos)
{
    filas.clear();
    lista::ReglasResolucion r;
    r.costo = costo.aDouble();
    r.noCentavos = reglas_.noCentavos;
    r.margenDeFijos = true;
    r.fallos = fallos;
    for (const auto& [guardada, columnas] : guardadas) {
        const lista::PrecioResuelto res = lista::ResolverPrecio(guardada, r, *formulas_);
        FilaPrecio f = columnas;
        f.IdPrecio = guardada.idPrecio;
        f.TipoP = guardada.tipoP;
        f.Precio = res.precio;
        f.Equiv = res.equiv;
        f.PrecioBase = res.precioBase;
        f.IdPrecioBase = res.idPrecioBase;
        // The stored column holds either -1 or the base's key; here only the -1 is kept, as the
        // base goes into `IdPrecioBase`.
        f.Pred = guardada.pred == -1 ? -1 : 0;
        filas.push_back(f);
        for (int i = 0; i < res.fallosFormula; ++i)
            if (alFallarFormula) alFallarFormula();
    }
}

// Sorts by kind, then puts each row's base ahead of it. If row 0 is of kind 1 and based on row 1
// of kind 2, sorting gives 0, 1 and the result is 1, 0. The sort is stable, so rows of one kind
// otherwise keep their grid order.
std::vector<int> BufferPrecios::ordenEscritura() const
{
    std::vector<int> porTipo(filas.size());
    for (size_t i = 0; i < filas.size(); ++i) porTipo[i] = int(i);
    std::stable_sort(porTipo.begin(), porTipo.end(),
                     [&](int a, int b) { return filas[size_t(a)].TipoP < filas[size_t(b)].TipoP; });
    std::vector<int> orden;
    std::vector<char> puesto(filas.size(), 0), enCamino(filas.size(), 0);
    std::function<void(int)> poner = [&](int i) {
        // `enCamino` breaks a loop in the data: the recursion stops and each row is still written
        // once.
        if (puesto[size_t(i)] || enCamino[size_t(i)]) return;
        enCamino[size_t(i)] = 1;
        const int b = filas[size_t(i)].predeterminado() ? -1 : indice(filas[size_t(i)].IdPrecioBase);
        if (b >= 0) poner(b);
        enCamino[size_t(i)] = 0;
        puesto[size_t(i)] = 1;
        orden.push_back(i);
    };
    for (int i : porTipo) poner(i);
    return orden;
}

} // namespace zelbo::catalogo
