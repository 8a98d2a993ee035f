#pragma once
// The whole program on a new database, started as start-up does it, and the user's hands on it:
// typing into the log-in window, choosing an item from a menu the main window opens.

#include "AyudasShell.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Esquema.h"
#include "schema/Vistas.h"
#include "shell/Arranque.h"
#include "shell/Sesion.h"
#include "shell/frmInicio.h"
#include "shell/frmMnu.h"
#include "support/AvisosPrueba.h"
#include "support/BaseDatosPrueba.h"
#include "support/DialogosGuion.h"
#include "support/MenuPrueba.h"
#include "ui/EntradasDialogo.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace prueba {

class PruebaPrograma : public PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir_.isValid());
        anterior_ = zelbo::Registro::archivoActual();
        zelbo::Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        AjustarAvisosLocales();
        zelbo::FijarCarpetaDatos(dir_.filePath(QStringLiteral("datos")));
        zelbo::FijarBaseDatosArranque(QString());
        zelbo::PasosArranque p;
        p.tieneTablas = zelbo::esquema::TieneTablasZelbo;
        p.crearBaseDatos = zelbo::esquema::CrearBaseDatos;
        p.borrarVistas = zelbo::esquema::BorrarVistas;
        p.crearVistas = zelbo::esquema::CrearVistas;
        zelbo::ConectarShell(p);
        zelbo::InstalarPasosArranque(std::move(p));
        zelbo::Ganchos() = {};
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
        DescargarVentanas();
        zelbo::InstalarPasosArranque({});
        // ConectarShell registered the shell's authorisation: the next test of this process
        // starts without it.
        zelbo::RegistrarAutorizarAcceso(nullptr);
        zelbo::FijarCarpetaDatos(QString());
        zelbo::Registro::usarArchivo(anterior_);
        AjustarAvisosLocales();
        zelbo::PreferenciasPorOmision();
        zelbo::sgIdUsuario = 0;
        PruebaBD::TearDown();
    }
    static void ajuste(const char* valor, const QString& dato) { zelbo::GuardarRegistro(QString::fromLatin1(valor), dato, 2); }

    QTemporaryDir dir_;
    QString anterior_;
};

/// Types into the log-in window shown now and presses Enter, as the user does.
inline void Entrar(const QString& usuario, const QString& clave)
{
    zelbo::frmInicio* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* i = qobject_cast<zelbo::frmInicio*>(w); i && i->isVisible()) f = i;
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f->txtUsuario, usuario);
    QTest::keyClicks(f->txtClave, clave);
    QTest::keyClick(f->txtClave, Qt::Key_Return);
}

/// The administrator of a new database has no password: Enter on an empty "Clave" leads him to
/// choose one, `clave` here.
inline void PrimeraEntrada(DialogosGuion& guion, const QString& clave)
{
    guion.alAbrir([clave](QDialog& d) {
        auto& c = static_cast<zelbo::frmClaveNueva&>(d);
        c.txtNewP->setText(clave);
        c.txtConfirm->setText(clave);
        c.btnAceptar->click();
        return d.result();
    });
    Entrar(QStringLiteral("Administrador"), QString());
}

/// An item chosen with the mouse from the menu that a button of the main window opens.
inline void ElegirDelMenu(QPushButton* boton, const char* menu, const char* item)
{
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    ElegirDelMenuAbierto(menu, item);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace prueba
