#pragma once
// A posting that the server aborted for a deadlock or a serialization failure is run again whole:
// the other station has finished by then, and the user never sees the clash unless it persists.

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace zelbo::posteo {

/// What the user sees when every try of a posting clashed with another station.
inline const QString kMensajeConflicto = QStringLiteral("Otra estación estaba guardando lo mismo; intente de nuevo.");
/// Tries of one posting before the clash is reported.
inline constexpr int kIntentosConflicto = 5;

/// Runs `intento`, which opens the operation's outermost guard, commits it and hands nothing out
/// before the commit (no print, drawer or message), again whole each time the server aborted it
/// for a conflict, after a short random pause that grows with each try. After the last try it
/// throws ErrorBaseDatos(kErrorRegla, kMensajeConflicto). Any other failure passes through
/// unchanged, at the first try. Inside an open guard, or inside another retry's try, it runs once:
/// only the outermost operation can start again, and its own caller retries it. `reponer`, when given, runs before each try
/// after the first: it puts back what a try changed in the caller's memory (a capture's rows, a
/// dialog's balance), so that every try starts from the request as it was made.
void ReintentarSiChoca(const std::function<void()>& intento, const std::function<void()>& reponer = {});

/// The same for an operation that returns a value.
template <class F>
auto Reintentando(F&& intento, const std::function<void()>& reponer = {}) -> std::invoke_result_t<F&>
{
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
        ReintentarSiChoca([&] { intento(); }, reponer);
    } else {
        std::optional<R> r;
        ReintentarSiChoca([&] { r.emplace(intento()); }, reponer);
        return std::move(*r);
    }
}

} // namespace zelbo::posteo
