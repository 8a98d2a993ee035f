// Tools that need no database: password hashing, the menu walk, the calculator, the clock and
// the about box.

#include "core/Claves.h"
#include "core/Registro.h"
#include "shell/frmAcerca.h"
#include "shell/frmCalculadora.h"
#include "shell/frmMnu.h"
#include "shell/frmReloj.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace zelbo;

namespace {

// QAction::isVisible reads the action's own flag, so the menu need not be on screen. Submenus and
// separators are listed too, by object name and in menu order, so comparing the list checks order
// as well as content.
QStringList visibles(frmMnu& m, const char* menu)
{
    QStringList r;
    for (QAction* a : m.Menu(QString::fromLatin1(menu))->actions())
        if (a->isVisible()) r << a->objectName();
    return r;
}

bool menuVisible(frmMnu& m, const char* menu) { return m.Entrada(QString::fromLatin1(menu))->isVisible(); }

} // namespace

TEST(ClavesTest, HashVerificaYNoRevelaLaClave)
{
    // The hash is a text of fields parted by "$", with the scheme name in front. Two hashes of one
    // password differ, so a stored one can be checked only through VerificarClave, not by
    // comparing texts.
    const QString h = HashClave(QStringLiteral("Secreta1"));
    EXPECT_TRUE(h.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(h.contains(QStringLiteral("Secreta1")));
    EXPECT_TRUE(VerificarClave(QStringLiteral("Secreta1"), h));
    EXPECT_FALSE(VerificarClave(QStringLiteral("secreta1"), h)); // letter case counts
    EXPECT_FALSE(VerificarClave(QString(), h));
    EXPECT_NE(h, HashClave(QStringLiteral("Secreta1"))); // salted
    // Texts that are no hash of this password must give false: an empty one, the plain password
    // itself, one whose count is not a number, and one with the right layout but other contents.
    for (const QString& ajeno : {QString(), QStringLiteral("Secreta1"), QStringLiteral("pbkdf2-sha256$x$$"),
                                 QStringLiteral("pbkdf2-sha256$1000$AAAA$AAAA")})
        EXPECT_FALSE(VerificarClave(QStringLiteral("Secreta1"), ajeno)) << ajeno.toStdString();
}

// The program hashes with its own count; the test programs' lower one is theirs alone, and a
// hash is checked with the count it carries.
TEST(ClavesTest, CuentaDelProgramaYCuentaDelHash)
{
    // The count is shared state, so each call must come before the hash it is meant for. Zero
    // selects the program's own count, which shows up below as 120000. The call with 1000 comes
    // last, so that count is the one left set when the test ends.
    FijarIteracionesClave(0);
    const QString programa = HashClave(QStringLiteral("Secreta1"));
    FijarIteracionesClave(1000);
    const QString prueba = HashClave(QStringLiteral("Secreta1"));
    // Field 0 is the scheme name and field 1 the count, as in "pbkdf2-sha256$1000$...".
    EXPECT_EQ(programa.section(QLatin1Char('$'), 1, 1), QStringLiteral("120000"));
    EXPECT_EQ(prueba.section(QLatin1Char('$'), 1, 1), QStringLiteral("1000"));
    // The count in force is 1000 here, so this passes only because the 120000 is read from the
    // hash.
    EXPECT_TRUE(VerificarClave(QStringLiteral("Secreta1"), programa));
    EXPECT_TRUE(VerificarClave(QStringLiteral("Secreta1"), prueba));
}

TEST(MenuTest, CodigosDePermisoEnOrdenDelArbol)
{
    const QStringList c = CodigosPermiso();
    // Adding or removing a permission code means changing this number. It is an ASSERT because
    // first() and last() need a list that is not empty.
    ASSERT_EQ(c.size(), 50);
    EXPECT_EQ(c.first(), QStringLiteral("UsMt"));
    EXPECT_EQ(c.last(), QStringLiteral("Rpts"));
    // CtPr must come right before CtSr. If both were missing the check would still fail, as
    // indexOf gives -1 and the sides would be 0 and -1.
    EXPECT_EQ(c.indexOf(QStringLiteral("CtPr")) + 1, c.indexOf(QStringLiteral("CtSr")));
}

TEST(MenuTest, RecorridoDePermisos)
{
    // The flags say which top-level menus should show, and the lists name the entries expected to
    // be visible in each, in menu order. A list left empty beside a false flag is not compared.
    struct Caso {
        const char* permisos;
        bool catalogos, operacion, administracion;
        QStringList sistema, herramientas, catalogosItems, operacionItems, administracionItems;
    };
    // These entries need no permission, so they appear in each row, even for an empty text.
    const QStringList sistemaBasico = {"subUsAc", "sepUsu", "mnuHerra", "subAcerca", "sepAcr", "subCerrar", "subSalir"};
    const QStringList herrBasico = {"subHrCc", "subRlDg"};
    // In "CpSgUsMtCtCl", CpSg adds sbmCpSg and its separator sepSnc to the tools, UsMt adds
    // sbmUsMt to the system menu, and CtCl adds sbmCtCl, which also brings up mnuCatalogos.
    const QList<Caso> casos = {
        {"", false, false, false, sistemaBasico, herrBasico, {}, {}, {}},
        {"CtPr,Vnta", true, true, false, sistemaBasico, herrBasico, {"sbmCtPr"}, {"sbmVnta"}, {}},
        // Codes written one after the other, without separator.
        {"OrCpCmpr", false, true, false, sistemaBasico, herrBasico, {}, {"sbmOrCp", "sbmCmpr"}, {}},
        // A separator after a submenu alone is hidden: the submenu counts for nothing there.
        {"ClCc", false, false, true, sistemaBasico, herrBasico, {}, {}, {"mnuCfCl"}},
        {"CpSgUsMtCtCl", true, false, false,
         {"subUsAc", "sbmUsMt", "sepUsu", "mnuHerra", "subAcerca", "sepAcr", "subCerrar", "subSalir"},
         {"sbmCpSg", "sepSnc", "subHrCc", "subRlDg"}, {"sbmCtCl"}, {}, {}},
        // Case-sensitive pieces of the text.
        {"ctpr", false, false, false, sistemaBasico, herrBasico, {}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.permisos);
        // A new menu for each row, so nothing shown or hidden by the previous permissions carries
        // over.
        frmMnu m;
        AplicarPermisos(m, QString::fromLatin1(c.permisos));
        EXPECT_TRUE(menuVisible(m, "mnuSistema"));
        EXPECT_EQ(menuVisible(m, "mnuCatalogos"), c.catalogos);
        EXPECT_EQ(menuVisible(m, "mnuOperacion"), c.operacion);
        EXPECT_EQ(menuVisible(m, "mnuAdministracion"), c.administracion);
        EXPECT_TRUE(menuVisible(m, "mnuVentanas"));
        EXPECT_EQ(visibles(m, "mnuSistema"), c.sistema);
        EXPECT_EQ(visibles(m, "mnuHerra"), c.herramientas);
        if (c.catalogos) { EXPECT_EQ(visibles(m, "mnuCatalogos"), c.catalogosItems); }
        if (c.operacion) { EXPECT_EQ(visibles(m, "mnuOperacion"), c.operacionItems); }
        if (c.administracion) { EXPECT_EQ(visibles(m, "mnuAdministracion"), c.administracionItems); }
        // Enabled and visible are separate states: these two entries stay disabled whatever the
        // row's permissions are.
        EXPECT_FALSE(m.Entrada(QStringLiteral("sbmCnBc"))->isEnabled());
        EXPECT_FALSE(m.Entrada(QStringLiteral("sbmRpts"))->isEnabled());
    }
}

// A separator that carries a text is drawn as a heading with that text.
TEST(MenuTest, LosSeparadoresNoMuestranTexto)
{
    frmMnu m;
    // Counted so that the test cannot pass by finding no entry whose name starts with "sep".
    int separadores = 0;
    for (QAction* a : m.Entradas()) {
        if (!a->objectName().startsWith(QLatin1String("sep"))) continue;
        ++separadores;
        EXPECT_TRUE(a->isSeparator()) << a->objectName().toStdString();
        EXPECT_TRUE(a->text().isEmpty()) << a->objectName().toStdString();
    }
    EXPECT_GT(separadores, 0);
}

TEST(MenuTest, CalculadoraSeAbreYSeCierraConElMismoItem)
{
    // The item acts as a toggle on the shared menu: the first trigger opens the window and checks
    // the item, the second undoes both. The test holds no pointer to the window, so it looks among
    // the top-level widgets.
    frmMnu& m = Mnu();
    QAction* item = m.Entrada(QStringLiteral("subHrCc"));
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    bool abierta = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmCalculadora*>(w) && w->isVisible()) abierta = true;
    EXPECT_TRUE(abierta);
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    // Passes whether the closed window is merely hidden or already deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmCalculadora*>(w) && w->isVisible());
    DescargarMnu();
}

TEST(CalculadoraTest, TablaDeTeclas)
{
    // The keys are pressed in order on a new calculator, and the other fields are its state
    // afterwards. A pending operator of " " means none.
    struct Caso {
        QStringList teclas;
        QString pantalla;
        double primero;
        QString pendiente;
    };
    // A typed number shows a trailing point ("4."), a result does not ("5"). In 50 * 10 % the
    // screen turns to 10 / 100 = 0.1 while 50 is kept, and "=" then gives 50 * 0.1 = 5. AC drops
    // only the number being typed, so 7 + 8 AC 2 gives 9, while C resets everything. A second
    // minus is a sign: 9 - -4 = 13. After a division by zero, the 5 and + change nothing; C clears
    // the error.
    const QList<Caso> casos = {
        {{"2", "+", "3", "="}, "5", 5, "="},
        {{"2", "+", "3", "=", "4"}, "4.", 5, "="},
        {{"1", "2", "/", "0", "="}, "Error: división por cero.", 12, "/"},
        {{"1", "2", "/", "0", "=", "5", "+"}, "Error: división por cero.", 12, "/"},
        {{"1", "2", "/", "0", "=", "C"}, "0.", 0, " "},
        {{"5", "0", "*", "1", "0", "%"}, "0.1", 50, "%"},
        {{"5", "0", "*", "1", "0", "%", "="}, "5", 5, "="},
        {{"-", "5", "="}, "-5.", -5, "="},
        {{"5", ",", "3", "="}, "5", 5, "="},
        {{"1", ".", "5", "+", "1", ".", "2", "5", "="}, "2.75", 2.75, "="},
        {{"7", "+", "8", "AC", "2", "="}, "9", 9, "="},
        {{"5", "±"}, "-5", 0, " "},
        {{"5", "±", "3"}, "-53.", 0, " "},
        {{"9", "-", "-", "4", "="}, "13", 13, "="},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas.join(QLatin1Char(' ')).toStdString());
        frmCalculadora calc;
        for (const QString& t : c.teclas) calc.Tecla(t);
        EXPECT_EQ(calc.Pantalla(), c.pantalla);
        EXPECT_DOUBLE_EQ(calc.PrimerOperando(), c.primero);
        EXPECT_EQ(calc.OperadorPendiente(), c.pendiente);
    }
}

TEST(CalculadoraTest, CierreDejaResultadoYTamano)
{
    {
        auto* calc = new frmCalculadora;
        calc->show();
        calc->resize(300, 220);
        for (const char* t : {"4", "2"}) calc->Tecla(QString::fromLatin1(t));
        calc->close();
    }
    // No event loop runs in the test, so a deletion posted by close() happens only when it is sent
    // here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("42."));
    // The size is stored as 15 times the pixels: 300 * 15 = 4500 wide and 220 * 15 = 3300 high.
    EXPECT_EQ(LeerRegistro(QStringLiteral("Ancho"), 3, QStringLiteral("Calculadora")), QStringLiteral("4500"));
    EXPECT_EQ(LeerRegistro(QStringLiteral("Alto"), 3, QStringLiteral("Calculadora")), QStringLiteral("3300"));

    // The error text is not a number: the clipboard keeps what it had.
    auto* calc = new frmCalculadora;
    // A new calculator takes its size from the stored values, so this depends on the first one
    // having been closed above.
    EXPECT_EQ(calc->size(), QSize(300, 220));
    for (const char* t : {"1", "/", "0", "="}) calc->Tecla(QString::fromLatin1(t));
    calc->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("42."));
}

TEST(CalculadoraTest, TeclasCrecenConLaVentana)
{
    frmCalculadora calc;
    calc.show();
    calc.resize(288, 212);
    // Lets the pending resize and layout work finish before the key is measured.
    QCoreApplication::processEvents();
    const QRect antes = calc.cmdNumero[5]->geometry();
    const qreal letraAntes = calc.cmdNumero[5]->font().pointSizeF();
    calc.resize(576, 424);
    QCoreApplication::processEvents();
    // 576 x 424 is exactly twice 288 x 212. The tolerance of one pixel allows for rounding to
    // whole pixels.
    EXPECT_NEAR(calc.cmdNumero[5]->width(), 2 * antes.width(), 1);
    EXPECT_NEAR(calc.cmdNumero[5]->height(), 2 * antes.height(), 1);
    EXPECT_NEAR(calc.cmdNumero[5]->font().pointSizeF(), 2 * letraAntes, 0.5);
}

TEST(RelojTest, EtiquetasYCambioDeDia)
{
    frmReloj r;
    // Refrescar sets the date labels as well as the time, whereas Tic below touches only the time.
    // The moment is passed in, so the test does not depend on the system clock.
    r.Refrescar(QDateTime(QDate(2004, 9, 29), QTime(23, 59, 58)));
    EXPECT_EQ(r.lblDia->text(), QStringLiteral("Miércoles"));
    EXPECT_EQ(r.lblMesDia->text(), QStringLiteral("Septiembre 29"));
    EXPECT_EQ(r.lblAnio->text(), QStringLiteral("2004"));
    EXPECT_EQ(r.lblHora->text(), QStringLiteral("23:59"));
    EXPECT_EQ(r.lblSegundos->text(), QStringLiteral("58"));
    // A tick past midnight moves the time on; the date waits for the next activation.
    r.Tic(QDateTime(QDate(2004, 9, 30), QTime(0, 0, 1)));
    EXPECT_EQ(r.lblHora->text(), QStringLiteral("00:00"));
    EXPECT_EQ(r.lblDia->text(), QStringLiteral("Miércoles"));
    EXPECT_EQ(r.tmrHora->interval(), 500);
    // Day 6 is Saturday, as in QDate::dayOfWeek.
    EXPECT_EQ(NombreDia(6), QStringLiteral("Sábado"));
    EXPECT_DOUBLE_EQ(r.windowOpacity(), 1.0);
}

TEST(RelojTest, CerrarDesmarcaElItem)
{
    QAction* item = Mnu().Entrada(QStringLiteral("subRlDg"));
    item->trigger();
    ASSERT_TRUE(item->isChecked());
    frmReloj* r = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<frmReloj*>(w); x && x->isVisible()) r = x;
    ASSERT_NE(r, nullptr);
    // Closed from the window, not from the menu. The item must lose its check mark here, or the
    // next trigger would switch the clock off instead of opening it.
    r->close();
    EXPECT_FALSE(item->isChecked());
    item->trigger(); // the next choice opens it again
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    DescargarMnu();
}

TEST(AcercaTest, EmpresaCreditosYDesplazamiento)
{
    {
        frmAcerca a;
        EXPECT_TRUE(a.lblName->text().isEmpty());
        // The window has not been shown, so isVisible would be false for any label. isHidden tells
        // whether the label itself was hidden, and empty names must not cause that.
        EXPECT_FALSE(a.lblName->isHidden());
        EXPECT_FALSE(a.lblCompany->isHidden());
    }
    // Both values must be stored before the box is created, since its labels are already filled
    // right after construction.
    GuardarRegistro(QStringLiteral("Name"), QStringLiteral("Ferretería El Clavo"), 1);
    GuardarRegistro(QStringLiteral("Company"), QStringLiteral("Clavos S.A."), 1);
    frmAcerca a;
    EXPECT_EQ(a.lblName->text(), QStringLiteral("Ferretería El Clavo"));
    EXPECT_EQ(a.lblCompany->text(), QStringLiteral("Clavos S.A."));
    EXPECT_EQ(a.lblCreditos->text(), frmAcerca::TextoCreditos(1));
    a.CambiarCreditos();
    EXPECT_EQ(a.lblCreditos->text(), frmAcerca::TextoCreditos(2));
    EXPECT_TRUE(a.lblCreditos->text().contains(QStringLiteral("Desarrollo y Programación:")));
    a.CambiarCreditos();
    EXPECT_EQ(a.lblCreditos->text(), frmAcerca::TextoCreditos(1));

    // Shown, each text fits its box: no line is cut at the right.
    a.show();
    QCoreApplication::processEvents();
    // Each round ends by switching the credits, so both texts are measured and the first is back
    // after the second round.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_GE(a.lblCreditos->width(), a.lblCreditos->sizeHint().width());
        EXPECT_GE(a.lblCreditos->x(), 0);
        EXPECT_LE(a.lblCreditos->x() + a.lblCreditos->width(), a.picCreditos->width());
        EXPECT_GE(a.picCreditos->x() + a.picCreditos->width(), 0);
        EXPECT_LE(a.picCreditos->x() + a.picCreditos->width(), a.width());
        a.CambiarCreditos();
    }

    // Paused at the top: the first tick only switches to the quick pace (and moves on).
    a.show();
    a.activateWindow();
    QCoreApplication::processEvents();
    const int y = a.lblCreditos->y();
    a.Tic();
    EXPECT_EQ(a.tmrCreditos->interval(), 200);
    EXPECT_FALSE(a.Pausado());
    EXPECT_EQ(a.lblCreditos->y(), y - 3);
    while (a.lblCreditos->y() >= -a.lblCreditos->height()) a.Tic();
    // The loop stops once the text is wholly above its box. With a height of 100 and steps of 3
    // from 0, that is at -102. One more tick returns it to the top and restores the pause of 3000
    // ms.
    a.Tic();
    EXPECT_EQ(a.lblCreditos->y(), 0);
    EXPECT_EQ(a.tmrCreditos->interval(), 3000);
    EXPECT_TRUE(a.Pausado());
    // Emptied again because the first block of this test expects no stored name.
    GuardarRegistro(QStringLiteral("Name"), QString(), 1);
    GuardarRegistro(QStringLiteral("Company"), QString(), 1);
}
