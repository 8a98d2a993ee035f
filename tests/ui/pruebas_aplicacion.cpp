// The application object is the last line of defence: an exception that leaves a key or mouse
// handler is shown and written to stderr, and the program goes on taking events.

#include "core/Dinero.h"
#include "support/BaseDatosPrueba.h"
#include "support/DialogosGuion.h"
#include "ui/DialogoArchivo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <functional>

using namespace zelbo;

namespace {

/// A field whose key handler fails the way a screen's can: a statement the database refuses,
/// an amount out of range, anything else.
class CampoQueFalla : public QLineEdit {
public:
    std::function<void()> falla;
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F5) falla();
        QLineEdit::keyPressEvent(e);
    }
};

class Aplicacion : public prueba::PruebaBD {};
ZELBO_INSTANCIAR_BD(Aplicacion);

TEST_P(Aplicacion, UnaExcepcionEnUnManejadorSeMuestraYElProgramaSigue)
{
    const struct {
        const char* nombre;
        std::function<void()> falla;
        const char* mensaje;
    } casos[] = {
        {"base de datos", [] { EjecutarSql(QStringLiteral("SELECT * FROM TablaQueNoExiste")); }, nullptr},
        {"monto fuera de rango", [] { (void)Dinero::desdeDouble(1e15); }, "Monto no válido"},
        {"otra", [] { throw 7; }, "Error inesperado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::DialogosGuion guion;
        CampoQueFalla campo;
        campo.falla = c.falla;
        campo.show();
        guion.responder(Respuesta::Aceptar);
        testing::internal::CaptureStderr();
        QTest::keyClick(&campo, Qt::Key_F5);
        const std::string error = testing::internal::GetCapturedStderr();
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Error"));
        EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Critico);
        if (c.mensaje) EXPECT_EQ(guion.mensajes[0].texto, QString::fromUtf8(c.mensaje));
        else EXPECT_FALSE(guion.mensajes[0].texto.isEmpty());
        EXPECT_NE(error.find("no atendida"), std::string::npos) << error;
        // Still alive and taking keys.
        QTest::keyClicks(&campo, QStringLiteral("ok"));
        EXPECT_EQ(campo.text(), QStringLiteral("ok"));
    }
}

} // namespace

// Qt's own file lists that the program does not build (the file dialog a printer's "..." opens,
// the output file's completer of the print dialog) get the icons told by name once shown, and no
// platform dialog is used: either would read the files it lists, the database's among them.
TEST(DialogosDeQt, SusListasDeArchivosNoLeenLosArchivos)
{
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    QFileDialog archivo(nullptr, QString(), QDir::tempPath());
    archivo.show();
    EXPECT_EQ(archivo.iconProvider(), IconosPorNombre::comun());
    archivo.hide();
    QPrinter impresora;
    QPrintDialog imprimir(&impresora);
    imprimir.show();
    const auto listas = imprimir.findChildren<QFileSystemModel*>();
    EXPECT_FALSE(listas.isEmpty());
    for (QFileSystemModel* m : listas) EXPECT_EQ(m->iconProvider(), IconosPorNombre::comun());
    imprimir.hide();
}
