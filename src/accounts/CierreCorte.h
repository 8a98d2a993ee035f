#pragma once
// What Aceptar on the closing screen does around the posting: the checks, the shortage
// question and the supervisor before the transaction; the success message after the commit.

#include "posting/PosteoCorteCaja.h"

namespace zelbo::caja {

enum class ResultadoCierre {
    Nada,       ///< nothing to take out, refused, cancelled or not authorised: nothing written
    Cerrado,    ///< committed
    Fallido,    ///< the posting failed and rolled back; the figures stay
    Cambiaron,  ///< the figures changed since the load: the screen reloads them
};

/// Runs the closing of `c`; `falla` receives a refused check (for the screen's focus).
ResultadoCierre AceptarCorte(CorteCaja c, FallaCorte& falla);

} // namespace zelbo::caja
