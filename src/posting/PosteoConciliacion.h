#pragma once
// Reconciliation of the payment documents that lie at a bank account: the business's own cheques
// in circulation and the received documents in clearing move from state to state in one
// transaction, one bank movement with a line per document; a collection moves the account's
// balance and settles the client or supplier payments the documents made.

#include "core/Dinero.h"
#include "posting/DocumentosCobro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zelbo {

enum class ClaseDocumento { Emitidos = 0, Recibidos = 1 };

/// A state a kind of document can be listed in, with the actions it offers (in list order).
struct EstadoConciliacion {
    QString texto;
    int codigo = 1;
    QStringList acciones;
};
/// The states of a kind, in list order.
const QList<EstadoConciliacion>& EstadosConciliacion(ClaseDocumento clase);

/// What one action does to each document.
struct Transicion {
    int estadoNuevo = 1;
    int signo = 0;        ///< the account's balance moves by signo × amount
    int tipoMAbonos = -1; ///< the payments the document made take this `TipoM`; -1 = untouched
    bool liquidar = false;///< the payments are settled and their receivables or payables paid down
    QString prefijo;      ///< of the proposed description
};
/// accion is the 1-based position in the state's list; nullptr when there is no such action.
const Transicion* BuscarTransicion(ClaseDocumento clase, int estado, int accion);

/// The proposed description: prefix, kind, " No. " and the numbers joined by ",".
QString DescripcionConciliacion(ClaseDocumento clase, int estado, int accion, const QList<qint64>& numeros);

struct DocumentoConciliar {
    int idDocPago = 0;
    int idPago = 0;
    Dinero monto;
};

struct Conciliacion {
    int idCuenta = 0;
    ClaseDocumento clase = ClaseDocumento::Emitidos;
    int estado = 1;
    int accion = 1;
    QDate fecha;
    QString descripcion;
    QList<DocumentoConciliar> documentos;
    int idMov = 0;   ///< the operation's log row when the caller wrote it; 0 = a row of its own
    int idPago = 5;  ///< `IdPago` of the bank movement's header
};

using cobro::kDocumentoMovido;

/// Posts the action for every document; returns the operation's `IdMov`. A document that is no
/// longer in the listed state at this account rolls back the whole batch. Throws ErrorBaseDatos.
int PostearConciliacion(const Conciliacion& c);

} // namespace zelbo
