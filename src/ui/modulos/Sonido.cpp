// A notice's sound, kept apart with Qt Multimedia so that the program loads the audio stack
// only when a notice first sounds.

#include "ui/Modulos.h"

#include <QSoundEffect>
#include <QUrl>
#include <type_traits>

extern "C" QObject* zelbo_crear_sonido(const QString& ruta, QObject* padre)
{
    auto* efecto = new QSoundEffect(padre);
    efecto->setSource(QUrl::fromLocalFile(ruta));
    return efecto;
}

static_assert(std::is_same_v<decltype(&zelbo_crear_sonido), zelbo::FnCrearSonido>);
