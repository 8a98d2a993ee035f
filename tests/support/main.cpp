// Test programs start a Qt application offscreen and keep the workstation settings in a
// temporary file, so no test touches a real display or the machine's settings.

#include "core/Claves.h"
#include "core/Registro.h"
#include "support/AvisosPrueba.h"
#include "ui/Aplicacion.h"
#include "ui/AvisosRed.h"
#include "ui/TraduccionesQt.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zelbo::Aplicacion app(argc, argv);
    // The number and date forms the program sets at its start.
    zelbo::InstalarFormatosQt();
    QTemporaryDir ajustes;
    zelbo::Registro::usarArchivo(ajustes.filePath(QStringLiteral("registro.ini")));
    // Station notices stay on this machine, on a port of this run's own, before any screen loads.
    prueba::AjustarAvisosLocales();
    // Passwords the tests set are hashed quickly; how a hash is made and checked is the same.
    zelbo::FijarIteracionesClave(1000);
    ::testing::InitGoogleMock(&argc, argv);
    const int r = RUN_ALL_TESTS();
    zelbo::CerrarAvisosEstacion();
    return r;
}
