/*
 * Answers the program's message boxes and modal screens from two first-in, first-out queues a test
 * fills beforehand, and logs what was shown in public lists. A dialog is logged before its queue
 * is looked at, so an unscripted one still shows up there, then fails the test and gets a
 * cancelling result. Answers still queued at destruction fail the test too.
 */
#include "support/DialogosGuion.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>

namespace prueba {

DialogosGuion::DialogosGuion() { zelbo::InstalarDialogos(this); }

DialogosGuion::~DialogosGuion()
{
    zelbo::InstalarDialogos(nullptr);
    EXPECT_TRUE(respuestas_.isEmpty()) << "answers left unused: " << respuestas_.size();
    EXPECT_TRUE(manejadores_.isEmpty()) << "modal handlers left unused: " << manejadores_.size();
}

// Returns the object so that calls chain: responder(6).responder(7) answers the first box with 6
// and the second with 7.
DialogosGuion& DialogosGuion::responder(int respuesta)
{
    respuestas_ << respuesta;
    return *this;
}

DialogosGuion& DialogosGuion::alAbrir(std::function<int(QDialog&)> manejador)
{
    manejadores_ << std::move(manejador);
    return *this;
}

int DialogosGuion::modal(QDialog& dialogo)
{
    modales << dialogo.objectName();
    if (manejadores_.isEmpty()) {
        // What the user would have read: the prompt and the options of the small dialogs.
        QStringList textos;
        for (const char* n : {"lblMensaje", "lblPregunta"})
            if (auto* l = dialogo.findChild<QLabel*>(QLatin1String(n))) textos << l->text();
        for (auto* b : dialogo.findChildren<QAbstractButton*>(QStringLiteral("optOpcion"))) textos << b->text();
        ADD_FAILURE() << "unexpected modal screen: " << dialogo.objectName().toStdString() << " \""
                      << dialogo.windowTitle().toStdString() << "\" " << textos.join(QStringLiteral(" | ")).toStdString();
        return QDialog::Rejected;
    }
    // The handler leaves the queue before it runs, so a modal screen opened from inside it takes
    // the next handler.
    return manejadores_.takeFirst()(dialogo);
}

int DialogosGuion::mensaje(const QString& texto, int estilo, const QString& titulo)
{
    mensajes << MensajeMostrado{texto, estilo, titulo};
    if (respuestas_.isEmpty()) {
        ADD_FAILURE() << "unexpected message: " << texto.toStdString();
        return zelbo::Respuesta::Cancelar;
    }
    return respuestas_.takeFirst();
}

void DialogosGuion::progresoMostrar(const QString& texto)
{
    progresos << texto;
    progresoVisible = true;
}

void DialogosGuion::progresoValor(int valor) { valoresProgreso << valor; }

void DialogosGuion::progresoCerrar() { progresoVisible = false; }

} // namespace prueba
