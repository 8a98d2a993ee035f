#include "support/Mecanografo.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace prueba {

namespace {

// The typing's own clock: each typing starts well after the last one ended, so two of them
// never read as one run.
quint64 reloj = 1000000;

} // namespace

Mecanografo::Mecanografo(const QString& texto, int pausaMs, std::function<QWindow*()> destino, bool deGolpe)
    : quedan_(texto), destino_(std::move(destino)), pausa_(pausaMs), deGolpe_(deGolpe || pausaMs < kRafagaMs),
      momento_(reloj + 1000)
{
    reloj = momento_ + quint64(texto.size() + 1) * quint64(pausaMs);
    if (!destino_) destino_ = [] { return QGuiApplication::focusWindow(); };
    qApp->installEventFilter(this);
    // A key held back while the program handled the one before goes once a dialog's loop waits.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (retenidas_ == 0 || soltando_) return;
        soltando_ = true;
        --retenidas_;
        QMetaObject::invokeMethod(
            this,
            [this] {
                soltando_ = false;
                teclear(true);
            },
            Qt::QueuedConnection);
    });
    if (texto.isEmpty()) return;
    if (deGolpe_) {
        QTimer::singleShot(pausaMs, this, [this] { teclear(); });
        return;
    }
    // A timer of its own for every key: a key whose work opens a dialog with its own loop does
    // not hold back the keys after it, as a timer is not run again from inside its own call.
    for (int i = 0; i < texto.size(); ++i) QTimer::singleShot((i + 1) * pausaMs, this, [this] { teclear(); });
}

Mecanografo::~Mecanografo()
{
    qApp->removeEventFilter(this);
}

// Stamps the key being typed, and the copies of it that reach another window, with its time.
bool Mecanografo::eventFilter(QObject*, QEvent* e)
{
    if (enviando_ > 0 && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease))
        static_cast<QKeyEvent*>(e)->setTimestamp(momento_);
    return false;
}

void Mecanografo::teclear(bool desdeEspera)
{
    if (quedan_.isEmpty()) return;
    // The program is still in the last key's work, outside a loop that waits for input.
    if (enviando_ > 0 && !desdeEspera) {
        ++retenidas_;
        return;
    }
    if (!destino_()) return QTimer::singleShot(pausa_, this, [this] { teclear(); });
    // A run's next key is posted: it comes before any timer of the program.
    if (deGolpe_ && quedan_.size() > 1) QMetaObject::invokeMethod(this, [this] { teclear(); }, Qt::QueuedConnection);
    enviar();
    // Back from the work of every key: the keys held meanwhile come now, in their order.
    if (enviando_ == 0)
        for (; retenidas_ > 0; --retenidas_) QMetaObject::invokeMethod(this, [this] { teclear(); }, Qt::QueuedConnection);
}

void Mecanografo::enviar()
{
    QWindow* w = destino_();
    const QChar c = quedan_.front();
    quedan_.remove(0, 1);
    momento_ += quint64(pausa_);
    Qt::Key tecla = Qt::Key_unknown;
    const QChar m = c.toUpper();
    if (c == QLatin1Char('\r')) tecla = Qt::Key_Return;
    else if (m >= QLatin1Char('A') && m <= QLatin1Char('Z')) tecla = Qt::Key(Qt::Key_A + (m.unicode() - 'A'));
    else if (c.isDigit()) tecla = Qt::Key(Qt::Key_0 + c.digitValue());
    else if (c == QLatin1Char('.')) tecla = Qt::Key_Period;
    else if (c == QLatin1Char('/')) tecla = Qt::Key_Slash;
    else if (c == QLatin1Char(' ')) tecla = Qt::Key_Space;
    ++enviando_;
    if (tecla == Qt::Key_Return) QTest::keyClick(w, Qt::Key_Return);
    else QTest::sendKeyEvent(QTest::Click, w, tecla, QString(c), Qt::NoModifier);
    --enviando_;
}

void Mecanografo::esperar(int plazoMs)
{
    if (!QTest::qWaitFor([this] { return terminado(); }, plazoMs)) ADD_FAILURE() << "Keys left untyped: " << quedan_.toStdString();
    QTest::qWait(2 * pausa_ + 100);
}

} // namespace prueba
