#pragma once
// A small SMTP listener on 127.0.0.1 for the e-mail tests: accepts one session on a thread of
// its own (the sender blocks the test's thread), answers every command with success and keeps
// what arrived.

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <thread>

namespace prueba {

class ServidorSmtpPrueba {
public:
    ServidorSmtpPrueba();
    ~ServidorSmtpPrueba();
    /// The port it listens on (0 when it could not listen).
    int puerto() const { return puerto_; }
    /// Waits for the session to end (at most a few seconds).
    void esperar();

    QStringList comandos; ///< the command lines, without the message
    QByteArray datos;     ///< the message as sent after DATA, dot-stuffing undone

private:
    void atender();
    int escucha_ = -1;
    int puerto_ = 0;
    std::thread hilo_;
};

} // namespace prueba
