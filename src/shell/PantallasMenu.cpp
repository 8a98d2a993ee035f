/*
 * Keeps three tables by screen name: the makers, the reopen actions and the screens now loaded.
 * AbrirPantalla looks for a loaded screen first, unless the mode is Modal, and otherwise calls the
 * maker and records what it made. The loaded table holds guarded pointers, so a screen destroyed
 * elsewhere reads as null and is made anew on the next request.
 */
#include "shell/PantallasMenu.h"

#include "ui/Dialogos.h"
#include "ui/EntregaTeclado.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

namespace zelbo {

void RegistrarPantallasShell();

namespace {

// The flag is set before the shell's screens are registered, because each RegistrarPantalla calls
// fabricas() again; set afterwards, the calls would recurse without end.
QHash<QString, CrearPantalla>& fabricas()
{
    static QHash<QString, CrearPantalla> f;
    static bool listas = false;
    if (!listas) {
        listas = true;
        RegistrarPantallasShell();
    }
    return f;
}

QHash<QString, ReabrirPantalla>& reaperturas()
{
    static QHash<QString, ReabrirPantalla> r;
    return r;
}

QHash<QString, QPointer<QWidget>>& abiertas()
{
    static QHash<QString, QPointer<QWidget>> a;
    return a;
}

} // namespace

void RegistrarPantalla(const QString& pantalla, CrearPantalla crear)
{
    if (crear) fabricas().insert(pantalla, std::move(crear));
    else fabricas().remove(pantalla);
}

void RegistrarReapertura(const QString& pantalla, ReabrirPantalla reabrir)
{
    if (reabrir) reaperturas().insert(pantalla, std::move(reabrir));
    else reaperturas().remove(pantalla);
}

bool PantallaRegistrada(const QString& pantalla) { return fabricas().contains(pantalla); }

QWidget* CrearPantallaRegistrada(const QString& pantalla)
{
    const auto f = fabricas().value(pantalla);
    return f ? f() : nullptr;
}

QWidget* CargarPantalla(const QString& pantalla)
{
    QPointer<QWidget>& w = abiertas()[pantalla];
    if (!w) w = CrearPantallaRegistrada(pantalla);
    if (!w) abiertas().remove(pantalla);
    // After the removal `w` no longer refers to a table entry, so the result is looked up again; a
    // failed creation gives null.
    return abiertas().value(pantalla);
}

void MostrarAlFrente(QWidget* w)
{
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    EsperarTeclado(w);
}

void CerrarPantalla(const QString& pantalla)
{
    QPointer<QWidget> w = abiertas().value(pantalla);
    // A screen that refuses to close stays loaded and stays in the table.
    if (!w || !w->close()) return;
    abiertas().remove(pantalla);
    delete w.data();
}

void OlvidarPantallas()
{
    const auto lista = abiertas().values();
    // Emptied before the deletions, so code that a destructor runs finds none of these screens in
    // the table. They are deleted without close(), so none can refuse.
    abiertas().clear();
    for (const QPointer<QWidget>& w : lista) delete w.data();
}

bool AbrirPantalla(const QString& pantalla, Apertura modo)
{
    if (modo != Apertura::Modal) {
        // A screen opened from the menu without waiting is the one instance of its kind.
        QPointer<QWidget> w = abiertas().value(pantalla);
        if (w) {
            // Runs before the screen is shown or raised, for a loaded but hidden screen as well.
            if (const ReabrirPantalla r = reaperturas().value(pantalla)) r(w);
            if (modo == Apertura::Frente) {
                MostrarAlFrente(w);
            } else if (!w->isVisible()) {
                w->show();
                EsperarTeclado(w);
            } else {
                // Open behind the user's window and chosen again: it comes to the front as it
                // stands (a minimised one shows again). Showing it would leave it where it is, and
                // the keys he types in his own window are his window's.
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                w->raise();
                w->activateWindow();
                EsperarTeclado(w, true);
            }
            return true;
        }
    }
    if (!PantallaRegistrada(pantalla)) return false;
    QWidget* w = CrearPantallaRegistrada(pantalla);
    if (!w) return false;
    switch (modo) {
    case Apertura::Modal:
        if (auto* d = qobject_cast<QDialog*>(w)) {
            MostrarModal(*d);
            delete d;
        } else {
            // A screen that is not a dialog blocks the other windows but is not waited for: the
            // call returns at once and the screen deletes itself on closing.
            w->setWindowModality(Qt::ApplicationModal);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
        }
        break;
    case Apertura::Frente:
        abiertas().insert(pantalla, w);
        MostrarAlFrente(w);
        break;
    case Apertura::SinEspera:
        abiertas().insert(pantalla, w);
        w->show();
        EsperarTeclado(w);
        break;
    }
    return true;
}

} // namespace zelbo
