#include "posting/Ensayo.h"

#include "core/Conexion.h"
#include "posting/Reintento.h"

namespace zelbo::posteo {

void Ensayar(const std::function<void()>& operacion)
{
    ReintentarSiChoca([&] {
        Transaccion ensayo;
        {
            // Joined: its commit only checks that nothing failed on the way.
            Transaccion t;
            operacion();
            t.confirmar();
        }
        ensayo.deshacer();
    });
}

} // namespace zelbo::posteo
