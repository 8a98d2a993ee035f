// From start-up on a new database to a second log-in after "Cerrar Sesión", through the
// program's own start-up steps.

#include "ProgramaPrueba.h"
#include "shell/frmPrincipal.h"
#include "support/DialogosGuion.h"

using namespace zelbo;

namespace {

class ProgramaCompleto : public prueba::PruebaPrograma {};

} // namespace

TEST_P(ProgramaCompleto, PrimeraClaveSesionYReinicio)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);

    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    for (QPushButton* b : {Principal()->btnSistema, Principal()->btnCatalogos, Principal()->btnOperacion,
                           Principal()->btnAdministracion})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();

    // "Cerrar Sesión" from the open menu runs start-up again, which shows the log-in on the
    // same database; twice, so the second session's menu is closed the same way.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
        EXPECT_EQ(Principal(), nullptr);
        prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
        ASSERT_NE(Principal(), nullptr);
    }
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Inicio de sesión'")).toInt(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Cierre de sesión'")).toInt(), 2);
}

ZELBO_INSTANCIAR_BD(ProgramaCompleto);
