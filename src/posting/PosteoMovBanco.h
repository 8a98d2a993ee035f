#pragma once
// Bank movements a user records on one account: a deposit or a withdrawal with its lines, and a
// cheque written on the account. Each is one transaction with its movement-log row; balances move
// relatively and every line's running balance starts from the balance read back inside it.

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zelbo {

/// One line of a deposit: a plain amount (cash, or a deposit without a bank) or a payment
/// document of another bank, which stays in clearing until the reconciliation collects it.
struct LineaDeposito {
    int idPago = 1;
    int idEmisor = 0; ///< issuing bank; 0 = none
    qint64 nDoc = 0;
    Dinero monto;
    /// Plain amounts raise the balance at once; documents do not.
    bool esMontoSimple() const;
};

struct MovimientoBanco {
    int idCuenta = 0;
    int tipoM = 1;  ///< 1 "Ingreso", 2 "Egreso"
    int idPago = 5; ///< the movement's own document kind
    NumeroTecleado nDoc; ///< `txtDocRg`, as typed
    QDate fecha;
    QString descripcion;
    QList<LineaDeposito> lineas; ///< an expense: its one amount
};

/// Account text as the bank lists show it: name, `espacios` blanks, number.
QString TextoCuenta(int idCuenta, int espacios = 5);

/// "Ingreso" / "Egreso".
QString TextoTipoMovimiento(int tipoM);

/// Posts a deposit or withdrawal; returns its `IdMov`. Throws ErrorBaseDatos (nothing kept).
int PostearMovimientoBanco(const MovimientoBanco& m);

struct ChequeEmitido {
    int idCuenta = 0;
    QDate fecha;
    qint64 nDoc = 0;
    QString pagueseA;
    QString referencia;
    Dinero monto;
    int idGasto = 0; ///< expense charged; 0 = none
};

/// Records a cheque in circulation (the balance moves only when it is collected); returns its
/// `IdMov`. An amount not above zero or past the money boxes' range is refused. Throws
/// ErrorBaseDatos (nothing kept).
int PostearCheque(const ChequeEmitido& c);

/// Creates an operating expense under `nombre`; returns its key. Throws ErrorBaseDatos.
int CrearGasto(const QString& nombre);

} // namespace zelbo
