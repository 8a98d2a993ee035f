#pragma once
// The cash desk's reading of waiting and stored sales, and the charge of a waiting sale. The
// charge runs in one transaction that first claims the sale, so two cash desks never charge it
// twice; the drawer, the receipt and the change wait for its commit (the screen's part).

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace zelbo::caja {

/// A row of the queue (`VWVentasEnCola`).
struct FilaCola {
    int idVenta = 0, idCliente = 0, idMov = 0, idPVenta = 0, idDocRg = 0;
    qint64 nDoc = 0;
    Dinero monto, descuento;
    QString nombreCompleto, valor1;
};

/// Waiting sales, oldest first (newest first when `inverso`): of the point of sale of register
/// `idCaja`, or of every point of sale when it is 0.
std::vector<FilaCola> LeerCola(int idCaja, bool inverso);

/// A stored sale line as a cash-desk or reprint grid shows it (columns 0 to 14).
struct LineaGuardada {
    QString cantidad, descripcion, precio, descuento, monto;
    int idProSer = 0, idDerivado = 0, idTipo = 0;
    QString descripcionLarga, peso, notas, codigo;
};

enum class Pantalla { Caja, Reimpresion };

/// The lines of a stored sale. The amount is the stored one; the unit price is the amount over
/// the quantity shown (0.00 for a quantity of 0), so a price is never multiplied back.
std::vector<LineaGuardada> LineasGuardadas(int idVenta, Pantalla pantalla);

/// Text of a shown quantity: plain, without trailing zeros.
QString TextoCantidad(double q);

/// What a charge stores, gathered by the screen after the payment dialog was accepted.
struct Cobro {
    int idVenta = 0;
    int idDocRg = 1;
    QString documento;
    NumeroTecleado nDoc;
    /// The number shown was the document's counter: the charge takes the counter's number as it
    /// stands inside its transaction (so concurrent desks never clash). Otherwise the number
    /// was typed or is the sale's own, and a live sale holding it refuses the charge.
    bool tomarContador = false;
    QDate fecha;
    QString cliente;
    Dinero total;
    bool autorizado = false; ///< authorised register: range check and `VentasRes`
    int idResolucion = 0;
    qint64 alResolucion = 0;
    /// Posts the payment (and a credit of the change) under the sale's movement, inside the
    /// charge's transaction; empty when nothing is to be paid here.
    std::function<void(int idMov)> guardarPago;
};

struct ResultadoCobro {
    int idMov = 0; ///< the sale's movement
    qint64 nDoc = 0;
    int estado = 0;
};

/// Thrown when the sale is no longer waiting (charged by another desk or annulled).
struct VentaYaCobrada {};

inline const QString kNumeroUsado = QStringLiteral("El número del documento\rde venta ya existe.");
inline const QString kRangoExcedido = QStringLiteral("El número de Factura excede\r\nel rango autorizado. ");

/// Charges a waiting sale in one transaction. Throws VentaYaCobrada, or ErrorBaseDatos (a
/// refused number carries kNumeroUsado with number posteo::kErrorRegla) after rolling back.
ResultadoCobro CobrarVentaEnCola(const Cobro& c);

/// The state a charged sale takes under document `idDocRg`.
int EstadoCobrado(int idDocRg);

/// True when a live sale other than `idVenta` holds `nDoc` of document `idDocRg`.
bool NumeroUsado(int idDocRg, qint64 nDoc, int idVenta);

} // namespace zelbo::caja
