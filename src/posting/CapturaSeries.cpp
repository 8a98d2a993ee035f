/*
 * Keeps the registered factory in a function-local static, built on first use, so registration
 * order does not matter; registering again replaces it.
 */
#include "posting/CapturaSeries.h"

namespace zelbo::existencias {

namespace {
FuncionCrearCapturaSeries& registrada()
{
    static FuncionCrearCapturaSeries f;
    return f;
}
} // namespace

void RegistrarCapturaSeries(FuncionCrearCapturaSeries f) { registrada() = std::move(f); }

std::unique_ptr<CapturaSeries> CrearCapturaSeries(QWidget* padre)
{
    return registrada() ? registrada()(padre) : nullptr;
}

} // namespace zelbo::existencias
