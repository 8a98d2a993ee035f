#pragma once
// Whether a client may buy: blocked, overdue or on temporary credit.

namespace mdlPrincipal {

/// True when the sale may go on for the client. A client on temporary credit passes with a
/// notice; an overdue account asks the user and then a supervisor (`AutorizarAcceso`); a
/// blocked client is refused. Shows its own messages; database errors reach the caller.
bool VerificarCredito(int IdCliente);

} // namespace mdlPrincipal
