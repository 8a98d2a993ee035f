/*
 * Asks Linux for large pages over a big memory span, rounded inwards to 2 MB borders.
 */
#include "core/Memoria.h"

#include <cstdint>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace zelbo {

void AconsejarPaginasGrandes(const void* datos, std::size_t bytes)
{
#ifdef __linux__
    constexpr std::size_t kPagina = std::size_t(2) << 20;
    if (bytes < 4 * kPagina) return;
    // A 10 MB span starting at 1 MB is advised from 2 to 10 MB.
    const auto inicio = (reinterpret_cast<std::uintptr_t>(datos) + kPagina - 1) & ~(kPagina - 1);
    const auto fin = (reinterpret_cast<std::uintptr_t>(datos) + bytes) & ~(kPagina - 1);
    if (fin > inicio) madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_HUGEPAGE);
#else
    (void)datos;
    (void)bytes;
#endif
}

} // namespace zelbo
