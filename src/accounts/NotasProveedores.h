#pragma once
// The checks of a supplier's credit or debit note before it is stored, without their screens.

#include "accounts/NotasClientes.h"

namespace zelbo::notas {

/// Supplier credit note: supplier, number taken by another note of the supplier, reason, amount,
/// amount below what is applied. `d.cliente` holds the supplier's name, `d.idCliente` its key.
FallaNota ValidarNotaCreditoProveedor(DatosNota& d);
/// Supplier debit note: the same checks against the supplier's debit notes.
FallaNota ValidarNotaDebitoProveedor(DatosNota& d);

} // namespace zelbo::notas
