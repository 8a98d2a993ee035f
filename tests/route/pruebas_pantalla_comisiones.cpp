// The commission and points screen driven through its fields, grid, keys and menu: choosing a
// plan, typing a rule, the column layout, filters and sorting, preview and export, the points
// list and the two menu entries that share the screen.

#include "RutaPrueba.h"
#include "core/Registro.h"
#include "route/PantallasRuta.h"
#include "route/frmComisiones.h"
#include "search/ModeloLista.h"
#include "shell/PantallasMenu.h"
#include "ui/Pantalla.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

// Drives the commission and points screen as a user would, with real key presses and clicks
// against a seeded database. A case scripts the answers to dialogs first, opens the screen through
// `abrir`, loads a plan where it needs one, and then compares the grid, the tables, the log and
// the script's own record. Helpers address grid columns by field name, so cases hold whatever
// position a column has. `f` is the screen shared by the helpers, and they need `abrir` to have
// run; the menu case leaves it null and opens through the registered entries.
class PantallaComisiones : public prueba::PruebaRuta {
protected:
    void SetUp() override
    {
        PruebaRuta::SetUp();
        // A fatal failure or a skip inside the base `SetUp` only returns from that function, so it
        // must be tested here before any SQL runs.
        if (HasFatalFailure() || IsSkipped()) return;
        catalogo();
        sql(QStringLiteral("INSERT INTO Comisiones VALUES (1, 'General')"));
        // The only rule at the start: product 100 with derived product 201, amount 3.5, kind 0.
        // The grid shows it on its second row, "Agua Caja", as "Fija".
        sql(QStringLiteral("INSERT INTO DetalleComision VALUES (1, 1, 100, 201, 1, 3.5, 0)"));
    }
    void TearDown() override
    {
        // The screen goes before the base fixture is torn down. If it has already destroyed
        // itself, the QPointer is null and the delete does nothing.
        delete f.data();
        OlvidarPantallas();
        PruebaRuta::TearDown();
    }
    // `true` opens the commissions mode and `false` the points mode. Call it once per case,
    // because `TearDown` deletes only the screen `f` holds last.
    frmComisiones& abrir(bool comisiones)
    {
        f = new frmComisiones(comisiones);
        f->show();
        f->activateWindow();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.data()));
        return *f;
    }
    void plan(int id, const QString& nombre)
    {
        // The search's answer has to be in place before Return is pressed, as that key starts the
        // search with the text in the field.
        respuesta(id, nombre);
        f->txtComision->setFocus();
        f->txtComision->setText(nombre);
        QTest::keyClick(f->txtComision, Qt::Key_Return);
    }
    QTableView* grid() const { return f->dgrComisiones; }
    // Looked up in the current list at each call, because the list can change with the screen's
    // mode.
    int columna(const QString& campo) const { return f->listaActual()->indiceColumna(campo); }
    /// The shown texts of a column, top to bottom.
    QStringList columnaTextos(const QString& campo) const
    {
        QStringList r;
        // Reads through the grid's model, so rows come back filtered and sorted as shown, not in
        // table order.
        for (int i = 0; i < grid()->model()->rowCount(); ++i) r << grid()->model()->index(i, columna(campo)).data().toString();
        return r;
    }
    void teclear(int fila, const QString& campo, const QString& texto) { prueba::TeclearCelda(grid(), fila, columna(campo), texto); }
    void filtrar(const QString& campo, const QString& texto)
    {
        QLineEdit* celda = f->filaFiltro->celda(columna(campo));
        // A failed assertion here ends only this helper; the calling case goes on.
        ASSERT_TRUE(celda);
        // Clearing first makes an empty `texto` remove the filter: `keyClicks` then has nothing to
        // type.
        celda->clear();
        QTest::keyClicks(celda, texto);
    }
    void clicEncabezado(const QString& campo, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QHeaderView* h = grid()->horizontalHeader();
        const int c = columna(campo);
        grid()->scrollTo(grid()->model()->index(0, c)); // as the user scrolls to the column
        // The click lands in the middle of the section, away from the edges where a header starts
        // a resize. A section 225 wide at position 0 is clicked at x = 112.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
    QPointer<frmComisiones> f;
};

// Before a plan nothing lists; a plan found by name lists its items, an amount typed on a row
// without kind becomes a percentage, and F10 stores it and clears the screen.
TEST_P(PantallaComisiones, PlanYReglaNueva)
{
    prueba::DialogosGuion guion;
    abrir(true);
    EXPECT_EQ(f->lblReporte[0]->text(), QStringLiteral("Definición de Comisiones"));
    f->cmbEntidades->setFocus();
    QTest::keyClick(f->cmbEntidades, Qt::Key_Up);
    EXPECT_EQ(f->cmbEntidades->currentText(), QStringLiteral("Precios"));
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    f->cmbEntidades->setCurrentIndex(f->cmbEntidades->findText(QStringLiteral("Productos")));

    plan(1, QStringLiteral("Gen"));
    EXPECT_EQ(busquedas, QStringList{QStringLiteral("41:Gen")});
    EXPECT_EQ(guion.progresos, QStringList{QStringLiteral("Obteniendo Datos...")});
    EXPECT_TRUE(f->lblCargada && f->btnEliminar->isEnabled() && f->btnPrint->isEnabled());
    EXPECT_EQ(f->txtComision->text(), QStringLiteral("General"));
    // Return on a name that is already loaded must not search again, so the count of searches
    // stays at 1.
    QTest::keyClick(f->txtComision, Qt::Key_Return);
    EXPECT_EQ(busquedas.size(), 1);

    // The layout: keys hidden, texts and numbers by their width, the kind by its name.
    QStringList visibles;
    // Each visible column becomes "title:width" in model order, so one comparison fixes which
    // columns show, their order and their widths.
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        if (!grid()->isColumnHidden(c)) visibles << grid()->model()->headerData(c, Qt::Horizontal).toString() + QLatin1Char(':')
                                                        + QString::number(grid()->columnWidth(c));
    EXPECT_EQ(visibles, QStringList({QStringLiteral("Código:225"), QStringLiteral("Producto:225"), QStringLiteral("Familia:225"),
                                     QStringLiteral("Marca:225"), QStringLiteral("Comisión:75"), QStringLiteral("TipoC:75")}));
    EXPECT_EQ(columnaTextos(QStringLiteral("TipoC")),
              QStringList({QString(), QStringLiteral("Fija"), QString(), QString(), QString()}));
    EXPECT_FALSE(grid()->model()->flags(grid()->model()->index(0, columna(QStringLiteral("Producto")))) & Qt::ItemIsEditable);

    // Row 0 has no rule yet. The typed 4.5 is shown with two decimals as "4.50", but the table
    // receives 4.5, with kind 1 for "Porcentaje".
    teclear(0, QStringLiteral("Comisión"), QStringLiteral("4.5"));
    EXPECT_EQ(columnaTextos(QStringLiteral("Comisión")).value(0), QStringLiteral("4.50"));
    EXPECT_EQ(columnaTextos(QStringLiteral("TipoC")).value(0), QStringLiteral("Porcentaje"));
    EXPECT_TRUE(f->lblModificado);
    QTest::keyClick(f.data(), Qt::Key_F10);
    // The seeded rule keeps its values and the new one follows it. The three listed rows without
    // an amount get no record.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdEntidad, IdDerivado, IdTipo, Comision, TipoC FROM DetalleComision ORDER BY IdDetComision")),
              QStringList({QStringLiteral("100|201|1|3.5|0"), QStringLiteral("100|0|1|4.5|1")}));
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("1|0|Actualización de ComisionGeneral")});
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_TRUE(f->txtComision->text().isEmpty());
}

// The filter row ignores what does not fit its column and gives every row back when nothing
// matches; a header click sorts by its column, a move of selected columns by all of them.
TEST_P(PantallaComisiones, FiltrosYOrden)
{
    prueba::DialogosGuion guion;
    abrir(true);
    plan(1, QStringLiteral("General"));
    ASSERT_TRUE(f->filaFiltro->isVisible());
    // Three of the five products contain "agua" in any case. The "*" and "x" below leave those
    // three, and 3.5 then narrows them to "Agua Caja".
    filtrar(QStringLiteral("Producto"), QStringLiteral("agua"));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    filtrar(QStringLiteral("Código"), QStringLiteral("*"));
    filtrar(QStringLiteral("Comisión"), QStringLiteral("x"));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    filtrar(QStringLiteral("Comisión"), QStringLiteral("3.5"));
    EXPECT_EQ(columnaTextos(QStringLiteral("Producto")), QStringList{QStringLiteral("Agua Caja")});
    filtrar(QStringLiteral("Producto"), QStringLiteral("zz"));
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    // All three filters are emptied so that the sorting below works on the five rows. `fromUtf8`
    // is needed for the accented names.
    for (const char* c : {"Producto", "Código", "Comisión"}) filtrar(QString::fromUtf8(c), QString());

    clicEncabezado(QStringLiteral("Comisión"));
    // Ascending order puts the empty amounts first, so the only row with an amount comes last.
    EXPECT_EQ(columnaTextos(QStringLiteral("Producto")).last(), QStringLiteral("Agua Caja"));
    clicEncabezado(QStringLiteral("Familia"));
    // Ctrl adds this column to the selection that the click on Familia began, which gives the move
    // below two columns to sort by.
    clicEncabezado(QStringLiteral("Código"), Qt::ControlModifier);
    QHeaderView* h = grid()->horizontalHeader();
    // `moveSection` takes visual positions, so the logical column is translated first.
    h->moveSection(h->visualIndex(columna(QStringLiteral("Familia"))), 0);
    EXPECT_EQ(columnaTextos(QStringLiteral("Producto")),
              QStringList({QStringLiteral("Café"), QStringLiteral("Agua"), QStringLiteral("Agua Caja"), QStringLiteral("Agua Six"),
                           QStringLiteral("Instalación")}));
}

// An empty list offers neither preview nor export; the preview heads its pages with the
// company and the plan; the export proposes the plan and kind as its name.
TEST_P(PantallaComisiones, VistaPreviaYExportacion)
{
    GuardarRegistro(QStringLiteral("Company"), QStringLiteral("Tienda Sur"), 1);
    // Without price descriptions the "Precios" list is empty even with a plan loaded.
    sql(QStringLiteral("DELETE FROM PreciosDescrip"));
    prueba::DialogosGuion guion;
    abrir(true);
    plan(1, QStringLiteral("General"));
    f->cmbEntidades->setCurrentIndex(f->cmbEntidades->findText(QStringLiteral("Precios")));
    f->cmbEntidades->setFocus();
    // Setting the index in code does not emit `activated`, which Qt keeps for the user's own
    // choice; going away and back by keys does.
    QTest::keyClick(f->cmbEntidades, Qt::Key_Down);
    QTest::keyClick(f->cmbEntidades, Qt::Key_Up);
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_FALSE(f->btnPrint->isEnabled());
    QStringList opciones;
    // -1 is no position in the menu: this pass only collects its entries. Further down, 1 picks
    // the second one, "Imprimir".
    opcion(guion, -1, &opciones);
    QTest::keyClick(f.data(), Qt::Key_Escape);
    EXPECT_EQ(opciones, QStringList({QStringLiteral("Aceptar"), QStringLiteral("Salir")}));

    f->cmbEntidades->setCurrentIndex(f->cmbEntidades->findText(QStringLiteral("Productos")) - 1);
    QTest::keyClick(f->cmbEntidades, Qt::Key_Down);
    ASSERT_EQ(f->cmbEntidades->currentText(), QStringLiteral("Productos"));
    ASSERT_TRUE(f->btnPrint->isEnabled());
    const OpcionesImpresionGrid o = f->OpcionesImpresion();
    EXPECT_EQ(o.encabezado, QStringLiteral("Tienda Sur       Comisión asignada por Productos: General"));
    EXPECT_TRUE(o.fuenteEncabezado.bold());
    EXPECT_EQ(o.fuenteEncabezado.pointSize(), 11);
    EXPECT_NEAR(o.margenes.left(), 10.58, 0.01);
    int paginas = 0;
    opciones.clear();
    opcion(guion, 1, &opciones);
    guion.alAbrir([](QDialog&) { return int(QDialog::Accepted); });
    // The dialogs are answered in the order they open, page setup and then preview.
    // `updatePreview` lays the pages out before they are counted; `paginas` starts at 0, so a
    // preview that never opened fails the check for 1.
    guion.alAbrir([&paginas](QDialog& d) {
        if (auto* w = d.findChild<QPrintPreviewWidget*>()) {
            w->updatePreview();
            paginas = w->pageCount();
        }
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.data(), Qt::Key_Escape);
    EXPECT_EQ(opciones, QStringList({QStringLiteral("Aceptar"), QStringLiteral("Imprimir"), QStringLiteral("Exportar"), QStringLiteral("Salir")}));
    EXPECT_EQ(guion.modales.mid(guion.modales.size() - 2), QStringList({QStringLiteral("dlgConfigurarPagina"), QStringLiteral("dlgVistaPrevia")}));
    EXPECT_EQ(paginas, 1);

    QTemporaryDir dir;
    QString propuesto;
    // Stands in for the file chooser: it records the proposed name and returns the path the export
    // writes to.
    f->elegirArchivo = [&](const QString& p) {
        propuesto = p;
        return dir.filePath(QStringLiteral("plan.xlsx"));
    };
    QTest::keyClick(f.data(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(propuesto, QStringLiteral("General_Productos"));
    QFile archivo(dir.filePath(QStringLiteral("plan.xlsx")));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, which begins with "PK"; this tells a real workbook from plain
    // text under that extension.
    EXPECT_TRUE(archivo.read(2) == "PK");
    // Emptied again because the page heading starts with this value.
    GuardarRegistro(QStringLiteral("Company"), QString(), 1);
}

// A plan that rules name is not deleted, and the screen keeps it.
TEST_P(PantallaComisiones, PlanEnUsoNoSeElimina)
{
    prueba::DialogosGuion guion;
    abrir(true);
    plan(1, QStringLiteral("General"));
    // The answers are used in order: "Si" to the question, then "Aceptar" to the notice that the
    // plan is in use.
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f.data(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Desea eliminar la Comisión\r General?"));
    EXPECT_EQ(guion.mensajes.value(1).texto, QStringLiteral("No se puede eliminar la Comisión\r\nporque esta asignada."));
    EXPECT_EQ(guion.mensajes.value(1).titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(f->lblCargada);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Comisiones")), 1);
}

// The points list waits for Cancelar; F10 writes every row, those another station changed
// meanwhile too, and leaves the list on the screen.
TEST_P(PantallaComisiones, Puntos)
{
    sql(QStringLiteral("INSERT INTO PuntosProducto VALUES (101, 0, 9, 9)"));
    prueba::DialogosGuion guion;
    abrir(false);
    EXPECT_EQ(f->lblReporte[0]->text(), QStringLiteral("Definición de Puntos"));
    EXPECT_TRUE(f->txtComision->isHidden() && f->cmbEntidades->isHidden() && f->btnEliminar->isHidden() && f->btnExportar->isHidden());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    QTest::keyClick(f.data(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(grid()->model()->rowCount(), 5);
    EXPECT_TRUE(grid()->isColumnHidden(0) && grid()->isColumnHidden(1));
    // Changes the table behind the loaded list. Product 101 was read with 9, so the save puts 9
    // back over this 1.
    sql(QStringLiteral("UPDATE PuntosProducto SET PuntosC = 1"));
    teclear(2, QStringLiteral("PuntosC"), QStringLiteral("7"));
    QTest::keyClick(f.data(), Qt::Key_F10);
    // Of the five listed rows only the two with points end up in the table: the one just typed and
    // the seeded one.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, PuntosC, PuntosA FROM PuntosProducto ORDER BY 1, 2")),
              QStringList({QStringLiteral("100|200|7|0"), QStringLiteral("101|0|9|9")}));
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    // The flag stays set after a successful save, and the F10 below writes again with no new edit.
    EXPECT_TRUE(f->lblModificado);
    // A save that fails is told under "Error" and leaves not even its log row.
    sql(QStringLiteral("ALTER TABLE PuntosProducto RENAME TO PuntosFuera"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f.data(), Qt::Key_F10);
    sql(QStringLiteral("ALTER TABLE PuntosFuera RENAME TO PuntosProducto"));
    EXPECT_EQ(guion.mensajes.value(0).titulo, QStringLiteral("Error"));
    // The single log row belongs to the first save.
    EXPECT_EQ(bitacora().size(), 1);
    EXPECT_TRUE(f->OpcionesImpresion().encabezado.endsWith(QStringLiteral("       Puntos asignados por Producto")));
    QString propuesto;
    f->elegirArchivo = [&propuesto](const QString& p) {
        propuesto = p;
        // An empty path stands for a cancelled choice; only the proposed name matters here. With
        // no plan, the part before the underscore is empty.
        return QString();
    };
    QTest::keyClick(f.data(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(propuesto, QStringLiteral("_Productos"));
}

// Both menu entries reach the one open screen, which takes the entry's mode and its list.
TEST_P(PantallaComisiones, DosEntradasUnaPantalla)
{
    prueba::DialogosGuion guion;
    RegistrarPantallasRuta();
    ASSERT_TRUE(AbrirPantalla(QStringLiteral("frmComisiones:comisiones"), Apertura::Frente));
    QPointer<frmComisiones> c = qobject_cast<frmComisiones*>(CargarPantalla(QStringLiteral("frmComisiones:comisiones")));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->lblComisiones);
    ASSERT_TRUE(AbrirPantalla(QStringLiteral("frmComisiones:puntos"), Apertura::Frente));
    // The text after the colon selects the mode, not another screen: the same object comes back
    // for both names.
    EXPECT_EQ(CargarPantalla(QStringLiteral("frmComisiones:puntos")), c.data());
    EXPECT_FALSE(c->lblComisiones);
    EXPECT_EQ(c->lblReporte[0]->text(), QStringLiteral("Definición de Puntos"));
    // Reached through its menu entry, the points list is filled at once, without the Ctrl+Z the
    // case above needs.
    EXPECT_EQ(c->dgrComisiones->model()->rowCount(), 5);
    ASSERT_TRUE(AbrirPantalla(QStringLiteral("frmComisiones:comisiones"), Apertura::Frente));
    EXPECT_TRUE(c->lblComisiones);
    EXPECT_EQ(c->dgrComisiones->model()->rowCount(), 0);
    EXPECT_FALSE(c->txtComision->isHidden());
    c->close();
    // Deferred deletions wait for the event loop, which is not running here, so they are delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(c); // closing unloads it
}

// TEST_P cases run only once their suite is instantiated with parameters.
ZELBO_INSTANCIAR_BD(PantallaComisiones);

} // namespace
