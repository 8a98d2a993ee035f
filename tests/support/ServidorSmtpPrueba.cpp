/*
 * Plays the server side of one SMTP session over a loopback socket. The constructor binds the port
 * and starts a thread; that thread accepts one connection, then reads a line, records it and
 * replies, until QUIT or a silent or closed peer ends the loop. The thread fills comandos and
 * datos without a lock, so a test reads them after esperar() has joined it.
 */
#include "support/ServidorSmtpPrueba.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace prueba {

namespace {

constexpr int kEsperaMs = 10000;

// MSG_NOSIGNAL turns a write to a peer that hung up into a failed send instead of a SIGPIPE, which
// would end the test program.
bool enviar(int s, const char* t)
{
    const size_t n = strlen(t);
    return ::send(s, t, n, MSG_NOSIGNAL) == ssize_t(n);
}

// One line, CR LF removed; false when the peer closed or went quiet.
bool leerLinea(int s, QByteArray& pendiente, QByteArray& linea)
{
    for (;;) {
        // One recv() may bring half a line or several, so the rest stays in pendiente: "EHLO
        // a\r\nMAIL" gives "EHLO a" and leaves "MAIL" for the next call.
        const int i = pendiente.indexOf("\r\n");
        if (i >= 0) {
            linea = pendiente.left(i);
            pendiente.remove(0, i + 2);
            return true;
        }
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, kEsperaMs) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0) return false;
        pendiente.append(buf, int(n));
    }
}

} // namespace

ServidorSmtpPrueba::ServidorSmtpPrueba()
{
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname() below reads back which.
    a.sin_port = 0;
    socklen_t largo = sizeof a;
    if (escucha_ < 0 || ::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escucha_, 1) != 0 ||
        ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
        return;
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { atender(); });
}

ServidorSmtpPrueba::~ServidorSmtpPrueba()
{
    // On Linux this wakes a thread still polling for a client, so the join need not sit out
    // kEsperaMs. The descriptor is closed after the join because atender() uses it until then.
    if (escucha_ >= 0) ::shutdown(escucha_, SHUT_RDWR);
    esperar();
    if (escucha_ >= 0) ::close(escucha_);
}

void ServidorSmtpPrueba::esperar()
{
    if (hilo_.joinable()) hilo_.join();
}

void ServidorSmtpPrueba::atender()
{
    pollfd p{escucha_, POLLIN, 0};
    if (::poll(&p, 1, kEsperaMs) <= 0) return;
    const int s = ::accept(escucha_, nullptr, nullptr);
    if (s < 0) return;
    enviar(s, "220 prueba ESMTP\r\n");
    QByteArray pendiente, linea;
    while (leerLinea(s, pendiente, linea)) {
        comandos << QString::fromUtf8(linea);
        const QByteArray c = linea.left(4).toUpper();
        if (c == "EHLO" || c == "HELO") enviar(s, "250 prueba\r\n");
        else if (c == "DATA") {
            enviar(s, "354 fin con punto\r\n");
            while (leerLinea(s, pendiente, linea) && linea != ".") {
                // The end test above sees the line before the dot is taken off, so ".." is stored
                // as "." and does not end the message.
                if (linea.startsWith('.')) linea.remove(0, 1);
                datos += linea + "\r\n";
            }
            enviar(s, "250 recibido\r\n");
        } else if (c == "QUIT") {
            enviar(s, "221 adios\r\n");
            break;
        } else enviar(s, "250 bien\r\n");
    }
    ::close(s);
}

} // namespace prueba
