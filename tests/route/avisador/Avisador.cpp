// Another station for the notice tests, in a process of its own: sends one datagram to a port
// of this machine and quits.
//
//   avisador_prueba <port> <text>

#include <QCoreApplication>
#include <QHostAddress>
#include <QUdpSocket>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    QUdpSocket s;
    const qint64 n = s.writeDatagram(a[2].toUtf8(), QHostAddress::LocalHost, quint16(a[1].toUInt()));
    s.waitForBytesWritten(1000);
    return n < 0 ? 1 : 0;
}
