#pragma once
// The program's application object. No exception may leave a Qt event handler: screens catch
// at their handlers and show the message; whatever still escapes one is caught here, written
// to stderr and shown, and the program keeps running.

#include <QApplication>
#include <exception>
#include <functional>

namespace zelbo {

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

/// The text shown for an exception that reached the application object.
QString TextoExcepcion(std::exception_ptr e);

/// Runs the work of a key or button handler. A database error, or an amount money cannot hold,
/// is shown with the title "Error" instead of leaving the handler; the result is then false.
bool AtenderErrores(const std::function<void()>& trabajo);

} // namespace zelbo
