#pragma once
// The cash drawer: kicked through the receipt printer or on a port of its own.

#include "devices/Canales.h"

namespace zelbo {

class GavetaPOS {
public:
    virtual ~GavetaPOS() = default;
    virtual int Open(const QString& nombre) = 0;
    virtual int ClaimDevice(int milisegundos) = 0;
    virtual int SetDeviceEnabled(bool habilitado) = 0;
    virtual int ReleaseDevice() = 0;
    virtual int Close() = 0;
    virtual int OpenDrawer() = 0;
    virtual int ResultCode() const = 0;
    virtual QString UltimoError() const = 0;
};

/// ESC/POS drawer on the channels of the settings.
std::unique_ptr<GavetaPOS> CrearGavetaEscPos(FabricaCanales fabrica = {});

/// The station's drawer (an ESC/POS one until another is installed).
GavetaPOS& OPOSCashDrawer1();
void InstalarGavetaPOS(std::unique_ptr<GavetaPOS> gaveta);

/// Opens the drawer; false after showing the failure.
bool AbrirGaveta();

/// A drawer on a port: writes Eco followed by CR LF to the destination Modo (default serial
/// form "COM1:9600,N,8,1"); false after showing the failure.
bool AbrirGavetaPuerto(const QString& Modo, const QString& Eco);

} // namespace zelbo
