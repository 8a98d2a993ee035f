#pragma once
// The money settlement of a route seller's day without its screen: the day's figures and rows
// (loaded from his own box and point of sale, or from what a settlement posted), the difference
// and what it charges to his account, the checks before posting and the posting itself.

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"
#include "route/Falla.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zelbo::ruta {

/// A payment document handed in: a cheque, another document, or a credit note (`idPago` 6).
struct DocumentoCuadre {
    std::optional<int> idPago;
    std::optional<int> idEmisor;
    std::optional<qint64> nDoc;
    std::optional<QDate> fechaV;
    std::optional<Dinero> monto;
    bool soloLectura = false; ///< loaded from the day's own records
};

struct DepositoCuadre {
    std::optional<int> idCuenta;
    QString emisor;
    std::optional<qint64> nDoc;
    std::optional<QDate> fechaV;
    std::optional<Dinero> monto;
    bool soloLectura = false;
};

struct CreditoCuadre {
    int idCliente = 0; ///< 0 none chosen, -1 a search left with Esc (or a loaded row)
    QString cliente;
    QString motivo;
    std::optional<Dinero> monto;
    bool soloLectura = false;
};

struct GastoCuadre {
    QString razon;
    std::optional<Dinero> monto;
};

/// Payment kinds the screen offers.
inline constexpr int kPagoEfectivo = 1, kPagoCheque = 3, kPagoOtro = 5, kPagoNotaCredito = 6;

enum class ModoDia { SinVendedor, SinCuadre, Cuadre, Revision };

/// The day as the screen shows it.
struct DiaMonetario {
    ModoDia modo = ModoDia::SinVendedor;
    int idVendedor = 0;
    QString vendedor;      ///< as the seller list shows him
    QDate dia;             ///< `dtpFechaC`
    QDate desde;           ///< the first day covered, as loaded
    int lnIdMovCuadre = 0; ///< the day's goods settlement
    Dinero pagosR;         ///< the day's sales
    Dinero efectivo;
    Dinero cyEfectivoCaja; ///< the cash floor
    Dinero entradasCaja;   ///< what the covered days put into the seller's box: all it gives up
    Dinero descuentos;
    Dinero documentos, depositos, creditos, gastos;
    std::optional<Dinero> difP; ///< the goods difference; empty when none is stored
    QString descripcion;
    std::vector<DocumentoCuadre> documentosDia;
    std::vector<DepositoCuadre> depositosDia;
    std::vector<CreditoCuadre> creditosDia;
    std::vector<GastoCuadre> gastosDia;
};

/// "dd/mmm/yyyy", as the day box shows it.
QString TextoDia(const QDate& d);

/// The first day a settlement dated `dia` covers: the day after the seller's previous
/// settlement. A goods settlement of several days is dated its last day, and its money settlement
/// takes in every day of the range.
QDate InicioCuadre(int idVendedor, const QDate& dia);

/// Loads the seller's day (with the uncovered days before it). `hoy` dates the credit-note rows (the computer's date at the load).
DiaMonetario CargarDia(int idVendedor, const QString& vendedor, const QDate& dia, const QDate& hoy = QDate::currentDate());

/// Keeps in a reloaded day what the user typed over the earlier load: his rows, and the cash
/// counted when he raised it above the box's.
void ConservarTecleado(const DiaMonetario& antes, DiaMonetario& ahora);

/// Sum of the amounts typed in (empty amounts left out).
template <class Fila>
Dinero SumaMontos(const std::vector<Fila>& filas)
{
    Dinero s;
    for (const Fila& f : filas)
        if (f.monto) s += *f.monto;
    return s;
}

struct Diferencia {
    Dinero monto;  ///< `txtMonto`
    Dinero dif;    ///< `txtDif`: above 0 money missing
    Dinero cuenta; ///< `txtCuenta`: what goes to the seller's own account
};
Diferencia CalcularDiferencia(const DiaMonetario& d);

/// What the user chose for the posting.
struct CuadrePorPagar {
    DiaMonetario dia;
    int idCaja = 0;
    QString caja;       ///< the register's shown name; empty = none chosen
    int idDocRg = 0;
    NumeroTecleado nDoc; ///< `txtDocRg`: blank is nothing typed
    /// `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile, the cash
    /// receipt is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha;        ///< `dtpFecha`, the posting date
};

/// A refusal of a check: the message, and the grid cell to edit (panel 0 documents, 1
/// deposits, 2 credits) or the control that takes the focus.
struct FallaMonetaria : Falla {
    int panel = -1;
    int columna = -1;
    int fila = -1;
    bool detenido = false; ///< a question answered No
    explicit operator bool() const { return detenido || !mensaje.isEmpty(); }
};

/// Asks a question (style of the message dialog) and answers the button pressed.
using Preguntar = std::function<int(const QString& texto, int estilo, const QString& titulo)>;

/// The checks of the accept in order; `c.dia.descripcion` is cleaned in place. A question
/// answered No ends them `detenido`, with no message.
FallaMonetaria ValidarCuadreMonetario(CuadrePorPagar& c, const Preguntar& preguntar);

/// Texts of the posting's outcome.
inline const QString kYaPagado = QStringLiteral("Ya se hizo el ingreso de pagos\r\npara este día.");
inline const QString kCuadreCambio = QStringLiteral("El cuadre cambió desde que se cargó; cárguelo de nuevo.");
inline const QString kCuadreRealizado = QStringLiteral("Cuadre monetario realizado\r\ncon éxito. ");

struct ResultadoMonetario {
    int idMov = 0;
    qint64 nDoc = 0;       ///< the cash receipt's number, 0 when no cash movement was written
    int lnIdMovCj = 0;     ///< the last cash movement written
};

/// Posts the day in one transaction, the claim of the day first; a day whose loaded figures
/// changed since (a settlement annulled, a late entry) is refused with kCuadreCambio. Throws
/// ErrorBaseDatos after rolling back (a refusal numbered posteo::kErrorRegla).
ResultadoMonetario GuardarCuadreMonetario(const CuadrePorPagar& c);

} // namespace zelbo::ruta
