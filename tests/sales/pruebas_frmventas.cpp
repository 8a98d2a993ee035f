/*
 * Drives the real sales window through its methods, key presses and named controls, and checks
 * what the cashier would see. The fixture seeds one product, costing 1.25, priced at 1.50 and with
 * ten in stock, then has the registered screen built by name, so each test starts on a fresh
 * window. Messages get scripted answers, so a test that expects one queues the answer before the
 * call that raises it.
 */
#include "VentasPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/frmVentas.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "ui/PlantillasIniciales.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace prueba;
using namespace zelbo;

namespace {

class PantallaVentas : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        // A fatal failure or skip in the base setup only returns from that function, so it is
        // checked here; otherwise the rows below would go into a half-built fixture.
        if (HasFatalFailure() || IsSkipped()) return;
        producto(2, QStringLiteral("Café"), 1.25);
        precio(2, 2, 0, 1.5, 1, -1, 1);
        existencia(2, 10);
        RegistrarPantallaVentas();
        f.reset(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the base fixture undoes its setup, the reverse of SetUp. If setup
        // stopped early, f is empty and the reset does nothing.
        f.reset();
        PruebaVentas::TearDown();
    }
    template <typename T>
    T* control(const char* nombre)
    {
        // Object name and type must both match. ASSERT cannot be used in a function that returns a
        // value, so a missing control is reported by name and null still reaches the caller.
        T* w = f->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    std::unique_ptr<frmVentas> f;
};
ZELBO_INSTANCIAR_BD(PantallaVentas);

} // namespace

// The screen opens on an empty sale in the station's room; a product added through its
// procedure shows in the grid and in the totals.
TEST_P(PantallaVentas, ProductoHastaLosTotales)
{
    auto* grid = control<QTableView>("mshVenta");
    for (const char* n : {"txtCantidadP", "txtSubTotal1", "txtDesc", "txtTotal", "txtAhorro", "txtPuntos", "txtProducto"})
        control<QLineEdit>(n);
    control<QLabel>("lblArticulos");
    control<QTableWidget>("dgrPrecios");
    control<QTableWidget>("mshDerivados");
    auto* sala = control<QComboBox>("dcbEgreso");
    ASSERT_EQ(sala->count(), 1);
    EXPECT_EQ(sala->currentText(), QStringLiteral("Sala"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(control<QLabel>("lblArticulos")->text(), QString());

    // Producto is called with quantity 0 and takes the one typed here: 3 x 1.50 gives the 4.50 in
    // the grid and in the total.
    control<QLineEdit>("txtCantidadP")->setText(QStringLiteral("3"));
    f->Producto(2, 0, 0, 0, false, Dinero(), QString());
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("4.50"));
    EXPECT_EQ(control<QLineEdit>("txtTotal")->text(), QStringLiteral("Q 4.50"));
    EXPECT_EQ(control<QLabel>("lblArticulos")->text(), QStringLiteral("Total Articulos: 3"));
    EXPECT_FALSE(sala->isEnabled());
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cant"));
    EXPECT_TRUE(grid->isColumnHidden(5));

    f->venta().lnLimiteFilas = 1;
    guion->responder(Respuesta::Aceptar);
    f->CalcularTotales();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("Ha llegado al limite de impresión de filas(1)"));
    EXPECT_EQ(guion->mensajes[0].estilo, Estilo::Informacion);

    f->NuevaVenta();
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_TRUE(sala->isEnabled());
    EXPECT_EQ(control<QLineEdit>("txtTotal")->text(), QStringLiteral("Q 0.00"));
}

namespace {
// The shipped sale layout runs its list on to further sheets: once chosen for the document, a
// sale of more lines than one sheet holds is not warned about its print limit.
TEST_P(PantallaVentas, PlantillaInicialSinLimiteDeFilas)
{
    QTemporaryDir dir;
    ASSERT_GT(plantilla::InstalarPlantillasIniciales(dir.path()), 0);
    // The layout is filed under the document now selected, and has to be stored before the click
    // handler runs for chkQuib to come out ticked.
    GuardarRegistro(QStringLiteral("Quib"), QDir(dir.path()).filePath(QStringLiteral("Venta.qib")), 3,
                    QStringLiteral("Ventas\\") + f->dcbDocRg->currentText());
    f->dcbDocRg_Click(1);
    ASSERT_TRUE(control<QCheckBox>("chkQuib")->isChecked());
    // Ids 10 to 40 are 31 different products, so no two additions can join into one line. filas()
    // also counts row 0, which holds no product, hence 32 below.
    for (int id = 10; id < 41; ++id) {
        producto(id, QStringLiteral("P%1").arg(id), 1);
        precio(id, id, 0, 2, 1, -1, 1);
        existencia(id, 5);
        f->Producto(id, 0, 0, 0, false, Dinero(), QString());
    }
    ASSERT_GE(f->venta().filas(), 32);
    f->CalcularTotales();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(guion->mensajes.empty()) << guion->mensajes.front().texto.toStdString();
}

} // namespace

// Ctrl+F2 on the subtotal shows the total cost to a supervisor only.
TEST_P(PantallaVentas, CostoTotalConCtrlF2)
{
    f->show();
    f->Producto(2, 2, 0, 0, false, Dinero(), QString());
    auto* subtotal = control<QLineEdit>("txtSubTotal1");
    auto* costo = control<QLineEdit>("txtCosto");
    sgIdUsuario = 99; // not a supervisor, and no authorisation dialog: as if refused
    guion->responder(Respuesta::Aceptar);
    QTest::keyClick(subtotal, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(costo->isHidden());
    EXPECT_TRUE(f->blTeclasActivas);
    sgIdUsuario = 1;
    QTest::keyClick(subtotal, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_FALSE(costo->isHidden());
    // Two units at a cost of 1.25 make 2.50; their sale price would make 3.00, so the figure
    // cannot be the subtotal.
    EXPECT_EQ(costo->text(), QStringLiteral("Q 2.50"));
    EXPECT_EQ(control<QLabel>("lblSubTotal")->text(), QStringLiteral("Costo Total"));
    EXPECT_FALSE(f->blTeclasActivas);
}

// The lists beside a line: its prices, and the product's presentations by size.
TEST_P(PantallaVentas, ListasDePreciosYDerivados)
{
    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    f->venta().inFila = 1;
    EXPECT_TRUE(f->CargarPrecios(1, 2, 0));
    auto* precios = control<QTableWidget>("dgrPrecios");
    ASSERT_EQ(precios->rowCount(), 1);
    EXPECT_EQ(precios->item(0, 3)->text(), QStringLiteral("Q 1.50"));
    EXPECT_EQ(precios->item(0, 5)->text(), QStringLiteral("General"));
    EXPECT_FALSE(f->CargarDerivados(2));
    // The larger presentation is inserted first, so Par on the top row cannot come from the order
    // of insertion.
    derivado(21, 2, QStringLiteral("Caja 12"), 12);
    derivado(20, 2, QStringLiteral("Par"), 2);
    EXPECT_TRUE(f->CargarDerivados(2));
    auto* derivados = control<QTableWidget>("mshDerivados");
    ASSERT_EQ(derivados->rowCount(), 2);
    EXPECT_EQ(derivados->item(0, 1)->text(), QStringLiteral("Par"));
    EXPECT_EQ(derivados->item(1, 2)->text(), QStringLiteral("12"));
}

// The shell's item "Venta" opens a new sales window each time under MultiVentas.
TEST_P(PantallaVentas, MenuVentaAbreVentanas)
{
    blMultiVentas = true;
    inContVentas = 0;
    frmMnu m;
    m.Entrada(QStringLiteral("sbmVnta"))->trigger();
    m.Entrada(QStringLiteral("sbmVnta"))->trigger();
    QList<QPointer<frmVentas>> abiertas;
    // The fixture's own window is also a top-level frmVentas and must be left out. Qt promises no
    // order for this list, so the titles are sorted before they are compared.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmVentas*>(w); v && v != f.get() && v->isVisible()) abiertas << v;
    ASSERT_EQ(abiertas.size(), 2);
    QStringList titulos{abiertas[0]->windowTitle(), abiertas[1]->windowTitle()};
    titulos.sort();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Venta 1"), QStringLiteral("Venta 2")}));
    // QPointer does not own its window, so the two opened by the menu are deleted here; one
    // already gone would read as null, which delete accepts.
    for (const auto& v : abiertas) delete v.data();
}
