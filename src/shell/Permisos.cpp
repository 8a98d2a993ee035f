/*
 * Shows or hides the menu entries according to the user's permission string. AplicarPermisos walks
 * the entries in menu order and reads the first three letters of each name: "mnu" opens a level,
 * "fin" closes it, and the others belong to the innermost open level. A refused entry is also
 * marked "negado", which Permitido reads later.
 */
#include "shell/frmMnu.h"

#include <QAction>
#include <QMenu>
#include <vector>

namespace zelbo {

namespace {

struct Nivel {
    QAction* menu = nullptr;
    QAction* ultimoSeparador = nullptr;
    int separadores = 0;
    int permitidos = 0;
    int desdeSeparador = 0;
};

bool otraVisible(QMenu* m, QAction* excepto)
{
    if (!m) return true;
    for (QAction* a : m->actions())
        if (a != excepto && a->isVisible()) return true;
    return false;
}

// Hides an entry unless that would empty its menu; then the menu itself goes (and with a top
// menu, its button on the main window).
void ocultar(QAction* a, Nivel& nivel)
{
    QMenu* m = nivel.menu ? nivel.menu->menu() : nullptr;
    if (otraVisible(m, a)) {
        a->setVisible(false);
        return;
    }
    // The entry is the last visible one, so it keeps its own visible flag and its menu is hidden
    // instead, except "mnuVentana".
    if (nivel.menu && nivel.menu->objectName() != QLatin1String("mnuVentana")) {
        nivel.menu->setEnabled(false);
        nivel.menu->setVisible(false);
    }
}

} // namespace

// Null counts as refused; an entry without the mark counts as permitted.
bool Permitido(const QAction* item) { return item && !item->property("negado").toBool(); }

void AplicarPermisos(frmMnu& mnu, const QString& permisos)
{
    std::vector<Nivel> niveles;
    for (QAction* a : mnu.Entradas()) {
        const QString nombre = a->objectName();
        const QString prefijo = nombre.left(3);
        if (prefijo == QLatin1String("mnu")) {
            niveles.push_back(Nivel{a});
            continue;
        }
        if (niveles.empty()) continue;
        Nivel& n = niveles.back();
        if (prefijo == QLatin1String("sub")) {
            ++n.desdeSeparador;
        } else if (prefijo == QLatin1String("sbm")) {
            // The name without its prefix is searched for as a substring: "sbmCtPr" is permitted
            // when the string contains "CtPr".
            if (permisos.contains(nombre.mid(3), Qt::CaseSensitive)) {
                a->setVisible(true);
                ++n.permitidos;
                ++n.desdeSeparador;
            } else {
                ocultar(a, n);
                a->setEnabled(false);
                a->setProperty("negado", true);
            }
        } else if (prefijo == QLatin1String("sep")) {
            ++n.separadores;
            // A separator stays only if something is shown between it and the previous one, so two
            // never stand together.
            if (n.desdeSeparador > 0) {
                a->setVisible(true);
                n.ultimoSeparador = a;
            } else {
                ocultar(a, n);
            }
            n.desdeSeparador = 0;
        } else if (prefijo == QLatin1String("fin")) {
            // Nothing was shown after the last kept separator, so it would end the menu as a stray
            // line.
            if (n.desdeSeparador == 0 && n.separadores > 0 && n.permitidos > 0 && n.ultimoSeparador)
                ocultar(n.ultimoSeparador, n);
            niveles.pop_back();
        }
    }
}

} // namespace zelbo
