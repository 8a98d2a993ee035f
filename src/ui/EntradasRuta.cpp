#include "ui/EntradasRuta.h"

namespace zelbo {

namespace {

FuncionCuadreMonetario& registrada()
{
    static FuncionCuadreMonetario f;
    return f;
}

} // namespace

void RegistrarCuadreMonetario(FuncionCuadreMonetario f) { registrada() = std::move(f); }

bool AbrirCuadreMonetario(QWidget* padre, int idVendedor, const QString& vendedor, const QDate& fecha)
{
    // A copy: the screen it opens may register another while it runs.
    const FuncionCuadreMonetario f = registrada();
    if (!f) return false;
    f(padre, idVendedor, vendedor, fecha);
    return true;
}

} // namespace zelbo
