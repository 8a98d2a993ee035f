#pragma once
// Storing the client of the quick client dialog: a new client or the edits of a loaded one,
// with its movement-log row, in one transaction.

#include "core/Dinero.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

namespace zelbo {

struct DatosClienteRapido {
    int idCliente = 0; ///< the loaded client; receives the new client's key
    bool nuevo = false;
    QString nit, codigo, nombres, apellidos, direccion, telefono;
};

/// A typed text as the client and note screens store it: trimmed, apostrophes as "´".
QString TextoLimpio(const QString& texto);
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
/// The refusal of a code that another client holds.
inline const QString kCodigoClienteExiste = QStringLiteral("El Código de Cliente ya existe. ");
/// Runs `escribir`, the insert or update of client `idCliente` (0 a new one) that stores
/// `codigo`, inside the caller's transaction: refused with kCodigoClienteExiste when another
/// client holds the code, also when another station stored it a moment ago. Throws.
void EscribirCodigoCliente(const QString& codigo, int idCliente, const std::function<void()>& escribir);
/// Writes the custom fields of a client: new definitions get their keys, edited names are
/// stored (shared by every client), values are updated or, when not empty, inserted; an emptied
/// value stays as an empty text. Inside the caller's transaction; throws.
void GuardarCamposCliente(int idCliente, QVector<CampoCliente>& campos);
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
