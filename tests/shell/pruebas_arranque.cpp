/*
 * Runs start-up through Main() and checks what it leaves behind: the result, the global settings,
 * the messages shown and how often the steps counted by EntornoArranque ran. The parameterised
 * cases go through a database, from creation to the log-in step and on to a second start. The
 * plain cases stop earlier, at the copy lock, the database chooser or a server that does not
 * answer. Settings have to be written before Main() or ElegirBaseDatos() is called, because those
 * calls turn them into globals. Message boxes and dialogs are answered by a DialogosGuion, whose
 * replies must be queued before the call that needs them.
 */
#include "shell/Arranque.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "ui/frmMenu.h"
#include "schema/Esquema.h"
#include "schema/Vistas.h"
#include "support/BaseDatosPrueba.h"
#include "support/DialogosGuion.h"
#include "EntornoArranque.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

using namespace zelbo;

namespace {

// Joins the test database of PruebaBD to an EntornoArranque whose settings point at it, so that
// Main() opens that database as a configured station would.
class Arranque : public prueba::PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be asked for here. Returning now leaves entorno_ null, and TearDown copes with that
        // because resetting a null pointer does nothing.
        if (HasFatalFailure() || IsSkipped()) return;
        entorno_ = std::make_unique<EntornoArranque>();
        if (esSqlite()) {
            entorno_->ajuste("DataBase", QStringLiteral("Tienda"));
        } else {
            // A server station on the test server, in this test's own schema.
            entorno_->ajuste("Source", datos_.servidor);
            entorno_->ajuste("Puerto", datos_.puerto);
            entorno_->ajuste("DataBase", datos_.baseDatos);
            entorno_->ajuste("Usuario", datos_.usuario);
            entorno_->ajuste("Esquema", datos_.esquema);
            entorno_->ajuste("IDType", QStringLiteral("Servidor"));
        }
    }
    void TearDown() override
    {
        // The environment goes first, in the reverse order of SetUp: its destructor puts the
        // settings file, steps and globals back before the base class finishes with the database.
        entorno_.reset();
        PruebaBD::TearDown();
    }
    std::unique_ptr<EntornoArranque> entorno_;
};

TEST_P(Arranque, DeUnaBaseNuevaHastaElInicioDeSesion)
{
    EntornoArranque& e = *entorno_;
    // The last argument is the settings section: these two values go to section 1, while the
    // device settings below use the default, 2.
    e.ajuste("Caja", 3, 1);
    // The trailing letter is deliberate: the number is taken from the leading digits, so "12x" has
    // to arrive as 12 in lnDocVenta.
    e.ajuste("DocVenta", QStringLiteral("12x"), 1);
    // Both printers are set on purpose. The POS one wins, so blImpresoraPOS is true and
    // blImpresoraGen false; the cash drawer has only its GEN setting and so turns on
    // blCashDrawerGen.
    e.ajuste("IMPRESORAPOS", 1);
    e.ajuste("IMPRESORAGEN", 1);
    e.ajuste("CASHDRAWERGEN", 1);

    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    EXPECT_EQ(e.inicios, 1);
    EXPECT_EQ(e.creaciones, 1);
    EXPECT_EQ(e.vistas, 1);
    EXPECT_TRUE(esquema::TieneTablasZelbo());
    EXPECT_EQ(LeerRegistro(QStringLiteral("IdSource"), 2), QStringLiteral("1"));
    EXPECT_EQ(LeerRegistro(QStringLiteral("IdVSource"), 2), QStringLiteral("1"));
    // A bare name in "DataBase" becomes a file in the databases folder with the extension added:
    // "Tienda" gives Tienda.sqlite.
    if (esSqlite()) { EXPECT_TRUE(QFile::exists(QDir(CarpetaBasesDatos()).filePath(QStringLiteral("Tienda.sqlite")))); }
    EXPECT_EQ(inCaja, 3);
    EXPECT_EQ(lnDocVenta, 12);
    EXPECT_TRUE(blImpresoraPOS);
    EXPECT_FALSE(blImpresoraGen);
    EXPECT_FALSE(blCashDrawerPOS);
    EXPECT_TRUE(blCashDrawerGen);
    EXPECT_TRUE(blFacturarVendedor);
    EXPECT_FALSE(blCajaVentas);

    // A restart after a session close: nothing is created again, the settings are read anew
    // and a device no longer set is off.
    EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor, Tipo) VALUES ('CajaVentas', '1', 1)"));
    // IMPRESORAGEN is still 1 from the first start, so switching the POS printer off lets the
    // general one through. The drawer is cleared with an empty value instead of 0, which must also
    // count as off.
    e.ajuste("IMPRESORAPOS", 0);
    e.ajuste("CASHDRAWERGEN", QString());
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    // The counters run on across both starts: the log-in step goes from 1 to 2, while creation and
    // the dropping of views stay at 1.
    EXPECT_EQ(e.inicios, 2);
    EXPECT_EQ(e.creaciones, 1);
    EXPECT_EQ(e.vistas, 1);
    EXPECT_TRUE(blCajaVentas);
    EXPECT_FALSE(blImpresoraPOS);
    EXPECT_TRUE(blImpresoraGen);
    EXPECT_FALSE(blCashDrawerGen);
}

// A database that start-up cannot prepare stops it with the error; the log-in never opens
// over it. SQLite: a file that is not a database; PostgreSQL: a workstation that is not the
// server, on a database nobody has prepared.
TEST_P(Arranque, BaseQueNoSePuedePrepararNoLlegaAlInicio)
{
    EntornoArranque& e = *entorno_;
    if (esSqlite()) {
        const QString archivo = e.dir.filePath(QStringLiteral("roto.sqlite"));
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' lack the header SQLite looks for, so the file exists but cannot be
        // read as a database.
        f.write(QByteArray(4096, 'x'));
        f.close();
        e.ajuste("DataBase", archivo);
    } else {
        // SetUp wrote "Servidor" here; emptying it makes this station one that may not prepare the
        // database.
        e.ajuste("IDType", QString());
    }
    prueba::DialogosGuion guion;
    // Queued before Main(), which shows its error in a message box that needs an answer.
    guion.responder(Respuesta::Aceptar);
    EXPECT_EQ(Main(), ResultadoArranque::Error);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Critico | Estilo::SoloAceptar);
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("No se pudo preparar la base de datos ")))
        << guion.mensajes[0].texto.toStdString();
    EXPECT_EQ(e.inicios, 0);
    EXPECT_EQ(e.creaciones, 0);
    EXPECT_FALSE(ConexionAbierta());
}

ZELBO_INSTANCIAR_BD(Arranque);

// ---- steps that end start-up before the database ---------------------------------------------

TEST(ArranqueSinBase, OtraCopiaEnEjecucion)
{
    EntornoArranque e;
    QDir().mkpath(CarpetaDatos());
    QLockFile otra(QDir(CarpetaDatos()).filePath(QStringLiteral("zelbo.lock")));
    // The lock is held until the test ends, so the later calls to Main() also run with it taken
    // and get past it only because of MULTIDB. A timeout of 0 tries once without waiting.
    ASSERT_TRUE(otra.tryLock(0));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_EQ(Main(), ResultadoArranque::OtraCopia);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El programa ya está en ejecución"));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Informacion);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Zelbo7"));
    EXPECT_EQ(e.inicios, 0);

    // With several databases any number of copies may run; here the choice is cancelled, which
    // ends the program without a message. The kiosk lock comes before the choice.
    e.ajuste("MULTIDB", QStringLiteral("1"));
    EscribirValorRegistro(RaizRegistro::Usuario, QString::fromLatin1(Registro::kRaiz), QStringLiteral("Zelbo\\QK\\Settings"),
                          QStringLiteral("KSK"), QStringLiteral("110"));
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(Main(), ResultadoArranque::Cancelado);
    // Still the one message from the first start: cancelling the chooser adds none. The chooser is
    // recorded in modales, apart from the message boxes.
    EXPECT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.modales, QStringList{QStringLiteral("frmMenu")});
    EXPECT_TRUE(blKiosco);
    EXPECT_EQ(e.kiosco, QList<bool>{true});

    // The same value with a space after it must not turn the kiosk on: the comparison is exact,
    // without trimming.
    EscribirValorRegistro(RaizRegistro::Usuario, QString::fromLatin1(Registro::kRaiz), QStringLiteral("Zelbo\\QK\\Settings"),
                          QStringLiteral("KSK"), QStringLiteral("110 "));
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(Main(), ResultadoArranque::Cancelado);
    EXPECT_FALSE(blKiosco);
    // The step is not called with false when the kiosk is off, so the list keeps its single entry
    // from the previous start.
    EXPECT_EQ(e.kiosco.size(), 1);
}

TEST(ArranqueSinBase, ElSelectorOfreceSeisEntradas)
{
    EntornoArranque e;
    // Eight entries are stored but only the first six are offered. E2 has no database name and
    // only E1 has a server, which gives the choices below their different outcomes.
    for (int i = 1; i <= 8; ++i) {
        const QString sub = QStringLiteral("Sincro\\E%1").arg(i);
        GuardarRegistro(QStringLiteral("BD"), i == 2 ? QString() : QStringLiteral("Base%1").arg(i), 4, sub);
        if (i == 1) GuardarRegistro(QStringLiteral("Servidor"), QStringLiteral("srv1"), 4, sub);
    }
    QStringList ofrecidas;
    int eleccion = 1;
    PasosArranque p;
    // The lambda holds references, so changing eleccion later alters the answer of the step
    // already installed. The result is an index from 0: 1 picks E2, 0 picks E1, and -1 means
    // cancelled.
    p.elegirBaseDatos = [&](const QStringList& entradas) { ofrecidas = entradas; return eleccion; };
    InstalarPasosArranque(p);

    stBaseDatos = QStringLiteral("Otra");
    stServidor = QStringLiteral("principal");
    ASSERT_TRUE(ElegirBaseDatos());
    EXPECT_EQ(ofrecidas, (QStringList{"E1", "E2", "E3", "E4", "E5", "E6"}));
    // An entry without a database name replaces "DataBase" with nothing (start-up then takes
    // "Zelbo7"), and without a server of its own it keeps the one of the settings.
    EXPECT_TRUE(stBaseDatos.isEmpty());
    EXPECT_EQ(stServidor, QStringLiteral("principal"));
    EXPECT_EQ(stEntradaBD, QStringLiteral("E2"));

    eleccion = 0;
    ASSERT_TRUE(ElegirBaseDatos());
    EXPECT_EQ(stBaseDatos, QStringLiteral("Base1"));
    EXPECT_EQ(stServidor, QStringLiteral("srv1"));
    eleccion = -1;
    EXPECT_FALSE(ElegirBaseDatos());

    // The shared option chooser, through the dialog seam.
    InstalarPasosArranque({});
    prueba::DialogosGuion guion;
    guion.alAbrir([](QDialog& d) {
        auto& menu = static_cast<frmMenu&>(d);
        EXPECT_EQ(menu.cantidadOpciones(), 6);
        // Options count from 0 as well, so option 2 is E3 and its database is Base3.
        QTest::mouseClick(menu.optOpcion(2), Qt::LeftButton);
        return d.result();
    });
    ASSERT_TRUE(ElegirBaseDatos());
    EXPECT_EQ(stEntradaBD, QStringLiteral("E3"));
    EXPECT_EQ(stBaseDatos, QStringLiteral("Base3"));
}

TEST(ArranqueSinBase, SinEntradasUnaOpcionVacia)
{
    EntornoArranque e;
    QStringList ofrecidas;
    PasosArranque p;
    p.elegirBaseDatos = [&](const QStringList& entradas) { ofrecidas = entradas; return 0; };
    InstalarPasosArranque(p);
    stServidor = QStringLiteral("principal");
    ASSERT_TRUE(ElegirBaseDatos());
    // With nothing stored the chooser still gets one entry, an empty string, and not an empty
    // list. Choosing it clears the database name and keeps the server.
    EXPECT_EQ(ofrecidas, QStringList{QString()});
    EXPECT_TRUE(stBaseDatos.isEmpty());
    EXPECT_EQ(stServidor, QStringLiteral("principal"));
}

TEST(ArranqueSinBase, UnaEntradaDeSoloCifrasNoSeConfundeConOtra)
{
    // The chooser reads a number after the first option as that option's tag.
    EntornoArranque e;
    for (const char* nombre : {"7", "8", "Sur"})
        GuardarRegistro(QStringLiteral("BD"), QStringLiteral("Base") + QString::fromLatin1(nombre), 4,
                        QStringLiteral("Sincro\\") + QString::fromLatin1(nombre));
    prueba::DialogosGuion guion;
    // Offered as they stand, "7", "8", "Sur" would lose "8" as the tag of "7", leaving two
    // options. Option 1 must then give "Sur", the third stored entry, and not "8", which is what
    // using the option's position as an index into the stored entries would return.
    for (int opcion : {0, 1}) {
        guion.alAbrir([opcion](QDialog& d) {
            auto& menu = static_cast<frmMenu&>(d);
            EXPECT_EQ(menu.cantidadOpciones(), 2);
            QTest::mouseClick(menu.optOpcion(opcion), Qt::LeftButton);
            return d.result();
        });
        ASSERT_TRUE(ElegirBaseDatos());
        EXPECT_EQ(stEntradaBD, opcion == 0 ? QStringLiteral("7") : QStringLiteral("Sur"));
    }
}

TEST(ArranqueSinBase, ServidorQueNoRespondeTerminaConElError)
{
    EntornoArranque e;
    e.ajuste("Source", QStringLiteral("127.0.0.1"));
    // Port 1 on the local machine is expected to have no server listening, so the connection fails
    // without any outside network.
    e.ajuste("Puerto", 1);
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_EQ(Main(), ResultadoArranque::Error);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Critico);
    // Only the presence of a text is checked, since its wording is not fixed by this test.
    EXPECT_FALSE(guion.mensajes[0].texto.isEmpty());
    EXPECT_EQ(e.inicios, 0);
    EXPECT_EQ(CodigoSalida(ResultadoArranque::Error), 1);
}

} // namespace
