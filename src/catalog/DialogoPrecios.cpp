/*
 * Connects a price screen's actions to its keys and buttons and gives it common handling of tabs,
 * saving and activation. A screen hands its actions to TeclasPrecios, which fills the key map that
 * keyPressEvent consults before QDialog does.
 */
#include "catalog/DialogoPrecios.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "posting/PosteoSql.h"

namespace zelbo::catalogo {

MapaTeclas& DialogoPrecios::TeclasPrecios(const Acciones& a, const Botones& b)
{
    const auto cerrar = [this] { close(); };
    // A missing button or an empty action is skipped, so a screen may leave out what it doesn't
    // offer.
    const auto boton = [this](QPushButton* boton, const std::function<void()>& accion) {
        if (boton && accion) connect(boton, &QPushButton::clicked, this, accion);
    };
    boton(b.aceptar, a.aceptar);
    boton(b.cancelar, a.cancelar);
    boton(b.eliminar, a.eliminar);
    boton(b.agregar, a.agregar);
    boton(b.suprimir, a.suprimir);
    boton(b.salir, cerrar);

    // Qt adds KeypadModifier to keypad keys, so with tecladoNumerico the + and - of the main
    // keyboard no longer match.
    const Qt::KeyboardModifiers filas = a.tecladoNumerico ? Qt::ControlModifier | Qt::KeypadModifier : Qt::ControlModifier;
    teclas.al(Qt::Key_F10, a.aceptar).al(Qt::Key_Z, Qt::ControlModifier, a.cancelar);
    if (a.eliminar) teclas.al(Qt::Key_D, Qt::ControlModifier, a.eliminar);
    return teclas.al(Qt::Key_Plus, filas, a.agregar)
        .al(Qt::Key_Minus, filas, a.suprimir)
        .al(Qt::Key_F4, Qt::AltModifier, cerrar)
        .al(Qt::Key_Escape, a.menu);
}

QPushButton* DialogoPrecios::BotonDialogo(const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = Nombrar(new QPushButton(texto, this), nombre);
    b->setToolTip(ayuda);
    b->setAutoDefault(false);
    return b;
}

void DialogoPrecios::MostrarPagina(QPushButton* const* pestanas, QWidget* const* paginas, int cuantas, int indice)
{
    // An index out of range leaves the current page showing instead of hiding them all.
    if (indice < 0 || indice >= cuantas) return;
    for (int i = 0; i < cuantas; ++i) {
        paginas[i]->setVisible(i == indice);
        QFont f = pestanas[i]->font();
        f.setBold(i == indice);
        pestanas[i]->setFont(f);
    }
}

// Only ErrorBaseDatos is caught here; any other exception type goes on to the caller.
bool DialogoPrecios::GuardarMostrandoError(const std::function<void()>& guardar)
{
    try {
        guardar();
        return true;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(posteo::TextoError(e), Estilo::Critico, QStringLiteral("Error"));
    }
    return false;
}

void DialogoPrecios::keyPressEvent(QKeyEvent* e)
{
    if (!teclas.atender(e)) QDialog::keyPressEvent(e);
}

void DialogoPrecios::showEvent(QShowEvent* e)
{
    Activar();
    QDialog::showEvent(e);
}

bool DialogoPrecios::event(QEvent* e)
{
    // Showing a window usually activates it too, so Activar can run twice in a row and its
    // overrides must bear repetition.
    if (e->type() == QEvent::WindowActivate) Activar();
    return QDialog::event(e);
}

} // namespace zelbo::catalogo
