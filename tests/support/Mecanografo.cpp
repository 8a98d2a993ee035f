#include "support/Mecanografo.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace prueba {

Mecanografo::Mecanografo(const QString& texto, int pausaMs, std::function<QWindow*()> destino)
    : quedan_(texto), destino_(std::move(destino)), pausa_(pausaMs)
{
    if (!destino_) destino_ = [] { return QGuiApplication::focusWindow(); };
    // A timer of its own for every key: a key whose work opens a dialog with its own loop does
    // not hold back the keys after it, as a timer is not run again from inside its own call.
    for (int i = 0; i < texto.size(); ++i) QTimer::singleShot((i + 1) * pausaMs, this, [this] { teclear(); });
}

void Mecanografo::teclear()
{
    if (quedan_.isEmpty()) return;
    QWindow* w = destino_();
    // No window has the keyboard yet: the key waits a pause more.
    if (!w) return QTimer::singleShot(pausa_, this, [this] { teclear(); });
    const QChar c = quedan_.front();
    quedan_.remove(0, 1);
    if (c == QLatin1Char('\r')) return QTest::keyClick(w, Qt::Key_Return);
    Qt::Key tecla = Qt::Key_unknown;
    const QChar m = c.toUpper();
    if (m >= QLatin1Char('A') && m <= QLatin1Char('Z')) tecla = Qt::Key(Qt::Key_A + (m.unicode() - 'A'));
    else if (c.isDigit()) tecla = Qt::Key(Qt::Key_0 + c.digitValue());
    else if (c == QLatin1Char('.')) tecla = Qt::Key_Period;
    else if (c == QLatin1Char('/')) tecla = Qt::Key_Slash;
    else if (c == QLatin1Char(' ')) tecla = Qt::Key_Space;
    QTest::sendKeyEvent(QTest::Click, w, tecla, QString(c), Qt::NoModifier);
}

void Mecanografo::esperar(int plazoMs)
{
    // The caller checks what was typed; a run cut short by the deadline shows there.
    (void)QTest::qWaitFor([this] { return terminado(); }, plazoMs);
    QTest::qWait(2 * pausa_ + 100);
}

} // namespace prueba
