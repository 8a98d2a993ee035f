#pragma once
// Station devices: the receipt printer and the cash drawer of the counter, opened and released
// together as the main window loads and unloads.

#include "devices/Canales.h"
#include "devices/Gaveta.h"
#include "devices/ImpresoraRecibos.h"

namespace zelbo {

/// Replaces the printer and drawer (tests, another device service); null keeps the current one.
void InstalarDispositivosPOS(std::unique_ptr<ImpresoraPOS> impresora, std::unique_ptr<GavetaPOS> gaveta);

/// Opens, claims and enables the printer and drawer the station uses ("Unit1"), as the main
/// window does when it loads. A failure is shown; false when the printer failed, in which case
/// the drawer is not opened either.
bool AbrirDispositivos();
/// Disables, releases and closes them (drawer first), as the main window does when it unloads.
void LiberarDispositivos();

} // namespace zelbo
