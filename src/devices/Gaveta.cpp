/*
 * Drives the cash drawer in two independent ways. The station's drawer is a lazily created object
 * that sends an ESC/POS pulse over its channel, and it must be opened, claimed and enabled before
 * OpenDrawer will send anything. The other way writes a text to a port through a channel built for
 * that one call, using none of that state.
 */
#include "devices/Gaveta.h"

#include "devices/ImpresoraRecibos.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"

namespace zelbo {

namespace {

class GavetaEscPos : public GavetaPOS {
public:
    explicit GavetaEscPos(FabricaCanales fabrica) : fabrica_(FabricaOPorOmision(std::move(fabrica))) {}
    int Open(const QString& nombre) override
    {
        // Closing first drops any earlier claim, so a reopened drawer has to be claimed and
        // enabled again.
        Close();
        QString destino = LeerAjusteDispositivo(nombre, QStringLiteral("Gaveta")).trimmed();
        // With no drawer destination of its own, the pulse goes to the receipt printer's
        // destination, over a separate channel object.
        if (destino.isEmpty()) destino = LeerAjusteDispositivo(nombre, QStringLiteral("Recibo")).trimmed();
        if (destino.isEmpty())
            return estado_.fijar(ResultadoPOS::SinServicio, QStringLiteral("No hay gaveta configurada: ") + nombre);
        canal_ = fabrica_(destino);
        return estado_.fijar(ResultadoPOS::Exito);
    }
    int ClaimDevice(int ms) override { return estado_.reclamar(canal_.get(), ms); }
    int SetDeviceEnabled(bool h) override { return estado_.habilitar(h, canal_ != nullptr); }
    int ReleaseDevice() override { return estado_.liberar(canal_ != nullptr); }
    int Close() override
    {
        estado_.soltar();
        canal_.reset();
        return estado_.fijar(ResultadoPOS::Exito);
    }
    int OpenDrawer() override
    {
        if (!canal_) return estado_.fijar(ResultadoPOS::Cerrado, QStringLiteral("La gaveta no está abierta."));
        if (!estado_.habilitado())
            return estado_.fijar(ResultadoPOS::Deshabilitado, QStringLiteral("La gaveta no está habilitada."));
        QString error;
        // The pulse is sent as a job of its own, apart from any transaction the printer is
        // gathering.
        if (!canal_->enviar(EscPos::PulsoGaveta(), &error)) return estado_.fijar(ResultadoPOS::Falla, error);
        return estado_.fijar(ResultadoPOS::Exito);
    }
    int ResultCode() const override { return estado_.resultado(); }
    QString UltimoError() const override { return estado_.error(); }

private:
    FabricaCanales fabrica_;
    std::unique_ptr<CanalDispositivo> canal_;
    EstadoDispositivo estado_;
};

std::unique_ptr<GavetaPOS>& gaveta()
{
    static std::unique_ptr<GavetaPOS> g;
    if (!g) g = CrearGavetaEscPos();
    return g;
}

} // namespace

std::unique_ptr<GavetaPOS> CrearGavetaEscPos(FabricaCanales fabrica)
{
    return std::make_unique<GavetaEscPos>(std::move(fabrica));
}

GavetaPOS& OPOSCashDrawer1() { return *gaveta(); }

void InstalarGavetaPOS(std::unique_ptr<GavetaPOS> g)
{
    // Replacing the drawer destroys the old one, so references taken earlier from OPOSCashDrawer1
    // must not be kept.
    if (g) gaveta() = std::move(g);
}

bool AbrirGaveta()
{
    GavetaPOS& g = OPOSCashDrawer1();
    if (g.OpenDrawer() == 0) return true;
    MostrarFallaDispositivo(QStringLiteral("Error al abrir la gaveta."), g.UltimoError());
    return false;
}

bool AbrirGavetaPuerto(const QString& Modo, const QString& Eco)
{
    QString error;
    // The temporary channel lives until the end of this expression, long enough for the send. An
    // Eco of "A" goes out as the bytes 41 0D 0A.
    if (CrearCanal(Modo)->enviar(Cp1252::aBytes(Eco + QStringLiteral("\r\n")), &error)) return true;
    MostrarFallaDispositivo(QStringLiteral("Error al abrir la gaveta."), error);
    return false;
}

} // namespace zelbo
