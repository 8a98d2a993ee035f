// Import of catalogue and report files: one transaction per file, rows refused with their
// messages and nothing kept, and file text that only ever travels as bound values.

#include "PruebaSincro.h"

#include "core/Globales.h"
#include "posting/AnulacionMovimiento.h"
#include "purchasing/ComprasPrueba.h"
#include "purchasing/PosteoCompra.h"

#include "reports/ArchivoSincronizacion.h"
#include "schema/Esquema.h"
#include "support/OtraEstacion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace zelbo;
using namespace zelbo::sincro;
using prueba::FilasTexto;

namespace {

const QString kProd = QStringLiteral("Sincro~Productos~01/01/2024~01/01/2024");
const QString kColsProd = QStringLiteral(
    "Código de Barras~Código~Producto~Familia~Marca~Descripción~UBase~Costo~Tipo Precio~Precio~Nombre Precio~CMin~Pred~Cliente~Proveedor~VR~Tipo~");

} // namespace

using ImportacionCatalogo = prueba::PruebaSincro;

// New family, brand, supplier and client type; a product of two prices whose discount refers to
// the predetermined one; a price name added once.
TEST_P(ImportacionCatalogo, ProductosNuevos)
{
    const auto r = importar({kProd, kColsProd,
                             QStringLiteral("111~N1~Nuevo~Lácteos~Vaca~leche~6~3.25~Directo~5.5~Precio1~1~x~Mayorista~Lechera~7~CB~"),
                             QStringLiteral("111~N1~Nuevo~Lácteos~Vaca~leche~6~3.25~%Descuento~10~Oferta~2~o~Mayorista~Lechera~7~CB~"),
                             QStringLiteral("111~N1~Nuevo~Lácteos~Vaca~leche~6~3.25~Directo~6~Precio1~1~x~General~Lechera~7~CB~")},
                            true);
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT p.IdTipo, f.Familia, m.Marca, p.Codigo, p.Producto, p.CodBar, p.Costo, p.UBase, p.Valor1, "
                                        "v.Proveedor, v.Codigo, v.Estado FROM Productos p JOIN Familias f ON f.IdFamilia = p.IdFamilia "
                                        "JOIN Marcas m ON m.IdMarca = p.IdMarca JOIN Proveedores v ON v.IdProveedor = p.IdProveedor")),
              QStringList{"3|Lácteos|Vaca|N1|Nuevo|111|3.25|6|7|Lechera|-|1"});
    // A price is one per item, name, kind and client type: the General "Precio1" stays apart.
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT p.IdPrecio, p.IdTipo, t.Cliente, t.Estado, p.Descripcion, p.Precio, p.TipoP, p.CMinima, p.Pred "
                                        "FROM Precios p JOIN TipoClientes t ON t.IdTipoC = p.IdTipoC ORDER BY p.IdPrecio")),
              (QStringList{"1|3|Mayorista|0|Precio1|5.5|1|1|-1", "2|3|Mayorista|0|Oferta|10|3|2|1", "3|3|General|1|Precio1|6|1|1|-1"}));
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Descripcion FROM PreciosDescrip ORDER BY Descripcion")), (QStringList{"Oferta", "Precio1"}));
}

// An existing product found by its barcode keeps what the file does not carry: its Valor1
// without "VR", its kind without the combo column, its prices without "Precio", its cost
// without "Costo".
TEST_P(ImportacionCatalogo, ProductoExistenteConservaLoQueNoViene)
{
    producto(7, QStringLiteral("VIEJO"), QStringLiteral("Viejo"), "4", 4, QStringLiteral("999"));
    EjecutarSql(QStringLiteral("UPDATE Productos SET Valor1 = '3' WHERE IdProducto = 7"));
    precio(1, 4, 7, 0, QStringLiteral("Precio1"), "9", 1, -1);
    const auto r = importar({kProd, QStringLiteral("Código de Barras~Código~Producto~Familia~Marca~Descripción~UBase~Tipo Precio~Nombre Precio~CMin~Pred~Cliente~Tipo~"),
                             QStringLiteral("999~NUEVO~Renombrado~Bebidas~Sol~d~2~Directo~Precio1~5~x~General~PD~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Valor1 FROM Productos")),
              QStringList{"7|4|NUEVO|Renombrado|4|2|3"});
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdPrecio, Precio, CMinima FROM Precios")), QStringList{"1|9|0"});
}

// Empty codes and barcodes match nothing: a row without them is a product of its own.
TEST_P(ImportacionCatalogo, CodigosVaciosNoCoinciden)
{
    producto(7, QString(), QStringLiteral("Sin código"), "4");
    const auto r = importar({kProd, kColsProd, QStringLiteral("~~Otro~Bebidas~Sol~d~1~2~Directo~3~Precio1~0~x~General~Distribuidora~0~PD~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, Producto FROM Productos ORDER BY IdProducto")), (QStringList{"7|Sin código", "8|Otro"}));
}

// A changed distributor cost leaves the fixed prices as they are; a product missing here is
// created with the list price as its cost, a price "Precio1" of 0 and the supplier a product
// without one gets, so that this site's catalogue lists it.
TEST_P(ImportacionCatalogo, Distribuidores)
{
    producto(7, QStringLiteral("D1"), QStringLiteral("Dulce"), "4");
    precio(1, 1, 7, 0, QStringLiteral("Precio1"), "9", 1, -1);
    const auto r = importar({QStringLiteral("Sincro~Distribuidores~01/01/2024~01/01/2024"),
                             QStringLiteral("Código de Barras~Código~Producto~Familia~Marca~Descripción~Precio~Nombre Precio~Cliente~"),
                             QStringLiteral("~D1~Dulce~Bebidas~Sol~d~5.5~Precio1~General~"),
                             QStringLiteral("~D2~Otro~Bebidas~Sol~d~7~Precio1~General~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, Codigo, Costo, UBase FROM Productos ORDER BY IdProducto")),
              (QStringList{"7|D1|5.5|1", "8|D2|7|1"}));
    // The cost an import changed is a step of its own, which an annulment takes again.
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdMov, IdProducto, Anterior, Nuevo FROM CambiosCosto")), QStringList{"-7|7|4|5.5"});
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProSer, Descripcion, Precio, TipoP, Pred, IdTipoC FROM Precios ORDER BY IdPrecio")),
              (QStringList{"7|Precio1|9|1|-1|1", "8|Precio1|0|1|-1|1"}));
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Codigo, Proveedor FROM VWProductosPrecios ORDER BY Codigo")),
              (QStringList{"D1|Distribuidora", "D2|Distribuidora"}));
}

// The products a file names are taken by key before any row writes one, whatever the order of
// its rows: waiting for the first one, held by another station, the import holds none of the
// rest, and then writes every cost the file gives.
TEST_P(ImportacionCatalogo, ProductosTomadosPorClave)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    producto(7, QStringLiteral("D1"), QStringLiteral("Dulce"), "4");
    producto(8, QStringLiteral("D2"), QStringLiteral("Otro"), "6");
    std::optional<ResultadoImportacion> r;
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_, {QStringLiteral("SELECT 1 FROM Productos WHERE IdProducto = 7 FOR UPDATE")},
                                       [&] {
                                           r = importar({QStringLiteral("Sincro~Distribuidores~01/01/2024~01/01/2024"),
                                                         QStringLiteral("Código de Barras~Código~Producto~Familia~Marca~Descripción~Precio~"
                                                                        "Nombre Precio~Cliente~"),
                                                         QStringLiteral("~D2~Otro~Bebidas~Sol~d~7~Precio1~General~"),
                                                         QStringLiteral("~D1~Dulce~Bebidas~Sol~d~5.5~Precio1~General~")});
                                       },
                                       {QStringLiteral("SELECT 1 FROM Productos WHERE IdProducto = 8 FOR UPDATE NOWAIT")}),
              "");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->fin, FinImportacion::Exito) << r->mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, Costo FROM Productos ORDER BY IdProducto")), (QStringList{"7|5.5", "8|7"}));
}

// The costs a file changes are set steps, written for many products at once: each in the order
// of its product's writes (after the purchase before it; a product the file sets twice, twice in
// the file's order), none where the cost stands. An annulment after the import takes the set
// figure again as set: annulling the purchase after it leaves it; annulling the one before
// averages the later purchase over the stock without that one's goods, from the set figure.
TEST_P(ImportacionCatalogo, CostosImportadosSeTomanDeNuevoComoFijados)
{
    const struct {
        const char* caso;
        std::vector<std::pair<bool, const char*>> anulaciones; ///< the purchase before the import or the one after, the cost left
    } casos[] = {
        {"la compra de después", {{false, "9.0000"}, {true, "9.0000"}}},
        {"la compra de antes", {{true, "10.0000"}, {false, "9.0000"}}},
    };
    sgIdUsuario = 1;
    blCostoPromedio = true;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 0)"));
    qint64 nDoc = 0;
    const auto comprar = [&](double cantidad, double costo) {
        compras::PagosCompra pagos;
        pagos.AgregarPago(compras::PagoCredito, {QDate::currentDate().addDays(30)}, 1);
        compras::DatosCompra d;
        d.idProveedor = 1;
        d.proveedor = QStringLiteral("Distribuidora");
        d.documento = QStringLiteral("Factura");
        d.idDocRg = 30;
        d.nDoc = ++nDoc;
        d.fecha = d.fechaIngreso = QDate::currentDate();
        d.ingreso = true;
        d.idPVenta = 1;
        d.lineas << prueba::linea(cantidad, QStringLiteral("Aceite"), costo, 7, 1);
        d.total = Dinero::desdeDouble(cantidad * costo);
        d.pagos = &pagos;
        return compras::GuardarCompra(d).idMov;
    };
    const auto anular = [](int idMov) {
        Transaccion t;
        anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación"), false);
        t.confirmar();
    };
    const auto fila = [](const char* codigo, const char* nombre, const char* costo) {
        return QStringLiteral("~%1~%2~Bebidas~Sol~d~1~%3~Directo~12~Precio1~0~x~General~Distribuidora~0~PD~")
            .arg(QLatin1String(codigo), QString::fromUtf8(nombre), QLatin1String(costo));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : {"ExistenciaPVenta", "CambiosCosto", "Precios", "Productos"})
            EjecutarSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        producto(7, QStringLiteral("A1"), QStringLiteral("Aceite"), "5");
        producto(8, QStringLiteral("B1"), QStringLiteral("Bebida"), "4");
        producto(9, QStringLiteral("C1"), QStringLiteral("Café"), "3");
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                   "VALUES (1, 7, 1, 10, '', 0)"));
        const int antes = comprar(10, 7);
        ASSERT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 7"))).aTexto(4),
                  QStringLiteral("6.0000"));
        const auto r = importar({kProd, kColsProd, fila("A1", "Aceite", "9"), fila("B1", "Bebida", "5"), fila("C1", "Café", "3"),
                                 fila("B1", "Bebida", "6")});
        ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdMov, Paso, IdProducto, Orden, Anterior, Nuevo, Regla FROM CambiosCosto WHERE IdMov < 0 "
                                            "ORDER BY IdProducto, Orden")),
                  (QStringList{"-7|2|7|2|6|9|6", "-8|1|8|1|4|5|6", "-8|2|8|2|5|6|6"}));
        // 20 units at 9 and 10 at 11.
        const int luego = comprar(10, 11);
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 7"))).aTexto(4),
                  QStringLiteral("9.6667"));
        for (const auto& [deAntes, queda] : c.anulaciones) {
            anular(deAntes ? antes : luego);
            EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 7"))).aTexto(4),
                      QString::fromLatin1(queda))
                << (deAntes ? "tras anular la compra de antes" : "tras anular la compra de después");
        }
        // Taken again over what stands without the purchase before it.
        EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdMov, IdProducto, Orden, Anterior, Nuevo FROM CambiosCosto WHERE IdProducto = 7")),
                  QStringList{"-7|7|2|5|9"});
        EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, Costo FROM Productos ORDER BY IdProducto")),
                  (QStringList{"7|9", "8|6", "9|3"}));
    }
}

// A new database has no supplier: distributors' products get one that exists (the same at every
// import), so the catalogue lists them.
TEST_P(ImportacionCatalogo, DistribuidoresSinProveedorUno)
{
    EjecutarSql(QStringLiteral("DELETE FROM Proveedores"));
    for (const char* codigo : {"D1", "D2"}) {
        const auto r = importar({QStringLiteral("Sincro~Distribuidores~01/01/2024~01/01/2024"),
                                 QStringLiteral("Código de Barras~Código~Producto~Familia~Marca~Descripción~Precio~Nombre Precio~Cliente~"),
                                 QStringLiteral("~%1~Dulce %1~Bebidas~Sol~d~5.5~Precio1~General~").arg(QLatin1String(codigo))});
        ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Codigo, Proveedor FROM VWProductosPrecios ORDER BY Codigo")),
              (QStringList{"D1|[Ninguno]", "D2|[Ninguno]"}));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Proveedores")).toInt(), 1);
}

// A site whose brands are captioned "Proveedor" reads the file's "Marca" as the brand and its
// "Proveedor" as the supplier.
TEST_P(ImportacionCatalogo, MarcaYProveedorPorLosTitulosDelArchivo)
{
    SitioLectura s = prueba::Sitio();
    s.stDescripMarcas = QStringLiteral("Proveedor");
    s.stDescripFamilias = QStringLiteral("Marca");
    ArchivoLeido a;
    ASSERT_NO_THROW(a = prueba::Leer({kProd, kColsProd, QStringLiteral("111~N1~Nuevo~Lácteos~Vaca~leche~6~3.25~Directo~5.5~Precio1~1~x~General~Lechera~7~PD~")}, s));
    const auto r = ImportarArchivo(a, {});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT f.Familia, m.Marca, v.Proveedor FROM Productos p JOIN Familias f ON f.IdFamilia = p.IdFamilia "
                                        "JOIN Marcas m ON m.IdMarca = p.IdMarca JOIN Proveedores v ON v.IdProveedor = p.IdProveedor")),
              QStringList{"Lácteos|Vaca|Lechera"});
}

// A row naming a base product this site lacks refuses the whole file: one message, the rows
// before it gone too.
TEST_P(ImportacionCatalogo, DerivadoSinProductoBaseNoDejaNada)
{
    producto(7, QStringLiteral("A1"), QStringLiteral("Agua"), "4");
    const QString cols = QStringLiteral("Código Producto~Producto~Código de Barras~Código~Derivado~Descripción~UBase~Costo~Tipo Precio~Precio~Nombre Precio~CMin~Pred~Cliente~VR~");
    QStringList lineas{QStringLiteral("Sincro~Derivados~01/01/2024~01/01/2024"), cols};
    for (int i = 1; i <= 4; ++i)
        lineas << QStringLiteral("A1~Agua~~A1-%1~Agua %1~~%1~4~Directo~%1~Precio1~0~x~Nuevo tipo~1~").arg(i);
    lineas << QStringLiteral("X9~Falta~~X9-1~Falta uno~~1~4~Directo~1~Precio1~0~x~General~~");
    const auto r = importar(lineas);
    EXPECT_EQ(r.fin, FinImportacion::Rechazado);
    EXPECT_EQ(r.mensajes, QStringList{"No se encuentra el Producto Base: \rFalta\res necesario sicronizar los productos."});
    for (const char* t : {"Derivados", "Precios", "PreciosDescrip"})
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t)).toInt(), 0) << t;
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM TipoClientes")).toInt(), 1);

    // The same rows without the bad one: presentations with their prices, the minimum quantity
    // of a new presentation price 0.
    lineas.removeLast();
    ASSERT_EQ(importar(lineas).fin, FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT d.IdProducto, d.Codigo, d.Cantidad, d.Valor1, p.Precio, p.CMinima FROM Derivados d "
                                        "JOIN Precios p ON p.IdDerivado = d.IdDerivado WHERE d.Codigo = 'A1-2'")),
              QStringList{"7|A1-2|2|1|2|0"});
}

// The details of a combo are replaced as a whole; a row whose combo and component both are
// missing says both, the combo first.
TEST_P(ImportacionCatalogo, DetalleCombo)
{
    producto(2, QStringLiteral("C1"), QStringLiteral("Combo"), "0", 3);
    precio(1, 3, 2, 0, QStringLiteral("Precio1"), "20", 1, -1);
    producto(3, QStringLiteral("A1"), QStringLiteral("Agua"), "1");
    precio(2, 1, 3, 0, QStringLiteral("Grande"), "3", 1, -1);
    EjecutarSql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) VALUES (4, 2, 'S1', 'Servir', '', 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES (2, 1, 9, 1, 0, 5, 0, 1)"));
    const QString enc = QStringLiteral("Sincro~DetalleCombo~01/01/2024~01/01/2024");
    const QString cols = QStringLiteral("Código Base~Producto Base~Código~Producto~Cantidad~Precio~Orden~Tipo~");
    auto r = importar({enc, cols, QStringLiteral("C1~Combo~A1~Agua~2~Grande~1~PD~"), QStringLiteral("C1~Combo~S1~Servir~1~~2~~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden FROM DetalleCombo ORDER BY Orden")),
              (QStringList{"2|1|3|1|0|2|2|1", "2|1|4|2|0|1|0|2"}));

    r = importar({enc, cols, QStringLiteral("C1~Combo~A1~Agua~1~~1~PD~"), QStringLiteral("Z9~Sin combo~Q1~Sin parte~1~~1~PD~")});
    EXPECT_EQ(r.fin, FinImportacion::Rechazado);
    EXPECT_EQ(r.mensajes, (QStringList{"No se encuentra el Combo: \rSin combo\res necesario sicronizar los productos.",
                                       "No se encuentra el Producto: \rSin parte\res necesario sicronizar los productos."}));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleCombo")).toInt(), 2);
}

TEST_P(ImportacionCatalogo, ServiciosClientesYProveedores)
{
    const auto s = importar({QStringLiteral("Sincro~Servicios~01/01/2024~01/01/2024"),
                             QStringLiteral("Código~Servicio~Descripción~Costo~Tipo Precio~Precio~Nombre Precio~CMin~Pred~Cliente~"),
                             QStringLiteral("S1~Lavado~auto~1.5~%Descuento~10~Oferta~2~o~General~"),
                             QStringLiteral("S1~Lavado~auto~1.5~Directo~40~Precio1~1~x~General~")});
    ASSERT_EQ(s.fin, FinImportacion::Exito);
    // A discount before its service's predetermined price finds no base.
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProSer, IdTipo, Descripcion, Precio, TipoP, CMinima, Pred FROM Precios ORDER BY IdPrecio")),
              (QStringList{"1|2|Oferta|10|3|2|0", "1|2|Precio1|40|1|1|-1"}));

    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
                               "VALUES (3, 1, 'Ana', 'Paz', '', 'C/F', '', 1, 0, 0, ''), (-1, 1, 'Ruta', 'Uno', '', '77', '', 1, 0, 0, '')"));
    const auto c = importar({QStringLiteral("Sincro~Clientes~01/01/2024~01/01/2024"),
                             QStringLiteral("Código~Nombres~Apellidos~Dirección~Tel~Nit~Cliente~Crédito máximo~Dias crédito~"),
                             QStringLiteral("K1~Ana~Paz~Zona 2~555~C/F~Mayorista~~~"), QStringLiteral("K2~Beto~Ruiz~~~77~General~50~15~"),
                             QStringLiteral("K3~Otro~Nit~~~C/F~General~~~")});
    ASSERT_EQ(c.fin, FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdCliente, IdTipoC, Nombres, Direccion, Nit, CreditoMax, NDias, Codigo FROM Clientes ORDER BY IdCliente")),
              (QStringList{"-1|1|Ruta||77|0|0|", "1|1|CONSUMIDOR FINAL||C/F|0|0|1", "3|1|Ana|Zona 2|C/F|0|0|K1", "4|1|Beto||77|50|15|K2",
                           "5|1|Otro||C/F|0|0|K3"}));
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Cliente, Estado FROM TipoClientes WHERE IdTipoC > 1")), QStringList{"Mayorista|0"});

    const auto p = importar({QStringLiteral("Sincro~Proveedores~01/01/2024~01/01/2024"), QStringLiteral("Código~Proveedor~Dirección~Tel~Contacto~"),
                             QStringLiteral("P9~Distribuidora~Nueva~1~Eva~"), QStringLiteral("P8~Otra~~~~")});
    ASSERT_EQ(p.fin, FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProveedor, Codigo, Proveedor, Direccion, Estado FROM Proveedores ORDER BY IdProveedor")),
              (QStringList{"1|P9|Distribuidora|Nueva|1", "2|P8|Otra||1"}));
}

// A column the category needs, missing from the file, is an error that keeps nothing.
TEST_P(ImportacionCatalogo, ColumnaFaltanteEsError)
{
    const auto r = importar({QStringLiteral("Sincro~Servicios~01/01/2024~01/01/2024"), QStringLiteral("Código~Descripción~Costo~"),
                             QStringLiteral("S1~auto~1~")});
    EXPECT_EQ(r.fin, FinImportacion::Error);
    EXPECT_EQ(r.mensajes, QStringList{"Falta la columna \"Servicio\" en el archivo."});
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Servicios")).toInt(), 0);
}

// Services from a user who may not see costs come without "Costo": a service of this site keeps
// its cost, a new one starts at 0.
TEST_P(ImportacionCatalogo, ServiciosSinCostoConservanElDelSitio)
{
    EjecutarSql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) VALUES (4, 2, 'S1', 'Lavado', '', 7.5, 1)"));
    const auto r = importar({QStringLiteral("Sincro~Servicios~01/01/2024~01/01/2024"),
                             QStringLiteral("Código~Servicio~Descripción~Tipo Precio~Precio~Nombre Precio~CMin~Pred~Cliente~"),
                             QStringLiteral("S1~Lavado~nuevo~Directo~40~Precio1~1~x~General~"), QStringLiteral("S2~Pulido~~Directo~60~Precio1~1~x~General~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Codigo, Servicio, Descripcion, Costo FROM Servicios ORDER BY IdServicio")),
              (QStringList{"S1|Lavado|nuevo|7.5", "S2|Pulido||0"}));
}

// Quotes, brackets and SQL in names and values are stored as they are. (The file's line codec
// does not carry an apostrophe; the rows are given to the import as read.)
TEST_P(ImportacionCatalogo, TextosHostilesSeGuardanLiteralmente)
{
    const QString malo = QStringLiteral("O'Brien'); DROP TABLE Productos; --");
    ArchivoLeido a = prueba::Leer({QStringLiteral("Sincro~Proveedores~01/01/2024~01/01/2024"), QStringLiteral("Código~Proveedor~Dirección~Tel~Contacto~")});
    a.filas = {{QStringLiteral("x'"), malo, QStringLiteral("\"]"), QStringLiteral("';"), QStringLiteral("--")}};
    ASSERT_EQ(ImportarArchivo(a, {}).fin, FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Codigo, Proveedor, Direccion, Tel, Contacto FROM Proveedores WHERE IdProveedor = 2")),
              QStringList{QStringLiteral("x'|") + malo + QStringLiteral("|\"]|';|--")});
    EXPECT_TRUE(Dialecto::existeTabla(QStringLiteral("Productos")));

    const QString columna = QStringLiteral("Código\"; DROP TABLE Productos; --");
    ArchivoLeido r = prueba::Leer({QStringLiteral("Salas de Venta~Existencia~01/01/2024~01/01/2024"), QStringLiteral("a~b~Sala de Venta~Existencia~")});
    r.columnas = QStringList{columna, QStringLiteral("a']b"), QStringLiteral("Sala de Venta"), QStringLiteral("Existencia")};
    r.filas = {{QStringLiteral("1'"), QStringLiteral("x\"y"), QStringLiteral("Sala'1"), QStringLiteral("3")}};
    const auto rep = ImportarArchivo(r, {});
    ASSERT_EQ(rep.fin, FinImportacion::Exito) << rep.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT ") + esquema::ColumnaReportes(columna) + QStringLiteral(", ") +
                         esquema::ColumnaReportes(QStringLiteral("a']b")) + QStringLiteral(", ") + esquema::ColumnaReportes(QStringLiteral("Sala'1")) +
                         QStringLiteral(" FROM Reportes")),
              QStringList{"1'|x\"y|3"});
    EXPECT_TRUE(Dialecto::existeTabla(QStringLiteral("Productos")));
}

// The stock of two sites' rooms side by side: a product both report gets both rooms' columns
// in one row; one only the second reports gets its own row.
TEST_P(ImportacionCatalogo, ExistenciasDeDosSitios)
{
    const QString enc = QStringLiteral("Salas de Venta~Existencia~01/01/2024~01/01/2024");
    const QString cols = QStringLiteral("Código~Producto~Sala de Venta~Existencia~");
    OpcionesImportacion o;
    ASSERT_EQ(ImportarArchivo(prueba::Leer({enc, cols, QStringLiteral("A1~Agua~Central~5~"), QStringLiteral("B1~Pan~Central~2~"),
                                            QStringLiteral("A1~Agua~Anexo~1~")}),
                              o).fin,
              FinImportacion::Exito);
    ASSERT_EQ(ImportarArchivo(prueba::Leer({enc, cols, QStringLiteral("A1~Agua~Norte~7~"), QStringLiteral("C1~Sal~Norte~4~")}), o).fin,
              FinImportacion::Exito);
    QStringList cols2;
    for (const char* c : {"Código", "Producto", "Central", "Anexo", "Norte"}) cols2 << esquema::ColumnaReportes(QString::fromUtf8(c));
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdIdentidad, ") + cols2.join(QStringLiteral(", ")) + QStringLiteral(" FROM Reportes ORDER BY 2")),
              (QStringList{"EXISTENCIA|A1|Agua|5|1|7", "EXISTENCIA|B1|Pan|2|NULL|NULL", "EXISTENCIA|C1|Sal|NULL|NULL|4"}));
    EXPECT_FALSE(esquema::ExisteColumnaReportes(QStringLiteral("Existencia")));
    EXPECT_FALSE(esquema::ExisteColumnaReportes(QStringLiteral("Sala de Venta")));

    // Replacing starts afresh; another report with equal values keeps its own rows.
    o.reemplazarReportes = true;
    ASSERT_EQ(ImportarArchivo(prueba::Leer({QStringLiteral("Bodegas~Kardex~01/01/2024~01/01/2024"), QStringLiteral("Código~Producto~"),
                                            QStringLiteral("A1~Agua~")}),
                              o).fin,
              FinImportacion::Exito);
    o.reemplazarReportes = false;
    ASSERT_EQ(ImportarArchivo(prueba::Leer({QStringLiteral("Bodegas~Otro~01/01/2024~01/01/2024"), QStringLiteral("Código~Producto~"),
                                            QStringLiteral("A1~Agua~")}),
                              o).fin,
              FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdIdentidad FROM Reportes ORDER BY 1")), (QStringList{"KARDEX", "OTRO"}));
}

// A room or caption that differs from a stored column only in letter case is that column, on
// both databases.
TEST_P(ImportacionCatalogo, ReportesSinDistinguirMayusculas)
{
    const QString enc = QStringLiteral("Salas de Venta~Existencia~01/01/2024~01/01/2024");
    ASSERT_EQ(ImportarArchivo(prueba::Leer({enc, QStringLiteral("Código~Producto~Sala de Venta~Existencia~"), QStringLiteral("A1~Agua~Norte~5~")}), {}).fin,
              FinImportacion::Exito);
    const auto r = ImportarArchivo(prueba::Leer({enc, QStringLiteral("CÓDIGO~producto~Sala de Venta~Existencia~"), QStringLiteral("A1~Agua~NORTE~7~")}), {});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    // The key column is the program's own, unquoted: PostgreSQL keeps it in small letters.
    EXPECT_EQ(esquema::ColumnasReportes().mid(1), (QStringList{"Código", "Producto", "Norte"}));
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT * FROM Reportes")), QStringList{"EXISTENCIA|A1|Agua|7"});
}

// A caption longer than PostgreSQL keeps of a name (63 bytes, cut before a character it would
// split) is the same column at the next import of the file.
TEST_P(ImportacionCatalogo, ReporteConTituloLargoDosVeces)
{
    const QString largo = QStringLiteral("Existencia de la bodega central según el último conteo del físico");
    const QStringList archivo{QStringLiteral("Bodegas~Kardex~01/01/2024~01/01/2024"), QStringLiteral("Código~") + largo + QStringLiteral("~"),
                              QStringLiteral("A1~5~")};
    for (int vez = 0; vez < 2; ++vez) {
        const auto r = ImportarArchivo(prueba::Leer(archivo), {});
        ASSERT_EQ(r.fin, FinImportacion::Exito) << vez << " " << r.mensajes.join(QLatin1Char('\n')).toStdString();
    }
    const QString guardado = GetParam() == Motor::PostgreSQL ? QStringLiteral("Existencia de la bodega central según el último conteo del f") : largo;
    EXPECT_EQ(esquema::ColumnasReportes().mid(1), (QStringList{"Código", guardado}));
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT * FROM Reportes")), QStringList{"KARDEX|A1|5"});

    // Two captions that differ only past that point would be one column there: refused whole.
    const QString otro = largo + QStringLiteral(" anterior");
    const auto r = ImportarArchivo(prueba::Leer({archivo.at(0), QStringLiteral("Código~%1~%2~").arg(largo, otro), QStringLiteral("A2~6~7~")}), {});
    if (GetParam() == Motor::PostgreSQL) {
        EXPECT_EQ(r.fin, FinImportacion::Error);
        EXPECT_EQ(r.mensajes, QStringList{QStringLiteral("Las columnas \"%1\" y \"%2\" no se distinguen en la base de datos, que guarda "
                                                         "solo el principio de un nombre largo.")
                                              .arg(largo, otro)});
        EXPECT_EQ(FilasTexto(QStringLiteral("SELECT * FROM Reportes")), QStringList{"KARDEX|A1|5"});
    } else {
        EXPECT_EQ(r.fin, FinImportacion::Exito);
    }
}

// An apostrophe cannot cross the files' scrambling: the program's writer sends the grave accent
// the screens store for one, in captions and values alike, and the import stores that.
TEST_P(ImportacionCatalogo, ApostrofeDeUnReporteEscritoYLeido)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Bodegas_Kardex.pvk"));
    reportes::EscritorSincronizacion e(ruta);
    e.encabezado(QStringLiteral("Bodegas"), QStringLiteral("Kardex"), QDate(2024, 1, 1), QDate(2024, 1, 1));
    e.columnas({QStringLiteral("Código"), QStringLiteral("Cliente's")});
    e.fila({QStringLiteral("A'1"), QStringLiteral("O'Brien d'Arc")});
    e.terminar();
    const ArchivoLeido a = AbrirSincro(ruta, prueba::Sitio());
    EXPECT_EQ(a.columnas, (QStringList{"Código", "Cliente`s"}));
    ASSERT_EQ(a.filas.size(), 1u);
    EXPECT_EQ(a.filas[0], (QStringList{"A`1", "O`Brien d`Arc"}));
    ASSERT_EQ(ImportarArchivo(a, {}).fin, FinImportacion::Exito);
    EXPECT_EQ(esquema::ColumnasReportes().mid(1), (QStringList{"Código", "Cliente`s"}));
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT * FROM Reportes")), QStringList{"KARDEX|A`1|O`Brien d`Arc"});
}

// A row of nothing is not added, however often the file comes.
TEST_P(ImportacionCatalogo, ReporteSinFilasVacias)
{
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_EQ(ImportarArchivo(prueba::Leer({QStringLiteral("Bodegas~Kardex~01/01/2024~01/01/2024"), QStringLiteral("Código~Producto~"),
                                                QStringLiteral("A1~Agua~"), QStringLiteral("~~")}),
                                  {}).fin,
                  FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT * FROM Reportes")), QStringList{"KARDEX|A1|Agua"});
}

// Rows that name a product an earlier row of the same file added find it, by code in other
// letters, by a barcode a later row gave it, by name for a distributor, and change it and its
// price, though the import sends new rows in batches.
TEST_P(ImportacionCatalogo, FilasQueNombranUnProductoDelMismoArchivo)
{
    const auto r = importar({kProd, kColsProd, QStringLiteral("111~N1~Uno~Bebidas~Sol~d~1~2~Directo~3~Precio1~0~x~General~Distribuidora~0~PD~"),
                             QStringLiteral("222~n1~Uno bis~Bebidas~Sol~d~1~4~Directo~5~Precio1~0~x~General~Distribuidora~0~PD~"),
                             QStringLiteral("333~N3~Tres~Bebidas~Sol~d~1~6~Directo~7~Precio1~0~x~General~Distribuidora~0~PD~"),
                             QStringLiteral("222~~Uno ter~Bebidas~Sol~d~1~8~Directo~9~Precio1~0~x~General~Distribuidora~0~PD~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT p.IdProducto, p.Codigo, p.CodBar, p.Producto, p.Costo, r.Precio FROM Productos p "
                                        "JOIN Precios r ON r.IdProSer = p.IdProducto ORDER BY p.IdProducto, r.IdPrecio")),
              (QStringList{"1||222|Uno ter|8|9", "2|N3|333|Tres|6|7"}));

    const auto d = importar({QStringLiteral("Sincro~Distribuidores~01/01/2024~01/01/2024"),
                             QStringLiteral("Código de Barras~Código~Producto~Familia~Marca~Descripción~Precio~Nombre Precio~Cliente~"),
                             QStringLiteral("~D1~Dulce~Bebidas~Sol~d~5.5~Precio1~General~"), QStringLiteral("~~DULCE~Bebidas~Sol~d~6~Precio1~General~")});
    ASSERT_EQ(d.fin, FinImportacion::Exito) << d.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, Codigo, Producto, Costo FROM Productos WHERE IdProducto > 2")),
              QStringList{"3||DULCE|6"});
}

// A product of this site found by a code in other letters, or changed by a row so that its old
// code no longer finds it, is found as the database finds it at that row.
TEST_P(ImportacionCatalogo, ProductosCambiadosAntesEnElMismoArchivo)
{
    producto(6, QStringLiteral("ab1"), QStringLiteral("Minúsculas"), "4");
    producto(7, QStringLiteral("E1"), QStringLiteral("Viejo"), "4", 1, QStringLiteral("999"));
    const auto r = importar({kProd, kColsProd, QStringLiteral("~AB1~Mayúsculas~Bebidas~Sol~d~1~2~Directo~3~Precio1~0~x~General~Distribuidora~0~PD~"),
                             QStringLiteral("999~E2~Renombrado~Bebidas~Sol~d~1~4~Directo~5~Precio1~0~x~General~Distribuidora~0~PD~"),
                             QStringLiteral("~E1~Otro~Bebidas~Sol~d~1~6~Directo~7~Precio1~0~x~General~Distribuidora~0~PD~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT IdProducto, Codigo, CodBar, Producto, Costo FROM Productos ORDER BY IdProducto")),
              (QStringList{"6|AB1||Mayúsculas|2", "7|E2|999|Renombrado|4", "8|E1||Otro|6"}));
}

// Beyond ASCII the databases differ: PostgreSQL's comparison folds "Ñ" and "ñ", SQLite's does
// not. An import finds what the database finds.
TEST_P(ImportacionCatalogo, LetrasFueraDeAsciiComoLasComparaLaBase)
{
    const auto r = importar({kProd, kColsProd, QStringLiteral("~Ñ1~Año~Bebidas~Sol~d~1~2~Directo~3~Precio1~0~x~General~Distribuidora~0~PD~"),
                             QStringLiteral("~ñ1~año~Bebidas~Sol~d~1~4~Directo~5~Precio1~0~x~General~Distribuidora~0~PD~")});
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT p.IdProducto, p.Codigo, p.Costo, r.Precio FROM Productos p JOIN Precios r ON r.IdProSer = p.IdProducto "
                                        "ORDER BY p.IdProducto")),
              esSqlite() ? (QStringList{"1|Ñ1|2|3", "2|ñ1|4|5"}) : QStringList{"1|ñ1|4|5"});
}

// Another station adds a product under the key the import gave its second product while that
// row waited to be sent: the import runs again a row at a time, passing over the key, and
// keeps every row once with its prices. (SQLite lets no other station write meanwhile: there
// the import's own connection stands in, and its row goes with the undone attempt.)
TEST_P(ImportacionCatalogo, ClaveTomadaPorOtraEstacionMientrasEspera)
{
    const QString otra = QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                        "VALUES (2, 1, 'OTRA', 'De otra estación', 1, 1, 1) ON CONFLICT DO NOTHING");
    std::optional<prueba::OtraEstacion> estacion;
    if (!esSqlite()) estacion.emplace(datos_);
    OpcionesImportacion o;
    o.avance = [&](qint64 hechas, qint64) {
        if (hechas != 1) return;
        if (estacion) EXPECT_TRUE(estacion->ejecutar(otra)) << estacion->error;
        else EjecutarSql(otra);
    };
    QStringList lineas{kProd, kColsProd};
    for (int i = 1; i <= 3; ++i)
        for (const char* precio : {"Precio1~0~x", "Precio2~0~o"})
            lineas << QStringLiteral("75%1~P%1~Producto %1~Bebidas~Sol~d~1~2~Directo~%1~%2~General~Distribuidora~0~PD~").arg(i).arg(QLatin1String(precio));
    const auto r = ImportarArchivo(prueba::Leer(lineas), o);
    ASSERT_EQ(r.fin, FinImportacion::Exito) << r.mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT p.Codigo, p.Producto, r.Descripcion, r.Precio FROM Productos p LEFT JOIN Precios r "
                                        "ON r.IdProSer = p.IdProducto ORDER BY p.Codigo, r.Descripcion")),
              (QStringList{"OTRA|De otra estación|NULL|NULL", "P1|Producto 1|Precio1|1", "P1|Producto 1|Precio2|1", "P2|Producto 2|Precio1|2",
                           "P2|Producto 2|Precio2|2", "P3|Producto 3|Precio1|3", "P3|Producto 3|Precio2|3"}));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = 'OTRA'")).toInt(), 2);
}

ZELBO_INSTANCIAR_BD(ImportacionCatalogo);

// SQLite gathers no statistics by itself: a large import leaves them for the tables it filled.
TEST_P(ImportacionCatalogo, ImportacionGrandeDejaEstadisticasEnSQLite)
{
    if (GetParam() != Motor::SQLite) GTEST_SKIP() << "PostgreSQL gathers its own";
    QStringList lineas{kProd, kColsProd};
    for (int i = 1; i <= 1000; ++i)
        lineas << QStringLiteral("75%1~P%1~Producto %1~Bebidas~Sol~d~1~2~Directo~3~Precio1~0~x~General~Distribuidora~0~PD~").arg(i);
    ASSERT_EQ(importar(lineas).fin, FinImportacion::Exito);
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT DISTINCT tbl FROM sqlite_stat1 WHERE tbl IN ('Productos', 'Precios') ORDER BY tbl")),
              (QStringList{"Precios", "Productos"}));
}
