// The libraries loaded on first use: a notice's sound and e-mail come from them, and without
// them a notice still does its work in silence and a send fails with the reason.

#include "core/Conexion.h"
#include "core/Globales.h"
#include "support/AvisosPrueba.h"
#include "ui/AvisosRed.h"
#include "ui/Correo.h"
#include "ui/Modulos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

class Modulos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        rutaApp = stRutaApp;
        // A notice's sound is a file of the program's folder.
        stRutaApp = carpeta.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir(carpeta.path()).mkpath(QStringLiteral("Audio")));
        QFile wav(carpeta.filePath(QStringLiteral("Audio/Caja.wav")));
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        prueba::AjustarAvisosLocales();
        servicio = IniciarAvisosEstacion();
        ASSERT_NE(servicio, nullptr);
    }
    void TearDown() override
    {
        FijarCarpetasModulos({});
        stRutaApp = rutaApp;
    }
    /// Sends "ACAJA" as another station would and waits until the screen heard it.
    void avisoDeCaja()
    {
        int oidos = 0;
        QObject pantalla;
        SuscribirAvisoEstacion(&pantalla, QStringLiteral("ACAJA"), [&] { ++oidos; });
        QUdpSocket otra;
        otra.writeDatagram("ACAJA", QHostAddress::LocalHost, servicio->puerto());
        ASSERT_TRUE(QTest::qWaitFor([&] { return oidos == 1; }, 3000));
    }
    int sonidos() const
    {
        int n = 0;
        for (const QObject* o : servicio->children()) n += QByteArray(o->metaObject()->className()) == "QSoundEffect";
        return n;
    }
    QTemporaryDir carpeta;
    QString rutaApp;
    AvisosRed* servicio = nullptr;
};

MensajeCorreo mensaje()
{
    MensajeCorreo m;
    m.para = QStringLiteral("ana@ejemplo.com");
    m.asunto = QStringLiteral("Factura");
    return m;
}

} // namespace

// With the libraries at hand the notice sounds through one of them and e-mail finds its sender.
TEST_F(Modulos, ElSonidoYElCorreoVienenDeSusBibliotecas)
{
    const int antes = sonidos();
    avisoDeCaja();
    EXPECT_EQ(sonidos(), antes + 1);
    QString error;
    EXPECT_NE(FuncionDeModulo("zelbo_correo", "zelbo_enviar_correo", &error), nullptr) << error.toStdString();
    EXPECT_EQ(FuncionDeModulo("zelbo_correo", "no_existe", &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("no_existe"))) << error.toStdString();
}

TEST_F(Modulos, SinBibliotecasElAvisoCallaYElCorreoDiceQueFalla)
{
    QTemporaryDir vacia;
    FijarCarpetasModulos({vacia.path()});
    const int antes = sonidos();
    avisoDeCaja();
    EXPECT_EQ(sonidos(), antes);

    ServidorCorreo s;
    s.servidor = QStringLiteral("127.0.0.1");
    s.remitente = QStringLiteral("caja@ejemplo.com");
    QString error;
    EXPECT_FALSE(EnviarCorreoSmtp(s, mensaje(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo iniciar el correo. "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("zelbo_correo"))) << error.toStdString();
}

// The notice's sound file of the program's folder linked to the open database's -wal is not
// handed to the sound library, which would read it and so drop SQLite's locks.
TEST_F(Modulos, UnSonidoQueEsLaBaseNoSeLee)
{
    const QString wav = carpeta.filePath(QStringLiteral("Audio/Caja.wav"));
    ASSERT_TRUE(QFile::remove(wav));
    ASSERT_TRUE(QFile::link(carpeta.filePath(QStringLiteral("Tienda.sqlite-wal")), wav));
    DatosConexion datos;
    datos.archivo = carpeta.filePath(QStringLiteral("Tienda.sqlite"));
    AbrirConexion(datos);
    EjecutarSql(QStringLiteral("CREATE TABLE Prueba (N INTEGER)"));
    const int antes = sonidos();
    avisoDeCaja();
    EXPECT_EQ(sonidos(), antes);
    CerrarConexion();
}
