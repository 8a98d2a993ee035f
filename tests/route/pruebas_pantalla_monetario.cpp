// "Cuadre Monetario Rutero" driven as the user drives it: opened by the goods settlement's
// accept, the cash typed, rows added through the keys and the cell lists, F10; the day read back
// read-only from the menu, annulled and offered again; the rows' rules on a loaded day.

#include "MonetarioPrueba.h"
#include "accounts/ConsultasAnulacion.h"
#include "core/NumeroDocumento.h"
#include "accounts/PantallasCuentas.h"
#include "accounts/frmAnulacionTrans.h"
#include "route/PantallasRuta.h"
#include "route/frmCuadreVendedor.h"
#include "route/frmPagoVentaConsig.h"
#include "shell/PantallasMenu.h"
#include "support/CuadreCaja.h"
#include "support/MenuPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/GridLineas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <functional>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class PantallaMonetario : public prueba::PruebaMonetario {
protected:
    void SetUp() override
    {
        PruebaMonetario::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPantallasRuta();
    }
    void TearDown() override
    {
        OlvidarPantallas();
        DescargarMnu();
        PruebaMonetario::TearDown();
    }
    template <class T>
    static T* abierta()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* c = qobject_cast<T*>(w); c && c->isVisible()) return c;
            if (auto* c = w->findChild<T*>(); c && c->isVisible()) return c;
        }
        return nullptr;
    }
    static QStringList celdas(GridLineas* g, QVector<int> cols)
    {
        QStringList r;
        const ModeloLineas* m = g->modelo();
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList c;
            for (int col : cols) c << m->celda(i, col);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    static void tecla(QWidget* w, int k, Qt::KeyboardModifiers mod = {})
    {
        QTest::keyClick(w, Qt::Key(k), mod);
        QCoreApplication::processEvents();
    }
    /// Enter on a cell whose list pops up, then Down `abajo` times and Enter in the list.
    static void elegirEnLista(GridLineas* g, ListaEmergente* lista, int fila, int col, int abajo = 0)
    {
        g->setFocus();
        g->setCurrentIndex(g->modelo()->index(fila, col));
        tecla(g, Qt::Key_Return);
        ASSERT_TRUE(lista->isVisible());
        for (int i = 0; i < abajo; ++i) tecla(lista, Qt::Key_Down);
        tecla(lista, Qt::Key_Return);
    }
    static void agregar(frmPagoVentaConsig* f, int panel)
    {
        QTest::mouseClick(f->lblDocumentos[panel], Qt::LeftButton);
        tecla(f->txtDescripcion, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    }
    /// "Cuadre Monetario" from the menu on day D, the seller chosen with the arrow.
    static frmPagoVentaConsig* abrirDia()
    {
        prueba::ElegirDelMenu("mnuOperacion", "sbmOpCM");
        frmPagoVentaConsig* f = abierta<frmPagoVentaConsig>();
        if (!f) return nullptr;
        f->dtpFechaC->setDate(D);
        f->dcbVendedor->setFocus();
        QTest::keyClick(f->dcbVendedor, Qt::Key_Down);
        return f;
    }
    static void efectivo(frmPagoVentaConsig* f, const QString& t)
    {
        f->txtEfectivo->setFocus();
        f->txtEfectivo->selectAll();
        QTest::keyClicks(f->txtEfectivo, t);
        tecla(f->txtEfectivo, Qt::Key_Return);
    }
};

// The goods settlement's accept opens the screen on the seller and day; the cash, a cheque, a
// deposit, a credit to a client and an expense typed; F10 posts. From the menu the day shows
// read-only; annulled, it is offered again.
TEST_P(PantallaMonetario, DelCuadreDeProductosAlMonetario)
{
    const QDate hoy = QDate::currentDate();
    existencia(1, 500, 0, 1, 50);
    consignarDeSala(hoy, 10);
    precio(70, 500, 0, 12);
    sql(QStringLiteral("UPDATE Cajas SET Balance = 7 WHERE IdCaja = -5"));

    prueba::DialogosGuion guion;
    prueba::ElegirDelMenu("mnuOperacion", "sbmOpCV");
    frmCuadreVendedor* g = abierta<frmCuadreVendedor>();
    ASSERT_NE(g, nullptr);
    g->dcbVendedor->setFocus();
    QTest::keyClick(g->dcbVendedor, Qt::Key_Down);
    ASSERT_EQ(g->dcbVendedor->currentText(), QStringLiteral("Rudy Ruta"));
    prueba::TeclearCelda(g->dgrCuadre, 0, ColCuadre::Devolucion, QStringLiteral("7"));
    prueba::TeclearCelda(g->dgrCuadre, 0, ColCuadre::Diferencia, QStringLiteral("1")); // sold 2 for 24, goods difference 12

    QStringList visto;
    guion.alAbrir([&](QDialog& d) {
        auto* f = d.findChild<frmPagoVentaConsig*>();
        if (!f) {
            ADD_FAILURE() << "sin pantalla";
            return 0;
        }
        d.show();
        visto << f->dcbVendedor->currentText() << f->dtpFechaC->date().toString(Qt::ISODate) << f->txtPagosR->text()
              << f->txtDifP->text() << QString::number(f->btnAceptar->isEnabled());
        efectivo(f, QStringLiteral("10"));
        agregar(f, 0);
        elegirEnLista(f->dgrMovimientos, f->dcbTipoP, 0, 0); // Cheque
        elegirEnLista(f->dgrMovimientos, f->dcbEmisor, 0, 1);
        prueba::TeclearCelda(f->dgrMovimientos, 0, 2, QStringLiteral("123"));
        prueba::TeclearCelda(f->dgrMovimientos, 0, 4, QStringLiteral("5"));
        agregar(f, 1);
        elegirEnLista(f->dgrDepositos, f->dcbCuenta, 0, 0);
        prueba::TeclearCelda(f->dgrDepositos, 0, 2, QStringLiteral("9001"));
        prueba::TeclearCelda(f->dgrDepositos, 0, 4, QStringLiteral("4"));
        agregar(f, 2);
        respuesta(10, QStringLiteral("Ana López"));
        tecla(f->dgrCreditos, Qt::Key_Return);
        prueba::TeclearCelda(f->dgrCreditos, 0, 5, QStringLiteral("3"));
        agregar(f, 3);
        prueba::TeclearCelda(f->dgrGastos, 0, 0, QStringLiteral("Gasolina"));
        prueba::TeclearCelda(f->dgrGastos, 0, 1, QStringLiteral("1"));
        visto << celdas(f->dgrMovimientos, {0, 1, 2, 4}) << celdas(f->dgrDepositos, {0, 1, 2, 4}) << celdas(f->dgrCreditos, {1, 5})
              << f->txtMonto->text() << f->txtDif->text() << f->txtCuenta->text();
        guion.responder(1); // the success message
        tecla(f->dgrGastos, Qt::Key_F10);
        visto << QString::number(f->btnAceptar->isEnabled());
        return 0;
    });
    QTest::keyClick(g->dgrCuadre, Qt::Key_F10);
    EXPECT_EQ(visto, (QStringList{"Rudy Ruta", hoy.toString(Qt::ISODate), "Q 24.00", "Q 12.00", "1", "Cheque|Banco Uno|123|5.00",
                                  "111-1|Banco Uno|9001|4.00", "Ana López|3.00", "Q 23.00", "Q 1.00", "Q 13.00", "0"}));
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, kCuadreRealizado);
    EXPECT_EQ(guion.mensajes.last().estilo, 64);

    const int idMov = entero(QStringLiteral("SELECT IdMov2 FROM CuadreVendedores WHERE IdVendedor = 5"));
    ASSERT_NE(idMov, 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores WHERE IdVendedor = 5")), 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, Saldo FROM CuentasC WHERE IdMov = ? ORDER BY IdCliente"), {idMov}),
              (QStringList{"-5|13", "10|3"}));
    EXPECT_EQ(prueba::ops::balanceCaja(1), m("14"));
    // The box gives up only what the settled days put into it: none of its 7 came from them.
    EXPECT_EQ(prueba::ops::balanceCaja(-5), m("7"));
    EXPECT_EQ(prueba::ops::balanceCuenta(1), m("4"));

    // From the menu: the same day is read-only and F10 does nothing.
    guion.responder(1);
    prueba::ElegirDelMenu("mnuOperacion", "sbmOpCM");
    frmPagoVentaConsig* f = abierta<frmPagoVentaConsig>();
    ASSERT_NE(f, nullptr);
    f->dtpFechaC->setDate(hoy);
    f->dcbVendedor->setFocus();
    QTest::keyClick(f->dcbVendedor, Qt::Key_Down);
    EXPECT_EQ(guion.mensajes.last().texto, kYaPagado);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_FALSE(f->btnAdd->isEnabled());
    EXPECT_TRUE(f->txtEfectivo->isReadOnly());
    EXPECT_EQ(f->txtEfectivo->text(), QStringLiteral("Q 10.00"));
    EXPECT_EQ(f->txtCuenta->text(), QStringLiteral("Q 13.00"));
    const int mensajes = guion.mensajes.size();
    tecla(f->txtDescripcion, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.size(), mensajes);

    // Annulled as the user does it: "Anulación de Transacciones" from the open "Administración"
    // menu, the kind chosen with the arrows, F10, the settlement's row, Ctrl+D, Yes.
    RegistrarPantallasCuentas();
    prueba::ElegirDelMenu("mnuAdministracion", "sbmAnTr");
    frmAnulacionTrans* t = abierta<frmAnulacionTrans>();
    ASSERT_NE(t, nullptr);
    const QString monetarios = QStringLiteral("Cuadre Monetario Ruteros");
    t->cmbMovimientos->setFocus();
    for (int i = 0; i < t->cmbMovimientos->count() && t->cmbMovimientos->currentText() != monetarios; ++i)
        tecla(t->cmbMovimientos, Qt::Key_Down);
    ASSERT_EQ(t->cmbMovimientos->currentText(), monetarios);
    tecla(t->cmbMovimientos, Qt::Key_Return);
    tecla(t->dtpFecha1, Qt::Key_F10);
    ASSERT_GT(t->filas(), 0);
    t->dgrMov->setFocus();
    tecla(t->dgrMov, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < t->filas() && t->valor(t->dgrMov->currentIndex().row(), QStringLiteral("IdMov")).toInt() != idMov; ++i)
        tecla(t->dgrMov, Qt::Key_Down);
    ASSERT_EQ(t->valor(t->dgrMov->currentIndex().row(), QStringLiteral("IdMov")).toInt(), idMov);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    tecla(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Transacción anulada: Cuadre Monetario Ruteros."));
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, COALESCE(IdMov2, 0) FROM CuadreVendedores WHERE IdVendedor = 5"), {}),
              QStringList{"1|0"});
    tecla(t->dgrMov, Qt::Key_F4, Qt::AltModifier);

    // Back on the settlement, another day and this one again: it is offered to settle.
    const bool diaPrevio = hoy.day() > 1; // the day steps within its month
    f->dtpFechaC->setFocus();
    tecla(f->dtpFechaC, Qt::Key_Home);
    guion.responder(1); // "No hay ningún cuadre en esta fecha."
    tecla(f->dtpFechaC, diaPrevio ? Qt::Key_Down : Qt::Key_Up);
    tecla(f->dtpFechaC, diaPrevio ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(f->dtpFechaC->date(), hoy);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(f->txtPagosR->text(), QStringLiteral("Q 24.00"));
}

// Another station annuls the seller's goods settlement of two days before after the screen
// loaded the day, so the day's range reaches back over that day's sale. F10 stores nothing and
// says so; the screen loads the day again, keeping the cheque typed, and F10 then brings all of
// the box's cash to the register, none of it lost.
TEST_P(PantallaMonetario, ElDiaCambiaTrasCargarse)
{
    cuadreDia(0);
    const QDate antes = D.addDays(-2);
    sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                       "VALUES (701, 5, 1, ?, '08:00', '', 'Venta y Cuadre')"),
        {antes});
    sql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Hora, IdDoc, NDoc, IdMov, Diferencia, Estado) "
                       "VALUES (2, 5, ?, '08:00', 1, '0', 701, 0, 1)"),
        {antes});
    const int previa = ventaDia(40);
    lineaBox(previa, 1, 40);
    sql(QStringLiteral("UPDATE Ventas SET Fecha = ? WHERE IdMov = ?"), {antes, previa});
    sql(QStringLiteral("UPDATE MovCaja SET Fecha = ? WHERE IdMov = ?"), {antes, previa});
    lineaBox(ventaDia(100), 1, 90); // and a cheque of 10 the seller hands in

    prueba::DialogosGuion guion;
    frmPagoVentaConsig* f = abrirDia();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->txtEfectivo->text(), QStringLiteral("Q 90.00"));
    agregar(f, 0);
    elegirEnLista(f->dgrMovimientos, f->dcbTipoP, 0, 0); // Cheque
    elegirEnLista(f->dgrMovimientos, f->dcbEmisor, 0, 1);
    prueba::TeclearCelda(f->dgrMovimientos, 0, 2, QStringLiteral("123"));
    prueba::TeclearCelda(f->dgrMovimientos, 0, 4, QStringLiteral("10"));
    ASSERT_EQ(f->txtDif->text(), QStringLiteral("Q 0.00"));

    ASSERT_TRUE(anulaciones::AnularTransaccion(QStringLiteral("Cuadre de Productos Ruteros"), 701));
    guion.responder(1);
    tecla(f->txtDescripcion, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, kCuadreCambio);
    EXPECT_EQ(prueba::ops::balanceCaja(1), Dinero());
    EXPECT_EQ(prueba::ops::balanceCaja(-5), m("130"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores")), 1);
    // Loaded again, the typed cheque kept.
    EXPECT_EQ(f->txtPagosR->text(), QStringLiteral("Q 140.00"));
    EXPECT_EQ(f->txtEfectivo->text(), QStringLiteral("Q 130.00"));
    EXPECT_EQ(celdas(f->dgrMovimientos, {0, 2, 4}), (QStringList{"Cheque|123|10.00"}));
    EXPECT_EQ(f->txtDif->text(), QStringLiteral("Q 0.00"));
    ASSERT_TRUE(f->btnAceptar->isEnabled());

    guion.responder(1);
    tecla(f->txtDescripcion, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, kCuadreRealizado);
    EXPECT_EQ(prueba::ops::balanceCaja(1), m("140"));
    EXPECT_EQ(prueba::ops::balanceCaja(-5), Dinero());
}

// A 0 typed in the receipt's number is refused with the reason and the day stays unsettled, the
// 0 left in the box (before, leaving the box turned it into nothing typed and the screen only
// asked for a number); emptied, the box asks for one.
TEST_P(PantallaMonetario, UnCeroTecleadoEnElNumeroSeRechaza)
{
    cuadreDia(0);
    lineaBox(ventaDia(100), 1, 100);
    prueba::DialogosGuion guion;
    frmPagoVentaConsig* f = abrirDia();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->btnAceptar->isEnabled());
    f->txtDocRg->setFocus();
    f->txtDocRg->selectAll();
    QTest::keyClicks(f->txtDocRg, QStringLiteral("0"));
    tecla(f->txtDocRg, Qt::Key_Tab); // leaving the box shows the number with its zeros
    ASSERT_NE(QApplication::focusWidget(), f->txtDocRg);
    guion.responder(1);
    tecla(f->txtDescripcion, Qt::Key_F10);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, TextoNumeroInvalido(QStringLiteral("0")));
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("0"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores")), 1);
    EXPECT_EQ(prueba::ops::balanceCaja(1), Dinero());

    f->txtDocRg->setFocus();
    f->txtDocRg->selectAll();
    tecla(f->txtDocRg, Qt::Key_Delete);
    guion.responder(1);
    tecla(f->txtDescripcion, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Número de documento"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores")), 1);
}

// Both settlement screens offer route sellers only: not a seller of a room, nor a plain seller
// with no truck.
TEST_P(PantallaMonetario, SoloRuterosEnLasListas)
{
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) VALUES (7, 'Pablo', 'Plano', 0, 0, 1)"));
    const auto lista = [](QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    };
    prueba::DialogosGuion guion;
    prueba::ElegirDelMenu("mnuOperacion", "sbmOpCV");
    frmCuadreVendedor* g = abierta<frmCuadreVendedor>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(lista(g->dcbVendedor), QStringList{QStringLiteral("Rudy Ruta")});
    g->close();
    prueba::ElegirDelMenu("mnuOperacion", "sbmOpCM");
    frmPagoVentaConsig* f = abierta<frmPagoVentaConsig>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lista(f->dcbVendedor), QStringList{QStringLiteral("Rudy Ruta")});
}

// On a loaded day: loaded rows refuse edits and removal; a new documents row edits "Documento"
// first; removal messages; the cash floor; the client search returning 0 and -1; a six-digit
// deposit keeps its cents.
TEST_P(PantallaMonetario, ReglasDeLasFilas)
{
    cuadreDia(0);
    const int v = ventaDia(1000, kMovCuadre);
    lineaBox(v, 1, 50);
    lineaBox(v, 3, 20, 7001);
    prueba::DialogosGuion guion;
    frmPagoVentaConsig* f = abrirDia();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(celdas(f->dgrMovimientos, {0, 2, 4}), (QStringList{"Cheque|7001|20.00"}));

    // The loaded row: no editor opens, removal is refused.
    f->dgrMovimientos->setFocus();
    f->dgrMovimientos->setCurrentIndex(f->dgrMovimientos->modelo()->index(0, 4));
    tecla(f->dgrMovimientos, Qt::Key_5);
    EXPECT_EQ(f->dgrMovimientos->editorAbierto(), nullptr);
    guion.responder(1);
    tecla(f->dgrMovimientos, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No puede eliminar este documento."));
    EXPECT_EQ(f->dgrMovimientos->modelo()->rowCount(), 1);

    // A new row: only "Documento" opens until the kind is chosen; removed without a word.
    agregar(f, 0);
    f->dgrMovimientos->setCurrentIndex(f->dgrMovimientos->modelo()->index(1, 4));
    tecla(f->dgrMovimientos, Qt::Key_5);
    EXPECT_EQ(f->dgrMovimientos->editorAbierto(), nullptr);
    elegirEnLista(f->dgrMovimientos, f->dcbTipoP, 1, 0, 2); // Nota de Crédito
    EXPECT_EQ(f->dgrMovimientos->modelo()->celda(1, 0), QStringLiteral("Nota de Crédito"));
    const int mensajes = guion.mensajes.size();
    tecla(f->dgrMovimientos, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(f->dgrMovimientos->modelo()->rowCount(), 1);
    EXPECT_EQ(guion.mensajes.size(), mensajes);

    // The cash floor: less than the box got goes back to it, more stays.
    efectivo(f, QStringLiteral("40"));
    EXPECT_EQ(f->txtEfectivo->text(), QStringLiteral("Q 50.00"));
    efectivo(f, QStringLiteral("60.5"));
    EXPECT_EQ(f->txtEfectivo->text(), QStringLiteral("Q 60.50"));
    EXPECT_EQ(f->txtDif->text(), QStringLiteral("Q 919.50"));

    // The client search: 0 empties the client, Esc (-1) keeps the key -1.
    agregar(f, 2);
    respuesta(0, QStringLiteral("Nadie"));
    tecla(f->dgrCreditos, Qt::Key_Return);
    EXPECT_EQ(celdas(f->dgrCreditos, {0, 1}), (QStringList{"0|"}));
    respuesta(-1, QString());
    tecla(f->dgrCreditos, Qt::Key_Return);
    EXPECT_EQ(celdas(f->dgrCreditos, {0, 1}), (QStringList{"-1|"}));
    EXPECT_EQ(busquedas.last(), QStringLiteral("33:~5"));

    // Removal with nothing to remove says nothing; a six-digit deposit keeps its cents.
    agregar(f, 1);
    prueba::TeclearCelda(f->dgrDepositos, 0, 4, QStringLiteral("123456.78"));
    EXPECT_EQ(f->txtDepositos->text(), QStringLiteral("Q 123,456.78"));
    EXPECT_EQ(f->dia().depositosDia[0].monto, m("123456.78"));
}

// The database failing under the settlement screens: choosing another receipt type, then
// opening either screen while it fills its lists. The error is shown, the screen opens with no
// seller to choose, and clearing it or F10 posts nothing.
TEST_P(PantallaMonetario, BaseQueFallaEnLasListas)
{
    const auto borrar = [](const QString& tabla) {
        sql(QStringLiteral("DROP TABLE ") + tabla + (MotorActual() == Motor::PostgreSQL ? QStringLiteral(" CASCADE") : QString()));
    };
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (4, 200, 'Recibo B', 5, 1)"));
    const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    prueba::DialogosGuion guion;
    // Each step answers one message box, which must be the database's error.
    const auto error = [&guion](const std::function<void()>& paso) {
        const int n = guion.mensajes.size();
        guion.responder(1);
        paso();
        ASSERT_EQ(guion.mensajes.size(), n + 1);
        EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("Error"));
        EXPECT_EQ(guion.mensajes.last().estilo, Estilo::Critico);
    };

    prueba::ElegirDelMenu("mnuOperacion", "sbmOpCM");
    frmPagoVentaConsig* f = abierta<frmPagoVentaConsig>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->dcbDocRg->count(), 2);
    borrar(QStringLiteral("DocumentosRg"));
    f->dcbDocRg->setFocus();
    error([f] { tecla(f->dcbDocRg, Qt::Key_Down); });
    OlvidarPantallas();

    borrar(QStringLiteral("Vendedores"));
    error([] { prueba::ElegirDelMenu("mnuOperacion", "sbmOpCV"); });
    frmCuadreVendedor* g = abierta<frmCuadreVendedor>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->dcbVendedor->count(), 0);
    error([g] { tecla(g->dgrCuadre, Qt::Key_Z, Qt::ControlModifier); });
    tecla(g->dgrCuadre, Qt::Key_F10);
    g->close();

    error([] { prueba::ElegirDelMenu("mnuOperacion", "sbmOpCM"); });
    f = abierta<frmPagoVentaConsig>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->dcbVendedor->count(), 0);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_TRUE(f->txtEfectivo->isReadOnly());
    const int mensajes = guion.mensajes.size();
    tecla(f->txtDescripcion, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.size(), mensajes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);
}

// An expense row left at the 0 it was added with, beside a real one, writes no cash line of
// nothing (before, the register got a line of 0 under the day's expenses); the register moves
// only with its lines.
TEST_P(PantallaMonetario, UnGastoEnCeroNoDejaLinea)
{
    cuadreDia(0);
    lineaBox(ventaDia(100), 1, 100);
    prueba::DialogosGuion guion;
    frmPagoVentaConsig* f = abrirDia();
    ASSERT_NE(f, nullptr);
    agregar(f, 3);
    prueba::TeclearCelda(f->dgrGastos, 0, 0, QStringLiteral("Gasolina"));
    prueba::TeclearCelda(f->dgrGastos, 0, 1, QStringLiteral("5"));
    agregar(f, 3);
    prueba::TeclearCelda(f->dgrGastos, 1, 0, QStringLiteral("Peaje"));
    EXPECT_EQ(celdas(f->dgrGastos, {0, 1}), (QStringList{"Gasolina|5.00", "Peaje|0.00"}));
    const prueba::Cuadre caja = prueba::LeerCuadreCaja(1);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar); // the surplus of 5, then the success
    tecla(f->txtDescripcion, Qt::Key_F10);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, kCuadreRealizado);
    const int idMov = entero(QStringLiteral("SELECT IdMov2 FROM CuadreVendedores"));
    EXPECT_EQ(filas(QStringLiteral("SELECT m.TipoM, d.Monto FROM MovCaja m JOIN DetalleMovCaja d ON d.IdMovCaja = m.IdMovCaja "
                                   "WHERE m.IdMov = ? AND m.IdCaja = 1 ORDER BY d.IdDetMovCaja"),
                    {idMov}),
              (QStringList{"1|100", "2|5"}));
    EXPECT_EQ(prueba::ops::balanceCaja(1), Dinero(95));
    EXPECT_TRUE(prueba::CajaCuadra(caja, 1));
}

ZELBO_INSTANCIAR_BD(PantallaMonetario);

} // namespace
