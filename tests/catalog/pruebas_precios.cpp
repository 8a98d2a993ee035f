// Price maintenance on both databases: the item lists of the menu and of a purchase, one item's
// prices worked out by kind, the two panels, and the save of one item by key and of several by
// price name, in one transaction.

#include "PreciosPrueba.h"

#include "catalog/MantenimientoPrecios.h"
#include "support/OtraEstacion.h"

#include <tuple>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::catalogo;

namespace {

class Precios : public PruebaPrecios {
protected:
    static QStringList nombres(const std::vector<ItemPrecio>& items)
    {
        QStringList r;
        for (const ItemPrecio& i : items)
            r << QStringLiteral("%1|%2|%3|%4|%5").arg(i.Producto).arg(i.IdTipo).arg(i.IdDerivado).arg(i.Costo.aTexto(2), i.CostoAnterior.aTexto(2));
        return r;
    }
    static ItemPrecio item(int id, int derivado = 0, int tipo = 1, const char* nombre = "")
    {
        ItemPrecio i;
        i.IdProducto = id;
        i.IdDerivado = derivado;
        i.IdTipo = tipo;
        i.Producto = QString::fromLatin1(nombre);
        return i;
    }
    static BufferPrecios buffer(const ItemPrecio& i, Dinero costo)
    {
        BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Derivado);
        ItemPrecio c = i;
        c.Costo = costo;
        CargarPreciosItem(b, c);
        return b;
    }
};

} // namespace

// The menu lists enabled items only, a presentation only when it has a price (once, whatever
// number of prices), with its share of the product's cost; a product without base units
// lists no cost rather than failing the query.
TEST_P(Precios, ListaDelMenu)
{
    productoSimple(1, QStringLiteral("Agua"), "12", 6);
    productoSimple(2, QStringLiteral("Bolsa"), "3", 1, 0);
    productoSimple(3, QStringLiteral("Cero"), "5", 0);
    derivado(10, 1, QStringLiteral("Agua x3"), 3);
    derivado(11, 1, QStringLiteral("Agua x2"), 2);
    precio(1, 1, 10, "7", QStringLiteral("Precio1"), -1, 10);
    precio(1, 1, 10, "6", QStringLiteral("Mayoreo"), 0, 10, 2);
    derivado(12, 3, QStringLiteral("Cero x2"), 2);
    precio(3, 1, 1, "7", QStringLiteral("Precio1"), -1, 12);
    servicio(1, QStringLiteral("Lavado"), "20");
    servicio(2, QStringLiteral("Engrase"), "20", 0);
    EXPECT_EQ(nombres(LeerItemsMenu()), (QStringList{QStringLiteral("Agua|1|0|12.00|12.00"), QStringLiteral("Agua x3|1|10|6.00|6.00"),
                                                     QStringLiteral("Cero|1|0|5.00|5.00"), QStringLiteral("Cero x2|1|12|0.00|0.00"),
                                                     QStringLiteral("Lavado|2|0|20.00|20.00")}));
}

// A purchase lists each item once, the first line giving the new cost beside the stored one;
// a disabled product on a line is listed, an unknown one skipped.
TEST_P(Precios, ListaDeUnaCompra)
{
    productoSimple(1, QStringLiteral("Agua"), "12", 6);
    productoSimple(2, QStringLiteral("Bolsa"), "3", 1, 0);
    derivado(10, 1, QStringLiteral("Agua x3"), 3);
    precio(1, 1, 10, "7", QStringLiteral("Precio1"), -1, 10);
    const std::vector<LineaCompra> lineas{{1, 0, d("13")}, {999, 0, d("1")}, {1, 0, d("14")}, {1, 10, d("6.5")}, {2, 0, d("4")}};
    EXPECT_EQ(nombres(LeerItemsCompra(lineas)), (QStringList{QStringLiteral("Agua|1|0|13.00|12.00"), QStringLiteral("Agua x3|1|10|6.50|6.00"),
                                                             QStringLiteral("Bolsa|1|0|4.00|3.00")}));
}

// Each kind worked out at load, with and without the five-cent rule.
TEST_P(Precios, CargaPorTipo)
{
    struct Caso {
        const char* nombre;
        bool noCentavos;
        const char* costo;
        std::vector<const char*> precios; // effective price of each row, in key order
        std::vector<const char*> bases;
    };
    const Caso casos[] = {
        {"margen y descuento", false, "80", {"100", "100", "90"}, {"", "", "100.00"}},
        {"margen cortado a cinco centavos", true, "9.8728", {"100", "12.35", "90"}, {"", "", "100.00"}},
        {"margen sin redondeo", false, "9.8728", {"100", "12.341", "90"}, {"", "", "100.00"}},
    };
    productoSimple(1, QStringLiteral("Agua"), "80");
    const int fijo = precio(1, 1, 1, "100", QStringLiteral("Precio1"), -1);
    precio(1, 1, 2, "25", QStringLiteral("Margen"));
    precio(1, 1, 3, "10", QStringLiteral("Oferta"), fijo);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        blNoCentavos = c.noCentavos;
        const BufferPrecios b = buffer(item(1), d(c.costo));
        ASSERT_EQ(b.filas.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(b.filas[i].Precio, d(c.precios[i])) << i;
            EXPECT_EQ(b.filas[i].PrecioBase, QString::fromLatin1(c.bases[i])) << i;
        }
        EXPECT_EQ(b.filas[0].Pred, -1);
        EXPECT_EQ(b.filas[2].IdPrecioBase, fijo);
    }
}

// One item: rows updated by key, the removed row deleted and only it, a new row inserted before
// the discount based on it; the log names the item and, without the privilege, no catalogue row.
TEST_P(Precios, GuardarUnItem)
{
    productoSimple(1, QStringLiteral("Agua"), "80");
    precio(1, 1, 1, "100", QStringLiteral("Precio1"), -1);
    const int quitado = precio(1, 1, 1, "95", QStringLiteral("Viejo"));
    productoSimple(2, QStringLiteral("Otro"), "5");
    precio(2, 1, 1, "9", QStringLiteral("Precio1"), -1);
    ItemPrecio agua = item(1, 0, 1, "Agua");
    agua.Costo = d("80");
    BufferPrecios b = buffer(agua, d("80"));
    b.quitar(b.indice(quitado));
    b.filas[0].Precio = d("110");
    const int oferta = b.agregar();
    b.filas[size_t(oferta)].TipoP = 3;
    b.filas[size_t(oferta)].Equiv = d("10");
    b.filas[size_t(oferta)].Descripcion = QStringLiteral("Oferta");
    const int base = b.agregar();
    b.filas[size_t(base)].Precio = d("200");
    b.filas[size_t(base)].Descripcion = QStringLiteral("Base");
    ASSERT_TRUE(b.elegirBase(oferta, b.filas[size_t(base)].IdPrecio));

    GuardadoPrecios g;
    g.actual = agua;
    g.seleccion = {agua};
    GuardarPrecios(b, g);
    const QStringList filasAgua = preciosDe(1, 1);
    ASSERT_EQ(filasAgua.size(), 3);
    EXPECT_EQ(filasAgua[0], QStringLiteral("Precio1|1|110|-1|1|1"));
    EXPECT_EQ(filasAgua[1], QStringLiteral("Base|1|200|0|1|1"));
    const QString claveBase = ValorSql(QStringLiteral("SELECT IdPrecio FROM Precios WHERE Descripcion = 'Base'")).toString();
    EXPECT_EQ(filasAgua[2], QStringLiteral("Oferta|3|10|") + claveBase + QStringLiteral("|1|1"));
    EXPECT_EQ(preciosDe(2, 1), QStringList{QStringLiteral("Precio1|1|9|-1|1|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("0|0|Modificación de Precios Agua")});
    EXPECT_EQ(filas(QStringLiteral("SELECT Descripcion FROM PreciosDescrip WHERE Descripcion IN ('Base', 'Oferta') ORDER BY Descripcion")),
              (QStringList{QStringLiteral("Base"), QStringLiteral("Oferta")}));
    // The buffer now holds the stored keys: saving again changes nothing.
    GuardarPrecios(b, g);
    EXPECT_EQ(preciosDe(1, 1), filasAgua);
}

// With the privilege the current item's own row is written and logged under its table, a
// presentation without its cost.
TEST_P(Precios, GuardarFilaDelItem)
{
    productoSimple(1, QStringLiteral("Agua"), "80", 6);
    derivado(10, 1, QStringLiteral("Agua x3"), 3);
    servicio(1, QStringLiteral("Lavado"), "20");
    struct Caso {
        ItemPrecio item;
        const char* tabla;
        const char* consulta;
        const char* esperado;
    };
    ItemPrecio prod = item(1, 0, 1, "Agua grande");
    prod.Codigo = QStringLiteral("AG");
    prod.CodBar = QStringLiteral("750");
    prod.Costo = d("81");
    prod.IdFamilia = prod.IdMarca = 1;
    ItemPrecio der = item(1, 10, 1, "Agua x3 nueva");
    der.Codigo = QStringLiteral("AX3");
    der.CodBar = QStringLiteral("751");
    der.Costo = d("99");
    ItemPrecio serv = item(1, 0, 2, "Lavado fino");
    serv.Codigo = QStringLiteral("LF");
    serv.Costo = d("25");
    const Caso casos[] = {
        {prod, "1|14", "SELECT Codigo, CodBar, Producto, Costo FROM Productos WHERE IdProducto = 1", "AG|750|Agua grande|81"},
        {der, "10|18", "SELECT Codigo, CodBar, Derivado, Cantidad FROM Derivados WHERE IdDerivado = 10", "AX3|751|Agua x3 nueva|3"},
        {serv, "1|16", "SELECT Codigo, Servicio, Costo FROM Servicios WHERE IdServicio = 1", "LF|Lavado fino|25"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        EjecutarComando(QStringLiteral("DELETE FROM Movimientos"));
        BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Derivado);
        GuardadoPrecios g;
        g.privilegio = true;
        g.actual = c.item;
        GuardarPrecios(b, g);
        EXPECT_EQ(filas(QString::fromLatin1(c.consulta)), QStringList{QString::fromLatin1(c.esperado)});
        EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas FROM Movimientos")), QStringList{QString::fromLatin1(c.tabla)});
    }
}

// Several items take the buffer's rows by price name: a name an item has is overwritten (every
// row of it), a missing one inserted with the discount based on that item's own base, other
// names removed; costs written for products and services; a product and a service sharing a
// key keep their own rows.
TEST_P(Precios, GuardarVariosPorNombre)
{
    productoSimple(1, QStringLiteral("Agua"), "80");
    precio(1, 1, 1, "100", QStringLiteral("Precio1"), -1);
    precio(1, 1, 1, "90", QStringLiteral("Mayoreo"));
    productoSimple(2, QStringLiteral("Bolsa"), "5");
    precio(2, 1, 1, "9", QStringLiteral("Precio1"), -1);
    precio(2, 1, 1, "8", QStringLiteral("Mayoreo"), 0, 0, 1);
    precio(2, 1, 1, "7", QStringLiteral("Mayoreo"), 0, 0, 2);
    precio(2, 1, 1, "6", QStringLiteral("Viejo"));
    servicio(1, QStringLiteral("Lavado"), "20");
    precio(1, 2, 1, "30", QStringLiteral("Precio1"), -1);
    precio(1, 2, 1, "25", QStringLiteral("Viejo"));

    ItemPrecio agua = item(1, 0, 1, "Agua"), bolsa = item(2, 0, 1, "Bolsa"), lavado = item(1, 0, 2, "Lavado");
    agua.Costo = bolsa.Costo = lavado.Costo = d("50");
    BufferPrecios b = buffer(agua, d("80"));
    b.filas[0].Precio = d("120");
    b.filas[1].IdTipoC = 2;
    const int oferta = b.agregar();
    b.filas[size_t(oferta)].TipoP = 3;
    b.filas[size_t(oferta)].Equiv = d("10");
    b.filas[size_t(oferta)].Descripcion = QStringLiteral("Oferta");
    ASSERT_TRUE(b.elegirBase(oferta, b.filas[0].IdPrecio));

    std::vector<int> avance;
    GuardadoPrecios g;
    g.privilegio = true;
    g.actual = agua;
    g.seleccion = {agua, bolsa, lavado};
    g.progreso = [&](int v) { avance.push_back(v); };
    GuardarPrecios(b, g);

    EXPECT_EQ(avance, (std::vector<int>{33, 67, 100}));
    auto clave = [](int item, int tipo) {
        return ValorSql(QStringLiteral("SELECT IdPrecio FROM Precios WHERE IdProSer = ? AND IdTipo = ? AND Descripcion = 'Precio1'"),
                        {item, tipo}).toString();
    };
    EXPECT_EQ(preciosDe(1, 1), (QStringList{QStringLiteral("Precio1|1|120|-1|1|1"), QStringLiteral("Mayoreo|1|90|0|2|1"),
                                            QStringLiteral("Oferta|3|10|") + clave(1, 1) + QStringLiteral("|1|1")}));
    EXPECT_EQ(preciosDe(2, 1), (QStringList{QStringLiteral("Precio1|1|120|-1|1|1"), QStringLiteral("Mayoreo|1|90|0|2|1"),
                                            QStringLiteral("Mayoreo|1|90|0|2|1"), QStringLiteral("Oferta|3|10|") + clave(2, 1) + QStringLiteral("|1|1")}));
    EXPECT_EQ(preciosDe(1, 2), (QStringList{QStringLiteral("Precio1|1|120|-1|1|2"), QStringLiteral("Mayoreo|1|90|0|2|2"),
                                            QStringLiteral("Oferta|3|10|") + clave(1, 2) + QStringLiteral("|1|2")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos ORDER BY IdProducto")), (QStringList{QStringLiteral("50"), QStringLiteral("50")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Servicios")), QStringList{QStringLiteral("50")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("1|14|Modificación de Precios Lavado")});
    // The buffer goes on as the last item's rows.
    EXPECT_EQ(b.filas[0].IdPrecio, clave(1, 2).toInt());
}

// A combo of 2 × Agua and 1 × Bolsa follows its members whatever the save: over several
// items its price moves by each line's quantity times the member price's change and its cost
// likewise; a one-item save with the privilege moves its cost too.
TEST_P(Precios, CombosSiguenALosMiembros)
{
    productoSimple(1, QStringLiteral("Agua"), "80");
    const int pAgua = precio(1, 1, 1, "100", QStringLiteral("Precio1"), -1);
    productoSimple(2, QStringLiteral("Bolsa"), "5");
    const int pBolsa = precio(2, 1, 1, "9", QStringLiteral("Precio1"), -1);
    productoSimple(30, QStringLiteral("Combo"), "165");
    EjecutarComando(QStringLiteral("UPDATE Productos SET IdTipo = 3 WHERE IdProducto = 30"));
    const int pCombo = precio(30, 3, 1, "209", QStringLiteral("Precio1"), -1);
    for (const auto& [miembro, cantidad, suPrecio] : {std::tuple{1, 2, pAgua}, std::tuple{2, 1, pBolsa}})
        EjecutarComando(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                                       "VALUES (30, ?, ?, 1, 0, ?, ?, 1)"),
                        {pCombo, miembro, cantidad, suPrecio});
    auto combo = [] { return filas(QStringLiteral("SELECT p.Costo, r.Precio FROM Productos p JOIN Precios r ON r.IdProSer = p.IdProducto "
                                                  "AND r.IdTipo = 3 WHERE p.IdProducto = 30")); };

    ItemPrecio agua = item(1, 0, 1, "Agua"), bolsa = item(2, 0, 1, "Bolsa");
    agua.Costo = bolsa.Costo = d("50");
    BufferPrecios b = buffer(agua, d("80"));
    b.filas[0].Precio = d("120");
    GuardadoPrecios g;
    g.privilegio = true;
    g.actual = agua;
    g.seleccion = {agua, bolsa};
    GuardarPrecios(b, g);
    EXPECT_EQ(combo(), QStringList{QStringLiteral("150|360")}); // 165 − 2×30 + 45; 209 + 2×20 + 111

    agua.Costo = d("60");
    BufferPrecios una = buffer(agua, d("50"));
    g.actual = agua;
    g.seleccion = {agua};
    GuardarPrecios(una, g);
    EXPECT_EQ(combo(), QStringList{QStringLiteral("170|360")});
}

// Price maintenance writes an item's cost only when the user changed it: a cost left as listed
// does not replace one another station wrote since, whether the item is the current one or one
// of several; a changed one does, recorded as set by hand.
TEST_P(Precios, ElCostoListadoNoPisaUnoPosterior)
{
    productoSimple(1, QStringLiteral("Agua"), "80");
    precio(1, 1, 1, "100", QStringLiteral("Precio1"), -1);
    productoSimple(2, QStringLiteral("Bolsa"), "5");
    precio(2, 1, 1, "9", QStringLiteral("Precio1"), -1);
    std::vector<ItemPrecio> items = LeerItemsMenu();
    ASSERT_EQ(nombres(items), (QStringList{QStringLiteral("Agua|1|0|80.00|80.00"), QStringLiteral("Bolsa|1|0|5.00|5.00")}));
    EjecutarComando(QStringLiteral("UPDATE Productos SET Costo = 90 WHERE IdProducto = 1")); // another station's purchase
    items[1].Costo = d("6");
    for (const bool varios : {false, true}) {
        SCOPED_TRACE(varios ? "varios" : "el actual");
        BufferPrecios b = buffer(items[0], d("80"));
        GuardadoPrecios g;
        g.privilegio = true;
        g.actual = items[0];
        g.seleccion = varios ? items : std::vector<ItemPrecio>{items[0]};
        GuardarPrecios(b, g);
        EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Costo FROM Productos ORDER BY IdProducto")),
                  (QStringList{QStringLiteral("1|90"), varios ? QStringLiteral("2|6") : QStringLiteral("2|5")}));
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMov, Anterior, Nuevo FROM CambiosCosto")), QStringList{QStringLiteral("-2|5|6")});
}

// A save of several items takes every product's row it writes under, by key, before it writes
// any, whatever the order they were chosen in: waiting for the first one, held by another
// station, it holds none of the rest, and then writes what the user asked.
TEST_P(Precios, VariosTomanSusFilasPorClave)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    productoSimple(1, QStringLiteral("Agua"), "80");
    precio(1, 1, 1, "100", QStringLiteral("Precio1"), -1);
    productoSimple(2, QStringLiteral("Bolsa"), "5");
    precio(2, 1, 1, "9", QStringLiteral("Precio1"), -1);
    std::vector<ItemPrecio> items = LeerItemsMenu();
    ASSERT_EQ(items.size(), 2u);
    std::swap(items[0], items[1]); // Bolsa, then Agua
    items[0].Costo = d("6");
    items[1].Costo = d("70");
    BufferPrecios b = buffer(items[0], d("6"));
    GuardadoPrecios g;
    g.privilegio = true;
    g.seleccion = items;
    EXPECT_EQ(GanaOtraEstacion(datos_, {QStringLiteral("SELECT 1 FROM Productos WHERE IdProducto = 1 FOR UPDATE")},
                               [&] { GuardarPrecios(b, g); }, {QStringLiteral("SELECT 1 FROM Productos WHERE IdProducto = 2 FOR UPDATE NOWAIT")}),
              "");
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Costo FROM Productos ORDER BY IdProducto")),
              (QStringList{QStringLiteral("1|70"), QStringLiteral("2|6")}));
}

// A failure part-way leaves nothing written and the buffer as it was.
TEST_P(Precios, FalloNoDejaNada)
{
    productoSimple(1, QStringLiteral("Agua"), "80");
    precio(1, 1, 1, "100", QStringLiteral("Precio1"), -1);
    productoSimple(2, QStringLiteral("Bolsa"), "5");
    ItemPrecio agua = item(1, 0, 1, "Agua"), bolsa = item(2, 0, 1, "Bolsa");
    BufferPrecios b = buffer(agua, d("80"));
    b.agregar();
    const std::vector<FilaPrecio> antes = b.filas;
    GuardadoPrecios g;
    g.seleccion = {agua, bolsa};
    g.progreso = [](int v) {
        if (v == 100) throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("corte"));
    };
    EXPECT_THROW(GuardarPrecios(b, g), ErrorBaseDatos);
    EXPECT_EQ(preciosDe(1, 1), QStringList{QStringLiteral("Precio1|1|100|-1|1|1")});
    EXPECT_TRUE(preciosDe(2, 1).isEmpty());
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM Movimientos")).isEmpty());
    ASSERT_EQ(b.filas.size(), antes.size());
    EXPECT_EQ(b.filas[1].IdPrecio, antes[1].IdPrecio);
}

// The five newest lines of exactly this item, ties by line key; a zero quantity or exchange
// rate leaves its cells empty; with units on, quantities and costs per presentation.
TEST_P(Precios, UltimasCompras)
{
    productoSimple(1, QStringLiteral("Agua"), "12", 6);
    derivado(10, 1, QStringLiteral("Agua x3"), 3);
    precio(1, 1, 1, "7", QStringLiteral("Precio1"), -1, 10);
    const QDate f(2026, 3, 1);
    for (int i = 1; i <= 5; ++i) compra(i, f.addDays(i), 1, 0, 10, "50");
    compra(6, f.addDays(5), 1, 0, 4, "30");     // same day as line 5, newer line
    compra(7, f.addDays(9), 1, 10, 6, "30");    // the presentation's own
    compra(8, f.addDays(-1), 1, 0, 0, "10", 0); // older: not among the five
    const auto r = UltimasCompras(item(1), false);
    QStringList lineas;
    for (const FilaPanel& p : r) lineas << p[2].toDate().toString(Qt::ISODate) + QLatin1Char('|') + p[6].toString() + QLatin1Char('|') + Dinero::desdeVariant(p[7]).aTexto(2);
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("2026-03-06|4|7.50"), QStringLiteral("2026-03-06|10|5.00"), QStringLiteral("2026-03-05|10|5.00"),
                                   QStringLiteral("2026-03-04|10|5.00"), QStringLiteral("2026-03-03|10|5.00")}));

    const auto der = UltimasCompras(item(1, 10), true);
    ASSERT_EQ(der.size(), 1u);
    EXPECT_DOUBLE_EQ(der[0][6].toDouble(), 2);            // 6 base units in presentations of 3
    EXPECT_EQ(Dinero::desdeVariant(der[0][7]), d("15"));   // per presentation

    EjecutarComando(QStringLiteral("DELETE FROM DetalleCompra WHERE IdDetalleC <> 8"));
    const auto cero = UltimasCompras(item(1), false);
    ASSERT_EQ(cero.size(), 1u);
    EXPECT_TRUE(cero[0][7].isNull());
    EXPECT_TRUE(cero[0][9].isNull());
    EXPECT_TRUE(UltimasCompras(item(1, 0, 2), false).empty());
}

// Stock per warehouse and sales floor over every lot, in the item's units, with the remainder.
TEST_P(Precios, ExistenciasPorPunto)
{
    productoSimple(1, QStringLiteral("Agua"), "12");
    derivado(10, 1, QStringLiteral("Agua x12"), 12);
    precio(1, 1, 1, "7", QStringLiteral("Precio1"), -1, 10);
    EjecutarComando(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (3, 'Taller', 3, 1)"));
    EjecutarComando(QStringLiteral("INSERT INTO Lotes (IdLote, Lote) VALUES (2, 'L2') ON CONFLICT DO NOTHING"));
    for (const auto& [pv, lote, ex] : {std::tuple{1, 1, 20}, std::tuple{1, 2, 10}, std::tuple{3, 1, 50}})
        EjecutarComando(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (?, 1, ?, ?)"), {pv, lote, ex});
    auto texto = [](const std::vector<FilaPanel>& r) {
        QStringList t;
        for (const FilaPanel& p : r) t << p[0].toString() + QLatin1Char('|') + p[1].toString() + QLatin1Char('|') + p[2].toString();
        return t;
    };
    EXPECT_EQ(texto(ExistenciasItem(item(1, 10), true)), (QStringList{QStringLiteral("Sala|2.5|6"), QStringLiteral("Bodega|0|0")}));
    EXPECT_EQ(texto(ExistenciasItem(item(1), false)), (QStringList{QStringLiteral("Sala|30|"), QStringLiteral("Bodega|0|")}));
    EXPECT_TRUE(ExistenciasItem(item(1, 0, 2), true).empty());
}

ZELBO_INSTANCIAR_BD(Precios);
