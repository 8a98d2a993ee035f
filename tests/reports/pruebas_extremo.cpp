// The report screen reached as a user reaches it: start-up, log-in as a cashier whose rights
// hold "CJA5", "Reportes" from the open "Administración" menu, "Caja", a report, F10, the grid
// and its totals, a filter cell, Esc, "Salir"; then the administrator's full list.

#include "AyudasPantalla.h"
#include "PruebaReportes.h"

#include "core/Claves.h"
#include "reports/GridResultado.h"
#include "reports/PantallasReportes.h"
#include "reports/Reportes.h"
#include "reports/frmReportes.h"
#include "shell/ProgramaPrueba.h"
#include "shell/frmPrincipal.h"
#include "support/DialogosGuion.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

// Runs the whole program in each test and checks the report form through its visible widgets.
// Every test starts with Main and a first log-in, puts its rows in with SQL, registers the reports
// it needs and only then opens the form from the menu. The menu hands back no pointer, so pantalla
// looks the form up among the open windows. The fixture adds the report screens after the base
// set-up and forgets the reports before the base tear-down.
class ReportesExtremo : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        PruebaPrograma::SetUp();
        // A fatal failure or a skip in the base set-up only returns from that function, so without
        // this check the registration would still run on a half-built program.
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPantallasReportes();
    }
    void TearDown() override
    {
        // Runs before the base tear-down, the reverse of the order in SetUp.
        OlvidarReportes();
        PruebaPrograma::TearDown();
    }
    // Takes the first visible frmReportes and passes over hidden ones; returns null when there is
    // none, so callers assert the result before using it.
    static frmReportes* pantalla()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmReportes*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
};

TEST_P(ReportesExtremo, CajeroConDerechosDeCajaYAdministrador)
{
    // Lives until the end of the test, because the first log-in uses it, it answers the "Salir"
    // menu later and its message list is read last.
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);

    // The clear text hashed here is typed again at the cashier's log-in below, so the two must
    // change together.
    EjecutarSql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Clave, Permisos, Estado, Valor1) "
                               "VALUES (2, 0, 'Marta', 'Cajera', ?, 'Rpts', 1, 'CJA5')"),
                {HashClave(QStringLiteral("Cajera1"))});
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    // The amounts add up to 200.50, and only one is above 100, which the filter step needs. No
    // date is given and the form's dates are left alone, so both rows depend on the default dates
    // agreeing.
    for (const char* monto : {"120", "80.50"})
        prueba::ops::venta(prueba::ops::movimiento(QStringLiteral("Venta")), QStringLiteral("1"), Dinero::desdeTexto(QLatin1String(monto)));
    // Only "Ingresos" is registered here, yet the combo is expected to list "Movimientos" as well,
    // so its entries do not come from this call alone.
    RegistrarReporte(prueba::VentasDelPeriodo(QStringLiteral("Ingresos"), QStringLiteral("Caja")));

    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
    prueba::Entrar(QStringLiteral("Cajera"), QStringLiteral("Cajera1"));
    ASSERT_NE(Principal(), nullptr);
    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmRpts");
    // A QPointer turns null when the form is destroyed, which the check after Esc relies on; a
    // plain pointer would dangle there.
    QPointer<frmReportes> f = pantalla();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(prueba::opciones(f->cmbTipoR), QStringList{"Caja"});
    prueba::elegir(f->cmbTipoR, QStringLiteral("Caja"));
    EXPECT_EQ(prueba::opciones(f->cmbReportes), (QStringList{"Ingresos", "Movimientos"}));
    prueba::elegir(f->cmbReportes, QStringLiteral("Ingresos"));
    QTest::keyClick(f->cmbReportes, Qt::Key_F10);
    EXPECT_EQ(f->dgrRpt->model()->rowCount(), 2);
    EXPECT_EQ(f->lblTot[0]->text(), QStringLiteral("Q 200.50"));
    EXPECT_TRUE(f->lblTot[0]->isVisible());

    // The column index counts from 0. The assertion covers a missing cell and a hidden one before
    // any key is sent to it.
    QLineEdit* monto = f->grdResultado->filaFiltro()->celda(3);
    ASSERT_TRUE(monto && monto->isVisible());
    // The total follows the rows left by the filter: 120 passes and 80.50 does not, so 200.50
    // drops to 120.00.
    QTest::keyClicks(monto, QStringLiteral(">100"));
    EXPECT_EQ(f->dgrRpt->model()->rowCount(), 1);
    EXPECT_EQ(f->lblTot[0]->text(), QStringLiteral("Q 120.00"));

    // The answer is set before Esc is sent, since the menu opens while that key press is still
    // being handled.
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Salir")));
    QTest::keyClick(monto, Qt::Key_Escape);
    // A widget released with deleteLater stays alive until its DeferredDelete event is delivered;
    // sending those events here lets the next check see the form gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());

    // The administrator sees every category.
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
    prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmRpts");
    ASSERT_NE(pantalla(), nullptr);
    // The comparison covers the order as well as the names, so a new or moved category must be
    // changed here too.
    EXPECT_EQ(prueba::opciones(pantalla()->cmbTipoR),
              (QStringList{"Bodegas", "Caja", "Clientes", "Compras", "Cuentas", "Gastos", "Productos", "Proveedores",
                           "Salas de Venta", "Servicios", "Usuarios", "Ventas"}));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// "Utilidad" with "Fecha Abono" from the menu: a cash sale by its date and a credit sale by the
// day it was paid off; the totals show the profit with its margin over cost, and the sale.
TEST_P(ReportesExtremo, UtilidadConFechaAbono)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    // Registers the program's own reports before the form opens, as "Utilidad" is picked from
    // them.
    RegistrarReportes();
    for (const char* s : {"INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)",
                          "INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Bebidas', 1)",
                          "INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sol', 1)",
                          "INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1)",
                          "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, CodBar, IdProveedor) "
                          "VALUES (2, 1, 1, 1, 1, 'J1', 'Jugo', 6, 1, 1, '222', 1)"})
        EjecutarSql(QString::fromUtf8(s));
    // Cash: 100 on the 4th at a cost of 60. Credit: 50 on the 1st at a cost of 30, paid off on the 5th.
    const auto venta = [](const QDate& fecha, double monto, double costo) {
        // The movement comes first because the sale needs its id, and the detail row in turn needs
        // the id of the sale.
        const int idMov = prueba::ops::movimiento(QStringLiteral("Venta"), fecha);
        const int id = prueba::ops::venta(idMov, QStringLiteral("1"), Dinero::desdeDouble(monto), 1, 1, fecha);
        // The sale's id doubles as the detail's key, which works only with one detail per sale.
        // Monto is for the whole line but Costo is per unit: 10 units at 6 cost 60.
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                                   "VALUES (?, ?, 1, 2, 0, 10, ?, 0, ?)"),
                    {id, id, monto, costo});
        // Returns the movement's id, not the sale's, because the credit account is tied to the
        // sale through IdMov.
        return idMov;
    };
    venta(QDate(2024, 3, 4), 100, 6);
    // The unit cost of 3 differs from the product's own cost of 6, so the expected profit of 20
    // holds only if the report takes the cost from the sale line.
    const int credito = venta(QDate(2024, 3, 1), 50, 3);
    // The account carries the movement of the credit sale and a balance of 0, that is, fully paid.
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                               "VALUES (1, ?, 1, ?, 0, 1, ?, 50, '')"),
                {credito, QDate(2024, 3, 1), QDate(2024, 3, 31)});
    // The payment has a movement of its own and reaches the sale through IdCuenta 1. Its date, the
    // 5th, is the one the report must use.
    EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                               "VALUES (?, 1, 1, 1, ?, 50, 0, 1, 1)"),
                {prueba::ops::movimiento(QStringLiteral("Abono"), QDate(2024, 3, 5)), QDate(2024, 3, 5)});

    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmRpts");
    QPointer<frmReportes> f = pantalla();
    ASSERT_NE(f, nullptr);
    prueba::elegir(f->cmbTipoR, QStringLiteral("Ventas"));
    prueba::elegir(f->cmbReportes, QStringLiteral("Utilidad"));
    // "Fecha Abono" is shown for this report and starts ticked.
    ASSERT_TRUE(f->chkFechaA->isVisible());
    ASSERT_TRUE(f->chkFechaA->isChecked());
    // Both sales were made before this start date, so only the payment date can bring a row in.
    f->dtpFecha1->setDate(QDate(2024, 3, 5));
    f->dtpFecha2->setDate(QDate(2024, 3, 31));
    QTest::keyClick(f->cmbReportes, Qt::Key_F10);
    // The credit sale of the 1st counts on the 5th; the cash sale of the 4th is outside the period.
    EXPECT_EQ(f->dgrRpt->model()->rowCount(), 1);
    EXPECT_EQ(f->lblTTot[0]->text(), QStringLiteral("Utilidad"));
    // 50 sold less 30 of cost leaves 20, and 20 / 30 is 66.67% over cost; over the sale it would
    // be 40%.
    EXPECT_EQ(f->lblTot[0]->text(), QStringLiteral("Q 20.00 (66.67%)"));
    EXPECT_EQ(f->lblTot[1]->text(), QStringLiteral("Q 50.00"));
    f->dtpFecha1->setDate(QDate(2024, 3, 1));
    QTest::keyClick(f->cmbReportes, Qt::Key_F10);
    // The credit sale now has both its own date and its payment date in the period, but must count
    // once: two rows and 150, not 200.
    EXPECT_EQ(f->dgrRpt->model()->rowCount(), 2);
    // Profit is 40 + 20 = 60 on a cost of 60 + 30 = 90. The margin stays at 66.67% because each
    // sale has that same margin.
    EXPECT_EQ(f->lblTot[0]->text(), QStringLiteral("Q 60.00 (66.67%)"));
    EXPECT_EQ(f->lblTot[1]->text(), QStringLiteral("Q 150.00"));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// "Rotacion de Inventario" from the menu: a product, F10, one row per day of three, "TOTAL" and
// "DIAS INVENTARIO"; F12 shows the chart.
TEST_P(ReportesExtremo, RotacionDeInventarioConGrafico)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    RegistrarReportes();
    for (const char* s : {"INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)",
                          "INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Bebidas', 1)",
                          "INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sol', 1)",
                          "INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1)",
                          "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, CodBar, IdProveedor) "
                          "VALUES (1, 1, 1, 1, 1, 'A1', 'Agua', 10, 1, 1, '111', 1)"})
        EjecutarSql(QString::fromUtf8(s));
    // 20 in on the 1st, 5 sold on the 2nd.
    const struct {
        // One id serves as the key of the movement, the key of its detail and the document number,
        // so each movement can have only one detail.
        int id, tipoM;
        QDate fecha;
        // The balance is the stock after the movement and is written by hand: 20, then 20 - 5 =
        // 15. Changing a quantity means working out the later balances again.
        double cantidad, saldo;
    } movimientos[] = {{1, 1, QDate(2024, 3, 1), 20, 20}, {2, 2, QDate(2024, 3, 2), 5, 15}};
    for (const auto& k : movimientos) {
        const int idMov = prueba::ops::movimiento(QStringLiteral("Movimiento"), k.fecha);
        EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "VALUES (?, ?, 1, 1, ?, ?, 'Mov', ?, 1)"),
                    {k.id, idMov, k.id, k.fecha, k.tipoM});
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) VALUES (?, ?, 1, ?, ?, 0)"),
                    {k.id, k.id, k.cantidad, k.saldo});
        EjecutarSql(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, 1, ?)"), {k.id, k.cantidad});
    }
    // The sale is entered apart from the stock movement of the same day; its quantity of 5 below
    // matches the 5 units taken out.
    const int idVenta = prueba::ops::venta(prueba::ops::movimiento(QStringLiteral("Venta"), QDate(2024, 3, 2)), QStringLiteral("1"), Dinero(50), 1, 1,
                                           QDate(2024, 3, 2));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                               "VALUES (1, ?, 1, 1, 0, 5, 50, 0, 10)"),
                {idVenta});

    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmRpts");
    QPointer<frmReportes> f = pantalla();
    ASSERT_NE(f, nullptr);
    prueba::elegir(f->cmbTipoR, QStringLiteral("Productos"));
    prueba::elegir(f->cmbReportes, QStringLiteral("Rotacion de Inventario"));
    ASSERT_TRUE(f->dcbProductos->isVisible());
    // The product must be chosen before F10, and its name appears later in the chart's title.
    prueba::elegir(f->dcbProductos, QStringLiteral("Agua"));
    f->dtpFecha1->setDate(QDate(2024, 3, 1));
    f->dtpFecha2->setDate(QDate(2024, 3, 3));
    QTest::keyClick(f->cmbReportes, Qt::Key_F10);
    const QAbstractItemModel* rpt = f->dgrRpt->model();
    ASSERT_EQ(rpt->rowCount(), 5);
    QStringList primera;
    // Only the first column is read, so this checks the order and labels of the rows, not their
    // figures.
    for (int r = 0; r < rpt->rowCount(); ++r) primera << rpt->index(r, 0).data().toString();
    EXPECT_EQ(primera, (QStringList{"01/03/2024", "02/03/2024", "03/03/2024", "TOTAL", "DIAS INVENTARIO"}));
    // Shows that F10 alone leaves the chart hidden, so the next check proves that F12 brought it
    // up.
    EXPECT_FALSE(f->mchReportes->isVisible());
    // The key goes to the grid, unlike F10, which was sent to the report combo.
    QTest::keyClick(f->dgrRpt, Qt::Key_F12);
    EXPECT_TRUE(f->mchReportes->isVisible());
    EXPECT_EQ(f->mchReportes->chart()->title(), QString::fromUtf8("Rotación de Inventario Agua del 01/03/2024 al 03/03/2024"));
    EXPECT_EQ(f->mchReportes->chart()->series().size(), 2);
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// Without an instantiation, googletest runs none of the TEST_P bodies above.
ZELBO_INSTANCIAR_BD(ReportesExtremo);

} // namespace
