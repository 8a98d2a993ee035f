// Test programs start a Qt application offscreen and keep the workstation settings in a
// temporary file, so no test touches a real display or the machine's settings.

#include "core/Registro.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir ajustes;
    zelbo::Registro::usarArchivo(ajustes.filePath(QStringLiteral("registro.ini")));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
