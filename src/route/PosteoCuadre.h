#pragma once
// The goods settlement's posting: in one transaction the movement-log row, the returns and
// changes out of the truck into the two destinations, the route seller's sale of what he sold
// beyond his invoices, the settlement row and the document counter. The money settlement of
// the day is the screen's business, after the commit.

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"
#include "route/CuadreVendedor.h"
#include "route/Falla.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zelbo::existencias {
class PosteoExistencias;
}

namespace zelbo::ruta {

/// What the screen holds of the settlement being posted.
struct CuadrePorGuardar {
    int idVendedor = 0;   ///< bound value of `dcbVendedor`
    QString vendedor;     ///< its text
    QDate desde;          ///< `dtpFecha`
    QDate hasta;          ///< `dtpFecha2`, the settlement's date
    QString textoHasta;   ///< the end date as the box shows it
    int idDocRg = 0;      ///< `dcbDocRg`
    QString documento;    ///< its text
    NumeroTecleado nDoc;  ///< `txtDocRg`: the proposed number; blank takes the counter
    int idDestino = 0;    ///< `dcbDestino`, 0 = none
    int idDestino2 = 0;   ///< `dcbDestino2`, 0 = none
    Dinero diferencia;    ///< `txtDiferencia`
    Dinero vendido;       ///< `txtVendido`
    std::vector<LineaCuadre> lineas;
};

struct ResultadoCuadre {
    int idMov = 0;
    int idCuadre = 0;
    int idVenta = 0;
    qint64 nDoc = 0; ///< the number the sale and the stock headers took
};

/// The checks before the posting, in the screen's order: lines, both destinations, the seller's
/// truck and own account.
Falla ValidarCuadre(const CuadrePorGuardar& c);

/// Posts the settlement. Claims the seller's row first and checks again, inside the transaction,
/// that no settlement of his is dated on or after the range's start. Throws ErrorBaseDatos
/// (a refusal numbered posteo::kErrorRegla) after rolling back.
ResultadoCuadre GuardarCuadre(const CuadrePorGuardar& c);

/// Inside the posting: the returns and changes, each line's goods out of the truck's lots and
/// into lot 1 of the destinations as base units of the product. Returns the out header.
int RegistrarDevoluciones(existencias::PosteoExistencias& p, const CuadrePorGuardar& c, int idMov, int idPVentaRutero, qint64 nDoc);
/// Inside the posting: the sale to the seller's own account of what each line sold beyond its
/// invoices, its stock leaving the truck (a combo as its components). Returns IdVenta.
int RegistrarVentaRutero(existencias::PosteoExistencias& p, const CuadrePorGuardar& c, int idMov, int idPVentaRutero, qint64 nDoc);

} // namespace zelbo::ruta
