#pragma once
// Messages in a window of their own, as the user gets them: the screen under the message loses
// the keyboard to it (what a scripted answer never does), and the window is answered by a click
// on one of its buttons once it has the keyboard.

#include "core/Avisos.h"

#include <QStringList>
#include <functional>

class QDialog;
class QRect;

namespace zelbo {
class frmMsg;
}

namespace prueba {

class MensajesEnVentana : public zelbo::ServicioDialogos {
public:
    /// Installs itself until destroyed; then `despues` (the test's scripted dialogs) is back.
    explicit MensajesEnVentana(zelbo::ServicioDialogos* despues);
    ~MensajesEnVentana() override;

    /// Name of the button the next message is answered with ("btnSi", "btnNo", "btnAceptar").
    MensajesEnVentana& responder(const char* boton);

    int mensaje(const QString& texto, int estilo, const QString& titulo) override;
    void progresoMostrar(const QString&) override {}
    void progresoValor(int) override {}
    void progresoCerrar() override {}
    int modal(QDialog& dialogo) override;

    QStringList textos;
    /// Runs on each message once its window has the keyboard, before it is answered.
    std::function<void(zelbo::frmMsg&)> alMostrar;

private:
    zelbo::ServicioDialogos* despues_;
    QStringList botones_;
};

/// What of the message box `m` a user cannot read, its window standing at `ventana` (where the
/// screen has it): the window past the screen's free area, a line of its text past the text's
/// edge, a figure broken over two lines, text below the window that no scroll bar reaches, a
/// button off the window. Empty when every word can be read.
QString CortadoEnMensaje(const zelbo::frmMsg& m, const QRect& ventana);

} // namespace prueba
