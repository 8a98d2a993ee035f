#pragma once
// The dialog entry points that lead to the search list.

namespace zelbo::lista {

/// Registers the search list behind BuscarEnLista, and the client lists behind BuscarCliente
/// and BuscarClienteVendedor until the quick client dialog registers itself. Start-up calls it.
void RegistrarBusquedas();

} // namespace zelbo::lista
