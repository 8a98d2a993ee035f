#pragma once
// Whether a client may buy: blocked, overdue or on temporary credit.

#include <functional>

namespace mdlPrincipal {

/// The supervisor authorisation that an overdue account needs (the dialog entry point for
/// role 1). Until one is installed only a user who has the role himself is authorised.
void FijarAutorizacionCredito(std::function<bool(int tipo)> autorizar);

/// True when the sale may go on for the client. A client on temporary credit passes with a
/// notice; an overdue account asks the user and then a supervisor; a blocked client is
/// refused. Shows its own messages; database errors reach the caller.
bool VerificarCredito(int IdCliente);

} // namespace mdlPrincipal
