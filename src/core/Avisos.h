#pragma once
// The one seam through which every modal interaction passes: the program installs the real
// dialogs, tests install a scripted responder that answers in order and records what was shown.
// It sits in core because the data layer reports through it too; the real dialogs and the modal
// entry are in ui/Dialogos.h.

#include <QString>

class QDialog;

namespace zelbo {

/// The program's name: the title of a message given none.
inline const QString kNombrePrograma = QStringLiteral("Zelbo");

/// Style flags of the message box (buttons + icon + default button) and its answers.
namespace Estilo {
inline constexpr int SoloAceptar = 0;
inline constexpr int AceptarCancelar = 1;
inline constexpr int AnularReintentarIgnorar = 2;
inline constexpr int SiNoCancelar = 3;
inline constexpr int SiNo = 4;
inline constexpr int ReintentarCancelar = 5;
inline constexpr int Critico = 16;
inline constexpr int Pregunta = 32;
inline constexpr int Exclamacion = 48;
inline constexpr int Informacion = 64;
inline constexpr int BotonPredeterminado2 = 256;
inline constexpr int BotonPredeterminado3 = 512;
}
namespace Respuesta {
inline constexpr int Aceptar = 1;
inline constexpr int Cancelar = 2;
inline constexpr int Anular = 3;
inline constexpr int Reintentar = 4;
inline constexpr int Ignorar = 5;
inline constexpr int Si = 6;
inline constexpr int No = 7;
}

class ServicioDialogos {
public:
    virtual ~ServicioDialogos() = default;
    /// Message box: returns one of Respuesta.
    virtual int mensaje(const QString& texto, int estilo, const QString& titulo) = 0;
    /// Progress window: shown without waiting, value 0..100, closed.
    virtual void progresoMostrar(const QString& texto) = 0;
    virtual void progresoValor(int valor) = 0;
    virtual void progresoCerrar() = 0;
    /// Kind of the next progress window (set before progresoMostrar): 1 with the bar (the
    /// default), 2 message and a running animation only.
    virtual void progresoTipo(int /*byTipo*/) {}
    /// Every modal screen (input box, option chooser, search list, any dialog one screen opens
    /// from another) is shown through here: the real service runs dialogo.exec(); a test runs
    /// its scripted handler on the live dialog instead. Returns the dialog's result code.
    virtual int modal(QDialog& dialogo) = 0;
};

/// Installs the service every dialog call goes through; nullptr returns to the default,
/// which answers every message with its first button, shows no progress and throws
/// std::logic_error for a modal screen. The program installs the real one with
/// InstalarDialogosReales (ui/Dialogos.h).
void InstalarDialogos(ServicioDialogos* servicio);
ServicioDialogos& Dialogos();

/// Shows a message through the seam and returns the answer (1 accept, 2 cancel, 6 yes, 7 no…).
int MostrarMensaje(const QString& texto, int estilo = Estilo::SoloAceptar, const QString& titulo = QString());

} // namespace zelbo
