// The report screen reached as a user reaches it: start-up, log-in as a cashier whose rights
// hold "CJA5", "Reportes" from the open "Administración" menu, "Caja", a report, F10, the grid
// and its totals, a filter cell, Esc, "Salir"; then the administrator's full list.

#include "AyudasPantalla.h"
#include "PruebaReportes.h"

#include "core/Claves.h"
#include "reports/GridResultado.h"
#include "reports/PantallasReportes.h"
#include "reports/frmReportes.h"
#include "shell/ProgramaPrueba.h"
#include "shell/frmPrincipal.h"
#include "support/DialogosGuion.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

class ReportesExtremo : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        PruebaPrograma::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPantallasReportes();
    }
    void TearDown() override
    {
        OlvidarReportes();
        PruebaPrograma::TearDown();
    }
    static frmReportes* pantalla()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmReportes*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
};

TEST_P(ReportesExtremo, CajeroConDerechosDeCajaYAdministrador)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);

    EjecutarSql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Clave, Permisos, Estado, Valor1) "
                               "VALUES (2, 0, 'Marta', 'Cajera', ?, 'Rpts', 1, 'CJA5')"),
                {HashClave(QStringLiteral("Cajera1"))});
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    for (const char* monto : {"120", "80.50"})
        prueba::ops::venta(prueba::ops::movimiento(QStringLiteral("Venta")), QStringLiteral("1"), Dinero::desdeTexto(QLatin1String(monto)));
    RegistrarReporte(prueba::VentasDelPeriodo(QStringLiteral("Ingresos"), QStringLiteral("Caja")));

    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
    prueba::Entrar(QStringLiteral("Cajera"), QStringLiteral("Cajera1"));
    ASSERT_NE(Principal(), nullptr);
    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmRpts");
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

    QLineEdit* monto = f->grdResultado->filaFiltro()->celda(3);
    ASSERT_TRUE(monto && monto->isVisible());
    QTest::keyClicks(monto, QStringLiteral(">100"));
    EXPECT_EQ(f->dgrRpt->model()->rowCount(), 1);
    EXPECT_EQ(f->lblTot[0]->text(), QStringLiteral("Q 120.00"));

    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Salir")));
    QTest::keyClick(monto, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());

    // The administrator sees every category.
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
    prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmRpts");
    ASSERT_NE(pantalla(), nullptr);
    EXPECT_EQ(prueba::opciones(pantalla()->cmbTipoR),
              (QStringList{"Bodegas", "Caja", "Clientes", "Compras", "Cuentas", "Gastos", "Productos", "Proveedores",
                           "Salas de Venta", "Servicios", "Usuarios", "Ventas"}));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

ZELBO_INSTANCIAR_BD(ReportesExtremo);

} // namespace
