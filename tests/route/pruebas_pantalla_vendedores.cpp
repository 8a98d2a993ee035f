// The seller screen driven through its fields, keys and grids: finding or starting a seller,
// what a load shows, moving clients, the lookups, the tabs and what the preferences change.

#include "RutaPrueba.h"
#include "route/frmVendedores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class PantallaVendedores : public prueba::PruebaRuta {
protected:
    void SetUp() override
    {
        PruebaRuta::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // 5: no state, no plan, a point of sale that is gone, client 10 assigned and no account.
        sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado, IdComision, Codigo) "
                           "VALUES (5, 'Vendedor', 'Cinco', 3, 99, NULL, NULL, '5')"));
        sql(QStringLiteral("INSERT INTO VendedoresClientes VALUES (5, 10)"));
        // 6: a route seller with unlimited credit whose supervisor is 5, on plan 1.
        sql(QStringLiteral("INSERT INTO Comisiones VALUES (1, 'General')"));
        sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado, IdComision, Codigo, IdRuta) "
                           "VALUES (6, 'Rutero', 'Seis', 0, 1, 0, 1, NULL, 5)"));
        sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias) "
                           "VALUES (-6, 1, 'Ruta', 'Seis', 'Zona 1', '123', '555', 1, NULL, 30)"));
    }
    void TearDown() override
    {
        f.reset();
        PruebaRuta::TearDown();
    }
    frmVendedores& abrir()
    {
        f = std::make_unique<frmVendedores>();
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return *f;
    }
    void cargar(int id, const QString& nombre)
    {
        respuesta(id, nombre);
        f->txtNombres->setText(nombre);
        QTest::keyClick(f->txtNombres, Qt::Key_Return);
    }
    static QStringList nombres(const QStandardItemModel* m)
    {
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i) r << m->item(i, 0)->text();
        return r;
    }
    static void clicFila(QTableView* g, int fila, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, g->visualRect(g->model()->index(fila, 0)).center());
    }
    std::unique_ptr<frmVendedores> f;
};

// Esc in the list empties the name; a name no seller has is created only after "Sí".
TEST_P(PantallaVendedores, BuscarOCrear)
{
    prueba::DialogosGuion guion;
    abrir();
    cargar(-1, QString());
    EXPECT_TRUE(f->txtNombres->text().isEmpty());
    EXPECT_FALSE(f->lblNuevo || f->lblCargado);

    guion.responder(Respuesta::No).responder(Respuesta::Si);
    cargar(0, QStringLiteral("Zoe"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el Vendedor\rZoe \r¿Desea crearlo?"));
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Vendedores"));
    EXPECT_TRUE(f->txtNombres->text().isEmpty());
    EXPECT_FALSE(f->lblNuevo);

    cargar(0, QStringLiteral("Zoe"));
    EXPECT_TRUE(f->lblNuevo && f->lblSave);
    EXPECT_TRUE(f->chkRutero->isEnabled());
    EXPECT_EQ(f->txtNombres->text(), QStringLiteral("Zoe"));
    // A new seller's Enter in the name moves on instead of searching again.
    QTest::keyClick(f->txtNombres, Qt::Key_Return);
    EXPECT_EQ(busquedas, QStringList({QStringLiteral("29:"), QStringLiteral("29:Zoe"), QStringLiteral("29:Zoe")}));
}

// A new seller stored by a click on Aceptar, never looked up with Enter, can be made a route
// seller first: "Ruteros" opens with the typed name, as after Enter's "Sí", and closes with it.
TEST_P(PantallaVendedores, RuterosAbiertoAntesDeAceptar)
{
    blRuteros = true;
    prueba::DialogosGuion guion;
    abrir();
    EXPECT_FALSE(f->chkRutero->isEnabled());
    f->txtNombres->setFocus();
    QTest::keyClicks(f->txtNombres, QStringLiteral("Ana"));
    EXPECT_TRUE(f->chkRutero->isEnabled());
    QTest::keyClick(f->txtNombres, Qt::Key_Backspace);
    QTest::keyClick(f->txtNombres, Qt::Key_Backspace);
    QTest::keyClick(f->txtNombres, Qt::Key_Backspace);
    EXPECT_FALSE(f->chkRutero->isEnabled());
    QTest::keyClicks(f->txtNombres, QStringLiteral("Ana"));
    f->txtApellidos->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->txtApellidos, QStringLiteral("Paz"));
    prueba::Marcar(f->chkRutero);
    ASSERT_TRUE(f->chkRutero->isChecked());
    QTest::mouseClick(f->lblVendedores[2], Qt::LeftButton);
    respuesta(0, QStringLiteral("Ana"));
    guion.responder(Respuesta::Si);
    QTest::mouseClick(f->btnAceptar, Qt::LeftButton);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el Vendedor\rAna Paz\r¿Desea crearlo?"));
    const int id = ValorSql(QStringLiteral("SELECT IdVendedor FROM Vendedores WHERE Nombres = 'Ana'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Nombres || ' ' || Apellidos FROM Clientes WHERE IdCliente = ?"), {-id}).toString(),
              QStringLiteral("Ana Paz"));
}

// A letter typed in the code box is refused with a message, not dropped without a word.
TEST_P(PantallaVendedores, CodigoConLetras)
{
    prueba::DialogosGuion guion;
    abrir();
    cargar(5, QStringLiteral("Vendedor Cinco"));
    f->txtCodigo->clear();
    f->txtCodigo->setFocus();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClicks(f->txtCodigo, QStringLiteral("V01"));
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("\"Código\" admite solo números enteros de hasta 9 cifras."));
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("01"));
}

// What a load shows of two sellers: defaults for what is missing, the clients, the account.
TEST_P(PantallaVendedores, Cargas)
{
    prueba::DialogosGuion guion;
    abrir();
    cargar(5, QStringLiteral("Vendedor Cinco"));
    EXPECT_TRUE(f->lblCargado);
    EXPECT_TRUE(f->chkHabil->isChecked());
    EXPECT_EQ(f->dcbPVenta->currentText(), QStringLiteral("(Todas)"));
    EXPECT_EQ(f->txtComision->text(), QStringLiteral("3.00"));
    EXPECT_TRUE(f->chkRutero->isChecked());
    EXPECT_FALSE(f->lblVendedores[2]->isHidden());
    EXPECT_EQ(nombres(f->lrsClientes), QStringList{QStringLiteral("Ana López")});
    EXPECT_EQ(nombres(f->lrsClientesP),
              QStringList({QStringLiteral("CONSUMIDOR FINAL "), QStringLiteral("Beto Pérez"), QStringLiteral("Carla Ruiz")}));
    EXPECT_TRUE(f->txtNombresC->text().isEmpty());
    // His billing data is asked for on its tab.
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f.get(), Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¿Datos de Facturación?"));
    EXPECT_TRUE(f->picVendedores[2]->isVisible());
    // Showing the tab copied his names into the empty billing names.
    EXPECT_EQ(f->txtNombresC->text(), QStringLiteral("Vendedor"));

    QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
    cargar(6, QStringLiteral("Rutero Seis"));
    EXPECT_FALSE(f->chkHabil->isChecked());
    EXPECT_EQ(f->txtRuta->text(), QStringLiteral("Vendedor Cinco"));
    EXPECT_EQ(f->llnIdRuta, 5);
    EXPECT_EQ(f->dcbPVenta->currentText(), QStringLiteral("Sala Central"));
    EXPECT_TRUE(f->chkCredito->isChecked());
    EXPECT_TRUE(f->txtLimite->text().isEmpty());
    EXPECT_TRUE(f->txtLimite->isReadOnly());
    EXPECT_EQ(QStringList({f->txtNombresC->text(), f->txtNitC->text(), f->txtTipoC->text(), f->txtNDias->text()}),
              QStringList({QStringLiteral("Ruta"), QStringLiteral("123"), QStringLiteral("General"), QStringLiteral("30")}));
    // Unticking the unlimited credit opens the limit at 0.
    prueba::Marcar(f->chkCredito);
    EXPECT_EQ(f->txtLimite->text(), QStringLiteral("0"));
    EXPECT_FALSE(f->txtLimite->isReadOnly());
    EXPECT_TRUE(f->lblSave);
}

// Several clients go over at once; one with an open receivable goes back only after "Sí".
TEST_P(PantallaVendedores, MoverClientes)
{
    prueba::DialogosGuion guion;
    sql(QStringLiteral("DELETE FROM VendedoresClientes"));
    abrir();
    guion.responder(Respuesta::Si);
    cargar(0, QStringLiteral("Zoe"));
    prueba::Marcar(f->chkRutero);
    QTest::mouseClick(f->lblVendedores[1], Qt::LeftButton);
    QCoreApplication::processEvents(); // the tab's layout
    ASSERT_TRUE(f->dgrClientesP->isVisible());
    EXPECT_EQ(nombres(f->lrsClientesP), QStringList({QStringLiteral("CONSUMIDOR FINAL "), QStringLiteral("Ana López"),
                                                    QStringLiteral("Beto Pérez"), QStringLiteral("Carla Ruiz")}));
    clicFila(f->dgrClientesP, 1, Qt::NoModifier);
    clicFila(f->dgrClientesP, 2);
    QTest::keyClick(f.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(nombres(f->lrsClientes), QStringList({QStringLiteral("Ana López"), QStringLiteral("Beto Pérez")}));
    EXPECT_EQ(nombres(f->lrsClientesP), QStringList({QStringLiteral("CONSUMIDOR FINAL "), QStringLiteral("Carla Ruiz")}));

    sql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, Monto) VALUES (1, 1, 10, '2024-01-01', 0.02, 1, 5)"));
    guion.responder(Respuesta::No);
    clicFila(f->dgrClientes, 0, Qt::NoModifier);
    clicFila(f->dgrClientes, 1);
    QTest::keyClick(f.get(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(guion.mensajes.back().texto, QStringLiteral("El Cliente Ana López\r\n tiene cuentas por cobrar \r\n¿Desea continuar?."));
    EXPECT_EQ(guion.mensajes.back().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(nombres(f->lrsClientes), QStringList{QStringLiteral("Ana López")});
    EXPECT_EQ(nombres(f->lrsClientesP),
              QStringList({QStringLiteral("CONSUMIDOR FINAL "), QStringLiteral("Carla Ruiz"), QStringLiteral("Beto Pérez")}));
    // Nothing is written before Aceptar.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VendedoresClientes")), 0);
}

// A route seller's tabs clicked in turn leave the window where it stands and as large as it was:
// a window manager answers a resize by placing the window anew.
TEST_P(PantallaVendedores, PestanasNoMuevenLaVentana)
{
    prueba::DialogosGuion guion;
    blRuteros = true;
    abrir();
    cargar(6, QStringLiteral("Rutero Seis"));
    ASSERT_FALSE(f->lblVendedores[2]->isHidden());
    f->move(200, 150);
    QCoreApplication::processEvents();
    const QRect antes = f->geometry();
    for (int tab : {1, 2, 0, 2}) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(f->lblVendedores[tab], Qt::LeftButton);
        QCoreApplication::processEvents(); // the tab's layout
        EXPECT_TRUE(f->picVendedores[tab]->isVisible());
        EXPECT_EQ(f->geometry(), antes);
    }
}

// Typing in a chosen supervisor drops him and the next Enter searches again; a client type left
// unchosen is emptied when the field is left.
TEST_P(PantallaVendedores, BusquedasDeSupervisorYTipo)
{
    prueba::DialogosGuion guion;
    abrir();
    cargar(6, QStringLiteral("Rutero Seis"));
    f->txtRuta->setFocus();
    QTest::keyClick(f->txtRuta, Qt::Key_Return); // a supervisor is chosen: Enter moves on
    EXPECT_EQ(busquedas.size(), 1);
    f->lblSave = false;
    f->txtRuta->setFocus();
    QTest::keyClicks(f->txtRuta, QStringLiteral("x"));
    EXPECT_EQ(f->llnIdRuta, 0);
    EXPECT_TRUE(f->lblSave);
    respuesta(5, QStringLiteral("Vendedor Cinco"));
    QTest::keyClick(f->txtRuta, Qt::Key_Return);
    EXPECT_EQ(busquedas.last(), QStringLiteral("29:Vendedor Cincox"));
    EXPECT_EQ(f->llnIdRuta, 5);
    EXPECT_EQ(f->txtRuta->text(), QStringLiteral("Vendedor Cinco"));

    QTest::mouseClick(f->lblVendedores[2], Qt::LeftButton);
    EXPECT_EQ(f->txtNombresC->text(), QStringLiteral("Ruta")); // billing names already there stay
    f->txtTipoC->setFocus();
    f->txtTipoC->clear();
    QTest::keyClicks(f->txtTipoC, QStringLiteral("Mayo"));
    EXPECT_EQ(f->llnIdTipoC, 0);
    respuesta(-1, QString());
    QTest::keyClick(f->txtTipoC, Qt::Key_Return);
    EXPECT_EQ(busquedas.last(), QStringLiteral("34:Mayo"));
    QTest::keyClicks(f->txtTipoC, QStringLiteral("Mayo"));
    QTest::keyClick(f->txtTipoC, Qt::Key_Down);
    EXPECT_TRUE(f->txtTipoC->text().isEmpty());
}

// With route sellers off the route box hides as "Asignar Clientes" and billing never shows;
// with plans on the plan list replaces the percent and Delete there sets no plan.
TEST_P(PantallaVendedores, Preferencias)
{
    prueba::DialogosGuion guion;
    blRuteros = false;
    blComision = true;
    abrir();
    EXPECT_TRUE(f->chkRutero->isHidden());
    EXPECT_EQ(f->chkRutero->text(), QStringLiteral("Asignar Clientes"));
    EXPECT_EQ(f->lblTitulo[0]->text(), QStringLiteral("Vendedores"));
    EXPECT_TRUE(f->txtComision->isHidden());
    EXPECT_FALSE(f->dcbComision->isHidden());
    cargar(6, QStringLiteral("Rutero Seis"));
    EXPECT_FALSE(f->lblVendedores[1]->isHidden());
    EXPECT_TRUE(f->lblVendedores[2]->isHidden());
    EXPECT_EQ(f->dcbComision->currentText(), QStringLiteral("General"));
    QTest::keyClick(f->dcbComision, Qt::Key_Delete);
    EXPECT_EQ(f->dcbComision->currentIndex(), -1);
    QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
    cargar(5, QStringLiteral("Vendedor Cinco")); // without a plan
    EXPECT_EQ(f->dcbComision->currentIndex(), -1);

    f.reset();
    blRuteros = true;
    blComision = false;
    abrir();
    EXPECT_FALSE(f->chkRutero->isHidden());
    EXPECT_EQ(f->chkRutero->text(), QStringLiteral("Ruteros"));
    EXPECT_EQ(f->lblTitulo[0]->text(), QStringLiteral("Vendedores / Ruteros"));
    EXPECT_TRUE(f->dcbComision->isHidden());
}

// Aceptar on a screen just cleared writes nothing; the menu offers the deletion only while a
// seller is loaded, and it deletes him.
TEST_P(PantallaVendedores, TeclasYMenu)
{
    prueba::DialogosGuion guion;
    abrir();
    QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), 0);

    QStringList opciones;
    opcion(guion, -1, &opciones);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(opciones, QStringList({QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")}));

    sql(QStringLiteral("DELETE FROM VendedoresClientes"));
    cargar(5, QStringLiteral("Vendedor Cinco"));
    opciones.clear();
    opcion(guion, 2, &opciones);
    guion.responder(Respuesta::Si);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(opciones, QStringList({QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Eliminar"), QStringLiteral("Salir")}));
    EXPECT_EQ(guion.mensajes.back().texto, QStringLiteral("¿Desea eliminar los datos del Vendedor\rVendedor?"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Vendedores WHERE IdVendedor = 5")), 0);
    EXPECT_FALSE(f->lblCargado);
}

// Caller mode 2 hides the deletion but keeps Ctrl+D.
TEST_P(PantallaVendedores, ModoLlamada2)
{
    prueba::DialogosGuion guion;
    byLlamada = 2; // left by another screen: the ordinary opening does not read it
    abrir();
    EXPECT_FALSE(f->btnEliminar->isHidden());
    f = std::make_unique<frmVendedores>(2);
    f->show();
    EXPECT_TRUE(f->btnEliminar->isHidden());
    sql(QStringLiteral("DELETE FROM VendedoresClientes"));
    cargar(5, QStringLiteral("Vendedor Cinco"));
    guion.responder(Respuesta::No);
    QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.back().titulo, QStringLiteral("Pregunta"));
    byLlamada = 0;
}

ZELBO_INSTANCIAR_BD(PantallaVendedores);

} // namespace
