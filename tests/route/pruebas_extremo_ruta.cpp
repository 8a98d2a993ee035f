// From the menu, through the real screens and the real search list: a new route seller with
// billing data and two clients, a new warehouse, a commission plan with a family and a product
// rule, the points of a product, and the sale's totals reading those points.

#include "RutaPrueba.h"
#include "support/MenuPrueba.h"
#include "route/PantallasRuta.h"
#include "route/frmBodPVenta.h"
#include "route/frmComisiones.h"
#include "route/frmVendedores.h"
#include "sales/Venta.h"
#include "search/Busqueda.h"
#include "search/ModeloLista.h"
#include "search/frmLista.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

// Walks one new route seller, a warehouse, a commission plan and product points through the
// screens by keys and clicks, then reads back with SQL what each F10 stored. Modal dialogs block
// the call that opens them, so their answers are queued in the script beforehand, in the order
// they will open. The commission and points screens stay open after the menu returns and are
// driven directly. Steps build on each other: the second rule loads the plan the first stored, and
// the sale at the end counts on the points saved just before it.
class ExtremoRuta : public prueba::PruebaRuta {
protected:
    void SetUp() override
    {
        PruebaRuta::SetUp();
        // A failure or skip in the base SetUp only leaves that function, so it has to be checked
        // again here before anything relies on the database.
        if (HasFatalFailure() || IsSkipped()) return;
        catalogo();
        RegistrarPantallasRuta();
        lista::RegistrarBusquedas();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed or skipped, so these calls also run
        // when no screen was registered or opened.
        OlvidarPantallas();
        frmLista::descargar();
        DescargarMnu();
        PruebaRuta::TearDown();
    }
    /// The search list answered with Enter on what its filter row holds (F5 first reads it again).
    static void enterEnLista(prueba::DialogosGuion& guion, bool refrescar = false)
    {
        // `refrescar` is captured by value because the handler runs later, after this helper has
        // returned. The cast is unchecked: the list must be the next dialog to open when this
        // handler's turn comes.
        guion.alAbrir([refrescar](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            if (refrescar) QTest::keyClick(l.lista(), Qt::Key_F5);
            QTest::keyClick(l.lista(), Qt::Key_Return);
            return l.result();
        });
    }
    static frmComisiones* comisiones()
    {
        // Qt keeps a closed window among the top-level widgets until it is destroyed, so only a
        // visible one counts. Null when none is open, which callers assert before using it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmComisiones*>(w); c && c->isVisible()) return c;
        return nullptr;
    }
    static int filaDe(QTableView* g, int col, const QString& texto)
    {
        // Compares the displayed text exactly and gives the first match, or -1 when no row shows
        // it.
        for (int f = 0; f < g->model()->rowCount(); ++f)
            if (g->model()->index(f, col).data().toString() == texto) return f;
        return -1;
    }
};

TEST_P(ExtremoRuta, VendedorBodegaComisionesYPuntos)
{
    prueba::DialogosGuion guion;

    // "Vendedores": a new route seller, his billing data, two clients, F10.
    guion.alAbrir([&](QDialog& d) {
        // A reference cast throws if another dialog opens in this place. Inside these handlers the
        // checks are EXPECT, since ASSERT returns void and the handler must return the dialog's
        // result.
        auto& v = dynamic_cast<frmVendedores&>(d);
        v.show();
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        v.txtNombres->setFocus();
        QTest::keyClicks(v.txtNombres, QStringLiteral("Marta"));
        // Enter looks the name up: the list opens, finds no Marta, and the question to create her
        // follows. Both are answered by the two entries queued after this handler, so when this
        // line returns the form is already in its new-seller state.
        QTest::keyClick(v.txtNombres, Qt::Key_Return);
        EXPECT_TRUE(v.lblNuevo);
        QTest::keyClicks(v.txtApellidos, QStringLiteral("Rivas"));
        prueba::Marcar(v.chkRutero);
        QTest::mouseClick(v.lblVendedores[2], Qt::LeftButton);
        QTest::keyClicks(v.txtDireccionC, QStringLiteral("Zona 3"));
        QTest::keyClicks(v.txtNitC, QStringLiteral("1234-5"));
        QTest::mouseClick(v.lblVendedores[1], Qt::LeftButton);
        QCoreApplication::processEvents(); // the tab's layout
        // The plain click selects row 1 and the Ctrl click adds row 2; a second plain click would
        // replace the selection and leave one client to add. The click points come from
        // visualRect, which is right only once the grid has been laid out.
        for (int fila : {1, 2}) // below the final consumer
            QTest::mouseClick(v.dgrClientesP->viewport(), Qt::LeftButton, fila == 2 ? Qt::ControlModifier : Qt::NoModifier,
                              v.dgrClientesP->visualRect(v.dgrClientesP->model()->index(fila, 0)).center());
        QTest::mouseClick(v.btnAdd, Qt::LeftButton);
        QTest::keyClick(&v, Qt::Key_F10);
        // The new-seller mark going away is the sign that F10 stored the record; only then is the
        // screen closed.
        EXPECT_FALSE(v.lblNuevo);
        QTest::keyClick(&v, Qt::Key_F4, Qt::AltModifier);
        return v.result();
    });
    enterEnLista(guion);
    guion.responder(Respuesta::Si);
    prueba::ElegirDelMenu("mnuCatalogos", "sbmCtVn");
    ASSERT_EQ(guion.mensajes.size(), 1);
    // The question comes up before the surname is typed, so it names Marta alone, followed by a
    // space.
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el Vendedor\rMarta \r¿Desea crearlo?"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVendedor, Nombres, Apellidos FROM Vendedores")), QStringList{QStringLiteral("2|Marta|Rivas")});
    // A route seller is stored with companions keyed by the negated seller id: seller 2 gets
    // client -2 here, and below a point of sale of type -2 with cash register -2. The telephone
    // was never typed and is expected as three dashes.
    EXPECT_EQ(filas(QStringLiteral("SELECT Nombres, Apellidos, Direccion, Nit, Tel, CreditoMax, Estado FROM Clientes WHERE IdCliente = -2")),
              QStringList{QStringLiteral("Marta|Rivas|Zona 3|1234-5|---|0|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT PVentas.PVenta, Cajas.Caja, Cajas.Balance FROM PVentas JOIN Cajas ON Cajas.IdPVenta = PVentas.IdPVenta "
                                   "WHERE PVentas.TipoPv = -2 AND Cajas.IdCaja = -2")),
              QStringList{QStringLiteral("Marta Rivas|Marta Rivas|0")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente FROM VendedoresClientes WHERE IdVendedor = 2 ORDER BY 1")),
              QStringList({QStringLiteral("10"), QStringLiteral("11")}));

    // "Bodegas/Salas de Venta": a new warehouse.
    guion.alAbrir([&](QDialog& d) {
        auto& b = dynamic_cast<frmBodPVenta&>(d);
        b.show();
        b.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&b));
        b.cmbBodegas->setFocus();
        // The kind is picked in the combo before the name is typed; the row expected below carries
        // it as TipoPv 1.
        QTest::keyClick(b.cmbBodegas, Qt::Key_Up);
        QTest::keyClick(b.cmbBodegas, Qt::Key_Return);
        QTest::keyClicks(b.txtNombre, QStringLiteral("Bodega Sur"));
        QTest::keyClick(b.txtNombre, Qt::Key_Return);
        QTest::keyClick(&b, Qt::Key_F10);
        QTest::keyClick(&b, Qt::Key_F4, Qt::AltModifier);
        return b.result();
    });
    enterEnLista(guion);
    guion.responder(Respuesta::Si);
    prueba::ElegirDelMenu("mnuSistema", "sbmBdSv");
    // The script keeps the messages of the seller step too, so this one is the last, not the
    // first.
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No existe la Bodega\rBodega Sur\r¿Desea crearla?"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, PVenta, TipoPv, Estado FROM PVentas WHERE PVenta = 'Bodega Sur'")),
              QStringList{QStringLiteral("4|Bodega Sur|1|1")});

    // "Definición de Comisiones": a new plan with a family rule, then a product rule.
    prueba::ElegirDelMenu("mnuAdministracion", "sbmDfCm");
    frmComisiones* c = comisiones();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    c->cmbEntidades->setFocus();
    QTest::keyClick(c->cmbEntidades, Qt::Key_Home);
    ASSERT_EQ(c->cmbEntidades->currentText(), QStringLiteral("Familia"));
    // The list's answer and the Yes are queued before the name is typed, because Enter in the name
    // field opens both before it returns.
    enterEnLista(guion);
    guion.responder(Respuesta::Si);
    c->txtComision->setFocus();
    QTest::keyClicks(c->txtComision, QStringLiteral("Ruta Norte"));
    QTest::keyClick(c->txtComision, Qt::Key_Return);
    ASSERT_TRUE(c->lblNueva);
    // The column is looked up by its heading in the current list, and again after the entity
    // changes, since each entity brings its own list.
    const int comision = c->listaActual()->indiceColumna(QStringLiteral("Comisión"));
    prueba::TeclearCelda(c->dgrComisiones, filaDe(c->dgrComisiones, 2, QStringLiteral("Bebidas")), comision, QStringLiteral("5"));
    QTest::keyClick(c, Qt::Key_F10);
    // The plan was stored a moment ago, so the list is read again with F5 before Enter picks it.
    // This time it is found: no question is queued, and the plan must come up as loaded, not new.
    enterEnLista(guion, true);
    c->txtComision->setFocus();
    QTest::keyClicks(c->txtComision, QStringLiteral("Ruta Norte"));
    QTest::keyClick(c->txtComision, Qt::Key_Return);
    ASSERT_TRUE(c->lblCargada);
    QTest::keyClick(c->cmbEntidades, Qt::Key_End);
    ASSERT_EQ(c->cmbEntidades->currentText(), QStringLiteral("Productos"));
    const int producto = c->listaActual()->indiceColumna(QStringLiteral("Producto"));
    prueba::TeclearCelda(c->dgrComisiones, filaDe(c->dgrComisiones, producto, QStringLiteral("Agua")),
          c->listaActual()->indiceColumna(QStringLiteral("Comisión")), QStringLiteral("2"));
    QTest::keyClick(c, Qt::Key_F10);
    // Saving the product rule must keep the family rule. Descending IdTipo puts the family row
    // (10, commission 5) before the product row (1, commission 2).
    EXPECT_EQ(filas(QStringLiteral("SELECT Comisiones.Descrip, IdEntidad, IdDerivado, IdTipo, Comision, TipoC FROM DetalleComision "
                                   "JOIN Comisiones ON Comisiones.IdComision = DetalleComision.IdComision ORDER BY IdTipo DESC")),
              QStringList({QStringLiteral("Ruta Norte|1|0|10|5|1"), QStringLiteral("Ruta Norte|100|0|1|2|1")}));
    QTest::keyClick(c, Qt::Key_F4, Qt::AltModifier);
    // Processes any deletion pending from the close at once, so the old screen is gone before the
    // same class opens again for points. `c` must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // "Definición de Puntos": the points a client earns with "Agua".
    prueba::ElegirDelMenu("mnuAdministracion", "sbmDfPt");
    frmComisiones* p = comisiones();
    ASSERT_NE(p, nullptr);
    // Commissions and points share one screen class; the missing commissions label tells that this
    // one opened for points.
    ASSERT_FALSE(p->lblComisiones);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    QTest::keyClick(p, Qt::Key_Z, Qt::ControlModifier);
    prueba::TeclearCelda(p->dgrComisiones, filaDe(p->dgrComisiones, p->listaActual()->indiceColumna(QStringLiteral("Producto")), QStringLiteral("Agua")),
          p->listaActual()->indiceColumna(QStringLiteral("PuntosA")), QStringLiteral("3"));
    QTest::keyClick(p, Qt::Key_F10);
    // Only PuntosA was typed, so PuntosC is expected as 0.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, PuntosC, PuntosA FROM PuntosProducto")), QStringList{QStringLiteral("100|0|0|3")});

    // The sale reads them: two "Agua" for client 10 earn 6 points.
    stPuntosCP = QStringLiteral("0,0");
    // The sale is built in memory and never stored. Its line names product 100, derivative 0 and
    // type 1, the product whose row was just saved with 3 points, so a quantity of 2 gives 2 x 3 =
    // 6.
    ventas::Venta v;
    v.lnIdClienteVenta = 10;
    ventas::LineaVenta l;
    l.cantidad.poner(2);
    l.precio.poner(Dinero(5), QStringLiteral("0.00"));
    l.monto.poner(Dinero(10), QStringLiteral("0.00"));
    l.idProSer.poner(100);
    l.idDerivado.poner(0);
    l.idTipo.poner(1);
    v.lineas = {l};
    ventas::CalcularTotales(v);
    EXPECT_EQ(v.totales.puntos, 6);
}

// A TEST_P body runs only for the parameters its suite is instantiated with.
ZELBO_INSTANCIAR_BD(ExtremoRuta);

} // namespace
