#pragma once
// A workshop's service order as it is stored: the header, the service and part lines and the
// values of the configurable data columns. Each store, save and conclusion is one transaction.

#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace zelbo::taller {

/// Order states the workshop writes.
namespace EstadoOrden {
inline constexpr int Abierta = 1;
inline constexpr int Concluida = 4;
}
/// Part states given by the order's stock movement.
inline constexpr int kEstadoMovido = 11;
inline constexpr int kEstadoVendido = 12;

struct LineaServicio {
    int idServicio = 0;
    double cantidad = 0;
    int idEstado = 0;
    QString notas;
};

struct LineaRepuesto {
    int idProducto = 0;
    int idDerivado = 0;
    /// What still waits for the transfer; parts the order's movement already brought are not
    /// counted here, so that they are never moved twice.
    double pendiente = 0;
    QString notas;
};

/// One cell of a data grid: its column and what was chosen or typed.
struct ValorDato {
    int idDato = 0;
    int idDescrip = 0; ///< list columns: the chosen entry, 0 for none
    QString valor;     ///< text columns
};
/// A row of a data section's grid.
using FilaDatos = QVector<ValorDato>;

struct OrdenServicio {
    int idCliente = 0;
    int idDocRg = 0;
    NumeroTecleado nDoc;
    /// A new order's `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile,
    /// the order is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QString problema;
    QString observaciones;
    QDate fecha;
    QDate fechaE;
    int idPVenta = 0;
    QVector<LineaServicio> servicios;
    QVector<LineaRepuesto> repuestos;
    /// Rows of every section, one list per section.
    QVector<QVector<FilaDatos>> datos;
};

/// Stores a new order: log row, order, lines, data rows and counter together. The number must
/// not be held by another order of the type ("El Número de Documento Ya Existe"). Returns the
/// order's key; `orden.nDoc` is the number stored. Throws zelbo::ErrorBaseDatos.
int NuevaOrden(OrdenServicio& orden);

struct CambiosOrden {
    bool lineas = false; ///< rewrite the lines
    bool datos = false;  ///< rewrite the data rows
    /// The parts movement the order had when it was loaded: a transfer stored since then
    /// changed its pending parts, so the save is refused.
    int idMovPV = 0;
    /// The order's change stamp when it was loaded: a save by another station since raised it.
    int cambio = 0;
};

/// Saves a loaded order that is not concluded: problem, observations, delivery date and
/// workshop, and the lines and data rows when they changed; `concluir` also closes it (state 4).
/// Throws zelbo::ErrorBaseDatos, also when another station concluded, transferred or saved it
/// meanwhile. Returns the order's new change stamp.
int GuardarOrden(int idOrden, const OrdenServicio& orden, const CambiosOrden& cambios, bool concluir = false);

/// The lines and the data rows of an order, written within the caller's transaction.
void GuardarLineas(int idOrden, const OrdenServicio& orden);
void GuardarDatosOrden(int idOrden, const OrdenServicio& orden);

} // namespace zelbo::taller
