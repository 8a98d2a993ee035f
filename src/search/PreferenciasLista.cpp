#include "search/PreferenciasLista.h"

namespace zelbo::lista {

namespace {
std::function<PreferenciasLista()>& fuente()
{
    static std::function<PreferenciasLista()> f;
    return f;
}
} // namespace

PreferenciasLista& PreferenciasLista::guardadas()
{
    static PreferenciasLista p;
    return p;
}

PreferenciasLista PreferenciasLista::actuales()
{
    return fuente() ? fuente()() : guardadas();
}

void PreferenciasLista::instalarFuente(std::function<PreferenciasLista()> f)
{
    fuente() = std::move(f);
}

} // namespace zelbo::lista
