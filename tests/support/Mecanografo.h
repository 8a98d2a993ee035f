#pragma once
// Keys typed one by one at a person's or a scanner's pace, from a timer: a dialog opened by one
// key runs its own event loop, and the keys that follow still come, as they do for a user.

#include <QObject>
#include <QString>
#include <functional>

class QWindow;

namespace prueba {

class Mecanografo : public QObject {
public:
    /// Starts typing `texto` ("\r" is Enter), one key every `pausaMs`, each to the window
    /// `destino` names when the key is typed: by default the window that has the focus then.
    Mecanografo(const QString& texto, int pausaMs, std::function<QWindow*()> destino = {});
    bool terminado() const { return quedan_.isEmpty(); }
    /// Waits until every key is typed, then one pause more for what the last one started.
    void esperar(int plazoMs = 10000);

private:
    void teclear();

    QString quedan_;
    std::function<QWindow*()> destino_;
    int pausa_;
};

} // namespace prueba
