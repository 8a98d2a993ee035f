/*
 * Opens and releases the receipt printer and the cash drawer as one set, each only when its global
 * flag says the station has one. Both go through open, claim and enable, and release walks the
 * same steps backwards. Printer trouble stops the start-up with false, while drawer trouble is
 * only shown.
 */
#include "devices/Dispositivos.h"

#include "core/Avisos.h"
#include "core/Globales.h"

namespace zelbo {

namespace {

const QString kDispositivo = QStringLiteral("Unit1");

} // namespace

void InstalarDispositivosPOS(std::unique_ptr<ImpresoraPOS> p, std::unique_ptr<GavetaPOS> g)
{
    InstalarImpresoraPOS(std::move(p));
    InstalarGavetaPOS(std::move(g));
}

bool AbrirDispositivos()
{
    if (blImpresoraPOS) {
        ImpresoraPOS& p = OPOSPOSPrinter1();
        QString mensaje;
        // The chain stops at the first step that fails, so UltimoError still holds that step's
        // reason when the message is built.
        if (p.Open(kDispositivo) != 0) mensaje = QStringLiteral("Error al abrir impresora.");
        else if (p.ClaimDevice(1000) != 0) mensaje = QStringLiteral("Error al obtener impresora.");
        else if (p.SetDeviceEnabled(true) != 0) mensaje = QStringLiteral("Impresora deshabilitada.");
        if (!mensaje.isEmpty()) {
            const QString detalle = p.UltimoError();
            MostrarMensaje(detalle.isEmpty() ? mensaje : mensaje + QStringLiteral("\r\n") + detalle, Estilo::SoloAceptar);
            return false;
        }
    }
    if (blCashDrawerPOS) {
        GavetaPOS& g = OPOSCashDrawer1();
        g.Open(kDispositivo);
        g.ClaimDevice(1000);
        // ResultCode is that of the claim, the last call made; a failure here leaves the return
        // value true.
        if (g.ResultCode() != 0) {
            const QString detalle = g.UltimoError();
            MostrarMensaje(detalle.isEmpty() ? QStringLiteral("Gabeta deshabilitada.")
                                             : QStringLiteral("Gabeta deshabilitada.\r\n") + detalle,
                           Estilo::SoloAceptar);
        } else {
            g.SetDeviceEnabled(true);
        }
    }
    return true;
}

void LiberarDispositivos()
{
    if (blCashDrawerPOS) {
        GavetaPOS& g = OPOSCashDrawer1();
        g.SetDeviceEnabled(false);
        g.ReleaseDevice();
        g.Close();
    }
    if (blImpresoraPOS) {
        ImpresoraPOS& p = OPOSPOSPrinter1();
        p.SetDeviceEnabled(false);
        p.ReleaseDevice();
        p.Close();
    }
}

} // namespace zelbo
