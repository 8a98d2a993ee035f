#pragma once
// The station-notice service of this process: one UDP socket, bound once, that sends the
// five-letter notices to the other stations and hands what arrives to the screens that
// subscribed to its head. The address and port come from the settings (section 2), the
// limited broadcast address and port 2345 by default.

#include "ui/AvisosEstacion.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUdpSocket>
#include <vector>

namespace zelbo {

/// Setting names (section 2) of the notices' address and port.
inline constexpr const char* kAvisosDireccion = "AvisosDireccion";
inline constexpr const char* kAvisosPuerto = "AvisosPuerto";
/// The port this station listens on when it is not the one the notices go to: on one machine a
/// datagram sent to 127.0.0.1 reaches only one of the sockets sharing a port, so two copies of
/// the program there listen apart and send to each other's. Empty: `kAvisosPuerto`.
inline constexpr const char* kAvisosPuertoLocal = "AvisosPuertoLocal";

class AvisosRed : public QObject, public ServicioAvisosEstacion {
    Q_OBJECT
public:
    explicit AvisosRed(QObject* padre = nullptr);
    ~AvisosRed() override;

    /// Binds the port of the settings and announces this station ("CONEX" + its name); false,
    /// with the socket closed, when it cannot.
    bool abrir();
    bool abierto() const { return socket_.state() == QAbstractSocket::BoundState; }
    void cerrar();

    void enviar(const QString& comando) override;
    void suscribir(QObject* receptor, const QString& cabeza, std::function<void()> reaccion) override;

    QHostAddress destino() const { return destino_; }
    quint16 puerto() const { return puerto_; }
    quint16 puertoLocal() const { return puertoLocal_; }
    /// What this socket has sent, in order (the test suite checks where notices go).
    const QStringList& enviados() const { return enviados_; }

    /// Refuses every address but the loopback one: the test suite and the benchmarks set it
    /// before anything binds, so that no notice of theirs reaches the network.
    static void limitarALocal(bool si);
    /// The head of a datagram as receivers compare it: its first five characters, upper-cased.
    static QString cabeza(const QString& datagrama);

private:
    void leer();
    void sonar(const QString& cabeza);

    struct Suscripcion {
        QPointer<QObject> receptor;
        QString cabeza;
        std::function<void()> reaccion;
    };

    QUdpSocket socket_;
    QHostAddress destino_;
    quint16 puerto_ = 2345;
    quint16 puertoLocal_ = 2345;
    std::vector<Suscripcion> suscripciones_;
    QHash<QString, QObject*> sonidos_;
    QStringList enviados_;
};

/// The process's service, bound and installed at its first call; nullptr when the port could
/// not be bound (a later call tries again). Every screen that sends or listens goes through it.
AvisosRed* IniciarAvisosEstacion();
/// The process's service when it is bound, else nullptr; binds nothing.
AvisosRed* AvisosEstacionActivos();
/// Closes and uninstalls the process's service (the end of the program, tests).
void CerrarAvisosEstacion();

} // namespace zelbo
