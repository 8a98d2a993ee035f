#pragma once
// A posting tried and rolled back: what it would refuse now is known before the user is asked
// anything, and the refusal is the posting's own, not a copy of its rules.

#include <functional>

namespace zelbo::posteo {

/// Runs `operacion` (a posting that opens or joins its guard) and rolls back whatever it wrote.
/// Throws what the posting would throw now (zelbo::ErrorBaseDatos, a failure it only marked
/// included); returns when it would go through. The posting itself checks again when it runs.
/// Outside any open guard: inside one, its rollback would fail the caller's operation.
void Ensayar(const std::function<void()>& operacion);

} // namespace zelbo::posteo
