#pragma once
// A cash-desk sale longer than its document's layout allows is stored as several sales, one per
// block of rows, each with its own number and log row, all of them or none.

#include "sales/PosteoVenta.h"
#include "sales/Venta.h"

#include <vector>

namespace zelbo::ventas {

/// The parts of a grid whose layout holds `filas` rows, its caption row included: the first
/// block counts the caption row, the later ones take `filas` lines, and a block that then
/// overflows its own document is divided again. Parts without an item are dropped.
std::vector<std::vector<LineaVenta>> DividirPorFilas(const std::vector<LineaVenta>& lineas, int filas);

/// Stores each part as a sale of its own (its total, share of the sale's discount, and the points
/// its goods spend or earn) in one transaction; a failure stores none and names the part. What
/// the sale takes once (the sales it replaces, the workshop order it bills, points spent that no
/// line carries) the first part takes; every part holds the order and those points. Returns
/// what each part stored.
std::vector<ResultadoVenta> GuardarPartes(PosteoVenta& posteo, const VentaPorGuardar& d,
                                          const std::vector<std::vector<LineaVenta>>& partes);

} // namespace zelbo::ventas
