// Combo composition and derived presentations on both databases: the price a line takes, the
// composition stored and read back under both PrecioComboDetalle settings, a presentation's cost
// and weight from its product's, and its save, combo correction and deletion.

#include "CatalogoPrueba.h"

#include "catalog/Composicion.h"
#include "catalog/EscrituraCatalogo.h"

using namespace prueba;
using namespace zelbo;
using namespace zelbo::catalogo;

namespace {

// Fixture for the tests that need a database. It stores one product costing 9.871 with two prices,
// one fixed and one worked out from a margin, and one service costing 5. The expected amounts
// below are all computed from these few figures, so changing one here changes results in several
// tests.
class Combos : public PruebaCatalogo {
protected:
    void SetUp() override
    {
        PruebaCatalogo::SetUp();
        // A return inside the base SetUp only leaves that function, so a failure or skip there has
        // to be checked again before running SQL.
        if (HasFatalFailure() || IsSkipped()) return;
        DatosProducto m = producto(QStringLiteral("M1"), "9.871");
        miembro = guardarNuevo(m, "15.50");
        // The query has no filter on the price kind, so it must run while the product still has
        // the single price from its save, before row 500 is added.
        fijo = ValorSql(QStringLiteral("SELECT IdPrecio FROM Precios WHERE IdProSer = ?"), {miembro}).toInt();
        margen = 500;
        // Kind 2 keeps a percentage in Precio, not an amount: 10 means 10% over the cost. The row
        // is also disabled (Estado 0), not predetermined, and has a minimum quantity of 2.
        EjecutarComando(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                                       "CMinima, Pred, Estado, TipoPago) VALUES (500, 1, ?, 0, 1, 'Margen', 10, 2, 2, 0, 0, 0)"), {miembro});
        EjecutarComando(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                                       "VALUES (7, 2, 'S7', 'Armado', 'Armado en tienda', 5, 1)"));
        // Pred is stored as -1 when set, which lets the service be added without naming a price.
        EjecutarComando(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                                       "CMinima, Pred, Estado, TipoPago) VALUES (600, 2, 7, 0, 1, 'Servicio', 8, 1, 0, -1, 1, 0)"));
    }
    // Keys of the product, its fixed price and its margin price.
    int miembro = 0, fijo = 0, margen = 0;
};

} // namespace

// The line takes the given price (also a disabled one), else the item's predetermined price;
// formula prices are worked out against the line's cost; a missing item adds nothing.
TEST_P(Combos, PrecioDeLaLinea)
{
    Composicion c(ReglasPrecio::actuales());
    // A price key of 0 asks for no price in particular. The unknown key 9999 below ends the same
    // way, on the predetermined price, and is not an error.
    EXPECT_TRUE(c.agregar(ClaseItem::Producto, miembro, 2, 0).isEmpty());
    EXPECT_TRUE(c.agregar(ClaseItem::Producto, miembro, 1, margen).isEmpty());
    EXPECT_TRUE(c.agregar(ClaseItem::Producto, miembro, 1, 9999).isEmpty());
    EXPECT_TRUE(c.agregar(ClaseItem::Servicio, 7, 3, 0).isEmpty());
    QString titulo;
    EXPECT_EQ(c.agregar(ClaseItem::Producto, 4242, 1, 0, &titulo), QStringLiteral("Producto no existe."));
    EXPECT_EQ(titulo, QStringLiteral("Productos"));
    EXPECT_EQ(c.agregar(ClaseItem::Servicio, 4242, 1, 0, &titulo), QStringLiteral("No existe el Servicio."));
    EXPECT_EQ(titulo, QStringLiteral("Servicios"));
    // The two refused items returned a message and left no line, so only the first four calls
    // count.
    ASSERT_EQ(c.lineas.size(), 4u);
    EXPECT_EQ(c.lineas[0].Precio, d("15.50"));
    EXPECT_EQ(c.lineas[0].Monto, d("31"));
    EXPECT_EQ(c.lineas[0].IdPrecio, fijo);
    // 9.871 plus 10% is 10.8581, kept with all four decimals because the no-cents rule is off.
    EXPECT_EQ(c.lineas[1].Precio, d("10.8581"));
    EXPECT_EQ(c.lineas[1].CMin, 2);
    EXPECT_EQ(c.lineas[2].IdPrecio, fijo);
    EXPECT_EQ(c.lineas[3].IdTipo, 2);
    EXPECT_EQ(c.lineas[3].UBase, 1);
    EXPECT_EQ(c.lineas[3].Monto, d("24"));
    // Each product line has its own price although the product is the same: 31 + 10.8581 + 15.50 +
    // 24 = 81.3581.
    EXPECT_EQ(c.total(), d("31") + d("10.8581") + d("15.50") + d("24"));
    // Cost ignores the chosen prices: 2 + 1 + 1 units at 9.871, plus 3 services at 5, gives
    // 54.484.
    EXPECT_EQ(c.costo(), d("9.871") * 4 + d("15"));

    // The rules are read again for a second composition, since the first was built with the flag
    // off. 10.8581 is cut to 10.85, already a multiple of five cents, so it stays; rounding up
    // without the cut would give 10.90.
    zelbo::blNoCentavos = true;
    Composicion s(ReglasPrecio::actuales());
    s.agregar(ClaseItem::Producto, miembro, 1, margen);
    EXPECT_EQ(s.lineas[0].Precio, d("10.85"));
}

// A presentation of 12 base units of a product costing 30 per 6 units costs 60 on a line.
TEST_P(Combos, LineaDeDerivado)
{
    DatosProducto p = producto(QStringLiteral("P6"), "30");
    p.Unidades = QStringLiteral("6");
    const int prod = guardarNuevo(p);
    EjecutarComando(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1) "
                                   "VALUES (3, ?, 'D12', 'Caja 12', 12, 1, 'D12', '0')"), {prod});
    Composicion c(ReglasPrecio::actuales());
    // No price is inserted for the presentation, and the line is still accepted. Its cost comes
    // from the product: 30 / 6 = 5 per base unit, times 12.
    EXPECT_TRUE(c.agregar(ClaseItem::Derivado, 3, 1, 0).isEmpty());
    ASSERT_EQ(c.lineas.size(), 1u);
    EXPECT_EQ(c.lineas[0].Costo, d("60"));
    EXPECT_EQ(c.lineas[0].UBase, 12);
    EXPECT_EQ(c.lineas[0].IdProducto, prod);
    EXPECT_EQ(c.lineas[0].IdDerivado, 3);
    // A presentation's line has the same type as a plain product's; IdDerivado is what tells them
    // apart.
    EXPECT_EQ(c.lineas[0].IdTipo, 1);
}

// Stored and read back: without PrecioComboDetalle every row of the combo, price keys 0; with it
// only the rows of the combo price, which the save replaces, leaving another price's rows alone.
TEST_P(Combos, GuardarYCargar)
{
    Composicion c(ReglasPrecio::actuales());
    c.agregar(ClaseItem::Producto, miembro, 2, margen);
    c.agregar(ClaseItem::Servicio, 7, 1, 0);
    // With the setting off, the combo's price key 11 is still written, but the member's own price
    // key is stored as 0, so the choice of the margin price is lost.
    c.guardar(90, 11, false);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden FROM DetalleCombo "
                                   "WHERE IdProducto = 90 ORDER BY Orden")),
              (QStringList{QStringLiteral("11|%1|1|0|2|0|1").arg(miembro), QStringLiteral("11|7|2|0|1|0|2")}));
    Composicion l(ReglasPrecio::actuales());
    // Key 999 matches no stored row, which shows that the load ignores the combo price when the
    // setting is off.
    l.cargar(90, 999, false);
    ASSERT_EQ(l.lineas.size(), 2u);
    // The stored 0 is resolved as if no price had been asked for, so the line saved with the
    // margin price comes back with the predetermined one.
    EXPECT_EQ(l.lineas[0].IdPrecio, fijo);

    c.guardar(91, 21, true);
    // A row under another price of the same combo, which neither the load nor the second save for
    // price 21 may touch.
    EjecutarComando(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                                   "VALUES (91, 22, 7, 2, 0, 5, 600, 1)"));
    Composicion k(ReglasPrecio::actuales());
    k.cargar(91, 21, true);
    ASSERT_EQ(k.lineas.size(), 2u);
    EXPECT_EQ(k.lineas[0].IdPrecio, margen);
    EXPECT_EQ(k.lineas[0].Precio, d("10.8581"));
    // Saving one line fewer shows that the rows of price 21 are replaced and not merged: the
    // service's row must disappear.
    k.lineas.pop_back();
    k.guardar(91, 21, true);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, IdProSer, Cantidad, Precio FROM DetalleCombo WHERE IdProducto = 91 ORDER BY IdPrecio")),
              (QStringList{QStringLiteral("21|%1|2|500").arg(miembro), QStringLiteral("22|7|5|600")}));
}

// A combo product saved through the product save stores its composition under its
// predetermined price.
TEST_P(Combos, ProductoCombo)
{
    // Set before the save, so that DetalleCombo keeps the member's price key instead of 0.
    zelbo::blPrecioComboDetalle = true;
    Composicion c(ReglasPrecio::actuales());
    c.agregar(ClaseItem::Producto, miembro, 2, 0);
    // The combo's cost is that of its content, 2 x 9.871.
    DatosProducto k = producto(QStringLiteral("K9"), "19.742");
    k.Combo = true;
    BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Producto);
    b.costo = d("19.742");
    b.agregar();
    b.filas[0].Precio = c.total();
    ASSERT_FALSE(ValidarProducto(k, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
    const int clave = GuardarProducto(k, b, &c, true, true);
    EXPECT_EQ(filas(QStringLiteral("SELECT p.IdTipo, r.IdTipo, r.Precio FROM Productos p JOIN Precios r ON r.IdProSer = p.IdProducto "
                                   "WHERE p.IdProducto = ?"), {clave}),
              QStringList{QStringLiteral("3|3|31")});
    // Precio in DetalleCombo holds a price key, not an amount. The buffer row supplies the combo's
    // own key, because the save replaces its provisional negative key with the stored one.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, IdProSer, Cantidad, Precio FROM DetalleCombo WHERE IdProducto = ?"), {clave}),
              QStringList{QStringLiteral("%1|%2|2|%3").arg(b.filas[0].IdPrecio).arg(miembro).arg(fijo)});

    // Neither box ticked any more: the composition goes and the type is 1.
    k.Combo = false;
    // The same data and buffer are saved again and checked under the first key, so this save has
    // to update that product and not create another.
    GuardarProducto(k, b, nullptr, true, true);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM DetalleCombo WHERE IdProducto = ?"), {clave}), QStringList{QStringLiteral("0")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdTipo FROM Productos WHERE IdProducto = ?"), {clave}), QStringList{QStringLiteral("1")});
}

// Cost and weight of a presentation follow the product's per base unit; no base units, no value.
TEST(Derivados, CostoYPeso)
{
    // 12 per 12 base units is 1 each, so 6 units cost 6. The weight works alike: 24 / 12 x 6 = 12.
    EXPECT_EQ(CostoPresentacion(Dinero(12), 12, 6), Dinero(6));
    EXPECT_EQ(PesoPresentacion(24, 12, 6), 12);
    EXPECT_FALSE(CostoPresentacion(Dinero(12), 0, 6).has_value());
    EXPECT_FALSE(PesoPresentacion(24, 0, 6).has_value());
}

// A presentation: created with weight and prices, changed (a combo using its price corrected by
// the line's quantity, weight 0 dropping its row), refused while a combo names it, deleted.
TEST_P(Combos, GuardarYEliminarDerivado)
{
    DatosDerivado dd;
    dd.IdProducto = miembro;
    dd.CodBar = QStringLiteral("DB6");
    dd.Codigo = QStringLiteral("D6");
    dd.Derivado = QStringLiteral("Six pack");
    dd.Unidades = QStringLiteral("6");
    dd.Peso = 4;
    BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Derivado);
    // One base unit costs 9.871, so six cost 59.226.
    b.costo = CostoPresentacion(d("9.871"), 1, 6).value();
    EXPECT_EQ(ValidarDerivado(dd, b)->mensaje, QStringLiteral("Debe ingresar por lo menos 1 precio. "));
    b.agregar();
    b.filas[0].Precio = d("10");
    ASSERT_FALSE(ValidarDerivado(dd, b).has_value());
    const int id = GuardarDerivado(dd, b);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1 FROM Derivados WHERE IdDerivado = ?"), {id}),
              QStringList{QStringLiteral("%1|D6|Six pack|6|1|DB6|0").arg(miembro)});
    EXPECT_EQ(filas(QStringLiteral("SELECT Peso FROM PesoProductos WHERE IdDerivado = ?"), {id}), QStringList{QStringLiteral("4")});
    // Read after the save, when the row carries its stored key; the combo line below must refer to
    // that key.
    const int precio = b.filas[0].IdPrecio;
    EXPECT_EQ(filas(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Precio, Pred FROM Precios WHERE IdPrecio = ?"), {precio}),
              QStringList{QStringLiteral("1|%1|%2|10|-1").arg(miembro).arg(id)});

    // A combo priced at 50 that contains 3 of the presentation at the price just saved.
    EjecutarComando(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                                   "CMinima, Pred, Estado, TipoPago) VALUES (800, 3, 80, 0, 1, 'Combo', 50, 1, 0, -1, 1, 0)"));
    EjecutarComando(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                                   "VALUES (80, 800, ?, 1, ?, 3, ?, 1)"), {miembro, id, precio});
    auto guardado = BuscarDerivado(miembro, QStringLiteral("Codigo"), QStringLiteral("D6"));
    ASSERT_TRUE(guardado.has_value());
    EXPECT_EQ(guardado->Peso, 4);
    BufferPrecios c(ReglasPrecio::actuales(), VarianteEditor::Derivado);
    CargarPreciosDerivado(c, miembro, id);
    ASSERT_EQ(c.filas.size(), 1u);
    c.filas[0].Precio = d("12");
    guardado->Peso = 0;
    ASSERT_FALSE(ValidarDerivado(*guardado, c).has_value());
    GuardarDerivado(*guardado, c);
    // The price rose by 2 and the combo holds 3, so the combo goes from 50 to 50 + 3 x 2 = 56.
    // Ordering by key puts the presentation's price before row 800.
    EXPECT_EQ(filas(QStringLiteral("SELECT Precio FROM Precios WHERE IdPrecio IN (800, ?) ORDER BY IdPrecio"), {precio}),
              (QStringList{QStringLiteral("12"), QStringLiteral("56")}));
    EXPECT_TRUE(filas(QStringLiteral("SELECT Peso FROM PesoProductos WHERE IdDerivado = ?"), {id}).isEmpty());

    EXPECT_THROW(EliminarDerivado(miembro, id, QStringLiteral("Six pack"), QStringLiteral("D6")), RechazoCatalogo);
    // Removing the combo's lines lifts the refusal, so the same call now succeeds.
    EjecutarComando(QStringLiteral("DELETE FROM DetalleCombo"));
    EliminarDerivado(miembro, id, QStringLiteral("Six pack"), QStringLiteral("D6"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Precios WHERE IdDerivado = ?"), {id}), QStringList{QStringLiteral("0")});
    // The first entry was logged before the presentation existed and is skipped. The refused
    // deletion leaves no entry, and the successful one is logged with key 0.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos ORDER BY IdMov")).mid(1),
              (QStringList{QStringLiteral("%1|18|Creación de Derivado Six pack D6").arg(id),
                           QStringLiteral("%1|18|Actualización de Derivado Six pack D6").arg(id),
                           QStringLiteral("0|18|Eliminación de Derivado Six pack D6")}));
}

// Runs the TEST_P cases once per database; CostoYPeso is a plain TEST and needs none.
ZELBO_INSTANCIAR_BD(Combos);
