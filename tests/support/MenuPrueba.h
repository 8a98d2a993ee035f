#pragma once
// The user's hand on the menu tree: an item clicked in an open menu through the menu's window,
// as the windowing system delivers a click.

#include "shell/frmMnu.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace prueba {

/// Clicks `item` of the menu `menu`, which is open.
inline void ElegirDelMenuAbierto(const char* menu, const char* item)
{
    QMenu* m = zelbo::Mnu().Menu(QString::fromLatin1(menu));
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->isVisible());
    QAction* a = zelbo::Mnu().Entrada(QString::fromLatin1(item));
    ASSERT_TRUE(a && a->isVisible());
    const QPoint punto = m->actionGeometry(a).center();
    ASSERT_NE(m->windowHandle(), nullptr);
    QTest::mouseMove(m->windowHandle(), punto);
    QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, punto);
}

/// Opens `menu` where the main window opens it and clicks `item`.
inline void ElegirDelMenu(const char* menu, const char* item)
{
    QMenu* m = zelbo::Mnu().Menu(QString::fromLatin1(menu));
    ASSERT_NE(m, nullptr);
    m->popup(QPoint(0, 0));
    ElegirDelMenuAbierto(menu, item);
}

} // namespace prueba
