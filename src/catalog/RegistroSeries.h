#pragma once
// Start-up registration of the serial-number capture and the lot editor.

namespace zelbo {

/// Registers frmNSerie as the capture every stock-moving screen creates and frmControLotes as
/// the screen of its menu item.
void RegistrarSeriesLotes();

} // namespace zelbo
