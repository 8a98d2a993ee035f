#pragma once
// The door through which screens tell the other stations that something changed ("ACAJA" the
// cash desks' queue, "ADESP" the dispatch list, "ORDEN" the kitchen board) and hear what the
// others said. Nothing is sent until the station-notice service installs itself; callers send
// only after the commit that the notice announces.

#include <QString>
#include <functional>

class QObject;

namespace zelbo {

class ServicioAvisosEstacion {
public:
    virtual ~ServicioAvisosEstacion() = default;
    virtual void enviar(const QString& comando) = 0;
    /// Calls `reaccion` on the user-interface thread for every notice whose head (its first five
    /// characters, upper-cased) is `cabeza`, until `receptor` is destroyed.
    virtual void suscribir(QObject* receptor, const QString& cabeza, std::function<void()> reaccion) {}
};

/// Installs the service (nullptr removes it).
void InstalarAvisosEstacion(ServicioAvisosEstacion* servicio);
/// Sends a notice when a service is installed; otherwise does nothing.
void EnviarAvisoEstacion(const QString& comando);
/// Subscribes to a notice when a service is installed; otherwise does nothing.
void SuscribirAvisoEstacion(QObject* receptor, const QString& cabeza, std::function<void()> reaccion);

} // namespace zelbo
