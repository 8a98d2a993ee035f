/*
 * Checks the grid filter, its row of filter cells and the helpers that screens share: stored
 * column widths, the window menu, dragging, hidden costs, a fill put off until painting and a box
 * that empties on leaving. Most filter tests lay a proxy over a small model, set the options, call
 * setFiltro and compare the names still shown through the proxy. The screen tests build plain
 * widgets, prepare them and send real key, mouse and paint events. The globals for user, role and
 * screen size are shared by the whole process, so a test that sets them puts them back to neutral
 * before it ends.
 */
#include "core/Globales.h"
#include "ui/Pantalla.h"
#include "core/Registro.h"
#include "support/ColumnasPrueba.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace zelbo;

namespace {

// Name, quantity, date: a few rows that tell the filter rules apart.
std::unique_ptr<QStandardItemModel> modeloProductos()
{
    // The caller owns the model while the filters and views hold a plain pointer to it, so it is
    // declared before them and outlives them.
    auto m = std::make_unique<QStandardItemModel>(0, 3);
    m->setHorizontalHeaderLabels({QStringLiteral("Producto"), QStringLiteral("Existencia"), QStringLiteral("Fecha")});
    // The quantity is a QVariant so that one column can hold whole numbers, a decimal and a cell
    // without a value.
    struct F {
        const char* nombre;
        QVariant cantidad;
        QDate fecha;
    };
    // Row order matters: the expected lists follow it and some tests edit row 4, Pera, by its
    // index. Pera has no quantity, so a numeric condition drops it, while a cell that sets no
    // condition keeps it.
    const QList<F> filas = {{"Ana", 5, {2024, 3, 1}},   {"Mariana", 12, {2024, 3, 2}}, {"Banano", 0.3, {2024, 3, 1}},
                            {"anís", 7, {2024, 4, 1}}, {"Pera", QVariant(), {2024, 5, 5}}};
    for (const auto& f : filas) {
        QList<QStandardItem*> fila;
        for (const QVariant& v : {QVariant(QString::fromUtf8(f.nombre)), f.cantidad, QVariant(f.fecha)}) {
            auto* it = new QStandardItem;
            // Stored as a QVariant the value keeps its type; built from text, the numbers and
            // dates would be strings and the rules by type would not be exercised.
            it->setData(v, Qt::EditRole);
            fila << it;
        }
        m->appendRow(fila);
    }
    return m;
}

// Reads column 0 through the proxy, so the result holds the accepted rows in the order the proxy
// shows them.
QStringList nombres(const FiltroGrid& f)
{
    QStringList r;
    for (int i = 0; i < f.rowCount(); ++i) r << f.index(i, 0).data().toString();
    return r;
}

// One row of the rules table: the text typed in a column's cell, the two options in force and the
// names that must remain.
struct CasoFiltro {
    int columna;
    QString texto;
    bool extendido;
    bool enCualquierParte;
    QStringList esperado;
};

// Each case gets its own filter over the one model, so no condition leaks into the next. For
// example "<>5" in extended form keeps 12, 0.3 and 7, and drops both the 5 and the row without a
// quantity.
TEST(FiltroGridTest, ReglasPorTipo)
{
    const QStringList todos{"Ana", "Mariana", "Banano", "anís", "Pera"};
    const QList<CasoFiltro> casos = {
        {0, "an", false, false, {"Ana", "anís"}},               // text: prefix, any case
        {0, "an", false, true, {"Ana", "Mariana", "Banano", "anís"}}, // anywhere
        {0, "   ", false, false, todos},                         // blank cell: no condition
        {1, "5", false, false, {"Ana"}},
        {1, "0.3", false, false, {"Banano"}},
        {1, ">=5", false, false, todos},                         // plain form: not a number, no condition
        {1, ">=5", true, false, {"Ana", "Mariana", "anís"}},
        {1, "<>5", true, false, {"Mariana", "Banano", "anís"}},
        {1, "<7", true, false, {"Ana", "Banano"}},
        {1, ">", true, false, todos},                            // an operator alone adds nothing
        {1, "<=x", true, false, todos},
        {1, "abc", true, false, todos},
        {2, "01/03/2024", false, false, {"Ana", "Banano"}},
        {2, "32/13/2024", false, false, todos},                  // not a date
    };
    auto modelo = modeloProductos();
    for (const auto& c : casos) {
        // Names the failing case by column and text, such as "1 >=5", since the cases share the
        // same assertion line.
        SCOPED_TRACE((QString::number(c.columna) + QLatin1Char(' ') + c.texto).toStdString());
        FiltroGrid f;
        f.setSourceModel(modelo.get());
        f.setExtendido(c.extendido);
        f.setTextoEnCualquierParte(c.enCualquierParte);
        f.setFiltro(c.columna, c.texto);
        EXPECT_EQ(nombres(f), c.esperado);
    }
}

// Conditions on two columns must both hold: "an" anywhere gives Ana, Mariana, Banano and anís, and
// ">6" leaves the 12 and the 7 of those.
TEST(FiltroGridTest, CombinaConYYDescartaLoQueNoHalla)
{
    auto modelo = modeloProductos();
    FiltroGrid f;
    f.setSourceModel(modelo.get());
    f.setExtendido(true);
    f.setTextoEnCualquierParte(true);
    f.setFiltro(0, QStringLiteral("an"));
    f.setFiltro(1, QStringLiteral(">6"));
    EXPECT_EQ(nombres(f), (QStringList{"Mariana", "anís"}));
    f.setFiltro(1, QStringLiteral("999"));
    EXPECT_TRUE(nombres(f).isEmpty());

    // With this option a set of conditions that finds nothing is set aside: the five rows come
    // back and filtroDescartado reports it. The conditions are kept, so the next text that finds a
    // row filters together with "an" again.
    f.setDescartarSinFilas(true);
    EXPECT_EQ(f.rowCount(), 5);
    EXPECT_TRUE(f.filtroDescartado());
    f.setFiltro(1, QStringLiteral("12"));
    EXPECT_EQ(nombres(f), (QStringList{"Mariana"}));

    // A column declared as having no filterable type ignores its cell.
    f.setTipoColumna(1, FiltroGrid::Tipo::Ninguno);
    // With the quantity ignored, "an" is the one condition left and it drops just Pera.
    EXPECT_EQ(f.rowCount(), 4);
    f.limpiarFiltros();
    EXPECT_EQ(f.rowCount(), 5);
}

// Typed key by key the filter narrows from the rows it showed; it must still see a cell the
// model changed or a row added meanwhile, and a column of numbers is not narrowed as text
// ("1" then "12" are two different numbers).
TEST(FiltroGridTest, TecleoLetraPorLetraConCambiosDelModelo)
{
    auto modelo = modeloProductos();
    FiltroGrid f;
    f.setSourceModel(modelo.get());
    f.setTextoEnCualquierParte(true);
    // The steps both narrow and widen: going back from "anan" to "ana" must recover rows already
    // dropped, and "ANÍ" does not continue "ana", so it cannot start from the rows shown.
    const QList<std::pair<QString, QStringList>> tecleo = {
        {"a", {"Ana", "Mariana", "Banano", "anís", "Pera"}}, {"an", {"Ana", "Mariana", "Banano", "anís"}},
        {"ana", {"Ana", "Mariana", "Banano"}}, {"anan", {"Banano"}}, {"ana", {"Ana", "Mariana", "Banano"}},
        {"ANÍ", {"anís"}}, {"", {"Ana", "Mariana", "Banano", "anís", "Pera"}}};
    for (const auto& [texto, esperado] : tecleo) {
        f.setFiltro(0, texto);
        EXPECT_EQ(nombres(f), esperado) << texto.toStdString();
    }

    f.setFiltro(0, QStringLiteral("an"));
    // Row 4 was hidden under "an" when its text becomes "Pan". The longer "ana" still leaves it
    // out, but returning to "an" has to show it, which fails if the old text is remembered.
    modelo->item(4, 0)->setData(QStringLiteral("Pan"), Qt::EditRole);
    f.setFiltro(0, QStringLiteral("ana"));
    EXPECT_EQ(nombres(f), (QStringList{"Ana", "Mariana", "Banano"}));
    f.setFiltro(0, QStringLiteral("an"));
    EXPECT_EQ(nombres(f), (QStringList{"Ana", "Mariana", "Banano", "anís", "Pan"}));
    // "anz" continues the "an" in force, so the row added in between must count among the rows it
    // narrows from.
    modelo->appendRow({new QStandardItem(QStringLiteral("Manzana")), new QStandardItem, new QStandardItem});
    f.setFiltro(0, QStringLiteral("anz"));
    EXPECT_EQ(nombres(f), (QStringList{"Manzana"}));

    f.setFiltro(0, QString());
    // "1" equals no quantity and leaves no rows; narrowing from that empty result would lose
    // Mariana's 12.
    f.setFiltro(1, QStringLiteral("1"));
    EXPECT_TRUE(nombres(f).isEmpty());
    f.setFiltro(1, QStringLiteral("12"));
    EXPECT_EQ(nombres(f), (QStringList{"Mariana"}));
}

// The typed column is read ahead in idle moments; a key typed before it is all read, or after
// a change of the model, finds the same rows. Folding: ASCII and accented letters alike.
TEST(FiltroGridTest, ColumnaPreparadaPorTramos)
{
    QStandardItemModel modelo(0, 1);
    // The rows 7, 1007, 2007 and so on up to 9007 carry the glove text, ten in all, spread out so
    // that a partly read column would miss some of them.
    for (int i = 0; i < 10000; ++i)
        modelo.appendRow(new QStandardItem(i % 1000 == 7 ? QStringLiteral("GUANTES de Látex %1").arg(i) : QStringLiteral("Producto %1").arg(i)));
    modelo.appendRow(new QStandardItem(QStringLiteral("ÑANDÚ")));
    FiltroGrid f;
    f.setSourceModel(&modelo);
    f.setTextoEnCualquierParte(true);
    f.prepararColumna(0);
    QCoreApplication::processEvents(); // one stretch of rows read, not all
    // The typed text is lower case and the cells mix cases, the accented letter included, so ten
    // matches need both kinds of folding.
    f.setFiltro(0, QStringLiteral("guantes de lá"));
    EXPECT_EQ(f.rowCount(), 10);
    f.setFiltro(0, QStringLiteral("ñandú"));
    EXPECT_EQ(nombres(f), (QStringList{"ÑANDÚ"}));
    f.setFiltro(0, QString());

    // Row 8 was a plain product and may already have been read ahead; its new text makes the ten
    // matches eleven.
    modelo.item(8, 0)->setData(QStringLiteral("Guantes de LÁTEX nuevos"), Qt::EditRole);
    // Gives the idle reading several turns of the event loop after the change, so the next key
    // meets cells prepared again.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    f.setFiltro(0, QStringLiteral("GUANTES DE LÁ"));
    EXPECT_EQ(f.rowCount(), 11);
    // Matches 99, then 990 to 999, then 9900 to 9999: 1 + 10 + 100 = 111 rows.
    f.setFiltro(0, QStringLiteral("producto 99"));
    EXPECT_EQ(f.rowCount(), 111);
}

// Cells read on the loading thread from the rows the model then takes serve the first key;
// cells of other rows are refused and the filter reads the model itself.
TEST(FiltroGridTest, CeldasLeidasConLasFilas)
{
    // By prefix, "an" finds anís and ANTENA but not Ánfora: case is folded, the accent still tells
    // letters apart.
    const QStringList textos = {"Ánfora", "anís", "Banano", "ANTENA", "Pan"};
    auto llenar = [](QStandardItemModel& m, const QStringList& t) {
        for (const QString& x : t) m.appendRow(new QStandardItem(x));
    };
    QStandardItemModel modelo(0, 1), leido(0, 1), corto(0, 1);
    llenar(modelo, textos);
    llenar(leido, textos);
    llenar(corto, textos.mid(0, 4));
    // The first model has the same rows as the filtered one and the second is a row short, so its
    // cells do not fit. The results must be the same whether the cells are used or refused.
    for (QStandardItemModel* otro : {&leido, &corto}) {
        FiltroGrid f;
        f.setSourceModel(&modelo);
        f.tomarCeldas(0, FiltroGrid::leerCeldas(*otro, 0));
        f.setFiltro(0, QStringLiteral("an"));
        EXPECT_EQ(nombres(f), (QStringList{"anís", "ANTENA"}));
        // The edit comes after the cells were handed over, so an answer from the old cells would
        // miss "Antes".
        modelo.item(4, 0)->setData(QStringLiteral("Antes"), Qt::EditRole);
        f.setFiltro(0, QStringLiteral("ant"));
        EXPECT_EQ(nombres(f), (QStringList{"ANTENA", "Antes"}));
        // Both rounds share this model, so the text is put back for the next one.
        modelo.item(4, 0)->setData(QStringLiteral("Pan"), Qt::EditRole);
    }
}

// Widths are stored under the column's caption within a section named for the list. The first half
// checks which changes reach the store, the second what a new grid takes from it.
TEST(PantallaTest, AnchosDeColumnaGuardadosYRestaurados)
{
    auto modelo = modeloProductos();
    QTableView grid;
    grid.setModel(modelo.get());
    grid.show();
    RecordarAnchosColumnas(&grid, QStringLiteral("Lista"));
    // What the program sizes or hides is not the user's choice and is not stored.
    grid.setColumnHidden(2, true);
    // A width set by code and a column hidden, shown and hidden again must leave the store empty
    // for both captions.
    grid.setColumnWidth(1, 90);
    grid.setColumnHidden(2, false);
    grid.setColumnHidden(2, true);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Fecha"), 3, QStringLiteral("Lista")), QString());
    EXPECT_EQ(LeerRegistro(QStringLiteral("Existencia"), 3, QStringLiteral("Lista")), QString());
    // Imitates the user dragging the header's edge, the one change here that is to be stored while
    // it happens.
    prueba::ArrastrarColumna(&grid, 0, 200);
    EXPECT_EQ(grid.columnWidth(0), 200);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Producto"), 3, QStringLiteral("Lista")), QStringLiteral("200"));
    EXPECT_EQ(LeerRegistro(QStringLiteral("Fecha"), 3, QStringLiteral("Lista")), QString());

    // Saving on request writes the present widths whoever set them, so the width given by code is
    // stored here, under another list's name.
    GuardarAnchosColumnas(&grid, QStringLiteral("Otra"));
    EXPECT_EQ(LeerRegistro(QStringLiteral("Existencia"), 3, QStringLiteral("Otra")),
              QString::number(grid.columnWidth(1)));

    QTableView nuevo;
    nuevo.setModel(modelo.get());
    nuevo.setColumnHidden(1, true); // kept hidden by the screen
    // Two stored values are planted: a width for the column this screen hides, which must not
    // bring it back, and a 0, which stands for a hidden column.
    GuardarRegistro(QStringLiteral("Existencia"), QStringLiteral("80"), 3, QStringLiteral("Lista"));
    GuardarRegistro(QStringLiteral("Fecha"), QStringLiteral("0"), 3, QStringLiteral("Lista"));
    RestaurarAnchosColumnas(&nuevo, QStringLiteral("Lista"));
    EXPECT_EQ(nuevo.columnWidth(0), 200);
    EXPECT_TRUE(nuevo.isColumnHidden(2));
    EXPECT_TRUE(nuevo.isColumnHidden(1));
    EXPECT_EQ(nuevo.horizontalHeader()->sectionSize(1), 0);

    // Nothing stored: the column stays as it is.
    QTableView limpio;
    limpio.setModel(modelo.get());
    const int antes = limpio.columnWidth(0);
    // No width was ever stored under this name, so the grid's default must survive.
    RestaurarAnchosColumnas(&limpio, QStringLiteral("Vacia"));
    EXPECT_EQ(limpio.columnWidth(0), antes);
}

// Builds a prepared screen that the caller owns, so that resetting the pointer destroys it as
// closing would. The button named btnMin decides whether the screen is listed.
std::unique_ptr<QWidget> pantalla(const QString& titulo, bool conMinimizar)
{
    auto w = std::make_unique<QWidget>();
    w->setWindowTitle(titulo);
    auto* b = new QPushButton(w.get());
    b->setObjectName(QStringLiteral("btnMin"));
    // The window is not shown, so this sets the button's own hidden flag and puts nothing on the
    // display.
    b->setVisible(conMinimizar);
    PrepararPantalla(w.get());
    return w;
}

// Reads the menu as the user would see it: actions kept in it but not visible are skipped, and on
// request the unchecked ones too.
QStringList entradas(bool soloMarcadas = false)
{
    QStringList r;
    for (QAction* a : MenuVentanas()->actions())
        if (a->isVisible() && (!soloMarcadas || a->isChecked())) r << a->text();
    return r;
}

// Five windows differ in one respect each: loaded first, titled twice, without the button or never
// prepared. The entries come in the order the screens were made, and the title passed to
// ListarVentanas checks those that bear it.
TEST(PantallaTest, ListaDeVentanas)
{
    auto principal = pantalla(QStringLiteral("Principal"), true); // the first loaded never shows
    auto ventas = pantalla(QStringLiteral("Ventas"), true);
    auto oculto = pantalla(QStringLiteral("Sin botón"), false);
    auto clientes = pantalla(QStringLiteral("Clientes"), true);
    auto ventas2 = pantalla(QStringLiteral("Ventas"), true);
    QWidget ajena; // not a screen
    ajena.setWindowTitle(QStringLiteral("Ajena"));

    ListarVentanas(QStringLiteral("Ventas"));
    ListarVentanas(QStringLiteral("Ventas")); // twice: one entry per screen still
    EXPECT_EQ(entradas(), (QStringList{"Ventas", "Clientes", "Ventas"}));
    EXPECT_EQ(entradas(true), (QStringList{"Ventas", "Ventas"}));

    // A destroyed screen must leave the menu; a title that no screen has leaves the entries
    // unchecked.
    clientes.reset();
    ListarVentanas(QStringLiteral("Nada"));
    EXPECT_EQ(entradas(), (QStringList{"Ventas", "Ventas"}));
    EXPECT_TRUE(entradas(true).isEmpty());

    // Choosing an entry brings its screen back.
    ventas->showMinimized();
    for (QAction* a : MenuVentanas()->actions())
        if (a->isVisible()) {
            // Stops at the first visible entry, which belongs to ventas because it was made before
            // the other screen of the same title.
            a->trigger();
            break;
        }
    EXPECT_FALSE(ventas->isMinimized());
}

// Preparing a screen changes what its existing text boxes accept, an apostrophe turning into a
// grave accent, and lets its background be dragged. A box in an unprepared window serves as
// contrast.
TEST(PantallaTest, ApostrofeYArrastre)
{
    QWidget w;
    auto* txt = new QLineEdit(&w);
    PrepararPantalla(&w);
    QTest::keyClicks(txt, QStringLiteral("D'Leon"));
    EXPECT_EQ(txt->text(), QStringLiteral("D`Leon"));

    QWidget libre;
    auto* otro = new QLineEdit(&libre);
    QTest::keyClicks(otro, QStringLiteral("D'Leon"));
    EXPECT_EQ(otro->text(), QStringLiteral("D'Leon"));

    w.move(100, 100);
    // Drags from (5, 5) to (35, 25) and returns how far the window went, so a working drag gives
    // (30, 20). The move event is built by hand because the movement has to come in its global
    // position.
    auto arrastrar = [&w](Qt::MouseButton b) {
        const QPoint p0 = w.pos();
        QTest::mousePress(&w, b, {}, QPoint(5, 5));
        QMouseEvent mov(QEvent::MouseMove, QPointF(5, 5), w.mapToGlobal(QPointF(35, 25)), b, b, {});
        QApplication::sendEvent(&w, &mov);
        QTest::mouseRelease(&w, b, {}, QPoint(35, 25));
        return w.pos() - p0;
    };
    EXPECT_EQ(arrastrar(Qt::LeftButton), QPoint(30, 20));
    EXPECT_EQ(arrastrar(Qt::RightButton), QPoint(0, 0)); // the right button is the window menu's
    // On a small screen the default options block the drag. The flag is global, so it is cleared
    // again right after.
    bl800x600 = true;
    EXPECT_EQ(arrastrar(Qt::LeftButton), QPoint(0, 0));
    bl800x600 = false;

    // A screen dragged with any button, also on an 800×600 screen, and without a window menu.
    QWidget libreTodo;
    PrepararPantalla(&libreTodo, {.arrastrarEn800x600 = true, .cualquierBoton = true, .menuVentanas = false});
    libreTodo.move(50, 50);
    bl800x600 = true;
    QTest::mousePress(&libreTodo, Qt::RightButton, {}, QPoint(5, 5));
    // The pointer goes 10 to the right and stays level, which takes the window from (50, 50) to
    // (60, 50).
    QMouseEvent mov(QEvent::MouseMove, QPointF(5, 5), libreTodo.mapToGlobal(QPointF(15, 5)), Qt::RightButton,
                    Qt::RightButton, {});
    QApplication::sendEvent(&libreTodo, &mov);
    QTest::mouseRelease(&libreTodo, Qt::RightButton, {}, QPoint(15, 5));
    bl800x600 = false;
    EXPECT_EQ(libreTodo.pos(), QPoint(60, 50));
}

// Costs are shown to the user named exactly "Administrador" whatever the role, and to role 1
// whatever the name; "administrador" in lower case with role 0 gets nothing.
TEST(PantallaTest, CostosSoloParaAdministradorYSupervisor)
{
    struct Caso {
        QString usuario;
        int rol;
        bool ve;
    };
    for (const Caso& c : {Caso{"Administrador", 0, true}, Caso{"ana", 1, true}, Caso{"ana", 0, false},
                          Caso{"ana", 2, false}, Caso{"administrador", 0, false}}) {
        SCOPED_TRACE(c.usuario.toStdString());
        stUsuario = c.usuario;
        inRolUsuario = c.rol;
        EXPECT_EQ(PuedeVerCostos(), c.ve);

        QWidget w;
        auto* costo = new QLineEdit(&w);
        // This property marks a control as showing a cost; the price box has no mark and must stay
        // in each case.
        costo->setProperty("Costo", true);
        auto* precio = new QLineEdit(&w);
        OcultarCostos(&w);
        // Asks for the hidden flag because the window is never shown, so isVisible would be false
        // for both boxes.
        EXPECT_EQ(costo->isHidden(), !c.ve);
        EXPECT_FALSE(precio->isHidden());

        auto modelo = modeloProductos();
        QTableView grid;
        grid.setModel(modelo.get());
        // The caption is given in lower case while the header reads "Existencia", so the match
        // must ignore case.
        OcultarColumnasCosto(&grid, {QStringLiteral("existencia")});
        EXPECT_EQ(grid.isColumnHidden(1), !c.ve);
    }
    // The next tests must not inherit the last user and role tried.
    stUsuario.clear();
    inRolUsuario = 0;
}

} // namespace

namespace {

// A screen's slow fill waits for the screen to be on the display, and runs once.
TEST(PantallaTest, LlenarTrasPintar)
{
    // Counts the paint events that reach the screen and returns false, so that they still go on to
    // the widget.
    struct Pintados : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } pintados;
    QWidget pantalla;
    pantalla.installEventFilter(&pintados);
    int llenados = 0, pintadosAlLlenar = -1;
    // Notes how many paints had happened when the fill ran; the initial -1 would remain if it
    // never did.
    LlenarTrasPintar(&pantalla, [&] {
        ++llenados;
        pintadosAlLlenar = pintados.n;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(llenados, 0); // never shown, nothing read
    pantalla.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return llenados > 0; }));
    EXPECT_GE(pintadosAlLlenar, 1);
    // Forces another paint, since a fill tied to each paint would run a second time here.
    pantalla.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(llenados, 1);
}

// The cells sit in a strip above the grid and have to do two things: pass what is typed to the
// filter and stay aligned with the columns as these change width or hide.
TEST(FiltroGridTest, FilaDeCeldasSobreLasColumnas)
{
    auto modelo = modeloProductos();
    QWidget w;
    auto* fila = new QWidget(&w);
    auto* grid = new QTableView(&w);
    FiltroGrid filtro;
    filtro.setSourceModel(modelo.get());
    grid->setModel(&filtro);
    grid->setGeometry(0, 30, 400, 200);
    FilaFiltro celdas(grid, &filtro, fila);
    fila->setGeometry(0, 0, 400, 30);
    celdas.setGeometry(0, 0, 400, celdas.height());
    w.resize(400, 240);
    w.show();

    QTest::keyClicks(celdas.celda(0), QStringLiteral("an"));
    EXPECT_EQ(nombres(filtro), (QStringList{"Ana", "anís"}));
    celdas.limpiar();
    EXPECT_EQ(filtro.rowCount(), 5);

    // The strip and the cells' row both start at x = 0 of the window, so a cell's own x can be
    // compared with the header's place in the window.
    EXPECT_EQ(celdas.celda(0)->x(), grid->mapTo(&w, grid->horizontalHeader()->pos()).x());
    grid->setColumnWidth(0, 120);
    EXPECT_EQ(celdas.celda(1)->x() - celdas.celda(0)->x(), 120);
    EXPECT_EQ(celdas.celda(0)->width(), 120);
    grid->setColumnHidden(1, true);
    EXPECT_TRUE(celdas.celda(1)->isHidden());
    // With column 1 hidden, the third cell moves next to the first, 120 from its start, leaving no
    // gap.
    EXPECT_EQ(celdas.celda(2)->x() - celdas.celda(0)->x(), 120);
}

} // namespace

namespace {

// A box that empties when left unsettled: only a move to another field of its window empties
// it; a real message box taking the keyboard, or a control or button of its own lookup, leave
// it as typed.
TEST(PantallaTest, VaciarAlSalirSoloAlPasarAOtroCampo)
{
    // salir performs one way of leaving the box, and vaciada says whether the text must be gone
    // afterwards.
    struct Caso {
        const char* nombre;
        std::function<void(QWidget& w)> salir;
        bool vaciada;
    };
    const std::vector<Caso> casos = {
        {"Tab a otro campo", [](QWidget&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, true},
        {"clic en otro campo", [](QWidget& w) { QTest::mouseClick(w.findChild<QLineEdit*>(QStringLiteral("otro")), Qt::LeftButton); }, true},
        {"clic en un botón", [](QWidget& w) { QTest::mouseClick(w.findChild<QPushButton*>(), Qt::LeftButton); }, false},
        {"clic en la lista de la búsqueda",
         [](QWidget& w) {
             auto* c = w.findChild<QComboBox*>();
             QTest::mouseClick(c, Qt::LeftButton);
             // The click opens the drop-down list, which is closed so that no popup stays over the
             // window.
             c->hidePopup();
         },
         false},
        {"pregunta en su ventana",
         [](QWidget& w) {
             QMessageBox m(QMessageBox::Question, QStringLiteral("Pregunta"), QStringLiteral("¿Desea crearlo?"),
                           QMessageBox::Yes | QMessageBox::No, &w);
             // exec blocks in its own event loop, so the answer is queued beforehand and runs once
             // that loop turns. Tying the timer to the message box cancels it if the box goes
             // first.
             QTimer::singleShot(0, &m, [&m] {
                 EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
                 QTest::mouseClick(m.button(QMessageBox::Yes), Qt::LeftButton);
             });
             EXPECT_EQ(m.exec(), QMessageBox::Yes);
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget w;
        auto* caja = new QLineEdit(&w);
        auto* otro = new QLineEdit(&w);
        otro->setObjectName(QStringLiteral("otro"));
        auto* lista = new QComboBox(&w);
        lista->addItems({QStringLiteral("Caja"), QStringLiteral("Compras")});
        new QPushButton(QStringLiteral("Aceptar"), &w);
        auto* l = new QVBoxLayout(&w);
        for (QWidget* h : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) l->addWidget(h);
        // The condition is true in each case, so the outcome depends on where the focus goes
        // alone. The list and the button are named as parts of the lookup, while the second text
        // box is not.
        VaciarAlSalir(caja, [] { return true; }, {lista, w.findChild<QPushButton*>()});
        w.show();
        w.activateWindow();
        // Focus moves as it does for a user just when the window is active; without this wait the
        // Tab case could find no focused widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        caja->setFocus();
        QTest::keyClicks(caja, QStringLiteral("Nuevo"));
        c.salir(w);
        EXPECT_EQ(caja->text(), c.vaciada ? QString() : QStringLiteral("Nuevo"));
    }
}

} // namespace
