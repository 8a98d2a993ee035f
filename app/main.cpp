#include "core/Dialogos.h"
#include "core/Globales.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelbo"));
    QApplication::setOrganizationName(QStringLiteral("Palvek"));
    zelbo::InstalarDialogosReales();
    zelbo::stRutaApp = QDir::toNativeSeparators(QApplication::applicationDirPath() + QLatin1Char('/'));
    return 0;
}
