// The price and service screens driven as a user drives them, offscreen: prices of a filtered
// selection changed from the menu's screen, the screen over a purchase's line grid, the cost of
// a selection changed with the right button, and a service created, changed and deleted.

#include "PreciosPrueba.h"

#include "catalog/Catalogo.h"
#include "catalog/ModeloItemsPrecio.h"
#include "catalog/ModeloPrecios.h"
#include "catalog/frmPrecios.h"
#include "catalog/frmServicios.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmInput.h"
#include "ui/frmMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::catalogo;

namespace {

class PantallaPrecios : public PruebaPrecios {
protected:
    void SetUp() override
    {
        PruebaPrecios::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        blDerivados = true;
        blPreciosBase = true;
        blUnidades = false;
        sgIdUsuario = 1; // a supervisor
        RegistrarPantallasCatalogo();
        const char* const nombres[] = {"Agua 600", "Agua 1L", "Agua gas", "Bolsa"};
        for (int i = 0; i < 4; ++i) {
            productoSimple(i + 1, QString::fromLatin1(nombres[i]), "10");
            precio(i + 1, 1, 1, "15", QStringLiteral("Precio1"), -1);
        }
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista({});
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmPrecios*>(w) || qobject_cast<frmServicios*>(w)) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        DescargarMnu();
        PruebaPrecios::TearDown();
    }

    /// The menu's screen once its list has filled, as the user waits for it after it shows.
    static frmPrecios* pantallaMostrada()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmPrecios*>(w); p && p->isVisible()) {
                // An empty list shows in the test that follows.
                (void)QTest::qWaitFor([p] { return !p->items().empty(); });
                return p;
            }
        return nullptr;
    }
    /// "Precios" chosen with the mouse from the open "Catálogos" menu.
    static frmPrecios* elegirDelMenuAbierto()
    {
        QMenu* m = Mnu().Menu(QStringLiteral("mnuCatalogos"));
        m->popup(QPoint(0, 0));
        const QPoint punto = m->actionGeometry(Mnu().Entrada(QStringLiteral("sbmCtPs"))).center();
        QTest::mouseMove(m->windowHandle(), punto);
        QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, punto);
        return pantallaMostrada();
    }
    static frmPrecios* abrirDelMenu()
    {
        Mnu().Entrada(QStringLiteral("sbmCtPs"))->trigger();
        return pantallaMostrada();
    }
    static void escribir(QLineEdit* e, const QString& t, bool enter = true)
    {
        e->clear();
        QTest::keyClicks(e, t);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    }
    /// Types into a cell of a grid through its editor, then Enter.
    static void celda(QTableView* g, int fila, int columna, const QString& t)
    {
        const QModelIndex i = g->model()->index(fila, columna);
        g->setCurrentIndex(i);
        g->edit(i);
        auto* e = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList productos(const frmPrecios* f)
    {
        QStringList r;
        for (int i : f->seleccion()) r << f->items()[size_t(i)].Producto;
        return r;
    }

    DialogosGuion guion;
};

} // namespace

// Open "Precios", filter the items, select the three shown with btnSel, change a price and
// save: the three items take the price, the fourth keeps its own, one log row.
TEST_P(PantallaPrecios, FiltrarSeleccionarYGuardar)
{
    QPointer<frmPrecios> f = abrirDelMenu();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lblTitulo[0]->text(), QStringLiteral("Precios Productos y Derivados"));
    ASSERT_EQ(f->items().size(), 4u);
    EXPECT_TRUE(f->privilegio());
    EXPECT_FALSE(f->dgrProductos->isColumnHidden(ColItem::Costo));
    EXPECT_TRUE(f->dgrProductos->isColumnHidden(ColItem::CostoAnterior));
    EXPECT_FALSE(f->btnAceptar->isEnabled());

    QTest::keyClicks(f->filaFiltro->celda(ColItem::Producto), QStringLiteral("agua"));
    EXPECT_EQ(f->dgrProductos->model()->rowCount(), 3);
    EXPECT_TRUE(f->seleccion().empty());
    f->btnSel->click();
    EXPECT_EQ(productos(f), (QStringList{QStringLiteral("Agua 1L"), QStringLiteral("Agua 600"), QStringLiteral("Agua gas")}));

    celda(f->dgrPrecios, 0, Col::Precio, QStringLiteral("25"));
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    guion.responder(Respuesta::Si);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Se actualizaran los precios de los productos seleccionados\r\n¿Desea continuar?"));
    EXPECT_EQ(guion.mensajes[0].estilo, 292);
    EXPECT_EQ(guion.progresos, QStringList{QStringLiteral("Guardando precios...")});
    EXPECT_EQ(guion.valoresProgreso, (QList<int>{33, 67, 100}));
    EXPECT_FALSE(guion.progresoVisible);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_TRUE(f->isEnabled());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(preciosDe(i, 1), QStringList{QStringLiteral("Precio1|1|25|-1|1|1")}) << i;
    EXPECT_EQ(preciosDe(4, 1), QStringList{QStringLiteral("Precio1|1|15|-1|1|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT Tablas, Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("14|Modificación de Precios Agua gas")});

    // A filter that matches nothing shows every item again; Ctrl+F3 hides the filter row.
    QTest::keyClicks(f->filaFiltro->celda(ColItem::Producto), QStringLiteral("zz"));
    EXPECT_EQ(f->dgrProductos->model()->rowCount(), 4);
    QTest::keyClick(f, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(f->filaFiltro->isHidden());

    // Esc, then "Salir", closes the screen.
    guion.alAbrir([](QDialog& d) {
        auto& m = static_cast<frmMenu&>(d);
        m.seleccionar(2);
        QTest::keyClick(&m, Qt::Key_Return);
        return m.result();
    });
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f && f->isVisible());
}

// Leaving an item drops its unsaved price edits; several selected items take a new cost with
// the right button; Cancel brings the stored names and costs back.
TEST_P(PantallaPrecios, CostoDeUnaSeleccionYCancelar)
{
    QPointer<frmPrecios> f = abrirDelMenu();
    ASSERT_TRUE(f);
    celda(f->dgrPrecios, 0, Col::Precio, QStringLiteral("99"));
    f->irAFila(1);
    f->irAFila(0);
    EXPECT_EQ(f->precios().filas[0].Precio, d("15"));
    EXPECT_FALSE(f->btnAceptar->isEnabled());

    f->irAFila(2);
    ASSERT_EQ(f->seleccion().size(), 3u);
    QWidget* vista = f->dgrProductos->viewport();
    guion.alAbrir([](QDialog& d) {
        auto& entrada = dynamic_cast<frmInput&>(d);
        entrada.Resp = 12.5;
        entrada.Cancelo = false;
        return 1;
    });
    QTest::mouseClick(vista, Qt::RightButton, {}, QPoint(5, 5));
    for (int i : f->seleccion()) EXPECT_EQ(f->items()[size_t(i)].Costo, d("12.5"));
    EXPECT_EQ(f->filaActual(), f->seleccion().back());
    EXPECT_TRUE(f->btnAceptar->isEnabled());

    guion.alAbrir([](QDialog&) { return 0; }); // cancelled: nothing changes
    QTest::mouseClick(vista, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(f->items()[size_t(f->seleccion().front())].Costo, d("12.5"));

    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    for (const ItemPrecio& i : f->items()) EXPECT_EQ(i.Costo, d("10")) << i.Producto.toStdString();
    EXPECT_FALSE(f->btnAceptar->isEnabled());
}

// Over a purchase's line grid: one row per item with the line's cost beside the stored one, the
// purchases panel first; the save writes prices and the log only.
TEST_P(PantallaPrecios, SobreUnaCompra)
{
    compra(1, QDate(2026, 5, 4), 2, 0, 4, "52");
    QWidget compras;
    compras.setObjectName(QStringLiteral("frmCompras"));
    auto* grid = new QTableView(&compras);
    grid->setObjectName(QStringLiteral("mshCompra"));
    QStandardItemModel lineas(0, 12);
    auto linea = [&lineas](const QString& id, const QString& derivado, const QString& costo) {
        QList<QStandardItem*> c;
        for (int i = 0; i < 12; ++i) c << new QStandardItem;
        c[4]->setText(id);
        c[11]->setText(derivado);
        c[2]->setText(costo);
        lineas.appendRow(c);
    };
    linea(QString(), QString(), QString());                         // header row
    linea(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("13"));
    linea(QStringLiteral("-1"), QStringLiteral(""), QStringLiteral("-5")); // an order's discount line
    linea(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("14"));
    linea(QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("2.5"));
    grid->setModel(&lineas);

    sgIdUsuario = 1;
    frmPrecios f;
    f.NombreControl = QStringLiteral("mshCompra");
    f.Formulario = &compras;
    f.colIdProducto = 4;
    f.colIdDerivado = 11;
    f.colCosto = 2;
    f.colIdTipo = -1;
    f.CargarProductos();
    f.lblPrecios_Click(2);
    f.show();
    ASSERT_TRUE(f.CargarProd);
    EXPECT_EQ(f.lblTitulo[0]->text(), QStringLiteral("Modificación de Precios"));
    EXPECT_FALSE(f.privilegio());
    ASSERT_EQ(f.items().size(), 2u);
    EXPECT_EQ(f.items()[0].Costo, d("13"));
    EXPECT_EQ(f.items()[0].CostoAnterior, d("10"));
    EXPECT_FALSE(f.dgrProductos->isColumnHidden(ColItem::CostoAnterior));
    EXPECT_TRUE(f.dgrProductos->isColumnHidden(ColItem::Familia));
    EXPECT_FALSE(f.picPrecios[2]->isHidden());
    ASSERT_EQ(f.dgrCostos->model()->rowCount(), 1);
    EXPECT_EQ(f.dgrCostos->model()->index(0, 7).data().toString(), QStringLiteral("13.00"));

    // A new price starts at the line's cost.
    f.lblPrecios_Click(0);
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(f.precios().filas.size(), 2u);
    EXPECT_EQ(f.precios().filas[1].Precio, d("13"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_EQ(preciosDe(2, 1), (QStringList{QStringLiteral("Precio1|1|15|-1|1|1"), QStringLiteral("Precio2|1|13|0|1|1")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 2")), QStringList{QStringLiteral("10")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("0|0|Modificación de Precios Agua 1L")});

    // No line with an item: nothing to show.
    lineas.removeRows(1, lineas.rowCount() - 1);
    f.CargarProductos();
    EXPECT_FALSE(f.CargarProd);
}

// Chosen again while open, "Precios" reads the items afresh (an item enabled meanwhile shows,
// the filter and the edits are gone) and keeps the panel the user chose.
TEST_P(PantallaPrecios, PreciosOtraVezRecargaLaLista)
{
    QPointer<frmPrecios> f = elegirDelMenuAbierto();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->items().size(), 4u);
    QTest::keyClicks(f->filaFiltro->celda(ColItem::Producto), QStringLiteral("agua"));
    celda(f->dgrPrecios, 0, Col::Precio, QStringLiteral("25"));
    QTest::mouseClick(f->lblPrecios[2], Qt::LeftButton);
    productoSimple(5, QStringLiteral("Café"), "10");
    precio(5, 1, 1, "20", QStringLiteral("Precio1"), -1);

    EXPECT_EQ(elegirDelMenuAbierto(), f.data());
    EXPECT_EQ(f->items().size(), 5u);
    EXPECT_EQ(f->dgrProductos->model()->rowCount(), 5);
    EXPECT_EQ(f->filaFiltro->celda(ColItem::Producto)->text(), QString());
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_FALSE(f->picPrecios[2]->isHidden());
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// The menu's screen is dragged (never on an 800x600 screen) and offered in the window list; the
// purchase's instance, without its minimise button, is not offered there.
TEST_P(PantallaPrecios, ArrastreYListaDeVentanas)
{
    QWidget principal; // the list never offers the first screen loaded, the main window
    PrepararPantalla(&principal);
    QPointer<frmPrecios> f = abrirDelMenu();
    ASSERT_TRUE(f);
    auto arrastrar = [&f] {
        const QPoint antes = f->pos();
        QTest::mousePress(f, Qt::LeftButton, {}, QPoint(5, 5));
        QMouseEvent mov(QEvent::MouseMove, QPointF(5, 5), f->mapToGlobal(QPointF(35, 25)), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(f, &mov);
        QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(35, 25));
        return f->pos() - antes;
    };
    EXPECT_EQ(arrastrar(), QPoint(30, 20));
    bl800x600 = true;
    EXPECT_EQ(arrastrar(), QPoint(0, 0));
    bl800x600 = false;

    frmPrecios compra;
    compra.Formulario = &compra;
    compra.NombreControl = QStringLiteral("mshCompra");
    compra.CargarProductos();
    compra.show();
    auto titulos = [] {
        QStringList r;
        for (QAction* a : MenuVentanas()->actions())
            if (a->isVisible()) r << a->text();
        return r;
    };
    ListarVentanas(QString());
    EXPECT_EQ(titulos().count(QStringLiteral("Precios")), 1);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f);
    ListarVentanas(QString());
    EXPECT_EQ(titulos().count(QStringLiteral("Precios")), 0);
}

// A service created from an unknown code, found again and renamed, then deleted.
TEST_P(PantallaPrecios, ServicioCrearCambiarEliminar)
{
    guion.alAbrir([this](QDialog& d) {
        auto& s = dynamic_cast<frmServicios&>(d);
        guion.responder(Respuesta::Si);
        escribir(s.txtCodigo, QStringLiteral("  LAV "));
        EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("No existe el código\rLAV\r¿Desea crearlo?"));
        EXPECT_TRUE(s.modoNuevo());
        EXPECT_TRUE(s.chkHabil->isChecked());
        escribir(s.txtServicio, QStringLiteral("Lavado"));
        escribir(s.txtDescripcion, QStringLiteral("Lavado completo"));
        escribir(s.txtCosto, QStringLiteral("20"));
        EXPECT_EQ(s.precios().filas.size(), 1u); // the first price, at the cost
        celda(s.dgrPrecios, 0, Col::Precio, QStringLiteral("35"));
        QTest::keyClick(&s, Qt::Key_F10);
        EXPECT_FALSE(s.modoNuevo());
        const int id = ValorSql(QStringLiteral("SELECT IdServicio FROM Servicios WHERE Codigo = 'LAV'")).toInt();
        EXPECT_GT(id, 0);
        EXPECT_EQ(preciosDe(id, 2), QStringList{QStringLiteral("Precio1|1|35|-1|1|2")});

        escribir(s.txtCodigo, QStringLiteral("LAV"));
        EXPECT_TRUE(s.modoMostrado());
        EXPECT_EQ(s.txtServicio->text(), QStringLiteral("Lavado"));
        EXPECT_FALSE(s.cambiado());
        escribir(s.txtServicio, QStringLiteral("Lavado fino"));
        QTest::keyClick(&s, Qt::Key_F10);
        EXPECT_EQ(filas(QStringLiteral("SELECT Servicio, Costo, Estado FROM Servicios WHERE IdServicio = ?"), {id}),
                  QStringList{QStringLiteral("Lavado fino|20|1")});

        escribir(s.txtCodigo, QStringLiteral("LAV"));
        guion.responder(Respuesta::Si);
        QTest::keyClick(&s, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Desea eliminar el servicio\rLavado fino?"));
        EXPECT_FALSE(s.modoMostrado());
        EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM Servicios")).isEmpty());
        EXPECT_TRUE(preciosDe(id, 2).isEmpty());
        return 0;
    });
    Mnu().Entrada(QStringLiteral("sbmCtSr"))->trigger();
    EXPECT_EQ(guion.modales, QStringList{QStringLiteral("frmServicios")});
    EXPECT_EQ(filas(QStringLiteral("SELECT Tablas, Descripcion FROM Movimientos ORDER BY IdMov")),
              (QStringList{QStringLiteral("16|Creación del Servicio Lavado LAV"), QStringLiteral("16|Actualización del Servicio Lavado fino LAV"),
                           QStringLiteral("16|Eliminación del servicio Lavado fino LAV")}));
}

ZELBO_INSTANCIAR_BD(PantallaPrecios);
