#pragma once
// Writes that a unique index of the schema guards (client codes, client note numbers): the
// caller checks first, inside its transaction, and shows the check's message; a row that another
// station stored between that check and the write meets the index instead, and ends in the same
// message.

#include <QString>
#include <functional>

namespace zelbo::posteo {

/// Runs `escribir` under a savepoint of the open operation. When it fails and `revisar` now
/// finds a reason (the value another station stored meanwhile), the write is undone, the
/// operation goes on unmarked and the reason is thrown as a refusal (posteo::kErrorRegla);
/// any other failure is thrown as it came.
void EscribirUnico(const std::function<void()>& escribir, const std::function<QString()>& revisar);

} // namespace zelbo::posteo
