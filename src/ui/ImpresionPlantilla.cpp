#include "ui/ImpresionPlantilla.h"

namespace zelbo {

namespace {
FuncionImprimirPlantilla& instalada()
{
    static FuncionImprimirPlantilla f;
    return f;
}
} // namespace

void RegistrarImprimirPlantilla(FuncionImprimirPlantilla f) { instalada() = std::move(f); }

int ImprimirPlantilla(int modo, QWidget* pantalla, QString& archivo, int orientacion, int copias, QString& impresora,
                      const QString& salida, QString& papel)
{
    const auto& f = instalada();
    if (!f) return kSinImpresionPlantilla;
    return f(modo, pantalla, archivo, orientacion, copias, impresora, salida, papel);
}

} // namespace zelbo
