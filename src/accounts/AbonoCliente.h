#pragma once
// A client's payment on the receivables screen before and after its dialog: what is due for the
// selection (all open receivables, or the ticked ones, in the grid's order) and, once the dialog
// was accepted, what the posting spreads.

#include "core/Dinero.h"
#include "posting/PosteoAbonosCliente.h"

#include <QString>
#include <QVector>

namespace zelbo {

class AbonoCliente {
public:
    AbonoCliente(QVector<abonos::CuentaAbono> cuentas, bool todo);

    /// Sets `cyAbono` and `stDocsAbono`; false when nothing can be paid, with `mensaje` to show
    /// under "Abonos" (empty for an empty list).
    bool CalcularTotalAbono();

    /// The posting of the accepted dialog: `recibido` everything received, `totalPref` the
    /// documents of it, `documentos` each with its amount and `IdDocPago`; the cash part goes first.
    abonos::PagoCuentas Pago(int idMov, const QString& cliente, const QDate& fecha, int idDocRg, qint64 nDoc, Dinero recibido,
                             Dinero totalPref, const QVector<abonos::MedioAbono>& documentos) const;

    Dinero cyAbono;
    QString stDocsAbono;
    QString mensaje;

private:
    QVector<abonos::CuentaAbono> cuentas_;
    bool todo_ = true;
};

} // namespace zelbo
