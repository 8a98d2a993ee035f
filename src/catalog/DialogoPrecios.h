#pragma once
// What the catalogue's price screens (products, services, presentations and the price update)
// share: the keys of a screen with a price grid, its buttons and tabs, the save that shows a
// database error, and the preferences applied again each time the screen comes to the front.

#include "ui/MarcoDocumento.h"

#include <QDialog>
#include <functional>

namespace zelbo::catalogo {

class DialogoPrecios : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    struct Acciones {
        std::function<void()> aceptar, cancelar, eliminar, agregar, suprimir, menu;
        bool tecladoNumerico = false; ///< price rows come and go with the keypad's + and - only
    };
    /// The buttons of the actions (any may be missing), and the one that closes the screen.
    struct Botones {
        QPushButton *aceptar = nullptr, *cancelar = nullptr, *eliminar = nullptr, *agregar = nullptr, *suprimir = nullptr,
                    *salir = nullptr;
    };
    /// F10 accepts, Ctrl+Z cancels, Ctrl+D deletes, Ctrl with + or - adds or takes away a price
    /// row, Alt+F4 closes and Esc opens the action menu; each button runs what its key runs. The
    /// screen adds its own keys to the map returned.
    MapaTeclas& TeclasPrecios(const Acciones& a, const Botones& b);

    /// A named button that Enter in a field does not press.
    QPushButton* BotonDialogo(const char* nombre, const QString& texto, const QString& ayuda = {});
    /// Shows the page of the chosen tab, its caption in bold, and hides the others.
    static void MostrarPagina(QPushButton* const* pestanas, QWidget* const* paginas, int cuantas, int indice);
    /// Runs a save; a database error is shown once its transaction is over, and the screen keeps
    /// what the user typed. False when it failed.
    static bool GuardarMostrandoError(const std::function<void()>& guardar);

    /// Runs when the screen shows and each time it comes back to the front: a dialog it opened
    /// may have changed the preferences.
    virtual void Activar() {}

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

    MapaTeclas teclas;
};

} // namespace zelbo::catalogo
