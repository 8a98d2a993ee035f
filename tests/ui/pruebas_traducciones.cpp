// Qt's own dialogs speak Spanish once the program has installed Qt's translations, whatever
// language the machine runs in.

#include "ui/TraduccionesQt.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(TraduccionesQt, ElDialogoDeArchivosHablaEspanol)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(zelbo::InstalarTraduccionesQt()) << "qt6-translations-l10n is not installed";
    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Guardar como"));
    auto* botones = d.findChild<QDialogButtonBox*>();
    ASSERT_NE(botones, nullptr);
    QPushButton* cancelar = botones->button(QDialogButtonBox::Cancel);
    ASSERT_NE(cancelar, nullptr);
    EXPECT_EQ(cancelar->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    QLocale::setDefault(antes);
}
