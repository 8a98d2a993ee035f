/*
 * Sets up Qt's Spanish texts and the default number and date formats, through two independent
 * calls.
 */
#include "ui/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zelbo {

bool InstalarTraduccionesQt()
{
    static QTranslator* qt = nullptr;
    // Only a successful load is remembered, so a failed call can be repeated.
    if (qt) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt_es" gathers the Spanish files of every Qt module installed beside it.
    if (!t->load(QLocale(QLocale::Spanish), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

void InstalarFormatosQt()
{
    QLocale formatos(QLocale::Spanish, QLocale::LatinAmerica);
    formatos.setNumberOptions(QLocale::OmitGroupSeparator);
    // QLocale objects that already exist keep their old locale.
    QLocale::setDefault(formatos);
}

} // namespace zelbo
