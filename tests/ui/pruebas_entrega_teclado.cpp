// The keys typed for a window put in front before the window manager hands it the keyboard.

#include "ui/EntregaTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

// A digit pressed and released on `w` at `momento` (the window system's time of the key).
void Digito(QWidget* w, char d, quint64 momento)
{
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent k(t, Qt::Key_0 + (d - '0'), Qt::NoModifier, QString(QLatin1Char(d)));
        k.setTimestamp(momento);
        QApplication::sendEvent(w, &k);
    }
}

struct DosVentanas {
    QWidget atras;
    QLineEdit* enAtras = new QLineEdit(&atras);
    QWidget nueva;
    QLineEdit* primera = new QLineEdit;
    QLineEdit* segunda = new QLineEdit;
    DosVentanas()
    {
        auto* l = new QVBoxLayout(&nueva);
        l->addWidget(primera);
        l->addWidget(segunda);
        atras.show();
        nueva.show();
    }
};

} // namespace

// The keys the new window gets before it has chosen its box, and those still addressed to the
// window behind, go to the box its activation will choose, in the order typed. The window
// behind hearing late of its own activation does not end that; a key typed more than a second
// after the first one does, and so does a click.
TEST(EntregaTecladoTest, LaVentanaAlFrenteTomaLasTeclasHastaTenerElTeclado)
{
    DosVentanas v;
    ASSERT_FALSE(v.nueva.isActiveWindow());
    EsperarTeclado(&v.nueva);
    Digito(&v.nueva, '7', 1000);
    Digito(v.enAtras, '5', 1005);
    QEvent activada(QEvent::WindowActivate);
    QApplication::sendEvent(&v.atras, &activada);
    Digito(v.enAtras, '0', 1010);
    EXPECT_EQ(v.primera->text(), QStringLiteral("750"));
    EXPECT_EQ(v.nueva.focusWidget(), v.primera);
    EXPECT_EQ(v.enAtras->text(), QString());

    Digito(v.enAtras, '1', 2011);
    EXPECT_EQ(v.enAtras->text(), QStringLiteral("1"));

    EsperarTeclado(&v.nueva);
    QTest::mouseClick(v.enAtras, Qt::LeftButton);
    Digito(v.enAtras, '2', 3000);
    EXPECT_EQ(v.enAtras->text(), QStringLiteral("12"));
    EXPECT_EQ(v.primera->text(), QStringLiteral("750"));
}

// A key the new window passes up from its box reaches the window once, and a window shown
// after it keeps its own keys.
TEST(EntregaTecladoTest, TeclasQueSubenYVentanaPosterior)
{
    DosVentanas v;
    EsperarTeclado(&v.nueva);
    v.segunda->setFocus();
    struct Cuenta : QObject {
        int f10 = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F10) ++f10;
            return false;
        }
    } cuenta;
    v.nueva.installEventFilter(&cuenta);
    QTest::keyClick(v.enAtras, Qt::Key_F10);
    EXPECT_EQ(cuenta.f10, 1);

    QWidget dialogo;
    auto* caja = new QLineEdit(&dialogo);
    dialogo.show();
    QTest::keyClicks(caja, QStringLiteral("9"));
    EXPECT_EQ(caja->text(), QStringLiteral("9"));
    EXPECT_EQ(v.segunda->text(), QString());
}

// The menu the new window was chosen from has closed, but the windowing system may still send
// it the first keys of its grab: they are the new window's too.
TEST(EntregaTecladoTest, ElMenuCerradoPasaSusTeclas)
{
    DosVentanas v;
    QMenu menu(&v.atras);
    menu.addAction(QStringLiteral("Venta"));
    menu.popup(QPoint(0, 0));
    menu.hide();
    EsperarTeclado(&v.nueva);
    Digito(&menu, '7', 1000);
    Digito(v.enAtras, '5', 1005);
    EXPECT_EQ(v.primera->text(), QStringLiteral("75"));
}

// A window that closed in front of another while keys for that one were still on their way (a
// list that gave a scan back): the keys that still reach it, or the windows behind, are the
// other's, though the program already counts that one active, until a second after the last key
// it gave back, or until a window is activated: then the user has gone there, and what he types
// in it is its own.
TEST(EntregaTecladoTest, LaVentanaCerradaPasaLasTeclasQueAunLeLlegan)
{
    DosVentanas v;
    QWidget lista;
    auto* filtro = new QLineEdit(&lista);
    v.nueva.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v.nueva));
    DevolverTeclado(&lista, &v.nueva, 1000);
    Digito(filtro, '8', 1005);
    Digito(v.enAtras, '9', 1010);
    EXPECT_EQ(v.primera->text(), QStringLiteral("89"));
    Digito(v.enAtras, '1', 2100);
    EXPECT_EQ(v.enAtras->text(), QStringLiteral("1"));
    EXPECT_EQ(filtro->text(), QString());

    DevolverTeclado(&lista, &v.nueva, 3000);
    QEvent activada(QEvent::WindowActivate);
    QApplication::sendEvent(&lista, &activada);
    Digito(filtro, '2', 3005);
    EXPECT_EQ(v.primera->text(), QStringLiteral("892"));
    QApplication::sendEvent(&v.atras, &activada);
    Digito(v.enAtras, '3', 3010);
    EXPECT_EQ(v.enAtras->text(), QStringLiteral("13"));
    EXPECT_EQ(v.primera->text(), QStringLiteral("892"));
}
