#pragma once
// Fixture of the configuration screens' tests: the schema, scripted dialogs, the preferences at
// their defaults, a logged-in user, the screens registered, and helpers to read rows and to open
// an item of an open menu with the mouse.

#include "config/PantallasConfig.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/FilasPrueba.h"
#include "ui/Documentacion.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace prueba {

class PruebaConfig : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        zelbo::PreferenciasPorOmision();
        zelbo::sgIdUsuario = 1;
        zelbo::config::RegistrarPantallasConfig();
    }
    void TearDown() override
    {
        zelbo::RegistrarBuscarEnLista({});
        zelbo::RegistrarAbrirDocumentacion({});
        if (zelbo::MnuCargado()) zelbo::DescargarMnu();
        zelbo::PreferenciasPorOmision();
        PruebaEsquema::TearDown();
    }

    static QStringList filas(const QString& sql, const QVariantList& valores = {}) { return FilasTexto(sql, valores); }
    static void sql(const QString& s, const QVariantList& v = {}) { zelbo::EjecutarSql(s, v); }

    /// The menu form of a user who may use every item, with the preferences applied.
    static zelbo::frmMnu& menu()
    {
        zelbo::frmMnu& m = zelbo::Mnu();
        zelbo::AplicarPermisos(m, zelbo::CodigosPermiso().join(QLatin1Char(',')));
        zelbo::AplicarPreferencias(m);
        return m;
    }
    /// Pops the top menu up and clicks the item with the mouse, as a user chooses it.
    static void elegirDelMenu(const char* menuSuperior, const char* item)
    {
        zelbo::frmMnu& m = zelbo::Mnu();
        QMenu* arriba = m.Menu(QString::fromLatin1(menuSuperior));
        QAction* a = m.Entrada(QString::fromLatin1(item));
        ASSERT_TRUE(arriba && a && a->isVisible()) << item;
        arriba->popup(QPoint(0, 0));
        const QPoint punto = arriba->actionGeometry(a).center();
        QTest::mouseMove(arriba->windowHandle(), punto);
        QTest::mouseClick(arriba->windowHandle(), Qt::LeftButton, {}, punto);
    }

    /// Answers the option chooser with option i, as Enter on it would.
    static std::function<int(QDialog&)> opcion(int i)
    {
        return [i](QDialog& d) {
            auto& m = static_cast<zelbo::frmMenu&>(d);
            m.seleccionar(i);
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        };
    }

    DialogosGuion guion;
};

} // namespace prueba

namespace prueba {

/// Types into a cell of a grid through its editor, then Enter; false when no editor opened.
inline bool escribirCelda(QTableView* g, int fila, int columna, const QString& texto)
{
    const QModelIndex i = g->model()->index(fila, columna);
    g->setCurrentIndex(i);
    g->edit(i);
    auto* e = g->viewport()->findChild<QLineEdit*>();
    if (!e) return false;
    e->selectAll();
    if (texto.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace prueba
