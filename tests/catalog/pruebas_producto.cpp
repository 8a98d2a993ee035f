// Validating, saving and deleting products on both databases: the order of the checks, the rows
// a new, changed and deleted product leaves, the write-back of new prices based on each other,
// the corrections of the combos that contain a product, and a failed save that leaves nothing.

#include "CatalogoPrueba.h"

#include "catalog/EscrituraCatalogo.h"

using namespace prueba;
using namespace zelbo;
using namespace zelbo::catalogo;

namespace {

class Productos : public PruebaCatalogo {};

BufferPrecios buffer(Dinero costo)
{
    BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Producto);
    b.costo = costo;
    return b;
}

} // namespace

// Each case breaks one thing of a valid product; the first failing check speaks, in order.
TEST_P(Productos, OrdenDeValidacion)
{
    guardarNuevo(producto(QStringLiteral("A1")));
    EjecutarComando(QStringLiteral("UPDATE Productos SET CodBar = 'B-1' WHERE Codigo = 'A1'"));
    struct Caso {
        const char* nombre;
        std::function<void(DatosProducto&, BufferPrecios&)> romper;
        const char* mensaje;
        const char* control;
    };
    const Caso casos[] = {
        {"sin código", [](DatosProducto& p, BufferPrecios&) { p.Codigo.clear(); p.Producto.clear(); }, "Código del producto", "txtCodigo"},
        {"sin nombre", [](DatosProducto& p, BufferPrecios&) { p.Producto = QStringLiteral("  "); p.IdFamilia = 0; }, "Nombre del producto", "txtProducto"},
        {"familia no elegida", [](DatosProducto& p, BufferPrecios&) { p.IdFamilia = 0; p.IdMarca = 0; }, "Seleccione una familia.", "txtFamilia"},
        {"marca vacía", [](DatosProducto& p, BufferPrecios&) { p.Marca = QStringLiteral(" "); p.IdProveedor = 0; }, "Seleccione una marca.", "txtMarca"},
        {"familia que no existe", [](DatosProducto& p, BufferPrecios&) { p.IdFamilia = 99; p.IdMarca = 0; }, "Seleccione una familia.", "txtFamilia"},
        {"marca que no existe", [](DatosProducto& p, BufferPrecios&) { p.IdMarca = 99; p.IdProveedor = 0; }, "Seleccione una marca.", "txtMarca"},
        {"proveedor", [](DatosProducto& p, BufferPrecios&) { p.IdProveedor = 0; p.Unidades.clear(); }, "Debe seleccionar un Proveedor", "txtProveedor"},
        {"proveedor que no existe", [](DatosProducto& p, BufferPrecios&) { p.IdProveedor = 99; p.Unidades.clear(); }, "Debe seleccionar un Proveedor", "txtProveedor"},
        {"unidades vacías", [](DatosProducto& p, BufferPrecios&) { p.Unidades.clear(); p.Costo.clear(); }, "Unidades base del producto", "txtUnidades"},
        {"unidades 0", [](DatosProducto& p, BufferPrecios&) { p.Unidades = QStringLiteral("0"); }, "Unidades base del producto", "txtUnidades"},
        {"costo vacío", [](DatosProducto& p, BufferPrecios&) { p.Costo.clear(); p.limites = {{0, QStringLiteral("3"), {}}}; }, "Precio costo", "txtCosto"},
        {"límite sin bodega", [](DatosProducto& p, BufferPrecios&) { p.limites = {{0, QStringLiteral("3"), {}}}; }, "¿Bodega/S.Venta?", "dgrExistencias"},
        {"bodega repetida", [](DatosProducto& p, BufferPrecios&) { p.limites = {{1, QStringLiteral("3"), {}}, {1, {}, QStringLiteral("9")}}; }, "Bodega/S.Venta ya existe en la lista", "dgrExistencias"},
        {"código de barras de otro", [](DatosProducto& p, BufferPrecios&) { p.CodBar = QStringLiteral("B-1"); }, "El Código de barras del producto ya existe", "txtCodBar"},
        {"código de otro", [](DatosProducto& p, BufferPrecios&) { p.Codigo = QStringLiteral("A1"); p.CodBar = QStringLiteral("X"); }, "El Código del producto ya existe", "txtCodigo"},
        {"sin precios", [](DatosProducto&, BufferPrecios& b) { b.filas.clear(); }, "Debe ingresar por lo menos 1 precio. ", ""},
        {"sin predeterminado", [](DatosProducto&, BufferPrecios& b) { b.filas[0].Pred = 0; }, "Debe haber un precio predeterminado. ", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosProducto p = producto(QStringLiteral("N1"));
        BufferPrecios b = buffer(d("10"));
        b.agregar();
        c.romper(p, b);
        const auto fallo = ValidarProducto(p, b, QStringLiteral("Familia"), QStringLiteral("Marca"));
        ASSERT_TRUE(fallo.has_value());
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(fallo->control, QString::fromLatin1(c.control));
        EXPECT_EQ(fallo->titulo, QStringLiteral("Productos"));
    }
}

// Tidying: apostrophes become "´", code and barcode stand in for each other, empty stock-limit
// rows are dropped, predetermined rows end with 1, and the product's own code passes.
TEST_P(Productos, ValidacionOrdena)
{
    DatosProducto p = producto(QString());
    p.CodBar = QStringLiteral(" 750'1 ");
    p.Producto = QStringLiteral("Jugo d'uva");
    p.limites = {{1, {}, {}}, {2, QStringLiteral("1"), QStringLiteral("4")}};
    BufferPrecios b = buffer(d("10"));
    b.agregar();
    b.filas[0].Pred = -1;
    ASSERT_FALSE(ValidarProducto(p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
    EXPECT_EQ(p.CodBar, QStringLiteral("750´1"));
    EXPECT_EQ(p.Codigo, QStringLiteral("750´1"));
    EXPECT_EQ(p.Producto, QStringLiteral("Jugo d´uva"));
    ASSERT_EQ(p.limites.size(), 1u);
    EXPECT_EQ(p.limites[0].IdPVenta, 2);
    EXPECT_EQ(b.filas[0].Pred, 1);
    GuardarProducto(p, b, nullptr, false, true);
    EXPECT_FALSE(ValidarProducto(p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
}

// A new product with a direct price and a discount on it: every row it leaves.
TEST_P(Productos, NuevoConPreciosPesoYLimites)
{
    DatosProducto p = producto(QStringLiteral("C1"), "8");
    p.CodBar = QStringLiteral("7501");
    p.Peso = 2.5;
    p.NSerie = true;
    p.OrdenE = true;
    p.limites = {{1, QStringLiteral("5"), QStringLiteral("10")}, {0, {}, {}}};
    BufferPrecios b = buffer(d("8"));
    // The discount comes first in the grid: the write order still stores its base first.
    const int desc = b.agregar();
    const int base = b.agregar();
    b.filas[size_t(desc)].Pred = 0;
    b.filas[size_t(base)].Pred = 1;
    b.filas[size_t(base)].Precio = d("12");
    b.filas[size_t(base)].Descripcion = QStringLiteral("Público");
    b.recalcularFila(base, Col::Precio);
    b.filas[size_t(desc)].TipoP = 3;
    b.filas[size_t(desc)].Equiv = d("10");
    b.filas[size_t(desc)].Descripcion = QStringLiteral("Mayoreo");
    ASSERT_TRUE(b.elegirBase(desc, b.filas[size_t(base)].IdPrecio));
    ASSERT_FALSE(ValidarProducto(p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
    const int clave = GuardarProducto(p, b, nullptr, false, true);

    EXPECT_EQ(filas(QStringLiteral("SELECT IdTipo, IdGen, Codigo, CodBar, Costo, UBase, Estado, Valor1, IdProveedor FROM Productos "
                                   "WHERE IdProducto = ?"), {clave}),
              QStringList{QStringLiteral("1|1|C1|7501|8|1|1|3|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDerivado, Peso FROM PesoProductos WHERE IdProducto = ?"), {clave}),
              QStringList{QStringLiteral("0|2.5")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, SMin, SMax FROM ExPVenta WHERE IdProducto = ?"), {clave}),
              QStringList{QStringLiteral("1|5|10")});
    const QString directo = QString::number(b.filas[size_t(base)].IdPrecio);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, Descripcion, TipoP, Precio, Pred, IdTipo, IdDerivado FROM Precios "
                                   "WHERE IdProSer = ? ORDER BY IdPrecio"), {clave}),
              (QStringList{directo + QStringLiteral("|Público|1|12|-1|1|0"),
                           QString::number(b.filas[size_t(desc)].IdPrecio) + QStringLiteral("|Mayoreo|3|10|") + directo + QStringLiteral("|1|0")}));
    EXPECT_LT(b.filas[size_t(base)].IdPrecio, b.filas[size_t(desc)].IdPrecio);
    EXPECT_EQ(filas(QStringLiteral("SELECT Descripcion FROM PreciosDescrip ORDER BY Descripcion")),
              (QStringList{QStringLiteral("Mayoreo"), QStringLiteral("Público")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, IdUsuario, Tablas, Descripcion FROM Movimientos")),
              QStringList{QString::number(clave) + QStringLiteral("|1|14|Creación de Producto Producto C1 C1")});
}

// A stored product changed: weight 0 drops its row, a price taken out of the grid goes, a name
// already on file is not added again, and the log names the update.
TEST_P(Productos, ActualizarProducto)
{
    DatosProducto nuevo = producto(QStringLiteral("U1"));
    nuevo.Peso = 3;
    const int clave = guardarNuevo(nuevo);
    int tipo = 0;
    auto p = BuscarProducto(QStringLiteral("Codigo"), QStringLiteral("U1"), &tipo);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Peso, 3);
    BufferPrecios b = buffer(d("10"));
    CargarPreciosProducto(b, clave, tipo);
    ASSERT_EQ(b.filas.size(), 1u);
    EXPECT_EQ(b.filas[0].Pred, -1);
    EXPECT_EQ(b.filas[0].Equiv, d("50"));
    const int viejo = b.filas[0].IdPrecio;
    const int nuevoPrecio = b.agregar();
    b.filas[size_t(nuevoPrecio)].Pred = 1;
    b.filas[size_t(nuevoPrecio)].Descripcion = QStringLiteral("Precio1");
    ASSERT_TRUE(b.quitar(0));
    p->Peso = 0;
    p->Producto = QStringLiteral("Renombrado");
    ASSERT_FALSE(ValidarProducto(*p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
    GuardarProducto(*p, b, nullptr, false, true);

    EXPECT_TRUE(filas(QStringLiteral("SELECT Peso FROM PesoProductos WHERE IdProducto = ?"), {clave}).isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio FROM Precios WHERE IdPrecio = ?"), {viejo}), QStringList{});
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Precios WHERE IdProSer = ?"), {clave}), QStringList{QStringLiteral("1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM PreciosDescrip WHERE Descripcion = 'Precio1'")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Descripcion FROM Movimientos ORDER BY IdMov")).last(),
              QString::number(clave) + QStringLiteral("|Actualización de Producto Renombrado U1"));
}

// The product screen writes the cost only when the user changed it: a cost another station
// wrote since the product was loaded stays when the product is saved with the cost as loaded;
// a cost typed replaces it and is recorded as set by hand, after it.
TEST_P(Productos, ElCostoCargadoNoPisaUnoPosterior)
{
    const int clave = guardarNuevo(producto(QStringLiteral("U1")));
    int tipo = 0;
    auto p = BuscarProducto(QStringLiteral("IdProducto"), clave, &tipo);
    ASSERT_TRUE(p.has_value());
    BufferPrecios b = buffer(d("10"));
    CargarPreciosProducto(b, clave, tipo);
    EjecutarComando(QStringLiteral("UPDATE Productos SET Costo = 12 WHERE IdProducto = ?"), {clave}); // another station's purchase
    auto guardar = [&] {
        ASSERT_FALSE(ValidarProducto(*p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
        GuardarProducto(*p, b, nullptr, false, true);
    };
    p->Producto = QStringLiteral("Renombrado");
    guardar();
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {clave}), QStringList{QStringLiteral("12")});
    p->Costo = QStringLiteral("15");
    guardar();
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {clave}), QStringList{QStringLiteral("15")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMov, Anterior, Nuevo FROM CambiosCosto WHERE IdProducto = ?"), {clave}),
              QStringList{QStringLiteral("%1|12|15").arg(-clave)});
}

// A product in two combos, each line with its own quantity and its own member price: a new cost
// and a new price move both combos, before the product's own rows change.
TEST_P(Productos, CorreccionDeCombos)
{
    const int miembro = guardarNuevo(producto(QStringLiteral("M1")), "10");
    const int combo1 = guardarNuevo(producto(QStringLiteral("K1"), "30"), "40");
    const int combo2 = guardarNuevo(producto(QStringLiteral("K2"), "20"), "25");
    auto precioDe = [](int id) { return ValorSql(QStringLiteral("SELECT IdPrecio FROM Precios WHERE IdProSer = ?"), {id}).toInt(); };
    const int pm = precioDe(miembro);
    EjecutarComando(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                                   "VALUES (?, ?, ?, 1, 0, 3, ?, 1), (?, ?, ?, 1, 0, 2, ?, 1)"),
                    {combo1, precioDe(combo1), miembro, pm, combo2, precioDe(combo2), miembro, pm});

    int tipo = 0;
    auto p = BuscarProducto(QStringLiteral("IdProducto"), miembro, &tipo);
    ASSERT_TRUE(p.has_value());
    p->Costo = QStringLiteral("12");
    BufferPrecios b = buffer(d("12"));
    CargarPreciosProducto(b, miembro, tipo);
    b.filas[0].Precio = d("12");
    ASSERT_FALSE(ValidarProducto(*p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
    GuardarProducto(*p, b, nullptr, true, true);

    EXPECT_EQ(filas(QStringLiteral("SELECT p.IdProducto, p.Costo, r.Precio FROM Productos p JOIN Precios r ON r.IdProSer = p.IdProducto "
                                   "WHERE p.IdProducto IN (?, ?) ORDER BY p.IdProducto"), {combo1, combo2}),
              (QStringList{QString::number(combo1) + QStringLiteral("|36|46"), QString::number(combo2) + QStringLiteral("|24|29")}));
}

// A statement that fails inside the save leaves nothing written: no product, no price, no log.
TEST_P(Productos, FalloSinRastro)
{
    EjecutarComando(QStringLiteral("DROP TABLE PreciosDescrip"));
    DatosProducto p = producto(QStringLiteral("F1"));
    BufferPrecios b = buffer(d("10"));
    b.agregar();
    ASSERT_FALSE(ValidarProducto(p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
    EXPECT_THROW(GuardarProducto(p, b, nullptr, false, true), ErrorBaseDatos);
    // The screen keeps its rows as they were: still new, under their temporary keys.
    EXPECT_EQ(b.filas[0].IdPrecio, -1);
    EXPECT_TRUE(p.nuevo);
    for (const char* t : {"Productos", "Precios", "Movimientos", "ExPVenta", "PesoProductos"})
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), QStringList{QStringLiteral("0")}) << t;
}

// The save itself refuses a family, brand or supplier key with no row behind it, whatever the
// screen let through (a shop without suppliers took the screen's default supplier 1): new or
// stored, nothing is written and the stored product keeps its keys.
TEST_P(Productos, ClaveDeCatalogoAusenteSeRehusa)
{
    const int guardado = guardarNuevo(producto(QStringLiteral("S1")));
    const QStringList antes = filas(QStringLiteral("SELECT IdProducto, IdFamilia, IdMarca, IdProveedor FROM Productos"));
    const int movimientos = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt();
    const struct {
        const char* caso;
        std::function<void(DatosProducto&)> romper;
        const char* mensaje;
    } casos[] = {
        {"familia", [](DatosProducto& p) { p.IdFamilia = 99; }, "Seleccione una familia."},
        {"marca", [](DatosProducto& p) { p.IdMarca = 99; }, "Seleccione una marca."},
        {"proveedor 1 sin proveedores", [](DatosProducto&) { EjecutarComando(QStringLiteral("DELETE FROM Proveedores")); },
         "Debe seleccionar un Proveedor"},
    };
    for (const auto& c : casos)
        for (const bool nuevo : {true, false}) {
            SCOPED_TRACE(std::string(c.caso) + (nuevo ? " nuevo" : " guardado"));
            int tipo = 1;
            DatosProducto p = nuevo ? producto(QStringLiteral("N1")) : *BuscarProducto(QStringLiteral("IdProducto"), guardado, &tipo);
            BufferPrecios b = buffer(d("10"));
            if (nuevo) b.agregar();
            else CargarPreciosProducto(b, guardado, tipo);
            c.romper(p);
            try {
                GuardarProducto(p, b, nullptr, false, true);
                ADD_FAILURE() << "stored";
            } catch (const ErrorBaseDatos& e) {
                EXPECT_EQ(e.descripcion, QString::fromUtf8(c.mensaje));
            }
            EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdFamilia, IdMarca, IdProveedor FROM Productos")), antes);
            EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(), movimientos);
        }
}

// Deleting: refused while a combo or stock names the product; otherwise its own rows go with it
// and the log names it with key 0.
TEST_P(Productos, Eliminar)
{
    DatosProducto con = producto(QStringLiteral("E1"));
    con.Peso = 1;
    con.limites = {{1, QStringLiteral("1"), {}}};
    const int clave = guardarNuevo(con);
    const int otro = guardarNuevo(producto(QStringLiteral("E2")));
    EjecutarComando(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                                   "VALUES (99, 1, ?, 1, 0, 1, 0, 1)"), {otro});
    EXPECT_THROW(EliminarProducto(otro, QStringLiteral("Producto E2"), QStringLiteral("E2")), RechazoCatalogo);
    EjecutarComando(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, IdDerivadoDet) VALUES (1, ?, 0, 0, 0)"), {clave});
    EXPECT_THROW(EliminarProducto(clave, QStringLiteral("Producto E1"), QStringLiteral("E1")), RechazoCatalogo);
    EjecutarComando(QStringLiteral("DELETE FROM ExistenciaPVenta"));

    EliminarProducto(clave, QStringLiteral("Producto E1"), QStringLiteral("E1"));
    for (const char* sql : {"SELECT COUNT(*) FROM Productos WHERE IdProducto = ?", "SELECT COUNT(*) FROM Precios WHERE IdProSer = ?",
                            "SELECT COUNT(*) FROM PesoProductos WHERE IdProducto = ?", "SELECT COUNT(*) FROM ExPVenta WHERE IdProducto = ?"})
        EXPECT_EQ(filas(QString::fromLatin1(sql), {clave}), QStringList{QStringLiteral("0")}) << sql;
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos ORDER BY IdMov")).last(),
              QStringLiteral("0|14|Eliminación del producto Producto E1 E1"));
}

ZELBO_INSTANCIAR_BD(Productos);

// A stored product's prices as the screen shows them: the margin of a fixed price, the price of
// a margin, a discount off a margin base and off a discount base, with and without NoCentavos.
TEST_P(Productos, CargaDePrecios)
{
    struct Caso {
        const char* nombre;
        bool noCentavos;
        const char* costo;
        std::vector<const char*> esperados; // "Precio|Equiv|PrecioBase" per row, in key order
    };
    const Caso casos[] = {
        {"con centavos", false, "8", {"10.0000|25.0000|", "12.0000|50.0000|", "10.8000|10.0000|12.00", "200.0000|2400.0000|",
                                       "171.0000|5.0000|180.00"}},
        {"sin centavos", true, "8.2273", {"10.0000|21.5466|", "12.3500|50.0000|", "11.1500|10.0000|12.35", "200.0000|2330.9312|",
                                           "171.0000|5.0000|180.00"}},
    };
    const int clave = guardarNuevo(producto(QStringLiteral("R1"), "8"), "10");
    auto precio = [&](int id, int tipo, const char* valor, int pred) {
        EjecutarComando(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                                       "CMinima, Pred, Estado, TipoPago) VALUES (?, 1, ?, 0, 1, 'P', ?, ?, 0, ?, 1, NULL)"),
                        {id, clave, QString::fromLatin1(valor).toDouble(), tipo, pred});
    };
    const int directo = ValorSql(QStringLiteral("SELECT IdPrecio FROM Precios WHERE IdProSer = ?"), {clave}).toInt();
    precio(100, 2, "50", 0);
    precio(101, 3, "10", 100);
    precio(102, 1, "200", 0);
    precio(103, 3, "10", 102);
    precio(104, 3, "5", 103);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        zelbo::blNoCentavos = c.noCentavos;
        BufferPrecios b = buffer(d(c.costo));
        int fallos = 0;
        b.alFallarFormula = [&] { ++fallos; };
        CargarPreciosProducto(b, clave, 1);
        QStringList vistos;
        for (const FilaPrecio& f : b.filas)
            if (f.IdPrecio != 103) vistos << f.Precio.aTexto(4) + QLatin1Char('|') + f.Equiv.aTexto(4) + QLatin1Char('|') + f.PrecioBase;
        QStringList esperados;
        for (const char* e : c.esperados) esperados << QString::fromLatin1(e);
        EXPECT_EQ(vistos, esperados);
        EXPECT_EQ(fallos, 0);
        EXPECT_EQ(b.filas.front().IdPrecio, directo);
        EXPECT_EQ(b.filas.front().Pred, -1);
        EXPECT_EQ(b.filas.back().TipoPago, 0);
    }
}
