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

} // namespace zelbo
