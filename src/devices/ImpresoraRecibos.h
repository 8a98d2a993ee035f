#pragma once
// The receipt printer: ESC/POS bytes of the receipts, the printer the receipts call, and the raw
// printer that the sales, cash-desk and reprint screens write whole receipts to.

#include "devices/Canales.h"

namespace zelbo {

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

/// ESC/POS printer on the channels of the settings.
std::unique_ptr<ImpresoraPOS> CrearImpresoraEscPos(FabricaCanales fabrica = {});

/// The station's receipt printer (an ESC/POS one until another is installed).
ImpresoraPOS& OPOSPOSPrinter1();
void InstalarImpresoraPOS(std::unique_ptr<ImpresoraPOS> impresora);

/// Prints a receipt text on the receipt station, and on the journal when there is one, as one
/// transaction. Alineacion 1 normal, 2 centred, other right-aligned. A print failure asks
/// "Error al imprimir." with Abort, Retry and Ignore; a printer without a receipt station
/// prints nothing.
void ImprimirLineaOPOS(const QString& Texto, int Alineacion = 1);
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

} // namespace zelbo
