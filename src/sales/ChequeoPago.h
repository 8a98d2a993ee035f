#pragma once
// The checks a payment passes before the payment dialog accepts it: register, reason, receipt
// number, the cash, every document and deposit line, a payment on account of nothing, cheque dates against the client's credit days, the
// client's credit, amounts beyond the total and the credit notes. Questions go through the
// dialog seam; the result says which field or cell to mend.

#include "core/Dinero.h"

#include <QDate>
#include <QString>
#include <QVector>
#include "posting/NumeroTecleado.h"

#include <optional>

namespace zelbo {

struct LineaChequeo {
    int idPago = 0;   ///< 0: no kind chosen
    int idEmisor = 0; ///< 0: no bank
    qint64 nDoc = 0;  ///< 0: no number
    QDate fechaV;
    std::optional<Dinero> monto;
};

struct DepositoChequeo {
    int idCuenta = 0;
    qint64 nDoc = 0;
    QDate fechaV;
    std::optional<Dinero> monto;
};

struct DatosChequeo {
    int idCaja = 0;
    QString descripcion; ///< normalised in place
    int idDocRg = 1;
    NumeroTecleado nDoc;
    bool numeroPropuesto = false; ///< `nDoc` is the proposal left as shown: the posting may move on
    bool venta = true;
    int idCliente = 0;
    QDate fechaVenta;
    Dinero totalAPagar;
    Dinero efectivo;
    QVector<LineaChequeo> documentos;
    QVector<DepositoChequeo> depositos;
    QDate hoy = QDate::currentDate();
};

struct ResultadoChequeo {
    enum class Foco { Ninguno, Caja, Descripcion, NumeroRecibo, Efectivo, Documento, Deposito };
    bool aceptado = false;
    Foco foco = Foco::Ninguno;
    int columna = 0;
    int fila = 0;
    Dinero totalPref;
    bool abonarDif = false;
    std::optional<QDate> fechaPago; ///< set only when the rest went on credit with known days
};

/// Every check in order; the first refusal shows its message and ends it.
ResultadoChequeo VerificarPago(DatosChequeo& d);
/// The credit-note lines, after `VerificarPago` passed: the first that no longer pays is shown.
bool VerificarNotasCredito(const DatosChequeo& d);

} // namespace zelbo
