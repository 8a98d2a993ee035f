// The screen-saver hold over the session bus, against a bus of the test's own (a private
// daemon on a socket in a temporary folder) and a stand-in for the desktop's service.

#include "ui/ServiciosVentana.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProtectorFalso : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList llamadas;
public slots:
    uint Inhibit(const QString& programa, const QString& motivo)
    {
        llamadas << QStringLiteral("Inhibit %1 %2").arg(programa, motivo);
        return 42;
    }
    void UnInhibit(uint cookie) { llamadas << QStringLiteral("UnInhibit %1").arg(cookie); }
};

// Without a session bus nothing is asked; with one, holding twice asks once, the release hands
// back the service's cookie, and a release with nothing held asks nothing.
TEST(ProtectorPantalla, RetencionDeLaSesion)
{
    const QString demonio = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (demonio.isEmpty()) GTEST_SKIP() << "sin dbus-daemon";
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    zelbo::ActivarProtectorPantalla(false);
    zelbo::ActivarProtectorPantalla(true);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess bus;
    bus.start(demonio, {QStringLiteral("--session"), QStringLiteral("--address=unix:path=") + dir.filePath(QStringLiteral("bus")),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForReadyRead(10000)) << bus.readAllStandardError().toStdString();
    const QString direccion = QString::fromUtf8(bus.readLine()).trimmed();
    ASSERT_FALSE(direccion.isEmpty());
    struct Fin {
        QProcess& bus;
        ~Fin()
        {
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            QDBusConnection::disconnectFromBus(QStringLiteral("servicio-falso"));
            QDBusConnection::disconnectFromBus(QStringLiteral("zelbo-protector"));
            bus.terminate();
            bus.waitForFinished(5000);
        }
    } fin{bus};

    ProtectorFalso falso;
    QDBusConnection servicio = QDBusConnection::connectToBus(direccion, QStringLiteral("servicio-falso"));
    ASSERT_TRUE(servicio.isConnected());
    ASSERT_TRUE(servicio.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(servicio.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &falso, QDBusConnection::ExportAllSlots));
    qputenv("DBUS_SESSION_BUS_ADDRESS", direccion.toUtf8());

    zelbo::ActivarProtectorPantalla(false);
    zelbo::ActivarProtectorPantalla(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !falso.llamadas.isEmpty(); }, 5000));
    QTest::qWait(100);
    zelbo::ActivarProtectorPantalla(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return falso.llamadas.size() == 2; }, 5000));
    zelbo::ActivarProtectorPantalla(true);
    QTest::qWait(100);
    EXPECT_EQ(falso.llamadas, (QStringList{QStringLiteral("Inhibit Zelbo Ordenes en espera"), QStringLiteral("UnInhibit 42")}));
}

} // namespace

#include "pruebas_protector_pantalla.moc"
