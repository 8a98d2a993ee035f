#pragma once
// Scripted answers for the dialog seam: a test queues the answers it expects to give and reads
// what was shown. A dialog nobody scripted fails the test with its text and answers at once.

#include "core/Dialogos.h"

#include <QList>
#include <QString>

namespace prueba {

struct MensajeMostrado {
    QString texto;
    int estilo = 0;
    QString titulo;
};

class DialogosGuion : public zelbo::ServicioDialogos {
public:
    DialogosGuion();
    ~DialogosGuion() override;

    /// Queues the answer to the next message box.
    DialogosGuion& responder(int respuesta);

    int mensaje(const QString& texto, int estilo, const QString& titulo) override;
    void progresoMostrar(const QString& texto) override;
    void progresoValor(int valor) override;
    void progresoCerrar() override;

    QList<MensajeMostrado> mensajes;
    QStringList progresos;
    bool progresoVisible = false;

private:
    QList<int> respuestas_;
    zelbo::ServicioDialogos* anterior_ = nullptr;
};

} // namespace prueba
