// The price grid's rules on the buffer alone: new rows, removal, recompute after an edit, the
// change passed down chains of bases, loops refused, the cost recompute and the write order.

#include "catalog/BufferPrecios.h"
#include "core/Evaluador.h"
#include "core/Preferencias.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::catalogo;

namespace {

Dinero d(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }

ReglasPrecio reglas(bool noCentavos = false)
{
    ReglasPrecio r;
    r.formulaPrecio = QString::fromLatin1(kFormulaPrecioPredeterminada);
    r.formulaGanancia = QString::fromLatin1(kFormulaGananciaPredeterminada);
    r.noCentavos = noCentavos;
    return r;
}

/// A buffer with rows of the given kinds and amounts (percentages for kinds 2 and 3).
struct Buffer {
    explicit Buffer(Dinero costo, bool noCentavos = false, VarianteEditor v = VarianteEditor::Producto)
        : b(reglas(noCentavos), v)
    {
        b.costo = costo;
        b.alFallarFormula = [this] { ++fallos; };
    }
    int fila(int tipo, Dinero valor)
    {
        const int i = b.agregar();
        b.filas[size_t(i)].TipoP = tipo;
        if (tipo == 1) b.filas[size_t(i)].Precio = valor;
        else b.filas[size_t(i)].Equiv = valor;
        b.recalcularFila(i, tipo == 1 ? Col::Precio : Col::Porcentaje);
        return i;
    }
    FilaPrecio& operator[](int i) { return b.filas[size_t(i)]; }
    BufferPrecios b;
    int fallos = 0;
};

} // namespace

// New rows start at the cost, are named in order, and only the first is predetermined.
TEST(BufferPrecios, FilasNuevas)
{
    Buffer b(d("8"));
    b.b.agregar();
    b.b.agregar();
    ASSERT_EQ(b.b.filas.size(), 2u);
    EXPECT_EQ(b[0].IdPrecio, -1);
    EXPECT_EQ(b[0].Descripcion, QStringLiteral("Precio1"));
    EXPECT_EQ(b[0].Precio, d("8"));
    EXPECT_EQ(b[0].Pred, 1);
    EXPECT_EQ(b[0].IdTipoC, 1);
    EXPECT_EQ(b[0].TipoPago, 0);
    EXPECT_EQ(b[1].IdPrecio, -2);
    EXPECT_EQ(b[1].Descripcion, QStringLiteral("Precio2"));
    EXPECT_EQ(b[1].Pred, 0);
}

// The last row stays; removing a base leaves the rows based on it without a base, their kind
// and price untouched.
TEST(BufferPrecios, QuitarFilas)
{
    Buffer b(d("50"));
    const int base = b.fila(1, d("100"));
    const int desc = b.fila(3, d("10"));
    ASSERT_TRUE(b.b.elegirBase(desc, b[base].IdPrecio));
    EXPECT_EQ(b[desc].Precio, d("90"));
    EXPECT_TRUE(b.b.quitar(base));
    ASSERT_EQ(b.b.filas.size(), 1u);
    EXPECT_EQ(b[0].IdPrecioBase, 0);
    EXPECT_TRUE(b[0].PrecioBase.isEmpty());
    EXPECT_EQ(b[0].TipoP, 3);
    EXPECT_EQ(b[0].Precio, d("90"));
    EXPECT_FALSE(b.b.quitar(0));
    EXPECT_EQ(b.b.filas.size(), 1u);
}

// What one committed edit recomputes, by kind and column.
TEST(BufferPrecios, RecalcularFila)
{
    struct Caso {
        const char* nombre;
        const char* costo;
        int tipo;
        const char* precio;
        const char* porcentaje;
        int columna;
        bool noCentavos;
        const char* precioEsperado;
        const char* porcentajeEsperado;
    };
    const Caso casos[] = {
        {"margen de un precio fijo", "8", 1, "10", "0", Col::Precio, false, "10", "25"},
        {"precio desde el margen", "10", 2, "0", "20", Col::Porcentaje, false, "12", "20"},
        {"margen tras cambiar el tipo", "10", 2, "15", "0", Col::Tipo, false, "15", "50"},
        {"sin centavos: cortado y a cinco", "12.347", 2, "0", "0", Col::Porcentaje, true, "12.35", "0"},
        {"sin centavos: .368 sube a .40", "12.368", 2, "0", "0", Col::Porcentaje, true, "12.40", "0"},
        {"con centavos: tal cual", "12.347", 2, "0", "0", Col::Porcentaje, false, "12.347", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Buffer b(d(c.costo), c.noCentavos);
        const int i = b.b.agregar();
        b[i].TipoP = c.tipo;
        b[i].Precio = d(c.precio);
        b[i].Equiv = d(c.porcentaje);
        b.b.recalcularFila(i, c.columna);
        EXPECT_EQ(b[i].Precio, d(c.precioEsperado)) << b[i].Precio.aTexto(4).toStdString();
        EXPECT_EQ(b[i].Equiv, d(c.porcentajeEsperado)) << b[i].Equiv.aTexto(4).toStdString();
        EXPECT_EQ(b.fallos, 0);
    }
}

// A discount follows its base; with NoCentavos on the result goes up to five cents.
TEST(BufferPrecios, Descuentos)
{
    Buffer b(d("50"));
    const int base = b.fila(1, d("100"));
    const int desc = b.fila(3, d("15"));
    ASSERT_TRUE(b.b.elegirBase(desc, b[base].IdPrecio));
    EXPECT_EQ(b[desc].PrecioBase, QStringLiteral("100.00"));
    EXPECT_EQ(b[desc].Precio, d("85"));

    Buffer s(d("5"), true);
    const int bs = s.fila(1, d("12.35"));
    const int ds = s.fila(3, d("10"));
    ASSERT_TRUE(s.b.elegirBase(ds, s[bs].IdPrecio));
    EXPECT_EQ(s[ds].Precio, d("11.15"));

    // No base, or a base of 0: nothing is computed.
    Buffer n(d("5"));
    const int sola = n.fila(3, d("10"));
    EXPECT_EQ(n[sola].Precio, d("5"));
}

// A new price passes down a chain of discounts; fixed and margin rows based on it keep their price.
TEST(BufferPrecios, CadenaDeBases)
{
    Buffer b(d("50"));
    const int a = b.fila(1, d("100"));
    const int x = b.fila(3, d("10"));
    const int y = b.fila(3, d("10"));
    const int fijo = b.fila(1, d("70"));
    ASSERT_TRUE(b.b.elegirBase(x, b[a].IdPrecio));
    ASSERT_TRUE(b.b.elegirBase(y, b[x].IdPrecio));
    ASSERT_TRUE(b.b.elegirBase(fijo, b[a].IdPrecio));
    EXPECT_EQ(b[y].Precio, d("81"));

    b[a].Precio = d("200");
    b.b.recalcularFila(a, Col::Precio);
    EXPECT_EQ(b[x].PrecioBase, QStringLiteral("200.00"));
    EXPECT_EQ(b[x].Precio, d("180"));
    EXPECT_EQ(b[y].PrecioBase, QStringLiteral("180.00"));
    EXPECT_EQ(b[y].Precio, d("162"));
    EXPECT_EQ(b[fijo].PrecioBase, QStringLiteral("200.00"));
    EXPECT_EQ(b[fijo].Precio, d("70"));
}

// A base that closes a loop, the row itself, or a base for the predetermined row is refused;
// ticking "Pred." clears the row's base.
TEST(BufferPrecios, BasesRechazadas)
{
    Buffer b(d("50"));
    const int a = b.fila(1, d("100"));
    const int x = b.fila(3, d("10"));
    const int y = b.fila(3, d("10"));
    const int z = b.fila(1, d("60"));
    b[a].Pred = 0;
    ASSERT_TRUE(b.b.elegirBase(x, b[a].IdPrecio));
    ASSERT_TRUE(b.b.elegirBase(y, b[x].IdPrecio));
    EXPECT_FALSE(b.b.elegirBase(a, b[y].IdPrecio));
    EXPECT_FALSE(b.b.elegirBase(x, b[x].IdPrecio));
    EXPECT_EQ(b[a].IdPrecioBase, 0);
    EXPECT_EQ(b[x].IdPrecioBase, b[a].IdPrecio);

    b[a].Pred = 1;
    EXPECT_FALSE(b.b.elegirBase(a, b[z].IdPrecio));
    b[y].Pred = 1;
    b.b.recalcularFila(y, Col::Pred);
    EXPECT_EQ(b[y].IdPrecioBase, 0);
    EXPECT_TRUE(b[y].PrecioBase.isEmpty());
}

// After a cost change the product screen gives a fixed price a new margin; the presentation
// screen keeps it; margin rows get a new price on both.
TEST(BufferPrecios, RecalculoDelCosto)
{
    for (const auto variante : {VarianteEditor::Producto, VarianteEditor::Derivado}) {
        SCOPED_TRACE(int(variante));
        Buffer b(d("8"), false, variante);
        const int fijo = b.fila(1, d("10"));
        const int margen = b.fila(2, d("50"));
        EXPECT_EQ(b[fijo].Equiv, d("25"));
        b.b.costo = d("5");
        b.b.recalcularCosto();
        EXPECT_EQ(b[fijo].Precio, d("10"));
        EXPECT_EQ(b[fijo].Equiv, variante == VarianteEditor::Producto ? d("100") : d("25"));
        EXPECT_EQ(b[margen].Precio, d("7.5"));
    }
}

// A margin with no finite result (cost 0) passes silently; a formula that cannot be read is
// reported once per evaluation.
TEST(BufferPrecios, ErroresDeFormula)
{
    Buffer b(d("0"));
    const int i = b.fila(1, d("10"));
    EXPECT_EQ(b.fallos, 0);
    (void)i;

    ReglasPrecio r = reglas();
    r.formulaGanancia = QStringLiteral("precio/(");
    r.formulaPrecio = QStringLiteral("costo*");
    BufferPrecios m(r, VarianteEditor::Producto);
    int fallos = 0;
    m.alFallarFormula = [&] { ++fallos; };
    m.costo = d("5");
    const int j = m.agregar();
    m.recalcularFila(j, Col::Precio);
    EXPECT_EQ(fallos, 1);
    m.recalcularFila(j, Col::Porcentaje);
    EXPECT_EQ(fallos, 2);
}

// Formulas saved empty are their defaults, as the sale prices with them: a direct price gives its
// margin, and no formula error is reported.
TEST(BufferPrecios, FormulasVaciasSonLasPredeterminadas)
{
    stFormulaPrecio.clear();
    stFormulaGanancia = QStringLiteral("  ");
    BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Producto);
    int fallos = 0;
    b.alFallarFormula = [&] { ++fallos; };
    b.costo = d("5");
    const int directo = b.agregar();
    b.filas[size_t(directo)].TipoP = 1;
    b.filas[size_t(directo)].Precio = d("10");
    b.recalcularFila(directo, Col::Precio);
    const int margen = b.agregar();
    b.filas[size_t(margen)].TipoP = 2;
    b.filas[size_t(margen)].Equiv = d("50");
    b.recalcularFila(margen, Col::Porcentaje);
    EXPECT_EQ(fallos, 0);
    EXPECT_EQ(b.filas[size_t(directo)].Equiv, d("100"));
    EXPECT_EQ(b.filas[size_t(margen)].Precio, d("7.5"));
    stFormulaGanancia.clear();
}

// Bases are written before the rows based on them, also a discount of a discount the kind order
// alone would put first.
TEST(BufferPrecios, OrdenDeEscritura)
{
    Buffer b(d("50"));
    const int y = b.fila(3, d("5"));
    const int x = b.fila(3, d("10"));
    const int a = b.fila(1, d("100"));
    b[y].Pred = 0;
    b[a].Pred = 1;
    ASSERT_TRUE(b.b.elegirBase(x, b[a].IdPrecio));
    ASSERT_TRUE(b.b.elegirBase(y, b[x].IdPrecio));
    EXPECT_EQ(b.b.ordenEscritura(), (std::vector<int>{a, x, y}));
}
