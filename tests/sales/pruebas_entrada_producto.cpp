// The product field by keys: codes, bar codes, priced labels, presentations and services, the
// mode switch and its setting, description searches, collections, quantity-first entry on the
// terminal and combo loading with its undo.

#include "EntradaPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/frmLista2.h"
#include "search/frmLista.h"

#include <QPushButton>
#include <QStandardItemModel>

using namespace prueba;
using namespace zelbo;

namespace {

class EntradaProducto : public PantallaEntrada {
protected:
    /// A terminal station on document 2 whose sale has been started: the terminal's product and
    /// quantity boxes take the entry.
    void abrirTerminal()
    {
        blEquipoAutorizado = true;
        inCaja = 1;
        sql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2")); // the new database's own document 2 makes way
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 2, 0)"));
        lnDocVenta = 2;
        guion->responder(Respuesta::Aceptar); // the register has no authorised range here
        abrir();
        f->findChild<QPushButton*>(QStringLiteral("btnAceptar"))->setEnabled(true);
        control("txtProducto")->hide();
        control("txtCantidadP")->hide();
        control("txtProductoF")->show();
        control("txtCantidadPF")->show();
    }
    static void servicio(int id, const QString& codigo, int estado = 1)
    {
        sql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                           "VALUES (?, 2, ?, 'Lavado', 'Lavado completo', 5, ?)"),
            {id, codigo, estado});
        sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                           "CMinima, Pred, Estado, TipoPago) VALUES (?, 2, ?, 0, 1, 'Servicio', 15, 1, 0, -1, 1, 0)"),
            {90 + id, id});
    }
};
ZELBO_INSTANCIAR_BD(EntradaProducto);

// Each kind of code typed with Enter: the line it gives (or the message), the field and the
// quantity box afterwards.
TEST_P(EntradaProducto, CodigosPorTipo)
{
    sql(QStringLiteral("UPDATE Productos SET CodBar = '7501' WHERE IdProducto = 2"));
    derivado(20, 2, QStringLiteral("Par"), 2);
    precio(20, 2, 20, 2.8, 1, -1, 1);
    producto(5, QStringLiteral("Queso"), 5, 100);
    sql(QStringLiteral("UPDATE Productos SET Codigo = '123456', CodBar = '123456######' WHERE IdProducto = 5"));
    precio(5, 5, 0, 10.0, 1, -1, 1);
    existencia(5, 1000);
    producto(6, QStringLiteral("Jamón"), 5, 100);
    sql(QStringLiteral("UPDATE Productos SET Codigo = '654321', CodBar = '654321######' WHERE IdProducto = 6"));
    producto(7, QStringLiteral("Viejo"));
    sql(QStringLiteral("UPDATE Productos SET Estado = 0 WHERE IdProducto = 7"));
    derivado(30, 2, QStringLiteral("Caja"), 6, 0);
    servicio(1, QStringLiteral("S1"));
    servicio(2, QStringLiteral("S2"), 0);
    blPesoDeProductos = true;
    blUnidades = true;
    abrir();

    struct Caso {
        QString codigo, mensaje, descripcion, cantidad, campoDespues;
    };
    const QList<Caso> casos{
        {QStringLiteral("P2"), {}, QStringLiteral("Café"), QStringLiteral("1"), {}},
        {QStringLiteral("7501"), {}, QStringLiteral("Café"), QStringLiteral("1"), {}},
        {QStringLiteral("D20"), {}, QStringLiteral("Par"), QStringLiteral("1"), {}},
        {QStringLiteral("S1"), {}, QStringLiteral("Lavado"), QStringLiteral("1"), {}},
        // 0250 hundredths at 10.00 each.
        {QStringLiteral("123456702500"), {}, QStringLiteral("Queso"), QStringLiteral("0.25"), {}},
        {QStringLiteral("654321702500"), QStringLiteral("Producto sin precio."), {}, {}, QStringLiteral("654321702500")},
        {QStringLiteral("P7"), QStringLiteral("El Producto esta deshabilitado."), {}, {}, {}},
        {QStringLiteral("D30"), QStringLiteral("El Producto esta deshabilitado."), {}, {}, {}},
        {QStringLiteral("S2"), QStringLiteral("El Servicio esta deshabilitado."), {}, {}, {}},
        {QStringLiteral("NOEXISTE"), QStringLiteral("El Código no existe."), {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        f->NuevaVenta();
        if (!c.mensaje.isEmpty()) guion->responder(Respuesta::Aceptar);
        escribir("txtProducto", c.codigo);
        EXPECT_EQ(mensajes(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_EQ(lineas(), c.descripcion.isEmpty() ? 0 : 1);
        if (!c.descripcion.isEmpty()) {
            EXPECT_EQ(grid(1, 1), c.descripcion);
            EXPECT_EQ(grid(1, 0), c.cantidad);
        }
        EXPECT_EQ(control("txtProducto")->text(), c.campoDespues);
        // Back to one for the next code, shown with the two decimals of Unidades.
        EXPECT_EQ(control("txtCantidadP")->text(), QStringLiteral("1.00"));
    }
    // A service is priced as a line of its own.
    f->NuevaVenta();
    escribir("txtProducto", QStringLiteral("S1"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("15.00"));
    EXPECT_EQ(grid(1, 7), QStringLiteral("2"));

    // A typed quantity goes with the code: code, quantity 3, Enter in the quantity box.
    f->NuevaVenta();
    control("txtProducto")->setText(QStringLiteral("P2"));
    cantidad(QStringLiteral("3"));
    EXPECT_EQ(grid(1, 0), QStringLiteral("3"));
    EXPECT_EQ(control("txtCantidadP")->text(), QStringLiteral("1.00"));

    // Enter on an empty field does nothing.
    escribir("txtProducto", QStringLiteral("   "));
    EXPECT_EQ(lineas(), 1);
    EXPECT_TRUE(mensajes().isEmpty());
}

// A scanned product's stock is this room's, summed over its lots, and only an enabled product
// the room holds sells with stock checked; without the check the other room's product sells.
TEST_P(EntradaProducto, EscaneoConLaExistenciaDeLaSala)
{
    sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (2, 'Bodega', 2, 1)"));
    articulo(8, QStringLiteral("Ajeno"), 1, 4, 0);
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET IdPVenta = 2, Existencia = 50 WHERE IdProducto = 8"));
    articulo(9, QStringLiteral("Lotes"), 1, 4, 1);
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 9, 2, 2)"));
    existencia(9, 40, 2);
    abrir();

    struct Caso {
        QString codigo, cantidad, mensaje;
        bool sinExistencia;
        int lineas;
    };
    const QList<Caso> casos{
        {QStringLiteral("P8"), QStringLiteral("1"), QStringLiteral("Producto sin existencia en\rSala"), false, 0},
        {QStringLiteral("P9"), QStringLiteral("4"), QStringLiteral("No hay suficiente existencia. "), false, 0},
        {QStringLiteral("P9"), QStringLiteral("3"), {}, false, 1},
        {QStringLiteral("P8"), QStringLiteral("1"), {}, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString() + " x " + c.cantidad.toStdString());
        blVentaSinExist = c.sinExistencia;
        f->NuevaVenta();
        if (!c.mensaje.isEmpty()) guion->responder(Respuesta::Aceptar);
        control("txtProducto")->setText(c.codigo);
        cantidad(c.cantidad);
        EXPECT_EQ(mensajes(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_EQ(lineas(), c.lineas);
        if (c.lineas == 1) { EXPECT_EQ(grid(1, 0), c.cantidad); }
    }
    // The next scan of the same product reads its stock again: all 3 are on the sale.
    blVentaSinExist = false;
    f->NuevaVenta();
    control("txtProducto")->setText(QStringLiteral("P9"));
    cantidad(QStringLiteral("3"));
    guion->responder(Respuesta::Aceptar);
    escribir("txtProducto", QStringLiteral("P9"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay suficiente existencia. ")});
    EXPECT_EQ(grid(1, 0), QStringLiteral("3"));
}

// F2, Right or Left switch the mode and empty the field; the station keeps the mode, and a
// station that has none opens in description mode.
TEST_P(EntradaProducto, CambioDeModoYSuAjuste)
{
    GuardarRegistro(QStringLiteral("Select"), QString(), 3, QStringLiteral("Ventas"));
    abrir();
    auto* modo = control<QLabel>("lblProd");
    EXPECT_EQ(modo->text(), QStringLiteral("Descripción"));
    auto* campo = control("txtProducto");
    campo->setText(QStringLiteral("abc"));
    QTest::keyClick(campo, Qt::Key_F2);
    EXPECT_EQ(modo->text(), QStringLiteral("Código"));
    EXPECT_EQ(campo->text(), QString());
    QTest::keyClick(campo, Qt::Key_Right);
    EXPECT_EQ(modo->text(), QStringLiteral("Descripción"));
    QTest::keyClick(campo, Qt::Key_Left);
    EXPECT_EQ(modo->text(), QStringLiteral("Código"));
    control<QPushButton>("btnBusqueda")->click();
    EXPECT_EQ(modo->text(), QStringLiteral("Descripción"));
    EXPECT_EQ(control<QLabel>("lblProdF")->text(), QStringLiteral("Descripción"));
    QTest::keyClick(campo, Qt::Key_F2);
    f.reset();
    abrir();
    EXPECT_EQ(control<QLabel>("lblProd")->text(), QStringLiteral("Código"));
}

// Description mode: every key opens the list (kind 28, or 50 with CodigoCosto) with the text
// so far and the room; the key is not typed. A chosen product waits for its quantity; a price
// taken in the list prices it.
TEST_P(EntradaProducto, BusquedaPorDescripcion)
{
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Descripción"), 3, QStringLiteral("Ventas"));
    precio(3, 2, 0, 1.2, 1, 0, 1);
    abrir();
    auto* campo = control("txtProducto");
    campo->setText(QStringLiteral("ca"));
    lista.respuestas.append({-1, {}, QStringLiteral("ca")});
    QTest::keyClicks(campo, QStringLiteral("f"));
    // The list opens once the typing pauses, with every key typed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lista.aperturas.size() == 1; }));
    EXPECT_EQ(lista.aperturas[0].tipo, 28);
    EXPECT_EQ(lista.aperturas[0].texto, QStringLiteral("caf~1"));
    EXPECT_EQ(campo->text(), QStringLiteral("ca"));
    EXPECT_EQ(lineas(), 0);

    // The list's price consultation leaves the price the supervisor took on the shared list.
    lista.respuestas.append({2, {0, 1}, QStringLiteral("Café")});
    frmLista::instancia().llnIDPrecioBusqueda = 55;
    RegistrarBuscarEnLista([this](quint8 tipo, const QString& texto, int& id) {
        lista.aperturas.append({tipo, texto});
        EXPECT_EQ(frmLista::instancia().llnIDPrecioBusqueda, 0); // cleared before the list opens
        frmLista::instancia().llnIDPrecioBusqueda = 3;
        id = 2;
        lnIdsExtra = {0, 1};
        return QStringLiteral("Café");
    });
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_EQ(lista.aperturas.last().texto, QStringLiteral("ca~1"));
    EXPECT_EQ(lineas(), 0);
    cantidad(QStringLiteral("4"));
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 0), QStringLiteral("4"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.20"));

    stCodigoCosto = QStringLiteral("ABCDEFGHIJ");
    RegistrarBuscarEnLista([this](quint8 tipo, const QString& texto, int& id) {
        lista.aperturas.append({tipo, texto});
        id = 0;
        return QString();
    });
    guion->responder(Respuesta::Aceptar);
    const auto antes = lista.aperturas.size();
    QTest::keyClicks(campo, QStringLiteral("x"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lista.aperturas.size() == antes + 1; }));
    EXPECT_EQ(lista.aperturas.last().tipo, 50);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El Producto no existe.")});
}

// A collection by code takes one part from its list; by description the split adds a line per
// part with a quantity; cancelling either adds nothing.
TEST_P(EntradaProducto, ColeccionPorCodigoYPorReparto)
{
    producto(40, QStringLiteral("Surtido"), 0, 1, 4);
    producto(41, QStringLiteral("Fresa"), 1);
    producto(42, QStringLiteral("Limón"), 1);
    precio(41, 41, 0, 3, 1, -1, 1);
    precio(42, 42, 0, 3, 1, -1, 1);
    existencia(41, 20);
    existencia(42, 20);
    for (int parte : {41, 42})
        sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                           "VALUES (40, 1, ?, 1, 0, 1, 0, ?)"),
            {parte, parte});
    abrir();

    lista.respuestas.append({-1, {}, {}});
    escribir("txtProducto", QStringLiteral("P40"));
    EXPECT_EQ(lista.aperturas.at(0).tipo, 35);
    EXPECT_EQ(lista.aperturas.at(0).texto, QStringLiteral("~40"));
    EXPECT_EQ(control("txtProducto")->text(), QStringLiteral("P40"));
    EXPECT_EQ(lineas(), 0);

    lista.respuestas.append({42, {0}, QStringLiteral("Limón")});
    escribir("txtProducto", QString());
    EXPECT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 1), QStringLiteral("Limón"));

    // By description: the split dialog.
    f->NuevaVenta();
    control<QLabel>("lblProd")->setText(QStringLiteral("Descripción"));
    for (bool cancelar : {true, false}) {
        SCOPED_TRACE(cancelar);
        lista.respuestas.append({40, {0, 1}, QStringLiteral("Surtido")});
        guion->alAbrir([cancelar](QDialog& d) {
            auto& l = static_cast<frmLista2&>(d);
            if (cancelar) {
                l.Cancelo = true;
                return int(QDialog::Rejected);
            }
            l.rsColeccion->item(0, 2)->setText(QStringLiteral("2"));
            l.rsColeccion->item(1, 2)->setText(QStringLiteral("0"));
            l.Cancelo = false;
            return int(QDialog::Accepted);
        });
        QTest::keyClick(control("txtProducto"), Qt::Key_Return);
        EXPECT_EQ(control("txtProducto")->text(), QString());
        EXPECT_EQ(lineas(), cancelar ? 0 : 1);
    }
    EXPECT_EQ(grid(1, 1), QStringLiteral("Fresa"));
    EXPECT_EQ(grid(1, 0), QStringLiteral("2"));
    // The quantity step that follows the split adds nothing more.
    cantidad(QStringLiteral("1"));
    EXPECT_EQ(lineas(), 1);
}

// On the terminal the quantity comes first: 4, Enter, the code, Enter gives one line of 4 and
// the terminal quantity back at 1.
TEST_P(EntradaProducto, CantidadPrimeroEnLaTerminal)
{
    abrirTerminal();
    auto* cantidad = control("txtCantidadPF");
    cantidad->setText(QStringLiteral("4"));
    QTest::keyClick(cantidad, Qt::Key_Return);
    escribir("txtProductoF", QStringLiteral("P2"));
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 0), QStringLiteral("4"));
    EXPECT_EQ(cantidad->text(), QStringLiteral("1"));
    EXPECT_EQ(control("txtProductoF")->text(), QString());
}

// A priced label sells the quantity its amount buys (2.50 at 10.00 a unit is 0.25), at a desk
// as on the terminal, whose own quantity box does not replace it.
TEST_P(EntradaProducto, EtiquetaConPrecioEnLaTerminal)
{
    producto(5, QStringLiteral("Queso"), 5, 100);
    sql(QStringLiteral("UPDATE Productos SET Codigo = '123456', CodBar = '123456######' WHERE IdProducto = 5"));
    precio(5, 5, 0, 10.0, 1, -1, 1);
    existencia(5, 1000);
    blPesoDeProductos = true;
    blUnidades = true;
    abrir();
    escribir("txtProducto", QStringLiteral("123456702500"));
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 0), QStringLiteral("0.25"));
    EXPECT_EQ(grid(1, 4), QStringLiteral("2.50"));

    abrirTerminal();
    escribir("txtProductoF", QStringLiteral("123456702500"));
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 0), QStringLiteral("0.25"));
    EXPECT_EQ(grid(1, 4), QStringLiteral("2.50"));
}

// A combo loads its head and components in one group; a refused component asks, and No takes
// back only what the loading added: a line of the same item outside the combo keeps its quantity.
TEST_P(EntradaProducto, ComboConComponenteRechazado)
{
    combo(2, 1);
    abrir();
    escribir("txtProducto", QStringLiteral("P51"));
    ASSERT_EQ(lineas(), 1);

    // 3 combos: the juice (1 in stock) is refused; No undoes the combo.
    control("txtProducto")->setText(QStringLiteral("P50"));
    guion->responder(Respuesta::Aceptar).responder(Respuesta::No);
    cantidad(QStringLiteral("3"));
    const QStringList vistos = mensajes();
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_EQ(vistos.last(), QStringLiteral("¿Desea continuar cargando el combo?"));
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 1), QStringLiteral("Pan"));
    EXPECT_EQ(grid(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(f->blCantidadCombo);

    // Yes goes on without the juice: a head of 3 and 6 bread, in the combo's own group.
    f->blCantidadCombo = false;
    f->NuevaVenta();
    control("txtProducto")->setText(QStringLiteral("P50"));
    guion->responder(Respuesta::Aceptar).responder(Respuesta::Si);
    cantidad(QStringLiteral("3"));
    mensajes();
    ASSERT_EQ(lineas(), 2);
    EXPECT_EQ(grid(1, 0), QStringLiteral("3"));
    EXPECT_LT(grid(1, 24).toInt(), 0);
    EXPECT_EQ(grid(2, 24).toInt(), -grid(1, 24).toInt());
    EXPECT_EQ(grid(2, 1).trimmed(), QStringLiteral("Pan"));
    EXPECT_EQ(grid(2, 0), QStringLiteral("6"));
    EXPECT_FALSE(f->blCantidadCombo);
}

} // namespace
