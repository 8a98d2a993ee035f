// The seam as the program runs it: real windows for every dialog.

#include "ui/Dialogos.h"
#include "ui/EntregaTeclado.h"
#include "ui/frmMsg.h"
#include "ui/frmProceso.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>

namespace zelbo {

namespace {

class DialogosReales final : public ServicioDialogos {
public:
    int mensaje(const QString& texto, int estilo, const QString& titulo) override
    {
        frmMsg dialogo(VentanaDelTeclado());
        dialogo.tipo(texto, estilo, titulo);
        dialogo.exec();
        return dialogo.Resp;
    }

    int modal(QDialog& dialogo) override { return dialogo.exec(); }

    void progresoMostrar(const QString& texto) override
    {
        // The window is built on first use and reused by later calls until progresoCerrar, so a
        // new text does not open a second one.
        if (!proceso_) proceso_ = new frmProceso(VentanaDelTeclado());
        proceso_->lblMensaje()->setText(texto);
        proceso_->TipoProceso(tipo_);
        if (tipo_ != 1) {
            proceso_->Abrir(QString());
            proceso_->Animar();
        }
        proceso_->show();
        proceso_->raise();
        ceder();
    }

    // Only stored here: it reaches the window at the next progresoMostrar, so it has to be set
    // before that call.
    void progresoTipo(int byTipo) override { tipo_ = byTipo; }

    void progresoValor(int valor) override
    {
        if (!proceso_) return;
        proceso_->ShowProgress(valor);
        ceder();
    }

    void progresoCerrar() override
    {
        // Deleting clears the QPointer, so the next progresoMostrar builds a new window and a late
        // progresoValor is ignored. The type returns to 1 so that it does not carry over to the
        // next task.
        delete proceso_;
        tipo_ = 1;
    }

private:
    // Lets the window repaint without letting the user act in the middle of the work.
    static void ceder() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    QPointer<frmProceso> proceso_;
    int tipo_ = 1;
};

} // namespace

void InstalarDialogosReales()
{
    // Static because the seam is given its address and uses it after this function returns.
    static DialogosReales reales;
    InstalarDialogos(&reales);
    frmMsg::seguirTeclas();
}

} // namespace zelbo
