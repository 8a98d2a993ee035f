#pragma once
// A box whose typing opens a search list (the product box in name mode). The keys go into the
// box as they are typed and the list opens once the typing pauses, with everything typed, so
// that no key is lost while the list opens. A scanner's keys never pause: its code ends with
// Enter, which hands the text over as a code first. The pace is read from the keys' own times,
// set where they were pressed, never from when the program got to them: keys that queued up
// while the machine was busy are still a person's if they were typed apart, and a scanner's
// if they were not.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QLineEdit;

namespace zelbo {

class EntradaBusqueda : public QObject {
public:
    /// The longest pause between two keys of one burst; a person's keys come further apart.
    static constexpr int kPausaMs = 80;

    explicit EntradaBusqueda(QLineEdit* caja);

    /// The typing paused, or Enter came on an empty box: open the list with the box's text.
    std::function<void()> abrirLista;
    /// Enter ended the typing: the box's text, looked up as a code, and searched in the list
    /// when it is none.
    std::function<void(const QString& codigo)> buscarCodigo;

    /// For a key typed in the box while it opens the list: true when taken. A printable key
    /// goes into the box and waits for the pause; Enter ends the typing. Other keys are left
    /// to the box. `momento` is the key event's timestamp (QInputEvent::timestamp()).
    bool tecla(int key, const QString& texto, quint64 momento);
    /// Drops the typing that waits for its pause (the mode changed, the screen moved on).
    void olvidar();
    bool esperando() const { return enCurso_; }

private:
    /// Opens the list after a pause; a list whose first keys show that the typing went on gives
    /// them back, and the typing goes on in the box.
    void abrir();

    QLineEdit* caja_;
    QTimer pausa_;
    /// Typing that waits for its pause: the timer runs, or the keys still on their way are awaited.
    bool enCurso_ = false;
    /// Tells a wait for the keys on their way that the typing it was for has moved on.
    quint32 vuelta_ = 0;
    quint64 ultima_ = 0;
    bool devolviendo_ = false;
};

} // namespace zelbo
