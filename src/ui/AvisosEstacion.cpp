/*
 * Keeps one pointer to the station-notice service, which it does not own, and forwards to it; a
 * subscription made before installation is dropped, not queued.
 */
#include "ui/AvisosEstacion.h"

namespace zelbo {

namespace {
ServicioAvisosEstacion* servicio_ = nullptr;
}

void InstalarAvisosEstacion(ServicioAvisosEstacion* servicio) { servicio_ = servicio; }

void EnviarAvisoEstacion(const QString& comando)
{
    if (servicio_) servicio_->enviar(comando);
}

void SuscribirAvisoEstacion(QObject* receptor, const QString& cabeza, std::function<void()> reaccion)
{
    if (servicio_) servicio_->suscribir(receptor, cabeza, std::move(reaccion));
}

} // namespace zelbo
