#pragma once
// The door through which screens tell the other stations that something changed ("ACAJA" the
// cash desks' queue, "ADESP" the dispatch list). Nothing is sent until the station-notice
// service installs itself; callers send only after the commit that the notice announces.

#include <QString>

namespace zelbo {

class ServicioAvisosEstacion {
public:
    virtual ~ServicioAvisosEstacion() = default;
    virtual void enviar(const QString& comando) = 0;
};

/// Installs the service (nullptr removes it).
void InstalarAvisosEstacion(ServicioAvisosEstacion* servicio);
/// Sends a notice when a service is installed; otherwise does nothing.
void EnviarAvisoEstacion(const QString& comando);

} // namespace zelbo
