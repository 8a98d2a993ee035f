#include "posting/Unicidad.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"

#include <optional>

namespace zelbo::posteo {

void EscribirUnico(const std::function<void()>& escribir, const std::function<QString()>& revisar)
{
    Transaccion t;
    std::optional<ErrorBaseDatos> error;
    {
        PuntoRetorno punto;
        try {
            escribir();
            punto.liberar();
        } catch (const ErrorBaseDatos& e) {
            error = e;
        }
    } // a refused write is undone here, and its failure no longer marks the operation
    if (error) {
        if (const QString r = revisar(); !r.isEmpty()) Rechazar(r);
        throw *error;
    }
    t.confirmar();
}

} // namespace zelbo::posteo
