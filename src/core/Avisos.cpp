#include "core/Avisos.h"

#include <QDebug>

#include <stdexcept>

namespace zelbo {

namespace {

// Without a user interface (a tool run, a test that installed nothing) the first button
// stands as the answer, and the text still reaches the log. A modal screen has no answer to
// stand in for it, so it stops the operation instead of going on with a made-up one.
class DialogosSinPantalla final : public ServicioDialogos {
public:
    int mensaje(const QString& texto, int estilo, const QString& titulo) override
    {
        qWarning().noquote() << "mensaje:" << titulo << texto;
        switch (estilo & 7) {
        case Estilo::AnularReintentarIgnorar: return Respuesta::Anular;
        case Estilo::SiNoCancelar:
        case Estilo::SiNo: return Respuesta::Si;
        case Estilo::ReintentarCancelar: return Respuesta::Reintentar;
        default: return Respuesta::Aceptar;
        }
    }
    void progresoMostrar(const QString&) override {}
    void progresoValor(int) override {}
    void progresoCerrar() override {}
    int modal(QDialog&) override
    {
        throw std::logic_error("A modal screen needs the dialog service of the user interface "
                               "(InstalarDialogosReales) or a scripted one");
    }
};

ServicioDialogos*& actual()
{
    static ServicioDialogos* s = nullptr;
    return s;
}

} // namespace

void InstalarDialogos(ServicioDialogos* servicio) { actual() = servicio; }

ServicioDialogos& Dialogos()
{
    static DialogosSinPantalla porOmision;
    return actual() ? *actual() : porOmision;
}

int MostrarMensaje(const QString& texto, int estilo, const QString& titulo)
{
    return Dialogos().mensaje(texto, estilo, titulo);
}

} // namespace zelbo
