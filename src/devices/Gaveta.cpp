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
        Close();
        QString destino = LeerAjusteDispositivo(nombre, QStringLiteral("Gaveta")).trimmed();
        if (destino.isEmpty()) destino = LeerAjusteDispositivo(nombre, QStringLiteral("Recibo")).trimmed();
        if (destino.isEmpty()) return fijar(ResultadoPOS::SinServicio, QStringLiteral("No hay gaveta configurada: ") + nombre);
        canal_ = fabrica_(destino);
        return fijar(ResultadoPOS::Exito);
    }
    int ClaimDevice(int ms) override
    {
        if (!canal_) return fijar(ResultadoPOS::Cerrado);
        QString error;
        if (!canal_->probar(ms, &error)) return fijar(ResultadoPOS::Falla, error);
        reclamada_ = true;
        return fijar(ResultadoPOS::Exito);
    }
    int SetDeviceEnabled(bool h) override
    {
        if (!reclamada_) return fijar(canal_ ? ResultadoPOS::NoReclamado : ResultadoPOS::Cerrado);
        habilitada_ = h;
        return fijar(ResultadoPOS::Exito);
    }
    int ReleaseDevice() override
    {
        habilitada_ = reclamada_ = false;
        return fijar(canal_ ? ResultadoPOS::Exito : ResultadoPOS::Cerrado);
    }
    int Close() override
    {
        habilitada_ = reclamada_ = false;
        canal_.reset();
        return fijar(ResultadoPOS::Exito);
    }
    int OpenDrawer() override
    {
        if (!canal_) return fijar(ResultadoPOS::Cerrado, QStringLiteral("La gaveta no está abierta."));
        if (!habilitada_) return fijar(ResultadoPOS::Deshabilitado, QStringLiteral("La gaveta no está habilitada."));
        QString error;
        return canal_->enviar(EscPos::PulsoGaveta(), &error) ? fijar(ResultadoPOS::Exito) : fijar(ResultadoPOS::Falla, error);
    }
    int ResultCode() const override { return resultado_; }
    QString UltimoError() const override { return error_; }

private:
    int fijar(int r, const QString& error = QString())
    {
        resultado_ = r;
        error_ = error;
        return r;
    }
    FabricaCanales fabrica_;
    std::unique_ptr<CanalDispositivo> canal_;
    bool reclamada_ = false, habilitada_ = false;
    int resultado_ = ResultadoPOS::Cerrado;
    QString error_;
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
    if (CrearCanal(Modo)->enviar(Cp1252::aBytes(Eco + QStringLiteral("\r\n")), &error)) return true;
    MostrarFallaDispositivo(QStringLiteral("Error al abrir la gaveta."), error);
    return false;
}

} // namespace zelbo
