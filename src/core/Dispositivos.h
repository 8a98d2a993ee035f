#pragma once
// Station devices: the receipt printer and the cash drawer of the counter, and the raw printer
// that the sales, cash-desk and reprint screens write whole receipts to.
//
// Every device is reached through a byte channel named by a destination text of the settings:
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

namespace EscPos {
/// Receipt text to printer bytes: the escape sequences of the receipts (ESC "|N", "|cA",
/// "|rA", "|1B", "|bC", "|uC", "|1C" to "|4C", "|P", "|lF") become ESC/POS commands, the text
/// Windows-1252, CR LF a line feed. An unknown sequence is dropped.
QByteArray Traducir(const QString& texto);
/// Start of every job: initialise and select the Windows-1252 code table.
QByteArray Inicio();
/// Drawer kick on pin 2.
QByteArray PulsoGaveta();
}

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

/// Receipt printer, with the operations the receipts call. Every operation returns and leaves
/// its result in ResultCode.
class ImpresoraPOS {
public:
    static constexpr int Diario = 1;
    static constexpr int Recibo = 2;
    static constexpr int TransaccionInicio = 11;
    static constexpr int TransaccionImprimir = 12;

    virtual ~ImpresoraPOS() = default;
    virtual int Open(const QString& nombre) = 0;
    virtual int ClaimDevice(int milisegundos) = 0;
    virtual int SetDeviceEnabled(bool habilitado) = 0;
    virtual int ReleaseDevice() = 0;
    virtual int Close() = 0;
    virtual bool CapRecPresent() const = 0;
    virtual bool CapJrnPresent() const = 0;
    virtual bool CapRecBitmap() const = 0;
    virtual bool CapRecPaperCut() const = 0;
    /// 999 is the single-byte Windows code page, the only one text is sent in.
    virtual int SetCharacterSet(int juego) = 0;
    virtual int TransactionPrint(int estacion, int control) = 0;
    virtual int PrintNormal(int estacion, const QString& datos) = 0;
    virtual int CutPaper(int porcentaje) = 0;
    virtual int ClearOutput() = 0;
    virtual int ResultCode() const = 0;
    virtual int State() const = 0;
    /// Reason of the last failure, for the message.
    virtual QString UltimoError() const = 0;
};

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

/// ESC/POS printer and drawer on the channels of the settings.
std::unique_ptr<ImpresoraPOS> CrearImpresoraEscPos(FabricaCanales fabrica = {});
std::unique_ptr<GavetaPOS> CrearGavetaEscPos(FabricaCanales fabrica = {});

/// The station's receipt printer and drawer (ESC/POS ones until others are installed).
ImpresoraPOS& OPOSPOSPrinter1();
GavetaPOS& OPOSCashDrawer1();
/// Replaces them (tests, another device service); null keeps the current one.
void InstalarDispositivosPOS(std::unique_ptr<ImpresoraPOS> impresora, std::unique_ptr<GavetaPOS> gaveta);

/// Opens, claims and enables the printer and drawer the station uses ("Unit1"), as the main
/// window does when it loads. A failure is shown; false when the printer failed, in which case
/// the drawer is not opened either.
bool AbrirDispositivos();
/// Disables, releases and closes them (drawer first), as the main window does when it unloads.
void LiberarDispositivos();

/// Prints a receipt text on the receipt station, and on the journal when there is one, as one
/// transaction. Alineacion 1 normal, 2 centred, other right-aligned. A print failure asks
/// "Error al imprimir." with Abort, Retry and Ignore; a printer without a receipt station
/// prints nothing.
void ImprimirLineaOPOS(const QString& Texto, int Alineacion = 1);
/// Opens the drawer; false after showing the failure.
bool AbrirGaveta();

/// The raw printer of the screens that print whole receipts: each screen opens it at its load
/// and closes it at its unload; it stays open while any of them still uses it. Nombre is a
/// queue name or a destination text. False when it cannot be used.
bool AbrirImpresoraDirecta(const QString& Nombre);
void CerrarImpresoraDirecta();
/// Sends Texto unchanged, as Windows-1252 bytes, as one job named "Zelbo2004"; false after
/// showing the failure.
bool ImprimirDirecto(const QString& Texto);
/// Number of raw jobs sent so far.
inline int lnTrabajo = 0;

/// A drawer on a port: writes Eco followed by CR LF to the destination Modo (default serial
/// form "COM1:9600,N,8,1"); false after showing the failure.
bool AbrirGavetaPuerto(const QString& Modo, const QString& Eco);

} // namespace zelbo
