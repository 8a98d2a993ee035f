#pragma once
// Answers what Qt's own dialogs ask in event loops of their own, which the dialog seam does not
// see: the question on a file that already exists, a print dialog's file chooser.

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <functional>

namespace prueba {

/// Runs `paso` on every turn of the event loops, the ones Qt's own dialogs run included, until it
/// returns true.
class AlGirar {
public:
    explicit AlGirar(std::function<bool()> paso)
    {
        QObject::connect(&reloj_, &QTimer::timeout, [this, paso = std::move(paso)] {
            if (paso()) reloj_.stop();
        });
        reloj_.start(20);
    }
    bool hecho() const { return !reloj_.isActive(); }

private:
    QTimer reloj_;
};

/// Answers Qt's own question on a file that already exists, whenever it comes up, counting the
/// times in `preguntas`.
inline std::function<bool()> ContestarSobrescribir(QMessageBox::StandardButton respuesta, int* preguntas)
{
    return [=] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caja && caja->isVisible() && caja->button(respuesta)) {
            ++*preguntas;
            caja->button(respuesta)->click();
        }
        return false;
    };
}

} // namespace prueba
