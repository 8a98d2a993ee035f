#pragma once
// A user's hands on the synchronisation screen: the screen opened from the main menu, and the
// file dialogs it and the report screen show answered with a path; the fixture of its tests, the
// administrator logged in with a data folder of its own.

#include "PruebaSincro.h"

#include "../reports/AyudasPantalla.h"
#include "core/Globales.h"
#include "reports/frmReportes.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/MenuPrueba.h"
#include "sync/PantallasSincronizacion.h"
#include "sync/frmSincronizacion.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

namespace prueba {

/// Answers the next file dialog with `ruta` (or cancels it when empty); notes the name it proposed.
inline std::function<int(QDialog&)> ResponderArchivo(const QString& ruta, QString* propuesto = nullptr)
{
    return [ruta, propuesto](QDialog& d) {
        auto& f = dynamic_cast<QFileDialog&>(d);
        if (propuesto) *propuesto = QFileInfo(f.selectedFiles().value(0)).fileName();
        if (ruta.isEmpty()) return int(QDialog::Rejected);
        f.selectFile(ruta);
        return int(QDialog::Accepted);
    };
}

/// The visible top-level screen of type T, if any.
template <class T> T* PantallaAbierta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) return f;
    return nullptr;
}

/// "Sincronización" clicked in "Herramientas", opened from the "Configuración" menu.
inline zelbo::sincro::frmSincronizacion* AbrirSincroDelMenu()
{
    zelbo::sincro::RegistrarPantallasSincronizacion();
    ElegirDelMenu("mnuSistema", "mnuHerra");
    QMenu* herramientas = zelbo::Mnu().Menu(QStringLiteral("mnuHerra"));
    if (!QTest::qWaitFor([&] { return herramientas->isVisible(); })) return nullptr;
    ElegirDelMenuAbierto("mnuHerra", "sbmSinc");
    return PantallaAbierta<zelbo::sincro::frmSincronizacion>();
}

class PruebaPantallaSincro : public PruebaSincro {
protected:
    void SetUp() override
    {
        PruebaSincro::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        zelbo::stRutaDatos = dir.path() + QLatin1Char('/');
        zelbo::sgIdUsuario = 1;
        zelbo::stUsuario = QStringLiteral("Administrador");
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<zelbo::sincro::frmSincronizacion*>(w) || qobject_cast<zelbo::reportes::frmReportes*>(w)) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        zelbo::stRutaDatos.clear();
        zelbo::sgIdUsuario = 0;
        zelbo::stUsuario.clear();
        zelbo::OlvidarPantallas();
        zelbo::DescargarMnu();
        PruebaSincro::TearDown();
    }
    QTemporaryDir dir;
};

} // namespace prueba
