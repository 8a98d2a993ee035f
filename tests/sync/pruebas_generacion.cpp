// Catalogue generation: each category's columns and codes, the changed items of the journal,
// and the distributor list priced in C++.

#include "PruebaSincro.h"

#include "reports/ArchivoSincronizacion.h"
#include "sync/CatalogoSincro.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::sincro;

namespace {

// A generated catalogue as plain text: the column captions, and one string per row with its cells
// joined by "|", so that a test compares captions, order and values in a single expectation.
struct Generada {
    QStringList columnas;
    QStringList filas;
};

// Asks GenerarCatalogo for one category into a model of its own and flattens the result. The check
// for Abierto is not fatal, so a refused request still returns whatever the model holds; a test
// that expects a refusal must call GenerarCatalogo itself.
Generada generar(const QString& categoria, bool modificados = false, QDate del = {}, QDate al = {})
{
    lista::ModeloLista m;
    PedidoCatalogo p{categoria, modificados, del, al};
    EXPECT_EQ(GenerarCatalogo(p, m, lista::PreferenciasLista::actuales()), Generado::Abierto);
    Generada g;
    for (const lista::Columna& c : m.columnas()) g.columnas << c.campo;
    for (int f = 0; f < m.filas(); ++f) {
        QStringList v;
        // Cells go through the sync file's own field formatting, so the expected rows hold the
        // text that function gives and not the model's raw values.
        for (int c = 0; c < int(m.columnas().size()); ++c) v << reportes::CampoSincronizacion(m.valor(f, c));
        g.filas << v.join(QLatin1Char('|'));
    }
    return g;
}

} // namespace

class GeneracionCatalogo : public prueba::PruebaSincro {
protected:
    void SetUp() override
    {
        PruebaSincro::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the inserts below would run on a fixture that was not set up.
        if (HasFatalFailure() || IsSkipped()) return;
        producto(1, QStringLiteral("A1"), QStringLiteral("Agua"), "2.5", 1, QStringLiteral("750"));
        precio(1, 1, 1, 0, QStringLiteral("Precio1"), "4", 1, -1);
        // The last argument is -1 for the predetermined price; here it is 1, the id of the price
        // this discount is taken from. The catalogue shows the two as "x" and "o".
        precio(2, 1, 1, 0, QStringLiteral("Mayoreo"), "10", 3, 1);
        producto(2, QStringLiteral("C1"), QStringLiteral("Combo desayuno"), "0", 3);
        // Kind 3 on both the product and its price makes this a combo, listed as "CB".
        precio(3, 3, 2, 0, QStringLiteral("Precio1"), "20", 2, -1);
        producto(3, QStringLiteral("Z1"), QStringLiteral("Zumo"), "1", 1);
        precio(4, 1, 3, 0, QStringLiteral("Precio1"), "3", 1, -1);
    }
};

TEST_P(GeneracionCatalogo, ProductosConSusCodigos)
{
    const Generada g = generar(kProductos);
    EXPECT_EQ(g.columnas, (QStringList{"Código de Barras", "Código", "Producto", "Familia", "Marca", "Descripción", "UBase", "Costo",
                                       "Tipo Precio", "Precio", "Nombre Precio", "CMin", "Pred", "Cliente", "Proveedor", "VR", "Tipo"}));
    // Percentages are listed as stored, beside their price type: Mayoreo stays 10 with
    // "%Descuento" and is not worked out to 3.6 from the price of 4.
    EXPECT_EQ(g.filas, (QStringList{
                           "750|A1|Agua|Bebidas|Sol|desc|1|2.5|Directo|4|Precio1|0|x|General|Distribuidora|0|PD",
                           "750|A1|Agua|Bebidas|Sol|desc|1|2.5|%Descuento|10|Mayoreo|0|o|General|Distribuidora|0|PD",
                           "|C1|Combo desayuno|Bebidas|Sol|desc|1|0|%Ganancia|20|Precio1|0|x|General|Distribuidora|0|CB",
                           "|Z1|Zumo|Bebidas|Sol|desc|1|1|Directo|3|Precio1|0|x|General|Distribuidora|0|PD",
                       }));
}

// Changed items come from the journal between the dates: a product changed three times is
// listed once per price; none changed, or a reversed range, gives nothing.
TEST_P(GeneracionCatalogo, Modificados)
{
    const QDate d(2024, 5, 10);
    int id = 1;
    // Product 3 changes twice on the first day and once on the next, product 1 only nine days
    // later. Key 2 falls inside the first range but carries "18" in Tablas, so the combo with that
    // id must not be listed.
    for (auto [llave, tablas, fecha] : {std::tuple{3, "14", d}, std::tuple{3, "14", d}, std::tuple{3, "14", d.addDays(1)},
                                        std::tuple{1, "14", d.addDays(9)}, std::tuple{2, "18", d}}) {
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "VALUES (?, ?, 1, ?, '10:00', ?, 'x')"),
                    {id++, llave, fecha, QString::fromLatin1(tablas)});
    }
    EXPECT_EQ(generar(kProductos, true, d, d.addDays(1)).filas,
              QStringList{"|Z1|Zumo|Bebidas|Sol|desc|1|1|Directo|3|Precio1|0|x|General|Distribuidora|0|PD"});
    // These two days lie between the last change of product 3 and the change of product 1.
    EXPECT_TRUE(generar(kProductos, true, d.addDays(2), d.addDays(3)).filas.isEmpty());
    EXPECT_TRUE(generar(kProductos, true, d.addDays(1), d).filas.isEmpty());
}

TEST_P(GeneracionCatalogo, DetalleDeCombosConLosTiposDeComponente)
{
    EjecutarSql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                               "VALUES (1, 2, 'S1', 'Servir', '', 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1) "
                               "VALUES (1, 1, 'A1-6', 'Agua six', 6, 1, '', '0')"));
    const char* det = "INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES ";
    // All three components have IdProSer 1, so only IdTipo and IdDerivado tell them apart: the
    // product, its presentation and the service. Precio holds a price id, listed by name: 1
    // becomes "Precio1" and 0 an empty cell.
    EjecutarSql(QString::fromLatin1(det) + QStringLiteral("(2, 3, 1, 1, 0, 2, 1, 1), (2, 3, 1, 1, 1, 1, 0, 2), (2, 3, 1, 2, 0, 1, 0, 3)"));
    const Generada g = generar(kDetalleCombo);
    EXPECT_EQ(g.columnas, (QStringList{"Código Base", "Producto Base", "Código", "Producto", "Cantidad", "Precio", "Orden", "Tipo"}));
    EXPECT_EQ(g.filas, (QStringList{"C1|Combo desayuno|A1|Agua|2|Precio1|1|PD", "C1|Combo desayuno|A1-6|Agua six|1||2|DV",
                                    "C1|Combo desayuno|S1|Servir|1||3|SV"}));
}

// The distributor price: the formula for margins, the base less the discount, the cents rule
// raising computed prices to the next five cents and cutting fixed ones to two decimals.
TEST_P(GeneracionCatalogo, PreciosDeDistribuidor)
{
    stFormulaPrecio = QStringLiteral("costo*(1+ganancia)");
    // The fixture's prices go first, because the exact list and the positions 0 and 2 below count
    // on this test's prices alone.
    EjecutarSql(QStringLiteral("DELETE FROM Precios"));
    producto(4, QStringLiteral("D1"), QStringLiteral("Dulce"), "10");
    // Margins enter the formula as fractions: 3.1 on a cost of 10 gives 10.31, raised to 10.35;
    // 3.6 gives 10.36, raised to 10.4; 3 gives 10.30, already a multiple of five cents, so it
    // stays.
    precio(10, 1, 4, 0, QStringLiteral("Margen"), "3.1", 2, 0);
    precio(11, 1, 4, 0, QStringLiteral("Margen2"), "3.6", 2, 0);
    precio(12, 1, 4, 0, QStringLiteral("Fijo"), "10.379", 1, -1);
    precio(13, 1, 4, 0, QStringLiteral("Margen3"), "3", 2, 0);
    // Neither this direct price, whose last argument is 0 and not -1, nor the combo's price after
    // it appears in the expected list.
    precio(14, 1, 4, 0, QStringLiteral("Para combo"), "5", 1, 0);
    precio(15, 3, 2, 0, QStringLiteral("Precio1"), "20", 1, -1);
    blNoCentavos = true;
    EXPECT_EQ(generar(kDistribuidores).filas,
              (QStringList{"|D1|Dulce|Bebidas|Sol|desc|10.35|Margen|General", "|D1|Dulce|Bebidas|Sol|desc|10.4|Margen2|General",
                           "|D1|Dulce|Bebidas|Sol|desc|10.37|Fijo|General", "|D1|Dulce|Bebidas|Sol|desc|10.3|Margen3|General"}));
    // With the cents rule off both kinds of price come out whole: 10.31 is not raised and 10.379
    // is not cut.
    blNoCentavos = false;
    EXPECT_EQ(generar(kDistribuidores).filas.at(0), QStringLiteral("|D1|Dulce|Bebidas|Sol|desc|10.31|Margen|General"));
    EXPECT_EQ(generar(kDistribuidores).filas.at(2), QStringLiteral("|D1|Dulce|Bebidas|Sol|desc|10.379|Fijo|General"));

    // With no formula the category is refused, so the call is made directly: generar would fail on
    // any result but Abierto.
    stFormulaPrecio.clear();
    lista::ModeloLista m;
    EXPECT_EQ(GenerarCatalogo({kDistribuidores}, m, lista::PreferenciasLista::actuales()), Generado::SinFormula);
}

TEST_P(GeneracionCatalogo, OtrasCategorias)
{
    // The client with a negative id and the one with Estado 0 must both stay out of the list.
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
                               "VALUES (5, 1, 'Ana', 'Paz', 'Zona 1', '123', '555', 1, 100.5, 30, 'K5'), "
                               "(-2, 1, 'Ruta', 'Uno', '', '', '', 1, 0, 0, ''), (6, 1, 'Baja', 'X', '', '', '', 0, 0, 0, '')"));
    EXPECT_EQ(generar(kClientes).filas, (QStringList{"1|CONSUMIDOR FINAL||||C/F|General|0|0", "K5|Ana|Paz|Zona 1|555|123|General|100.5|30"}));
    EXPECT_EQ(generar(kProveedores).filas, QStringList{"P|Distribuidora|Dir|Tel|Con"});
    EjecutarSql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                               "VALUES (1, 2, 'S1', 'Servir', 'mesa', 1.5, 1)"));
    // Service 1 shares its number with product 1, and the price's kind, 2, keeps them apart: the
    // service lists 7 and not the product's 4.
    precio(20, 2, 1, 0, QStringLiteral("Precio1"), "7", 1, -1);
    EXPECT_EQ(generar(kServicios).filas, QStringList{"S1|Servir|mesa|1.5|Directo|7|Precio1|0|x|General"});
    EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1) "
                               "VALUES (1, 1, 'A1-6', 'Agua six', 6, 1, '7506', '2')"));
    precio(21, 1, 1, 1, QStringLiteral("Precio1"), "22", 1, -1);
    // The presentation shows its base product's description and cost, 2.5 as it stands and not
    // times its 6 units, while the price of 22 and the final 2, from Valor1, are its own.
    EXPECT_EQ(generar(kDerivados).filas, QStringList{"A1|Agua|7506|A1-6|Agua six|desc|6|2.5|Directo|22|Precio1|0|x|General|2"});
}

// GoogleTest runs TEST_P cases only for an instantiated suite, so without this line none of the
// tests above would run.
ZELBO_INSTANCIAR_BD(GeneracionCatalogo);
