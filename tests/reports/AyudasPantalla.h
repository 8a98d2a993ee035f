#pragma once
// A user's hands on the report screen: choosing from its lists with the keyboard, and answering
// its action menu.

#include "ui/frmMenu.h"

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace prueba {

/// The texts a list offers.
inline QStringList opciones(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

/// Moves through a list with the arrow keys until `texto` is chosen.
inline void elegir(QComboBox* c, const QString& texto)
{
    c->setFocus();
    if (c->currentIndex() > c->findText(texto)) c->setCurrentIndex(-1);
    for (int i = 0; i <= c->count() && c->currentText() != texto; ++i) QTest::keyClick(c, Qt::Key_Down);
    ASSERT_EQ(c->currentText(), texto);
}

/// Answers the action menu with the keys: arrows to `opcion` and Enter, or Esc when it is
/// empty; notes the captions offered.
inline std::function<int(QDialog&)> menuAcciones(const QString& opcion, QStringList* vistas = nullptr)
{
    return [opcion, vistas](QDialog& d) {
        auto& m = static_cast<zelbo::frmMenu&>(d);
        if (vistas) vistas->clear();
        int elegida = -1;
        for (int i = 0; i < m.cantidadOpciones(); ++i) {
            if (vistas) *vistas << m.optOpcion(i)->text();
            if (m.optOpcion(i)->text() == opcion) elegida = i;
        }
        if (elegida < 0) {
            QTest::keyClick(&m, Qt::Key_Escape);
        } else {
            for (int i = 0; i < elegida; ++i) QTest::keyClick(&m, Qt::Key_Down);
            QTest::keyClick(&m, Qt::Key_Return);
        }
        return d.result();
    };
}

} // namespace prueba
