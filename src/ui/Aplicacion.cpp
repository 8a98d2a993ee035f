/*
 * Keeps exceptions from escaping event handlers in two layers. AtenderErrores catches the expected
 * database and amount errors around a handler's work, while notify catches whatever still gets out
 * of an event. Both take their wording from TextoExcepcion.
 */
#include "ui/Aplicacion.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Dinero.h"
#include "ui/DialogoArchivo.h"

#include <cstdio>

namespace zelbo {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv)
{
    // A platform's file dialog reads the files it lists, the open database's among them.
    setAttribute(Qt::AA_DontUseNativeDialogs);
}

QString TextoExcepcion(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErrorBaseDatos& err) {
        // The description is preferred; the two-line text stands in when it is empty.
        return err.descripcion.isEmpty() ? err.textoDosLineas() : err.descripcion;
    } catch (const std::exception& err) {
        return QString::fromUtf8(err.what());
    } catch (...) {
        return QStringLiteral("Error inesperado.");
    }
}

// Other exception types pass through on purpose and reach notify.
bool AtenderErrores(const std::function<void()>& trabajo)
{
    try {
        trabajo();
        return true;
    } catch (const ErrorBaseDatos&) {
        MostrarMensaje(TextoExcepcion(std::current_exception()), Estilo::Critico, QStringLiteral("Error"));
    } catch (const ErrorMonto&) {
        MostrarMensaje(TextoExcepcion(std::current_exception()), Estilo::Critico, QStringLiteral("Error"));
    }
    return false;
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento)
{
    try {
        // Inside the try, so a failure while preparing a dialog is handled like one in the event
        // itself.
        if (evento->type() == QEvent::Show) ProtegerDialogoMostrado(receptor);
        return QApplication::notify(receptor, evento);
    } catch (...) {
        const QString texto = TextoExcepcion(std::current_exception());
        std::fprintf(stderr, "Zelbo: excepción no atendida en un evento de %s: %s\n",
                     receptor ? receptor->metaObject()->className() : "?", texto.toLocal8Bit().constData());
        // Flushed before the message, so the trace exists even if showing it fails.
        std::fflush(stderr);
        // A failed message must not take the program down either.
        try {
            MostrarMensaje(texto, Estilo::Critico, QStringLiteral("Error"));
        } catch (...) {
        }
        return false;
    }
}

} // namespace zelbo
