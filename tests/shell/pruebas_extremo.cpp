// From start-up on a new database to a second log-in after "Cerrar Sesión", through the
// program's own start-up steps.

#include "shell/Arranque.h"
#include "core/Claves.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Esquema.h"
#include "schema/Vistas.h"
#include "shell/Sesion.h"
#include "shell/frmInicio.h"
#include "shell/frmMnu.h"
#include "shell/frmPrincipal.h"
#include "support/BaseDatosPrueba.h"
#include "AyudasShell.h"
#include "support/DialogosGuion.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zelbo;

namespace {

class ProgramaCompleto : public prueba::PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        anterior_ = Registro::archivoActual();
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        FijarCarpetaDatos(dir_.filePath(QStringLiteral("datos")));
        FijarBaseDatosArranque(QString());
        PasosArranque p;
        p.tieneTablas = esquema::TieneTablasZelbo;
        p.crearBaseDatos = esquema::CrearBaseDatos;
        p.borrarVistas = esquema::BorrarVistas;
        p.crearVistas = esquema::CrearVistas;
        ConectarShell(p);
        InstalarPasosArranque(std::move(p));
        Ganchos() = {};
        if (esSqlite()) {
            ajuste("DataBase", QStringLiteral("Tienda"));
        } else {
            ajuste("Source", datos_.servidor);
            ajuste("Puerto", QString::number(datos_.puerto));
            ajuste("DataBase", datos_.baseDatos);
            ajuste("Usuario", datos_.usuario);
            ajuste("Esquema", datos_.esquema);
            ajuste("IDType", QStringLiteral("Servidor"));
        }
    }
    void TearDown() override
    {
        prueba::DescargarVentanas();
        InstalarPasosArranque({});
        FijarCarpetaDatos(QString());
        Registro::usarArchivo(anterior_);
        PreferenciasPorOmision();
        sgIdUsuario = 0;
        PruebaBD::TearDown();
    }
    static void ajuste(const char* valor, const QString& dato) { GuardarRegistro(QString::fromLatin1(valor), dato, 2); }
    static frmInicio* inicioVisible()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmInicio*>(w); f && f->isVisible()) return f;
        return nullptr;
    }

    QTemporaryDir dir_;
    QString anterior_;
};

} // namespace

namespace {

// Types into the log-in window shown now and presses Enter, as the user does.
void entrar(const QString& usuario, const QString& clave)
{
    frmInicio* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* i = qobject_cast<frmInicio*>(w); i && i->isVisible()) f = i;
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f->txtUsuario, usuario);
    QTest::keyClicks(f->txtClave, clave);
    QTest::keyClick(f->txtClave, Qt::Key_Return);
}

// "Cerrar Sesión" chosen with the mouse from the menu that the "Configuración" button opens.
void cerrarSesionConElMenu()
{
    frmPrincipal* p = Principal();
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(p->btnSistema, Qt::LeftButton);
    QMenu* menu = Mnu().Menu(QStringLiteral("mnuSistema"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QAction* cerrar = Mnu().Entrada(QStringLiteral("subCerrar"));
    const QPoint punto = menu->actionGeometry(cerrar).center();
    // Through the menu's window, as the windowing system delivers a click.
    ASSERT_NE(menu->windowHandle(), nullptr);
    QTest::mouseMove(menu->windowHandle(), punto);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, punto);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_P(ProgramaCompleto, PrimeraClaveSesionYReinicio)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);

    // The administrator of a new database has no password: Enter on an empty "Clave" leads
    // him to choose one.
    guion.alAbrir([](QDialog& d) {
        auto& c = static_cast<frmClaveNueva&>(d);
        c.txtNewP->setText(QStringLiteral("Maestra1"));
        c.txtConfirm->setText(QStringLiteral("Maestra1"));
        c.btnAceptar->click();
        return d.result();
    });
    entrar(QStringLiteral("Administrador"), QString());
    ASSERT_NE(Principal(), nullptr);
    for (QPushButton* b : {Principal()->btnSistema, Principal()->btnCatalogos, Principal()->btnOperacion,
                           Principal()->btnAdministracion})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();

    // "Cerrar Sesión" from the open menu runs start-up again, which shows the log-in on the
    // same database; twice, so the second session's menu is closed the same way.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        cerrarSesionConElMenu();
        EXPECT_EQ(Principal(), nullptr);
        entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
        ASSERT_NE(Principal(), nullptr);
    }
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Inicio de sesión'")).toInt(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Cierre de sesión'")).toInt(), 2);
}

ZELBO_INSTANCIAR_BD(ProgramaCompleto);
