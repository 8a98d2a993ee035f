#pragma once
// The sellers' catalogue without its screen: reading a seller, his route account and his
// clients; the checks before a save; the save and the deletion, each one transaction with its
// movement-log row. A route seller N owns the client account -N, the truck stock (the point of
// sale whose TipoPv is -N) and the cash box -N; the route settlement finds them by those keys.

#include "core/Dinero.h"
#include "route/Falla.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

namespace zelbo::ruta {

/// The enabled route sellers (those with a truck) as the settlement screens list them: key and
/// shown name.
inline const QString kRuterosHabilitados = QStringLiteral(
    "SELECT IdVendedor, COALESCE(Nombres, '') || ' ' || COALESCE(Apellidos, '') FROM Vendedores WHERE IdPVenta = 0 AND Estado = 1 "
    "AND EXISTS (SELECT 1 FROM PVentas WHERE PVentas.TipoPv = -Vendedores.IdVendedor) ORDER BY Nombres, Apellidos, IdVendedor");

/// A seller as stored, with his supervisor's name.
struct VendedorLeido {
    int idVendedor = 0;
    QString nombres, apellidos;
    double comision = 0;
    int idPVenta = 0;       ///< 0 also when his point of sale no longer exists
    bool habilitado = true; ///< a NULL state counts as enabled
    int idComision = 0;     ///< 0 = no plan
    QString codigo;         ///< empty = none
    std::optional<int> idUsuario;
    int idRuta = 0;         ///< the supervisor, 0 = none
    QString supervisor;
};
std::optional<VendedorLeido> LeerVendedor(int idVendedor);

/// A route seller's client account, as VWClientes shows it (row -N).
struct CuentaRutero {
    QString nombres, apellidos, direccion, nit, tel, tipo;
    int idTipoC = 0;
    int nDias = 0;
    std::optional<Dinero> creditoMax; ///< empty = no credit limit
};
std::optional<CuentaRutero> LeerCuentaRutero(int idVendedor);
bool TieneClientesAsignados(int idVendedor);

struct ClienteLista {
    int idCliente = 0;
    QString cliente; ///< first names, a blank and surnames
};
/// Clients with a positive key that no seller has, by surnames.
QVector<ClienteLista> ClientesDisponibles();
/// The seller's assigned clients with a positive key, by surnames.
QVector<ClienteLista> ClientesAsignados(int idVendedor);
/// True when a receivable of the client still has a balance above 0.01.
bool TieneSaldoPorCobrar(int idCliente);

/// The screen's values as the save needs them.
struct DatosVendedor {
    int idVendedor = 0;
    bool nuevo = false;
    QString nombres, apellidos;
    double comision = 0;        ///< percent, when plans are off
    int idPVenta = 0;           ///< 0 = "(Todas)"
    bool habilitado = true;
    int idComision = 0;         ///< plan, when plans are on; 0 = none
    QString codigo;             ///< digits; empty = none
    int idUsuario = 0;          ///< 0 = none
    int idRuta = 0;             ///< supervisor, 0 = none
    bool rutero = false;        ///< the route box is ticked
    // The route seller's client account (Facturación).
    QString nombresC, apellidosC, direccionC, nitC, telC;
    int idTipoC = 0;
    bool creditoIlimitado = false;
    Dinero limite;
    QString nDias;              ///< as typed; empty becomes 0
    QList<int> clientes;        ///< assigned, in the grid's order
};

/// The checks before a save, in the screen's order. Apostrophes become grave accents, empty
/// credit days 0, a missing client type 1 and empty billing fields their defaults, whether or
/// not a later check fails. Codes are unique among all sellers, route sellers included.
Falla ValidarVendedor(DatosVendedor& d, bool ruteros);

/// Saves the seller, his supervisor, his route rows (while route sellers are in use), his
/// assigned clients and the log row in one transaction; returns his key. A refusal comes as a
/// zelbo::ErrorBaseDatos numbered posteo::kErrorRegla whose text is the message; nothing is
/// stored then.
int GuardarVendedor(DatosVendedor& d, bool ruteros, bool planes);

/// Deletes a seller with his route rows and client assignments, and logs it. Refused, with the
/// reason, while any sale, settlement, stock, cash or receivable of his names him; empty text
/// when done, else the refusal or the database's error, with nothing deleted.
QString EliminarVendedor(int idVendedor, const QString& nombres, const QString& apellidos);

} // namespace zelbo::ruta
