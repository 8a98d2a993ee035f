// The station-notice service, on 127.0.0.1 only: what it sends, what it hands to the screens
// that subscribed, and that no other address is ever used.

#include "core/Globales.h"
#include "core/Registro.h"
#include "support/AvisosPrueba.h"
#include "ui/AvisosRed.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <memory>

using namespace zelbo;

namespace {

class AvisosRedPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        prueba::AjustarAvisosLocales();
        servicio = IniciarAvisosEstacion();
        ASSERT_NE(servicio, nullptr);
    }
    /// Sends a datagram as another station on this machine would.
    void desdeOtraEstacion(const QByteArray& datos)
    {
        QUdpSocket otra;
        otra.writeDatagram(datos, QHostAddress::LocalHost, servicio->puerto());
    }
    AvisosRed* servicio = nullptr;
};

} // namespace

// The process binds once, announces itself, and says so to the screens that need the port.
TEST_F(AvisosRedPrueba, UnServicioPorProcesoQueSeAnuncia)
{
    EXPECT_EQ(IniciarAvisosEstacion(), servicio);
    EXPECT_TRUE(blWinsockActivo);
    EXPECT_TRUE(servicio->destino().isLoopback());
    ASSERT_FALSE(servicio->enviados().isEmpty());
    EXPECT_TRUE(servicio->enviados().first().startsWith(QStringLiteral("CONEX")));
}

// Heads are compared upper-cased on their first five characters; a payload is ignored and a
// shorter datagram matches nothing. A screen hears only its own command.
TEST_F(AvisosRedPrueba, DespachaPorCabeza)
{
    QObject caja, cocina;
    QStringList oidos;
    SuscribirAvisoEstacion(&caja, QStringLiteral("ACAJA"), [&] { oidos << QStringLiteral("caja"); });
    SuscribirAvisoEstacion(&cocina, QStringLiteral("ORDEN"), [&] { oidos << QStringLiteral("cocina"); });
    for (const char* d : {"ACAJ", "acaja", "ACAJAmas texto", "ADESP", "CONEXotra"}) desdeOtraEstacion(d);
    // Our own notice comes back to this process too: a cash desk beside the sales window hears it.
    EnviarAvisoEstacion(QStringLiteral("ORDEN"));
    const QStringList esperado{QStringLiteral("caja"), QStringLiteral("caja"), QStringLiteral("cocina")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return oidos.size() >= 3; }, 3000)) << oidos.join(u',').toStdString();
    QTest::qWait(50);
    EXPECT_EQ(oidos, esperado);
}

// A screen that closed is no longer called.
TEST_F(AvisosRedPrueba, ReceptorCerradoNoOye)
{
    int oidos = 0, testigo = 0;
    QObject testigoVivo;
    {
        QObject efimero;
        SuscribirAvisoEstacion(&efimero, QStringLiteral("ADESP"), [&] { ++oidos; });
    }
    SuscribirAvisoEstacion(&testigoVivo, QStringLiteral("ADESP"), [&] { ++testigo; });
    desdeOtraEstacion("ADESP");
    EXPECT_TRUE(QTest::qWaitFor([&] { return testigo == 1; }, 3000));
    EXPECT_EQ(oidos, 0);
}

// A test run never sends off this machine: with the address setting cleared the service falls
// back to its broadcast default, which it then refuses to bind or send to.
TEST_F(AvisosRedPrueba, NadaSaleHaciaOtraDireccion)
{
    GuardarRegistro(QString::fromLatin1(kAvisosDireccion), QString(), 2);
    AvisosRed otro;
    EXPECT_FALSE(otro.abrir());
    otro.enviar(QStringLiteral("ACAJA"));
    EXPECT_TRUE(otro.enviados().isEmpty());
    prueba::AjustarAvisosLocales();
}
