#pragma once
// Byte channels of the station devices, named by a destination text of the settings:
//   "tcp:HOST:PORT"                      a network printer port
//   "cola:NAME"                          a print queue, through the print command of the settings
//   "COM1:9600,N,8,1", "/dev/ttyUSB0:9600,N,8,1"   a serial port with its settings
//   anything else ("archivo:" optional)  a file or device file, appended to
// A failure is shown and the program goes on without the device; no wait is unbounded.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace zelbo {

class CanalDispositivo {
public:
    virtual ~CanalDispositivo() = default;
    /// Sends one job whole; false, with the reason in *error, when it could not.
    virtual bool enviar(const QByteArray& datos, QString* error) = 0;
    /// Whether the device answers now (used when a device is claimed).
    virtual bool probar(int milisegundos, QString* error);
};

/// The channel of a destination text (see above); never null.
std::unique_ptr<CanalDispositivo> CrearCanal(const QString& destino, const QString& nombreTrabajo = QString());
using FabricaCanales = std::function<std::unique_ptr<CanalDispositivo>(const QString& destino)>;

/// Settings of the devices (section 2): the print command for queues, as a program and its
/// arguments; the arguments "{impresora}" and "{trabajo}" take the queue and job names.
inline constexpr const char* kValorComandoImpresion = "ComandoImpresion";
inline constexpr const char* kComandoImpresionPorOmision = "lp -d {impresora} -o raw -t {trabajo}";
/// Sub-key (section 3) "Dispositivos\" + logical name: "Recibo" (receipt station),
/// "Diario" (journal station, optional), "Gaveta" (drawer; the receipt printer's when empty),
/// "Logo" ("1": the printer holds bitmap 1), "Corte" ("0": no paper cutter).
inline constexpr const char* kSubclaveDispositivos = "Dispositivos";

/// Result codes of the receipt printer and drawer.
namespace ResultadoPOS {
inline constexpr int Exito = 0;
inline constexpr int Cerrado = 101;
inline constexpr int NoReclamado = 103;
inline constexpr int SinServicio = 104;
inline constexpr int Deshabilitado = 105;
inline constexpr int Ilegal = 106;
inline constexpr int Falla = 111;
}
namespace EstadoPOS {
inline constexpr int Cerrado = 1;
inline constexpr int Ocioso = 2;
inline constexpr int Ocupado = 3;
}

/// What the receipt printer and the drawer keep alike of a device's life: claimed once its
/// channel answers, enabled only while claimed, and the code and reason of the last call.
class EstadoDispositivo {
public:
    /// Records the outcome of a call and returns its code.
    int fijar(int resultado, const QString& error = QString());
    /// Claims the device when `canal` (null while the device is not open) answers in time.
    int reclamar(CanalDispositivo* canal, int milisegundos);
    /// Refused until the device is claimed.
    int habilitar(bool habilitado, bool abierto);
    int liberar(bool abierto);
    /// The device closed: neither claimed nor enabled.
    void soltar() { reclamado_ = habilitado_ = false; }

    bool reclamado() const { return reclamado_; }
    bool habilitado() const { return habilitado_; }
    int resultado() const { return resultado_; }
    QString error() const { return error_; }

private:
    bool reclamado_ = false, habilitado_ = false;
    int resultado_ = ResultadoPOS::Cerrado;
    QString error_;
};

/// Name of the raw jobs sent to a print queue.
inline const QString kNombreTrabajo = QStringLiteral("Zelbo2004");

/// Shows a device failure with its reason; the program goes on without the device.
void MostrarFallaDispositivo(const QString& titulo, const QString& detalle);
/// Value of a device setting of the logical device nombre (section 3, under kSubclaveDispositivos).
QString LeerAjusteDispositivo(const QString& nombre, const QString& valor);
/// The given factory, or the one of CrearCanal when none was given.
FabricaCanales FabricaOPorOmision(FabricaCanales f);

} // namespace zelbo
