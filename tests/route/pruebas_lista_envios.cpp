// "Envios": the pending incoming shipments purchase entry can load, chosen through the keys.

#include "DespachoPrueba.h"
#include "purchasing/Compra.h"
#include "purchasing/frmCompras.h"
#include "route/PantallasRuta.h"
#include "route/frmListaEnvios.h"
#include "shell/PantallasMenu.h"
#include "support/MenuPrueba.h"

#include <QHeaderView>
#include <QTableWidget>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

// Checks which movements the shipment chooser offers and what it answers, first called directly
// and then from the purchase screen. SetUp stores six movements, three of which qualify, and each
// case queues its handling of the dialog before the call that opens it. The chooser returns the
// movement's id, or -1 when cancelled. The last case follows that id into the purchase and its
// grid.
class ListaEnvios : public prueba::PruebaDespacho {
protected:
    void SetUp() override
    {
        PruebaDespacho::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarListaEnvios();
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (8, 1, 'Remisión', 3, 1), "
                           "(9, 1, 'Taller', 9, 1)"));
        // Each row holds id, document, number, state and movement type; the last two are bound in
        // swapped order below, to fit the column list. 33 drops out for its document of type 9, 34
        // for state 1 and 35 for movement type 2, which leaves 31, 32 and 36.
        const char* movs[][5] = {{"31", "8", "7", "3", "1"},  {"32", "8", "5", "3", "1"}, {"33", "9", "1", "3", "1"},
                                 {"34", "8", "2", "1", "1"},  {"35", "8", "3", "3", "2"}, {"36", "5", "9", "3", "1"}};
        for (const auto& m : movs)
            sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (?, 0, 1, ?, ?, '2026-03-01', '', ?, ?)"),
                {QString::fromLatin1(m[0]).toInt(), QString::fromLatin1(m[1]).toInt(), QString::fromLatin1(m[2]).toInt(),
                 QString::fromLatin1(m[4]).toInt(), QString::fromLatin1(m[3]).toInt()});
    }
    void TearDown() override
    {
        // Registers an empty chooser, so that the one used here does not stay behind for later
        // tests.
        RegistrarElegirEnvio({});
        PruebaDespacho::TearDown();
    }
    static QStringList filasLista(const frmListaEnvios& f)
    {
        // Joins the id, document and number columns, so one comparison covers both which rows are
        // shown and their order.
        QStringList r;
        for (int i = 0; i < f.dgrEnvios->rowCount(); ++i)
            r << f.dgrEnvios->item(i, 0)->text() + QLatin1Char('|') + f.dgrEnvios->item(i, 2)->text() + QLatin1Char('|')
                     + f.dgrEnvios->item(i, 3)->text();
        return r;
    }
};

// Only incoming shipments still pending outside the workshop type, by document and number;
// after a heading click the current row's movement is the answer.
TEST_P(ListaEnvios, EligeElEnvioActual)
{
    prueba::DialogosGuion guion;
    QStringList vistas;
    guion.alAbrir([&](QDialog& d) {
        auto& f = static_cast<frmListaEnvios&>(d);
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Read before the heading click, so it holds the order the list opens with.
        vistas = filasLista(f);
        QHeaderView* h = f.dgrEnvios->horizontalHeader();
        // Clicks 5 pixels inside the heading of the number column. Sorted by number, the second
        // row is 31, the middle of 5, 7 and 9 in either direction; in the opening order it would
        // be 32. The answer 31 therefore shows that the choice follows the sorted row.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, h->height() / 2));
        f.dgrEnvios->setFocus();
        QTest::keyClick(f.dgrEnvios, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(f.dgrEnvios, Qt::Key_Down);
        QTest::keyClick(f.dgrEnvios, Qt::Key_Return);
        return f.result();
    });
    EXPECT_EQ(ElegirEnvio(), 31);
    EXPECT_EQ(vistas, (QStringList{"36|Envío|9", "32|Remisión|5", "31|Remisión|7"}));
}

// Cancelled with Ctrl+Z, and with nothing to choose Enter does not leave.
TEST_P(ListaEnvios, CancelarYListaVacia)
{
    prueba::DialogosGuion guion;
    guion.alAbrir([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    EXPECT_EQ(ElegirEnvio(), -1);
    sql(QStringLiteral("DELETE FROM MovPVenta"));
    guion.alAbrir([](QDialog& d) {
        auto& f = static_cast<frmListaEnvios&>(d);
        QTest::keyClick(f.dgrEnvios, Qt::Key_Return);
        // The dialog's result is 0 both while it is open and after a cancel, so Cancelo is what
        // tells that Enter left it open and that Alt+F4 then cancelled it.
        EXPECT_FALSE(f.Cancelo);
        EXPECT_EQ(f.result(), 0);
        QTest::keyClick(f.dgrEnvios, Qt::Key_F4, Qt::AltModifier);
        EXPECT_TRUE(f.Cancelo);
        return f.result();
    });
    EXPECT_EQ(ElegirEnvio(), -1);
}

// From the open "Operación" menu: "Compra", its load button, "Envio" in the option menu, the
// real chooser, Enter on the shipment; the purchase takes its goods and remembers the movement.
TEST_P(ListaEnvios, EnvioDesdeLaCompra)
{
    catalogo();
    sql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES (1, 32, 101, 4)"));
    // With 32 as the only shipment left, Enter takes it without moving through the list.
    sql(QStringLiteral("DELETE FROM MovPVenta WHERE IdMovPV <> 32"));
    RegistrarPantallasRuta();
    compras::RegistrarPantallasCompras();
    prueba::DialogosGuion guion;
    prueba::ElegirDelMenu("mnuOperacion", "sbmCmpr");
    compras::frmCompras* c = nullptr;
    // The purchase screen stays open after the menu returns, so it is looked up among the visible
    // windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<compras::frmCompras*>(w); x && x->isVisible()) c = x;
    ASSERT_NE(c, nullptr);
    QStringList opciones;
    // Queues the first option, "Envio", and collects the menu's texts. It must come before the
    // chooser's handler, as the option menu opens first.
    opcion(guion, 0, &opciones);
    QStringList vistas;
    guion.alAbrir([&](QDialog& d) {
        auto& f = static_cast<frmListaEnvios&>(d);
        vistas = filasLista(f);
        f.dgrEnvios->setFocus();
        QTest::keyClick(f.dgrEnvios, Qt::Key_Return);
        return f.result();
    });
    // Returns only after the option menu and the chooser have both been answered, so the purchase
    // can be checked right away.
    QTest::mouseClick(c->btnCargar, Qt::LeftButton);
    EXPECT_EQ(opciones, (QStringList{"Envio", "Orden de Compra", "Compra", "Cancelar"}));
    EXPECT_EQ(vistas, QStringList{"32|Remisión|5"});
    EXPECT_TRUE(c->blCargarEnvio);
    EXPECT_EQ(c->lnIdMovPV, 32);
    EXPECT_TRUE(c->mshCompra->modelo()->usada(0));
    EXPECT_EQ(c->mshCompra->modelo()->numero(0, compras::col::IdProducto), 101);
    QStringList textos;
    // Comparing the texts with an empty list, not just their count, makes a failure print the
    // unexpected message.
    for (const auto& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, QStringList());
    // This case alone opens the menu and its screens, so it clears them itself: the window first,
    // then the registrations and the menu.
    c->close();
    OlvidarPantallas();
    DescargarMnu();
}

ZELBO_INSTANCIAR_BD(ListaEnvios);

} // namespace
