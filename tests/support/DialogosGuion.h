#pragma once
// Scripted answers for the dialog seam: a test queues the answers it expects to give and reads
// what was shown. A dialog nobody scripted fails the test with its text and answers at once.

#include "ui/Dialogos.h"

#include <QDialog>
#include <QList>
#include <functional>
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
    /// Queues what happens to the next modal screen: the handler fills or clicks its controls
    /// and returns the result code the screen would have given.
    DialogosGuion& alAbrir(std::function<int(QDialog&)> manejador);

    int mensaje(const QString& texto, int estilo, const QString& titulo) override;
    void progresoMostrar(const QString& texto) override;
    void progresoValor(int valor) override;
    void progresoCerrar() override;
    int modal(QDialog& dialogo) override;

    QList<MensajeMostrado> mensajes;
    QStringList progresos;
    QList<int> valoresProgreso; ///< every percentage reported
    QStringList modales; ///< objectName of every modal screen shown
    bool progresoVisible = false;

private:
    QList<int> respuestas_;
    QList<std::function<int(QDialog&)>> manejadores_;
    zelbo::ServicioDialogos* anterior_ = nullptr;
};

} // namespace prueba
