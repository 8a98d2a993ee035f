// The sale grid's keys and the header: removing lines (combo heads, collection members, the last
// line), back to the list price, the stock pop-up, rooms and sellers, the typed total, the
// suggested purchase order and the client's last prices.

#include "EntradaPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/OrdenSugerida.h"
#include "support/OtraEstacion.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableWidget>

using namespace prueba;
using namespace zelbo;

namespace {

class EntradaGrid : public PantallaEntrada {
protected:
    void tecla(int fila, int col, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        auto* g = control<QTableView>("mshVenta");
        g->setCurrentIndex(g->model()->index(fila - 1, col));
        QTest::keyClick(g, k, m);
    }
    /// Collection 40 of flavours 41 and 42 (3.00 each, 2.00 from 3 of the collection), each
    /// taken into it by the given quantity.
    void coleccion(double cantidad41, double cantidad42)
    {
        producto(40, QStringLiteral("Surtido"), 0, 1, 4);
        for (int id : {41, 42}) {
            producto(id, QStringLiteral("Sabor %1").arg(id), 1);
            existencia(id, 50);
            precio(id, id, 0, 3, 1, -1, 1);
            precio(id + 100, id, 0, 2, 1, 0, 1, 3); // from 3 of the collection
        }
        sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                           "VALUES (40, 1, 41, 1, 0, ?, 0, 41), (40, 1, 42, 1, 0, ?, 0, 42)"),
            {cantidad41, cantidad42});
    }
    QStringList descripciones()
    {
        QStringList r;
        for (int fila = 1; fila < f->venta().filas(); ++fila) r << grid(fila, 1).trimmed();
        return r;
    }
};
ZELBO_INSTANCIAR_BD(EntradaGrid);

// Delete on a combo head takes its whole group and nothing else; the last line leaves an empty
// sale with its discount gone and the room free again.
TEST_P(EntradaGrid, QuitarCabezaDeComboYUltimaLinea)
{
    combo(1);
    abrir();
    escribir("txtProducto", QStringLiteral("P2"));
    escribir("txtProducto", QStringLiteral("P50"));
    escribir("txtProducto", QStringLiteral("P50"));
    ASSERT_EQ(descripciones(), (QStringList{QStringLiteral("Café"), QStringLiteral("Menú"), QStringLiteral("Pan"),
                                            QStringLiteral("Menú"), QStringLiteral("Pan")}));
    tecla(2, 1, Qt::Key_Delete);
    EXPECT_EQ(descripciones(), (QStringList{QStringLiteral("Café"), QStringLiteral("Menú"), QStringLiteral("Pan")}));

    // A combo's component is not removed on its own.
    tecla(3, 1, Qt::Key_Delete);
    EXPECT_EQ(descripciones().size(), 3);

    tecla(2, 1, Qt::Key_Delete);
    f->venta().cyDescuento = Dinero(1);
    tecla(1, 1, Qt::Key_Delete);
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(f->venta().filas(), 2); // the emptied row stays
    EXPECT_EQ(control("txtDesc")->text(), QStringLiteral("Q 0.00"));
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 0.00"));
    EXPECT_TRUE(control<QComboBox>("dcbEgreso")->isEnabled());
}

// A product of a collection sold on its own leaves the collection's total lower, and the rest
// of the collection is priced for it.
TEST_P(EntradaGrid, QuitarMiembroDeColeccionRepreciaElResto)
{
    blColCombo = true;
    coleccion(1, 1);
    abrir();
    control("txtProducto")->setText(QStringLiteral("P41"));
    cantidad(QStringLiteral("2"));
    escribir("txtProducto", QStringLiteral("P42"));
    ASSERT_EQ(grid(1, 25), QStringLiteral("40"));
    EXPECT_EQ(grid(2, 2), QStringLiteral("2.00"));
    tecla(1, 1, Qt::Key_Delete);
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 2), QStringLiteral("3.00"));
}

// Delete on the price goes back to the list price (red when it leaves no margin); Insert puts
// an empty row above the line; F2 on the quantity shows the room's stock.
TEST_P(EntradaGrid, PrecioDeListaInsertarYExistencia)
{
    abrir();
    escribir("txtProducto", QStringLiteral("P2"));
    f->venta().linea(1).precio.poner(Dinero(1), stFormatoPrecio);
    f->venta().linea(1).precioElegido = QStringLiteral("1");
    tecla(1, 2, Qt::Key_Delete);
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.50"));
    EXPECT_EQ(grid(1, 30), QStringLiteral("0"));
    auto* g = control<QTableView>("mshVenta");
    EXPECT_FALSE(g->model()->index(0, 2).data(Qt::ForegroundRole).isValid());

    tecla(1, 0, Qt::Key_F2);
    auto* caja = f->findChild<QPlainTextEdit*>(QStringLiteral("txtDescripcion"));
    ASSERT_NE(caja, nullptr);
    EXPECT_TRUE(caja->isVisible());
    EXPECT_EQ(caja->toPlainText(), QStringLiteral("Existencia: 10\n"));
    EXPECT_FALSE(f->blTeclasActivas);
    QTest::keyClick(caja, Qt::Key_Escape);
    EXPECT_FALSE(caja->isVisible());

    tecla(1, 1, Qt::Key_Insert);
    EXPECT_EQ(f->venta().filas(), 3);
    EXPECT_EQ(grid(1, 1), QString());
    EXPECT_EQ(grid(2, 1), QStringLiteral("Café"));
    tecla(1, 1, Qt::Key_Delete);
    EXPECT_EQ(f->venta().filas(), 2);
}

// Rooms by role, sellers by room, and the route seller's switch to his own client.
TEST_P(EntradaGrid, SalasVendedoresYRutero)
{
    sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (2, 'Taller', 3, 1), (3, 'Especial', 6, 1), "
                       "(4, 'Camión', -7, 0), (5, 'Cerrada', 2, 0)"));
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado, Codigo) VALUES "
                       "(7, 'Rita', 'Ruta', 0, 1, 'R7'), (8, 'Sara', 'Sala', 1, 1, 'S8'), (9, 'Otto', 'Otro', 2, 1, 'O9'), "
                       "(10, 'Inés', 'Inactiva', 1, 0, 'I10')"));
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado) "
                       "VALUES (-7, 1, 'Rita', 'Ruta', '', 'R7', '', 1)"));
    blRuteros = true;
    blFacturarVendedor = false;
    inRolUsuario = 1;
    blTaller = true;
    abrir();
    auto* salas = control<QComboBox>("dcbEgreso");
    QStringList nombres;
    for (int i = 0; i < salas->count(); ++i) nombres << salas->itemText(i);
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Sala"), QStringLiteral("Taller"), QStringLiteral("Especial")}));

    auto* vendedores = control<QComboBox>("dcbVendedor");
    QStringList lista;
    for (int i = 0; i < vendedores->count(); ++i) lista << vendedores->itemText(i);
    EXPECT_EQ(lista, (QStringList{QStringLiteral("(Ninguno)"), QStringLiteral("Rita Ruta"), QStringLiteral("Sara Sala")}));
    vendedores->setCurrentIndex(2);
    salas->setCurrentIndex(1);
    EXPECT_EQ(vendedores->currentText(), QStringLiteral("(Ninguno)"));
    vendedores->setCurrentIndex(vendedores->findData(7));
    EXPECT_TRUE(f->pblEsRutero);
    EXPECT_EQ(f->venta().lnIdClienteVenta, -7);
    EXPECT_EQ(control("txtCliente")->text(), QStringLiteral("Rita Ruta"));
    EXPECT_EQ(control("txtCodigoV")->text(), QStringLiteral("R7"));
    salas->setCurrentIndex(0);
    EXPECT_EQ(vendedores->currentData().toInt(), 7); // a route seller belongs to every room
    vendedores->setCurrentIndex(vendedores->findData(8));
    EXPECT_FALSE(f->pblEsRutero);

    int rutero = -7;
    f->CargarSalas(rutero);
    EXPECT_EQ(rutero, 7);
    EXPECT_EQ(salas->currentText(), QStringLiteral("Rutero"));

    // The station's room comes back; without it the first of the list.
    inRolUsuario = 0;
    GuardarRegistro(QStringLiteral("SalaVentas"), QStringLiteral("2"), 3, QStringLiteral("Ventas"));
    rutero = 0;
    f->CargarSalas(rutero);
    EXPECT_EQ(salas->currentText(), QStringLiteral("Taller"));
    GuardarRegistro(QStringLiteral("SalaVentas"), QStringLiteral("3"), 3, QStringLiteral("Ventas"));
    f->CargarSalas(rutero);
    EXPECT_EQ(salas->currentText(), QStringLiteral("Sala"));

    f->blPreview = true;
    f->HabilitarCampos(false);
    EXPECT_FALSE(control("txtProducto")->isEnabled());
    EXPECT_TRUE(f->blCamposHabilitados);
}

// The typed total is spread over the lines by their share; a second Enter keeps the discounts
// whole; a sale discount must go first.
TEST_P(EntradaGrid, TotalEscrito)
{
    articulo(60, QStringLiteral("Uno"), 1, 60, 10);
    articulo(61, QStringLiteral("Dos"), 1, 40, 10);
    articulo(62, QStringLiteral("Tres"), 1, 10, 10);
    abrir();
    escribir("txtProducto", QStringLiteral("P60"));
    escribir("txtProducto", QStringLiteral("P61"));
    auto* total = control("txtTotal");
    EXPECT_TRUE(total->isReadOnly());
    QTest::keyClick(total, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_FALSE(total->isReadOnly());
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        total->setText(QStringLiteral("90"));
        QTest::keyClick(total, Qt::Key_Return);
        EXPECT_EQ(grid(1, 2), QStringLiteral("54.00"));
        EXPECT_EQ(grid(2, 2), QStringLiteral("36.00"));
        EXPECT_EQ(grid(1, 3), QStringLiteral("6.00"));
        EXPECT_EQ(grid(2, 3), QStringLiteral("4.00"));
        EXPECT_EQ(total->text(), QStringLiteral("Q 90.00"));
    }

    f->NuevaVenta();
    control("txtProducto")->setText(QStringLiteral("P62"));
    cantidad(QStringLiteral("3"));
    total->setReadOnly(false);
    total->setText(QStringLiteral("25"));
    QTest::keyClick(total, Qt::Key_Return);
    EXPECT_EQ(grid(1, 2), QStringLiteral("8.33"));
    EXPECT_EQ(total->text(), QStringLiteral("Q 24.99"));

    total->setReadOnly(true);
    f->venta().cyDescuento = Dinero(5);
    guion->responder(Respuesta::Aceptar);
    QTest::keyClick(total, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe eliminar el descuento.")});
    EXPECT_TRUE(total->isReadOnly());
}

// Ctrl+A: the first of the day writes the log row, the order and its line together; the same
// item again adds to the line; a real order dated today is left alone.
TEST_P(EntradaGrid, OrdenSugerida)
{
    const QDate hoy = QDate::currentDate();
    sql(QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, IdMov, IdProveedor, Fecha, Estado) VALUES (1, 0, 1, ?, 1)"), {hoy});
    abrir();
    control("txtProducto")->setText(QStringLiteral("P2"));
    cantidad(QStringLiteral("2"));
    for (int vez = 0; vez < 2; ++vez) {
        guion->responder(Respuesta::Si).responder(Respuesta::No).responder(Respuesta::Aceptar);
        tecla(1, 0, Qt::Key_A, Qt::ControlModifier);
    }
    EXPECT_EQ(mensajes().last(), QStringLiteral("Se ha agregado el producto \ra la Orden de Compra sugerida."));
    QSqlQuery o = EjecutarSql(QStringLiteral("SELECT o.IdOrden, o.Estado, m.Descripcion, d.IdProducto, d.Cantidad, d.IdCliente, "
                                             "d.Estado, d.Precio FROM OrdenesCompra o JOIN Movimientos m ON m.IdMov = o.IdMov "
                                             "JOIN DetalleOrdenCompra d ON d.IdOrden = o.IdOrden ORDER BY o.IdOrden"));
    ASSERT_TRUE(o.next());
    EXPECT_EQ(o.value(0).toInt(), 2);
    EXPECT_EQ(o.value(1).toInt(), -1);
    EXPECT_EQ(o.value(2).toString(), QStringLiteral("Creación Orden de Compra sugerida"));
    EXPECT_EQ(o.value(3).toInt(), 2);
    EXPECT_EQ(o.value(4).toDouble(), 4);
    EXPECT_EQ(o.value(5).toInt(), -1);
    EXPECT_EQ(o.value(6).toInt(), 0);
    EXPECT_EQ(Dinero::desdeVariant(o.value(7)), Dinero::desdeDouble(1.25));
    EXPECT_FALSE(o.next());
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleOrdenCompra WHERE IdOrden = 1")).toInt(), 0);

    // Cancel at the confirmation writes nothing.
    f->DatosCliente(0);
    guion->responder(Respuesta::Cancelar);
    tecla(1, 0, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT SUM(Cantidad) FROM DetalleOrdenCompra")).toDouble(), 4);
}

// Last prices: the client's own sales of the item, newest first, five at most; a namesake's
// sales and annulled sales are not listed.
TEST_P(EntradaGrid, UltimosPreciosDelCliente)
{
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado) VALUES "
                       "(2, 1, 'Ana', 'López', '', '1', '', 1), (3, 1, 'Ana', 'López', '', '2', '', 1)"));
    sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                       "VALUES (1, 0, 1, ?, '10:00', '', '')"),
        {QDate(2026, 1, 1)});
    struct Venta {
        int id, cliente, estado, dia;
        double monto;
    };
    const QList<Venta> ventas{{1, 2, 1, 1, 10}, {2, 2, 1, 2, 11}, {3, 2, 6, 3, 12}, {4, 2, 1, 4, 13}, {5, 2, 1, 5, 14},
                              {6, 2, 1, 6, 15}, {7, 3, 1, 7, 99}, {8, 2, 0, 8, 98}};
    for (const Venta& v : ventas) {
        sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                           "VALUES (?, 1, 1, ?, 1, ?, ?, ?, 0, ?)"),
            {v.id, v.cliente, QString::number(v.id), QDate(2026, 1, v.dia), v.monto * 2, v.estado});
        sql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, "
                           "Costo) VALUES (?, ?, 1, 2, 0, 2, ?, 0, 1)"),
            {v.id, v.id, v.monto * 2});
    }
    abrir();
    escribir("txtProducto", QStringLiteral("P2"));
    f->DatosCliente(2);
    tecla(1, 1, Qt::Key_F2, Qt::ShiftModifier);
    auto* lista = control<QTableWidget>("dgrVentas");
    EXPECT_TRUE(lista->isVisible());
    QStringList precios;
    for (int r = 0; r < lista->rowCount(); ++r) precios << lista->item(r, 7)->text();
    EXPECT_EQ(precios, (QStringList{QStringLiteral("Q 15.00"), QStringLiteral("Q 14.00"), QStringLiteral("Q 13.00"),
                                    QStringLiteral("Q 12.00"), QStringLiteral("Q 11.00")}));
    QTest::keyClick(lista, Qt::Key_Escape);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(f->blTeclasActivas);
}

} // namespace

namespace {

// The pop-ups over a price: the price list (a row whose minimum quantity the line does not
// reach is refused), the unit cost for a supervisor and the cost in letters for anyone.
TEST_P(EntradaGrid, ListaDePreciosYCostos)
{
    precio(3, 2, 0, 1.2, 1, 0, 1, 10);
    precio(4, 2, 0, 1.4, 1, 0, 1, 0);
    abrir();
    control("txtProducto")->setText(QStringLiteral("P2"));
    cantidad(QStringLiteral("3"));
    auto* precios = control<QTableWidget>("dgrPrecios");
    auto elegir = [&](const QString& id) {
        tecla(1, 2, Qt::Key_F2);
        ASSERT_TRUE(precios->isVisible());
        for (int r = 0; r < precios->rowCount(); ++r)
            if (precios->item(r, 0)->text() == id) precios->setCurrentCell(r, 0);
        QTest::keyClick(precios, Qt::Key_Return);
        EXPECT_FALSE(precios->isVisible());
    };
    guion->responder(Respuesta::Aceptar);
    elegir(QStringLiteral("3"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El precio no aplica\ra cantidades menores a 10")});
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.50"));
    elegir(QStringLiteral("4"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.40"));
    EXPECT_EQ(grid(1, 4), QStringLiteral("4.20"));
    EXPECT_EQ(grid(1, 30), QStringLiteral("1"));

    for (auto [modificador, nombre] : {std::pair{Qt::AltModifier, "txtCostoCod"}, std::pair{Qt::ControlModifier, "txtCostoU"}}) {
        SCOPED_TRACE(nombre);
        tecla(1, 2, Qt::Key_F2, modificador);
        QLineEdit* caja = control(nombre);
        ASSERT_TRUE(caja->isVisible());
        EXPECT_EQ(caja->text(), QStringLiteral("1.25"));
        EXPECT_FALSE(f->blTeclasActivas);
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_FALSE(caja->isVisible());
        EXPECT_TRUE(f->blTeclasActivas);
    }
}

// Minus on an item of a collection sold on its own puts another item of the collection in
// its place, with the quantity and price the collection gives it.
TEST_P(EntradaGrid, ReemplazarArticuloDeColeccion)
{
    producto(40, QStringLiteral("Surtido"), 0, 1, 4);
    articulo(41, QStringLiteral("Fresa"), 1, 3, 50);
    articulo(42, QStringLiteral("Limón"), 1, 3, 50);
    precio(142, 42, 0, 2.5, 1, 0, 1);
    sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                       "VALUES (40, 1, 41, 1, 0, 1, 41, 1), (40, 1, 42, 1, 0, 2, 142, 2)"));
    abrir();
    escribir("txtProducto", QStringLiteral("P41"));
    f->venta().linea(1).coleccion.poner(40); // as the collection's own choice marks it
    lista.respuestas.append({-1, {0}, {}});
    tecla(1, 1, Qt::Key_Minus);
    EXPECT_EQ(grid(1, 1), QStringLiteral("Fresa"));
    lista.respuestas.append({42, {0}, QStringLiteral("Limón")});
    tecla(1, 1, Qt::Key_Minus);
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 1), QStringLiteral("Limón"));
    EXPECT_EQ(grid(1, 0), QStringLiteral("2"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("2.50"));
    EXPECT_EQ(lista.aperturas.last().tipo, 35);
}

// Replacing an item of a collection takes the old quantity out of the collection's total: one
// unit replaced by two leaves a total of 2, priced for 2, not at the price from 3.
TEST_P(EntradaGrid, ReemplazoRecuentaLaColeccion)
{
    blColCombo = true;
    coleccion(1, 2);
    abrir();
    escribir("txtProducto", QStringLiteral("P41"));
    ASSERT_EQ(grid(1, 25), QStringLiteral("40"));
    lista.respuestas.append({42, {0}, QStringLiteral("Sabor 42")});
    tecla(1, 1, Qt::Key_Minus);
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 0), QStringLiteral("2"));
    ASSERT_EQ(f->venta().rsColecciones.size(), 1u);
    EXPECT_EQ(f->venta().rsColecciones.front().second, 2);
    EXPECT_EQ(grid(1, 2), QStringLiteral("3.00"));
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 6.00"));
}

// Delete on a text line takes the sale's discount away, and the total rises with it.
TEST_P(EntradaGrid, QuitarTextoDevuelveElTotal)
{
    abrir();
    escribir("txtProducto", QStringLiteral("P2"));
    escribir("txtProducto", QStringLiteral("P2"));
    ASSERT_EQ(lineas(), 2);
    // A continuation row of a wrapped description, as the document's fitting leaves it.
    ventas::LineaVenta texto;
    texto.descripcion = QStringLiteral("  del Café");
    f->venta().lineas.push_back(texto);
    f->venta().cyDescuento = Dinero(1);
    f->CalcularTotales();
    ASSERT_EQ(control("txtTotal")->text(), QStringLiteral("Q 2.00"));
    tecla(3, 1, Qt::Key_Delete);
    EXPECT_EQ(descripciones(), (QStringList{QStringLiteral("Café"), QStringLiteral("Café")}));
    EXPECT_EQ(control("txtDesc")->text(), QStringLiteral("Q 0.00"));
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 3.00"));
}

// Two stations asking at once for the day's suggested order make one: the second waits for the
// first one's order and adds its line there.
TEST_P(EntradaGrid, OrdenSugeridaDeDosEstaciones)
{
    const QDate hoy = QDate::currentDate();
    int orden = 0;
    EXPECT_EQ(GanaOtraEstacion(datos_,
                               {QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, IdMov, Fecha, Estado) VALUES (9, 0, '%1', -1)")
                                    .arg(hoy.toString(Qt::ISODate))},
                               [&] {
                                   try {
                                       ventas::LineaSugerida l;
                                       l.idProducto = 2;
                                       l.cantidad = 1;
                                       orden = ventas::AgregarAOrdenSugerida(l, hoy, 1);
                                   } catch (const ErrorBaseDatos& e) {
                                       ADD_FAILURE() << e.what();
                                   }
                               }),
              "");
    EXPECT_EQ(orden, 9);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM OrdenesCompra WHERE Estado = -1")).toInt(), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdOrden FROM DetalleOrdenCompra")).toInt(), 9);
}

// Lowering a combo's head lowers the components that went with it; a component of another
// quantity keeps its own.
TEST_P(EntradaGrid, CantidadDeCabezaDeCombo)
{
    combo(1);
    abrir();
    control("txtProducto")->setText(QStringLiteral("P50"));
    cantidad(QStringLiteral("3"));
    ASSERT_EQ(lineas(), 2);
    teclaEnGrid(1, 0, Qt::Key_2, QStringLiteral("2"));
    QLineEdit* editor = control("txtCantidad");
    ASSERT_TRUE(editor->isVisible());
    editor->setText(QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid(1, 0), QStringLiteral("2"));
    EXPECT_EQ(grid(2, 0), QStringLiteral("2"));
}

// Enter on a product's description offers its presentations; Enter on one adds a unit of it.
TEST_P(EntradaGrid, DerivadosDesdeLaDescripcion)
{
    blDerivados = true;
    derivado(20, 2, QStringLiteral("Par"), 2);
    precio(20, 2, 20, 2.8, 1, -1, 1);
    articulo(3, QStringLiteral("Té"), 1, 2, 10);
    abrir();
    escribir("txtProducto", QStringLiteral("P3"));
    guion->responder(Respuesta::Aceptar);
    tecla(1, 1, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Producto sin derivados")});

    escribir("txtProducto", QStringLiteral("P2"));
    tecla(2, 1, Qt::Key_Return);
    auto* lista = control<QTableWidget>("mshDerivados");
    ASSERT_TRUE(lista->isVisible());
    EXPECT_FALSE(f->blTeclasActivas);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_TRUE(f->blTeclasActivas);
    ASSERT_EQ(lineas(), 3);
    EXPECT_EQ(grid(3, 1), QStringLiteral("Par"));
    EXPECT_EQ(grid(3, 0), QStringLiteral("1"));
}

} // namespace
