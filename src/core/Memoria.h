#pragma once
// Rows read in bulk into a vector. Tens of thousands of rows take megabytes written once and
// at once; mapped in 2 MB pages instead of 4 KB ones, the system maps them a few hundred times
// faster, and a first load costs little more than the next.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zelbo {

/// Advises the whole 2 MB pages inside [datos, datos + bytes) into large pages (Linux; advice
/// only, nothing else changes). Smaller spans are left alone.
void AconsejarPaginasGrandes(const void* datos, std::size_t bytes);

/// Room for `filas` rows, advised as above.
template <class T> void ReservarFilas(std::vector<T>& v, std::size_t filas)
{
    if (filas <= v.capacity()) return;
    v.reserve(filas);
    AconsejarPaginasGrandes(v.data(), v.capacity() * sizeof(T));
}

/// Appends a row, growing the vector through ReservarFilas.
template <class T> T& AgregarFila(std::vector<T>& v, T&& fila)
{
    if (v.size() == v.capacity()) ReservarFilas(v, std::max<std::size_t>(1024, v.capacity() * 2));
    return v.emplace_back(std::move(fila));
}

} // namespace zelbo
