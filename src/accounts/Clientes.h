#pragma once
// The client catalogue without its screen: reading a client, the code proposed from the client
// type, and storing or deleting a client with its custom fields and log row, each in one
// transaction.

#include "core/Dinero.h"
#include "sales/ClienteRapido.h"

#include <QString>
#include <QVector>
#include <optional>

namespace zelbo::clientes {

/// A client as the catalogue screen shows and stores it.
struct DatosCliente {
    int idCliente = 0;                ///< 0 for a new client
    int idTipoC = 0;                  ///< 0 = no type chosen (stored as 1)
    QString tipo;                     ///< the type's name
    QString nombres, apellidos, direccion, nit, telefono;
    QString codigo;                   ///< stored as typed; may be empty
    std::optional<Dinero> creditoMax; ///< none = no credit limit
    int estado = 1;                   ///< `EstadosCliente`: 0 blocked, 1 enabled, 2 temporary credit
    int nDias = 0;                    ///< 0 = unlimited days
};

/// The client whose `columna` ("Codigo", "Nit" or "IdCliente") holds `valor`, from the clients
/// with a type (`VWClientes`); with several, the one of lowest key. NULL texts read as empty.
std::optional<DatosCliente> LeerCliente(const QString& columna, const QVariant& valor);

struct PropuestaCodigo {
    qint64 codigo = 1;
    bool contador = false; ///< taken from the type's counter, which the save then raises
};
/// The code proposed for a client of type `idTipoC`: the highest code of the type's clients plus
/// one while they are all whole numbers (an empty code counts 0; no client gives 1); as soon as
/// one is not, the type's counter `NCodigo` plus one.
PropuestaCodigo ProponerCodigo(int idTipoC);
/// The same from the type's codes as read.
PropuestaCodigo ProponerCodigo(const QVector<QVariant>& codigos, qint64 nCodigo);

/// Stores the client (a new one when `idCliente` is 0, which then receives its key), its
/// custom fields and the log row, and raises the type's counter when `contador`; one
/// transaction. An empty type becomes 1. Refused with kCodigoClienteExiste. Throws.
void GuardarCliente(DatosCliente& d, bool contador, QVector<CampoCliente>& campos);

/// Why client `idCliente` cannot be deleted (what still names it), or empty when it can.
QString RevisarEliminacion(int idCliente);
/// Deletes the client with its custom-field values and logs it; refused (posteo::kErrorRegla)
/// with RevisarEliminacion's reason, and always for client 1. Throws.
void EliminarCliente(int idCliente, const QString& nombres, const QString& apellidos);

} // namespace zelbo::clientes
