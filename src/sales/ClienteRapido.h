#pragma once
// Storing the client of the quick client dialog: a new client or the edits of a loaded one,
// with its movement-log row, in one transaction.

#include "core/Dinero.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace zelbo {

struct DatosClienteRapido {
    int idCliente = 0; ///< the loaded client; receives the new client's key
    bool nuevo = false;
    QString nit, codigo, nombres, apellidos, direccion, telefono;
};

/// Cleans the fields as they are stored: apostrophes become "´", texts are trimmed, the tax
/// number is upper-cased; an empty telephone, address and tax number take "----", "Ciudad"
/// and "C/F".
void LimpiarDatosCliente(DatosClienteRapido& d);
/// A custom field of a client: its definition (shared by every client) and the client's value.
struct CampoCliente {
    int idCampo = 0;      ///< 0: a field the user added
    QString descrip;
    QString dato;
    bool cambio = false;  ///< the name was edited
};

/// The client fields defined, with the values of `idCliente`.
QVector<CampoCliente> LeerCamposCliente(int idCliente);

/// True when another client already has the code.
bool CodigoClienteUsado(const QString& codigo, int idCliente);
/// Inserts the new client (type 1, limit 0, enabled, 0 credit days, with its code) or updates
/// the loaded one and, when given, its custom fields, then the log row; `accion` false stores
/// only the log row. Throws on failure.
void GuardarClienteRapido(DatosClienteRapido& d, bool accion = true, QVector<CampoCliente>* campos = nullptr);

/// Where a client stands before a sale: the figures of the quick client dialog's panel.
struct InfoCliente {
    Dinero saldo;        ///< open balance of its receivables
    Dinero mora;         ///< balance of the overdue ones, each counted once
    int chequesRechazados = 0;
    int abonosAnulados = 0;
    int sinAbono = 0;
    QDate primeraVenta;  ///< invalid when none
    QDate ultimaVenta;
    Dinero compras;      ///< sales, waiting sales and consignments
    /// The lines counting the reasons of the arrears.
    QString TextoMora() const;
};

/// An overdue receivable (a due date before `hoy`, not the empty date) counts by its latest
/// payment: none, a rejected cheque or an annulled document.
InfoCliente LeerInfoCliente(int idCliente, const QDate& hoy = QDate::currentDate());

} // namespace zelbo
