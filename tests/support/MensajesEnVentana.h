#pragma once
// Messages in a window of their own, as the user gets them: the screen under the message loses
// the keyboard to it (what a scripted answer never does), and the window is answered by a click
// on one of its buttons once it has the keyboard.

#include "core/Avisos.h"

#include <QStringList>

class QDialog;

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

private:
    zelbo::ServicioDialogos* despues_;
    QStringList botones_;
};

} // namespace prueba
