#include "support/DialogosGuion.h"

#include <gtest/gtest.h>

namespace prueba {

DialogosGuion::DialogosGuion() { zelbo::InstalarDialogos(this); }

DialogosGuion::~DialogosGuion()
{
    zelbo::InstalarDialogos(nullptr);
    EXPECT_TRUE(respuestas_.isEmpty()) << "answers left unused: " << respuestas_.size();
}

DialogosGuion& DialogosGuion::responder(int respuesta)
{
    respuestas_ << respuesta;
    return *this;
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

void DialogosGuion::progresoValor(int) {}

void DialogosGuion::progresoCerrar() { progresoVisible = false; }

} // namespace prueba
