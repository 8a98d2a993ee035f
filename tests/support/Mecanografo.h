#pragma once
// Keys typed one by one at a person's or a scanner's pace: a dialog opened by one key runs its
// own event loop, and the keys that follow still come, as they do for a user. Every key carries
// the time it was pressed at that pace, whatever the machine's load, as the window system stamps
// it; screens read the pace from those times. As with a real keyboard, a key typed while the
// program still handles the one before waits until the program waits for input again.

#include <QObject>
#include <QString>
#include <functional>

class QWindow;

namespace prueba {

class Mecanografo : public QObject {
public:
    /// A pace under this is a scanner's: its keys reach the program in one run.
    static constexpr int kRafagaMs = 40;

    /// Starts typing `texto` ("\r" is Enter), one key every `pausaMs`, each to the window
    /// `destino` names when the key is typed: by default the window that has the focus then.
    /// `deGolpe`: the keys, pressed at that pace, reach the program in one run, as they do when
    /// they queued up while the machine was busy.
    Mecanografo(const QString& texto, int pausaMs, std::function<QWindow*()> destino = {}, bool deGolpe = false);
    ~Mecanografo() override;
    bool terminado() const { return quedan_.isEmpty(); }
    /// Waits until every key is typed, then one pause more for what the last one started.
    void esperar(int plazoMs = 10000);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void teclear(bool desdeEspera = false);
    void enviar();

    QString quedan_;
    std::function<QWindow*()> destino_;
    int pausa_;
    bool deGolpe_;
    quint64 momento_ = 0;
    int enviando_ = 0;
    int retenidas_ = 0;
    bool soltando_ = false;
};

} // namespace prueba
