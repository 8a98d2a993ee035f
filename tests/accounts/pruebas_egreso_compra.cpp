// A purchase paid in cash under a self-numbering cash document: the cash-out dialog shows the
// number the purchase stores.

#include "accounts/PantallasCaja.h"
#include "accounts/frmECaja.h"
#include "core/Avisos.h"
#include "purchasing/ComprasPrueba.h"
#include "purchasing/frmCompras.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::compras;

namespace {

// Drives the purchase form by key events through a cash payment, then reads in MovCaja and
// DocumentosRg what was stored. The fixture adds document 21 with its counter at 4, and both tests
// pay under it. Dialogs are answered by handlers queued in `guion` before the click or key that
// opens them: first the payment menu, then the cash-out dialog. One test makes two purchases in a
// row with a number taken between them, the other splits one purchase over two registers.
class EgresoCompra : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        // A fatal failure or skip in the base SetUp only leaves that function, so it is checked
        // here before the SQL runs.
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (21, 4, 'Egreso Auto', 5, 1)"));
        RegistrarPantallasCaja();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> pantallas;
        // Only parentless windows are collected, since a child goes with its parent. Deleting one
        // window may take another of the list with it; its QPointer then reads null and the delete
        // does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent() && !w->inherits("QMenu")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        DescargarDialogoEgresoCaja();
        DescargarMnu();
        // Both handlers are global, so they are emptied here or they would outlast the test.
        RegistrarBuscarEnLista({});
        RegistrarDialogoEgresoCaja({});
        PruebaCompras::TearDown();
    }
    /// The supplier search finds "Distribuidora Sur" (2).
    static void buscarProveedor()
    {
        // Type 1 gives id 2 whatever the text; another type gives -1 and returns the text as
        // typed.
        RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
            id = tipo == 1 ? 2 : -1;
            return id > 0 ? QStringLiteral("Distribuidora Sur") : texto;
        });
    }
    /// The next payment added is "Efectivo de Caja", chosen in the menu with Enter.
    void elegirEfectivo()
    {
        // This only queues the handler. The cast to frmMenu is unchecked, so it must be queued
        // ahead of the cash-out handler, in the order the two dialogs open.
        guion.alAbrir([](QDialog& d) {
            auto& m = static_cast<frmMenu&>(d);
            m.seleccionar(0);
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
    }
    DialogosGuion guion;
};

// Shown 4, stored 4, next 5. A number another station takes while the dialog is open is passed
// over, not refused, and the purchase says which one it stored.
TEST_P(EgresoCompra, EfectivoGuardaElNumeroMostrado)
{
    buscarProveedor();
    auto comprar = [this](const QString& numero, const std::function<void()>& enDialogo) {
        QString mostrado;
        frmCompras f;
        f.show();
        f.txtProveedor->setFocus();
        QTest::keyClicks(f.txtProveedor, QStringLiteral("Dist"));
        QTest::keyClick(f.txtProveedor, Qt::Key_Return);
        EXPECT_EQ(f.llnIdProveedor, 2);
        // This is the purchase's own number; the cash-out dialog has another box of the same name,
        // read through `d` below.
        f.txtDocRg->clear();
        QTest::keyClicks(f.txtDocRg, numero);
        f.txtProducto->setFocus();
        QTest::keyClicks(f.txtProducto, QStringLiteral("7401"));
        QTest::keyClick(f.txtProducto, Qt::Key_Return);
        EXPECT_EQ(f.mshCompra->modelo()->celda(0, col::IdProducto), QStringLiteral("1"));
        elegirEfectivo();
        // `mostrado` can be held by reference because the handler runs inside the click on btnAdd,
        // before the lambda returns.
        guion.alAbrir([&mostrado, enDialogo](QDialog& d) {
            auto* caja = d.findChild<QComboBox*>(QStringLiteral("dcbCaja"));
            caja->setCurrentIndex(caja->findData(1));
            auto* documento = d.findChild<QComboBox*>(QStringLiteral("dcbDocRg"));
            documento->setCurrentIndex(documento->findData(21));
            mostrado = d.findChild<QLineEdit*>(QStringLiteral("txtDocRg"))->text();
            // Runs after the shown number is read and before F10 accepts, so a row inserted here
            // lands while the dialog is open.
            enDialogo();
            QTest::keyClick(&d, Qt::Key_F10);
            return d.result();
        });
        f.btnAdd->click();
        EXPECT_EQ(f.lstDocPago->count(), 1);
        // The answer to the closing message has to be queued before F10, which raises it.
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_FALSE(f.btnAceptar->isEnabled());
        return mostrado;
    };

    EXPECT_EQ(comprar(QStringLiteral("900"), [] {}), QStringLiteral("4"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Compra realizada con éxito."));
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdDocRg = 21")), QStringList{"4"});
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 21")).toLongLong(), 5);

    // Messages pile up in `guion`; without clearing, the size check below would count the first
    // purchase's too.
    guion.mensajes.clear();
    const QString mostrado = comprar(QStringLiteral("901"), [] {
        // Takes 5 in MovCaja but leaves the counter at 5, so the purchase finds its shown number
        // used and moves to 6.
        EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "VALUES (900, 0, 1, 21, 5, CURRENT_DATE, 'Otra estación', 2, 1)"));
    });
    EXPECT_EQ(mostrado, QStringLiteral("5"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Compra realizada con éxito.\rEl Egreso de Caja se guardó con el No. 6: el No. 5 "
                                                      "ya lo había tomado otro documento."));
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdDocRg = 21 ORDER BY NDoc")), (QStringList{"4", "5", "6"}));
}

// Two cash lines of one purchase, from two registers under the self-numbering document, both
// dialogs showing 4: the second line moves past the first's number, which no other station took,
// and nothing says so.
TEST_P(EgresoCompra, DosLineasDeEfectivoNoAvisanDeSuPropioNumero)
{
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) "
                               "VALUES (2, 1, 'Caja 2', 500, 1, 0, 0)"));
    buscarProveedor();
    frmCompras f;
    f.show();
    f.txtProveedor->setFocus();
    QTest::keyClicks(f.txtProveedor, QStringLiteral("Dist"));
    QTest::keyClick(f.txtProveedor, Qt::Key_Return);
    f.txtDocRg->clear();
    QTest::keyClicks(f.txtDocRg, QStringLiteral("910"));
    f.txtProducto->setFocus();
    QTest::keyClicks(f.txtProducto, QStringLiteral("7401"));
    QTest::keyClick(f.txtProducto, Qt::Key_Return);
    QStringList mostrados;
    // The first pass pays half from register 1; the second leaves the amount proposed and pays
    // from register 2.
    for (bool mitad : {true, false}) {
        elegirEfectivo();
        guion.alAbrir([&mostrados, mitad](QDialog& d) {
            auto* caja = d.findChild<QComboBox*>(QStringLiteral("dcbCaja"));
            caja->setCurrentIndex(caja->findData(mitad ? 1 : 2));
            auto* documento = d.findChild<QComboBox*>(QStringLiteral("dcbDocRg"));
            documento->setCurrentIndex(documento->findData(21));
            mostrados << d.findChild<QLineEdit*>(QStringLiteral("txtDocRg"))->text();
            auto* monto = d.findChild<QLineEdit*>(QStringLiteral("txtMonto"));
            if (mitad) monto->setText(FormatoNumero(Dinero::desdeTexto(monto->text()) / 2, QStringLiteral("0.00")));
            QTest::keyClick(&d, Qt::Key_F10);
            return d.result();
        });
        f.btnAdd->click();
    }
    ASSERT_EQ(f.lstDocPago->count(), 2);
    // Adding a payment line stores nothing, so the counter still stands at 4 when the second
    // dialog opens.
    EXPECT_EQ(mostrados, (QStringList{"4", "4"}));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Compra realizada con éxito."));
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdDocRg = 21 ORDER BY NDoc")), (QStringList{"4", "5"}));
    // Two lines stored from 4 take 4 and 5, leaving 6 as next.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 21")).toLongLong(), 6);
}

ZELBO_INSTANCIAR_BD(EgresoCompra);

} // namespace
