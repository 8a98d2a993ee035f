// The report screen driven through its controls and keys: the categories and reports by rights,
// the input fields of each report, a run into the grid with its totals that follow the filter,
// the dates reset, a refused statement, the keys, the action menu and the chart.

#include "AyudasPantalla.h"
#include "PruebaReportes.h"

#include "core/Avisos.h"
#include "reports/CategoriasReportes.h"
#include "reports/GridResultado.h"
#include "reports/frmReportes.h"
#include "schema/Esquema.h"
#include "support/DialogosGuion.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace zelbo;
using namespace zelbo::reportes;
using prueba::elegir;
using prueba::menuAcciones;
using prueba::opciones;

namespace {

// Drives the real report screen with key presses and clicks, and checks what a user would then
// see: lists, input fields, grid, totals, menus and chart. Tests register the report definitions
// and sales they need before running a report, sign in a user where rights matter, then build a
// frmReportes and pick the category before the report. F10 carries the chosen definition through
// its statement or row function into the grid, from which the totals are read back. Dialogs are
// answered by a DialogosGuion whose replies are queued before the key that opens them.
class Pantalla : public prueba::PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A fatal failure or skip in the base SetUp does not stop this override by itself, so it
        // has to return before registering anything.
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarReporte(prueba::VentasDelPeriodo(QStringLiteral("Ingresos"), QStringLiteral("Caja")));
    }
    static void fechas(frmReportes& f, const QDate& del, const QDate& al)
    {
        f.dtpFecha1->setDate(del);
        f.dtpFecha2->setDate(al);
    }
    // Reads the three totals as caption and value in turn, always six strings, with "-" for a
    // label out of sight. A label counts as visible only while its window is shown, so a test must
    // call show() before using this.
    static QStringList totales(const frmReportes& f)
    {
        QStringList r;
        for (int i = 0; i < 3; ++i)
            r << (f.lblTTot[i]->isVisible() ? f.lblTTot[i]->text() : QStringLiteral("-"))
              << (f.lblTot[i]->isVisible() ? f.lblTot[i]->text() : QStringLiteral("-"));
        return r;
    }
    // Stores a user whose Valor1 holds the report rights, then signs that user in. The id must be
    // new in Usuarios, and the screen under test is built afterwards so that it starts from these
    // rights.
    static void usuarioConDerechos(int id, const QString& derechos)
    {
        EjecutarSql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Clave, Permisos, Estado, Valor1) "
                                   "VALUES (?, 0, 'Cajero', ?, '', 'Rpts', 1, ?)"),
                    {id, QStringLiteral("Cajero%1").arg(id), derechos});
        usuario(id, QStringLiteral("Cajero%1").arg(id), 0);
    }
};

// Users 0 and 1 see every category; the others those of their rights, in the stored order; the
// imported reports only with their table and the synchronisation right.
TEST_P(Pantalla, CategoriasPorDerechos)
{
    const QStringList todas = {"Bodegas", "Caja", "Clientes", "Compras", "Cuentas", "Gastos", "Productos", "Proveedores",
                               "Salas de Venta", "Servicios", "Usuarios", "Ventas"};
    {
        frmReportes f;
        EXPECT_EQ(opciones(f.cmbTipoR), todas);
        EXPECT_EQ(f.cmbTipoR->currentIndex(), -1);
        EXPECT_FALSE(f.btnPrint->isEnabled());
        EXPECT_EQ(f.dtpFecha1->date(), QDate::currentDate());
    }
    // The table is created only after the first screen has gone; the next one, built with the
    // table in place, adds the imported category after the same twelve.
    esquema::CrearTablaReportes();
    {
        frmReportes f;
        EXPECT_EQ(opciones(f.cmbTipoR), todas + QStringList{kImportados});
    }
    // Each right is a code followed by a number, parted by commas. The cases fix the edges: codes
    // match in any case, the order stored is the order shown ("Vna8,Bdg6," gives Ventas before
    // Bodegas), a trailing comma adds no entry, and an unknown code still leaves a blank one.
    const struct {
        const char* derechos;
        QStringList categorias;
    } casos[] = {
        {"CJA5", {"Caja", "z_Importados"}},
        {"Vna8,Bdg6,", {"Ventas", "Bodegas", "z_Importados"}},
        {"TLE3", {"Taller", "z_Importados"}},
        {"XYZ1", {"", "z_Importados"}},
        {"", {"z_Importados"}},
    };
    int id = 5;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.derechos);
        // The increment comes first, so the cases use ids 6 to 10 and no two rows collide.
        usuarioConDerechos(++id, QString::fromLatin1(c.derechos));
        frmReportes f;
        EXPECT_EQ(opciones(f.cmbTipoR), c.categorias);
    }
    // The last case's user, with no category rights, is still signed in. Once the menu is cut down
    // to "Rpts" the imported category goes as well, which leaves the list empty.
    AplicarPermisos(Mnu(), QStringLiteral("Rpts"));
    frmReportes sinSincronizar;
    EXPECT_EQ(opciones(sinSincronizar.cmbTipoR), QStringList());
}

// A category offers the reports of the mask; each report shows the fields it takes.
TEST_P(Pantalla, ReportesYCamposDeEntrada)
{
    // The number after a code is a mask of reports: 5 is 4 + 1 and 2050 is 2048 + 2, so Caja and
    // Productos each offer two reports below.
    usuarioConDerechos(6, QStringLiteral("CJA5,POU2050,VNE1024,VNA256"));
    frmReportes f;
    f.show();
    elegir(f.cmbTipoR, QStringLiteral("Caja"));
    EXPECT_EQ(opciones(f.cmbReportes), (QStringList{"Ingresos", "Movimientos"}));
    EXPECT_EQ(f.cmbReportes->currentIndex(), -1);

    elegir(f.cmbTipoR, QStringLiteral("Productos"));
    EXPECT_EQ(opciones(f.cmbReportes), (QStringList{"Existencias por Fecha", "Rotacion de Inventario"}));
    elegir(f.cmbReportes, QStringLiteral("Existencias por Fecha"));
    EXPECT_TRUE(f.picNoFechaFin->isVisible());
    EXPECT_FALSE(f.picNoFechaIni->isVisible());
    EXPECT_FALSE(f.dcbProductos->isVisible());
    // Changing report must also undo the fields of the one before: picNoFechaFin goes and the
    // product box appears.
    elegir(f.cmbReportes, QStringLiteral("Rotacion de Inventario"));
    EXPECT_FALSE(f.picNoFechaFin->isVisible());
    EXPECT_TRUE(f.dcbProductos->isVisible());

    elegir(f.cmbTipoR, QStringLiteral("Vendedores"));
    elegir(f.cmbReportes, QStringLiteral("Ventas Crédito"));
    EXPECT_TRUE(f.dcbVendedor->isVisible());
    EXPECT_TRUE(f.lblVendedor->isVisible());
    EXPECT_EQ(f.dcbVendedor->itemText(0), QStringLiteral("(Todos)"));

    elegir(f.cmbTipoR, QStringLiteral("Ventas"));
    // The category alone, before any report is picked, already takes the previous report's seller
    // box away.
    EXPECT_FALSE(f.dcbVendedor->isVisible());
    elegir(f.cmbReportes, QStringLiteral("Utilidad"));
    EXPECT_TRUE(f.chkFechaA->isVisible());
    EXPECT_TRUE(f.chkFechaA->isChecked());
}

// F10 runs the chosen report on the dates read at the start: the progress window while it runs,
// the grid, the totals; a filter cell narrows the rows and the totals follow; Esc then offers
// the output and "Salir" closes the screen.
TEST_P(Pantalla, CorridaConTotalesQueSiguenAlFiltro)
{
    venta(QDate(2024, 3, 4), 120);
    venta(QDate(2024, 3, 5), 80.5);
    venta(QDate(2024, 3, 5), 0.1);
    // Falls outside March, so the run must give three rows and 120 + 80.5 + 0.1 = 200.60.
    venta(QDate(2024, 4, 1), 999);
    prueba::DialogosGuion guion;
    frmReportes f;
    f.show();
    QStringList menu;
    // Queued before Esc because the entries are compared as soon as keyClick returns. Before any
    // run the menu has no output actions; after one, Imprimir, Exportar and E-Mail join it.
    guion.alAbrir(menuAcciones(QString(), &menu));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(menu, (QStringList{"Aceptar", "Salir"}));

    elegir(f.cmbTipoR, QStringLiteral("Caja"));
    elegir(f.cmbReportes, QStringLiteral("Ingresos"));
    fechas(f, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QTest::keyClick(f.cmbReportes, Qt::Key_F10);
    EXPECT_EQ(guion.progresos, QStringList{"Generando Reporte..."});
    EXPECT_FALSE(guion.progresoVisible);
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 3);
    EXPECT_TRUE(f.dgrRpt->isColumnHidden(0)); // IdVenta
    EXPECT_EQ(totales(f), (QStringList{"Total", "Q 200.60", "-", "-", "-", "-"}));
    EXPECT_TRUE(f.btnPrint->isEnabled());
    // A run of this report leaves the chosen dates alone, unlike one defined with
    // Fechas::Reiniciar.
    EXPECT_EQ(f.dtpFecha1->date(), QDate(2024, 3, 1));

    // Filter cells go by the model's column, hidden ones included: 0 is the hidden IdVenta and 2
    // the date.
    QLineEdit* fecha = f.grdResultado->filaFiltro()->celda(2);
    ASSERT_TRUE(fecha && fecha->isVisible());
    QTest::keyClicks(fecha, QStringLiteral("05/03/2024"));
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 2);
    EXPECT_EQ(totales(f), (QStringList{"Total", "Q 80.60", "-", "-", "-", "-"}));
    // Losing one character leaves an incomplete date, which no longer narrows the grid, so the
    // total returns to all three rows.
    QTest::keyClick(fecha, Qt::Key_Backspace);
    EXPECT_EQ(totales(f), (QStringList{"Total", "Q 200.60", "-", "-", "-", "-"}));

    guion.alAbrir(menuAcciones(QStringLiteral("Salir"), &menu));
    QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
    EXPECT_EQ(menu, (QStringList{"Aceptar", "Imprimir", "Exportar", "Enviar por E-Mail", "Salir"}));
    EXPECT_FALSE(f.isVisible());
}

// "Utilidad" takes the period's discounts off its totals and shows the margin; filtered, the
// totals go undiscounted.
TEST_P(Pantalla, Utilidad)
{
    Definicion d;
    d.titulo = "Utilidad";
    d.sentencia = [](ContextoReporte& c) {
        // The discount query is left in the context as a side effect of building the main
        // statement. Both take the same two dates, so the discount covers the period of the rows.
        c.descuento = Sentencia{QStringLiteral("SELECT SUM(Descuento) FROM Ventas WHERE Fecha BETWEEN ? AND ?"), {c.FechaDel, c.FechaAl}};
        return Sentencia{QStringLiteral("SELECT NDoc AS \"Número\", Monto AS \"Venta\", ROUND(Monto * 0.3, 4) AS \"Utilidad\" "
                                        "FROM Ventas WHERE Fecha BETWEEN ? AND ? ORDER BY IdVenta"),
                         {c.FechaDel, c.FechaAl}};
    };
    // Column numbers count from 0 in the SELECT: 2 is Utilidad, shown first, and 1 is Venta.
    d.totales = PlanTotales::dosSumas(2, QStringLiteral("Utilidad"), 1, QStringLiteral("Venta"));
    d.tipos = {{QStringLiteral("Venta"), TipoColumna::Dinero}, {QStringLiteral("Utilidad"), TipoColumna::Dinero}};
    RegistrarReporte(d);
    venta(QDate(2024, 3, 4), 600, 30);
    venta(QDate(2024, 3, 5), 400, 20);
    frmReportes f;
    f.show();
    elegir(f.cmbTipoR, QStringLiteral("Ventas"));
    elegir(f.cmbReportes, QStringLiteral("Utilidad"));
    // This report comes with the box checked, so the click unchecks it.
    QTest::mouseClick(f.chkFechaA, Qt::LeftButton);
    fechas(f, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QTest::keyClick(&f, Qt::Key_F10);
    // Sales are 600 + 400 = 1000, profit 30% of that, 300, and discounts 30 + 20 = 50. Both sums
    // lose the discount: 950 and 250. The percentage is profit over sales less profit: 250 / (950
    // - 250) = 35.71%.
    EXPECT_EQ(totales(f), (QStringList{"Utilidad", "Q 250.00 (35.71%)", "Venta", "Q 950.00", "Desc.", "Q 50.00"}));
    QTest::keyClicks(f.grdResultado->filaFiltro()->celda(1), QStringLiteral("600"));
    // Only the sale of 600 is left, with a profit of 180: 180 / (600 - 180) = 42.86%. The discount
    // belongs to the whole period, so its pair disappears.
    EXPECT_EQ(totales(f), (QStringList{"Utilidad", "Q 180.00 (42.86%)", "Venta", "Q 600.00", "-", "-"}));
}

// A statement the database refuses is said once as number and description, the progress window
// closes and the screen stays usable; a report without dates puts today back in both boxes.
TEST_P(Pantalla, SentenciaRechazadaYFechas)
{
    Definicion mala;
    mala.titulo = "Egresos";
    mala.sentencia = Sql(QStringLiteral("SELECT * FROM Egresos_Que_No_Existen"));
    RegistrarReporte(mala);
    Definicion sinFechas = prueba::VentasDelPeriodo(QStringLiteral("Resumen de Caja"), QStringLiteral("Caja"));
    // Replaces the copied statement with one that takes no dates, so the sale of March is found
    // whatever the boxes say.
    sinFechas.sentencia = Sql(QStringLiteral("SELECT NDoc AS \"Número\" FROM Ventas"));
    sinFechas.fechas = Fechas::Reiniciar;
    RegistrarReporte(sinFechas);
    venta(QDate(2024, 3, 4), 120);

    prueba::DialogosGuion guion;
    frmReportes f;
    f.show();
    elegir(f.cmbTipoR, QStringLiteral("Caja"));
    elegir(f.cmbReportes, QStringLiteral("Egresos"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Critico);
    EXPECT_TRUE(guion.mensajes[0].texto.contains(QStringLiteral("\r\n")));
    // Compared without regard to case, since a database may fold an unquoted table name before
    // quoting it in its error.
    EXPECT_TRUE(guion.mensajes[0].texto.contains(QStringLiteral("egresos_que_no_existen"), Qt::CaseInsensitive));
    EXPECT_FALSE(guion.progresoVisible);
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 0);
    EXPECT_FALSE(f.lblTot[0]->isVisible());

    // Both boxes are moved off today first; otherwise the check that the run resets them would
    // prove nothing.
    fechas(f, QDate(2024, 3, 1), QDate(2024, 3, 31));
    elegir(f.cmbReportes, QStringLiteral("Resumen de Caja"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 1);
    EXPECT_EQ(f.dtpFecha1->date(), QDate::currentDate());
    EXPECT_EQ(f.dtpFecha2->date(), QDate::currentDate());
    EXPECT_EQ(guion.mensajes.size(), 1);
}

// F12 shows and hides the chart only while the report shown drew one; Shift held is noted for
// the report; Alt+F4 closes, F4 alone shows the calculator.
TEST_P(Pantalla, Teclas)
{
    Definicion d;
    d.titulo = "Rotacion de Inventario";
    // Fills the table directly instead of through SQL. The third column records the Shift state
    // the report received, and clearing c.blShift must reach the screen, whose own flag is checked
    // after the run.
    d.filas = [](ContextoReporte& c, TablaReporte& t) {
        t.columnas({QStringLiteral("Día"), QStringLiteral("Existencia"), QStringLiteral("Shift")});
        t.fila({QStringLiteral("1"), 4.0, c.blShift});
        t.fila({QStringLiteral("2"), 3.0, c.blShift});
        c.blShift = false;
        c.grafico = GraficoReporte{QStringLiteral("Rotación"), {"1", "2"}, {{QStringLiteral("Existencia"), {4, 3}}}};
    };
    RegistrarReporte(d);
    frmReportes f;
    f.show();
    f.mchReportes->show();
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_TRUE(f.mchReportes->isVisible()); // the tag says no chart is drawn
    // Hidden by hand so that the chart seen later can only come from F12.
    f.mchReportes->hide();

    elegir(f.cmbTipoR, QStringLiteral("Productos"));
    elegir(f.cmbReportes, QStringLiteral("Rotacion de Inventario"));
    // A press without a release keeps the key held, so the flag is still set when F10 runs the
    // report.
    QTest::keyPress(&f, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(f.blShift);
    QTest::keyClick(&f, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(f.grdResultado->modelo()->texto(0, 2), QStringLiteral("true"));
    EXPECT_FALSE(f.blShift);
    EXPECT_EQ(f.mchReportes->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(f.mchReportes->chart()->title(), QStringLiteral("Rotación"));
    // Sent to the grid here and to the form next: F12 must work wherever the focus is.
    QTest::keyClick(f.dgrRpt, Qt::Key_F12);
    EXPECT_TRUE(f.mchReportes->isVisible());
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_FALSE(f.mchReportes->isVisible());

    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_TRUE(Mnu().Entrada(QStringLiteral("subHrCc"))->isChecked());
    // The second F4 puts the calculator's menu entry back to unchecked before the Alt+F4 check.
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_FALSE(Mnu().Entrada(QStringLiteral("subHrCc"))->isChecked());
    QTest::keyClick(&f, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(f.isVisible());
}

// TEST_P bodies run only through an instantiation; this one supplies the databases they are
// repeated on.
ZELBO_INSTANCIAR_BD(Pantalla);

} // namespace
