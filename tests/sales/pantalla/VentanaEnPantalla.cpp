// The sales window on a real screen: an X server of 1366×768 with a window manager, the program
// on the xcb platform (tests/support/en-pantalla.sh starts both). The offscreen platform has
// neither the size nor the manager's placing and frames, and a window that fits there may not
// fit here.

#include "../CajaAutorizadaPrueba.h"

#include "sales/PantallasVentas.h"
#include "sales/frmClientesFast.h"
#include "sales/frmVentas.h"
#include "search/Busqueda.h"
#include "support/DialogosGuion.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <xcb/xcb.h>

using namespace zelbo;

namespace {

class VentanaEnPantalla : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_FAIL() << "needs an X server: run through tests/support/en-pantalla.sh";
        PruebaPrograma::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        lista::RegistrarBusquedas();
        RegistrarPantallasVentas();
        // A register that issues authorised invoices on document 2.
        GuardarRegistro(QStringLiteral("Caja"), QStringLiteral("1"), 1);
        GuardarRegistro(QStringLiteral("DocVenta"), QStringLiteral("2"), 1);
    }
    void TearDown() override
    {
        prueba::DescargarVentanas();
        inCaja = 0;
        lnDocVenta = 0;
        PruebaPrograma::TearDown();
    }
};

// A modal screen shown for real while the script answers it: the manager places it and hands
// the keyboard over, and takes it back to the window below when it closes.
int mostrado(QDialog& d, const std::function<int(QDialog&)>& responder)
{
    d.setModal(true);
    d.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d, 10000)) << d.objectName().toStdString();
    const int r = responder(d);
    d.hide();
    return r;
}

// The controls a user works with that cannot be reached: off the screen, outside the part of
// the window that shows, or under something else, even after the window's page is scrolled to
// them.
QStringList inalcanzables(QWidget* ventana)
{
    const QRect pantalla = ventana->screen()->availableGeometry();
    auto* area = ventana->findChild<QScrollArea*>(QStringLiteral("zelboDesplazable"));
    QStringList fuera;
    for (QWidget* c : ventana->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
                             || qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QPlainTextEdit*>(c)
                             || (qobject_cast<QAbstractItemView*>(c) && c->objectName().startsWith(QLatin1String("msh")));
        if (!control || !c->isVisibleTo(ventana) || c->objectName().isEmpty() || c->window() != ventana) continue;
        if (area && area->widget()->isAncestorOf(c)) {
            // To the control's middle (a text box would be scrolled only to its cursor).
            const QPoint medio = c->mapTo(area->widget(), c->rect().center());
            area->ensureVisible(medio.x(), medio.y(), 10, 10);
            QCoreApplication::processEvents();
        }
        const QPoint centro = c->mapToGlobal(c->rect().center());
        QWidget* arriba = QApplication::widgetAt(centro);
        if (!pantalla.contains(centro) || !arriba || (arriba != c && !c->isAncestorOf(arriba)))
            fuera << c->objectName();
    }
    return fuera;
}

// Where the X server has a window's top-left corner: not where Qt believes it is, which is
// what is in question.
QPoint dondeEsta(QWidget* w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t* r =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(w->window()->winId()), raiz, 0, 0), nullptr);
    if (!r) return QPoint(-10000, -10000);
    const QPoint p(r->dst_x, r->dst_y);
    free(r);
    return p + w->mapTo(w->window(), QPoint(0, 0));
}

// A pop-up opens at its box when it starts at the box's left edge and touches the box above or
// below (a combo box's list may also cover the box), all on the screen's true coordinates.
bool abreEnSuCaja(QWidget* caja, QWidget* emergente, std::string& donde)
{
    const QRect c(dondeEsta(caja), caja->size());
    const QRect e(dondeEsta(emergente), emergente->size());
    donde = QStringLiteral("box %1,%2 %3x%4, pop-up %5,%6 %7x%8")
                .arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height()).arg(e.x()).arg(e.y()).arg(e.width()).arg(e.height())
                .toStdString();
    return std::abs(e.x() - c.x()) <= 4 && e.top() <= c.bottom() + 4 && e.bottom() >= c.top() - 4;
}

} // namespace

// With authorised invoices the window switches to the terminal's layout once it is active, and
// grows: it is fitted again, all of it on the screen, every control within reach (the client's
// box, Cancelar, Imprimir, minimise and close at its edges), the page scrolled where it must.
TEST_P(VentanaEnPantalla, VentaConEquipoAutorizadoCabeEnLaPantalla)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    prueba::CajaConFacturaAutorizada();
    ASSERT_NE(Principal(), nullptr);
    ASSERT_TRUE(blEquipoAutorizado);

    // "Iniciar Venta" on the terminal's menu, then the final consumer in "Clientes".
    guion.alAbrir([](QDialog& d) { return mostrado(d, prueba::OpcionDelMenu(0)); });
    guion.alAbrir([&guion](QDialog& d) {
        return mostrado(d, [&guion](QDialog& d) {
            auto& c = dynamic_cast<frmClientesFast&>(d);
            guion.responder(Respuesta::Si);
            QTest::keyClick(c.txtNit, Qt::Key_Return);
            return int(QDialog::Accepted);
        });
    });
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
    frmVentas* f = prueba::VentanaDeVentas();
    ASSERT_NE(f, nullptr);
    // QTRY_ macros report to QTest, not to this runner: waits here fail through gtest.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->venta().lnIdClienteVenta == 1; }, 10000));
    ASSERT_TRUE(f->btnAceptar->isEnabled());

    const QRect pantalla = f->screen()->availableGeometry();
    ASSERT_EQ(pantalla.size(), QSize(1366, 768));
    // The layouts the activation changed take their sizes now; the X server applies the
    // window's new size when it answers.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(QTest::qWaitFor([f] { return f->width() >= f->minimumWidth() && f->height() >= f->minimumHeight(); }, 10000));
    QStringList fuera;
    EXPECT_TRUE(QTest::qWaitFor([&] { return pantalla.contains(f->frameGeometry()) && (fuera = inalcanzables(f)).isEmpty(); }, 10000))
        << f->frameGeometry().x() << "," << f->frameGeometry().y() << " " << f->width() << "x" << f->height() << ": "
        << fuera.join(QLatin1Char(' ')).toStdString();
}

ZELBO_INSTANCIAR_BD(VentanaEnPantalla);


// Several sales windows open at once: the window manager maps each before the program has put
// it in its place, and its first report of the place came too late to be believed. Each
// window's lists open at their boxes, and the main window's menus at their icons.
TEST_P(VentanaEnPantalla, ListasDeVariasVentanasAbrenEnSuCaja)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor) VALUES ('MultiVentas', '1')"));
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (2, 'Terraza', 2, 1)"));
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
    prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    ASSERT_TRUE(blMultiVentas);

    QList<frmVentas*> ventanas;
    for (int i = 0; i < 3; ++i) {
        prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
        ventanas.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmVentas*>(w); v && v->isVisible()) ventanas << v;
        ASSERT_EQ(ventanas.size(), i + 1);
        for (frmVentas* v : ventanas) ASSERT_TRUE(QTest::qWaitForWindowExposed(v, 10000));
    }
    // What the manager still has to say about the windows reaches the program first.
    QTest::qWait(500);

    for (frmVentas* v : ventanas) {
        v->activateWindow();
        v->raise();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v, 10000));
        int listas = 0;
        for (QComboBox* c : v->findChildren<QComboBox*>()) {
            if (!c->isVisible() || !c->isEnabled()) continue;
            SCOPED_TRACE(v->windowTitle().toStdString() + " " + c->objectName().toStdString());
            ++listas;
            QTest::mouseClick(c, Qt::LeftButton);
            QWidget* emergente = c->view()->window();
            ASSERT_TRUE(QTest::qWaitFor([emergente] { return emergente->isVisible(); }, 5000));
            std::string donde;
            EXPECT_TRUE(QTest::qWaitFor([&] { return abreEnSuCaja(c, emergente, donde); }, 2000)) << donde;
            QTest::keyClick(emergente, Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([emergente] { return !emergente->isVisible(); }, 5000));
        }
        // The room list and the document list at least.
        EXPECT_GE(listas, 2) << v->windowTitle().toStdString();
    }

    // The main window's menu opens at its icon.
    QWidget* icono = Principal()->btnOperacion;
    Principal()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Principal(), 10000));
    QTest::mouseClick(icono, Qt::LeftButton);
    QMenu* menu = Mnu().Menu(QStringLiteral("mnuOperacion"));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
    const QPoint esperado = dondeEsta(icono) + QPoint(20, 30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (dondeEsta(menu) - esperado).manhattanLength() <= 8; }, 2000))
        << dondeEsta(menu).x() << "," << dondeEsta(menu).y() << " for the icon's " << esperado.x() << "," << esperado.y();
    menu->hide();
}
