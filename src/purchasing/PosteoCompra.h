#pragma once
// The purchase posting: one transaction writes the movement-log row, the payments and
// payables, the purchase and its lines, the stock entry by lot, the product costs, the serial
// numbers and the document counter. It works on a copy of the lines, so a failed posting
// leaves the screen as typed.

#include "posting/PosteoExistencias.h"
#include "purchasing/Compra.h"

#include <QMap>
#include <QVariantList>

namespace zelbo::compras {

struct DatosCompra {
    int idProveedor = 0;
    QString proveedor;  ///< the supplier's name, for the log sentence
    QString documento;  ///< the document type's name
    int idDocRg = 0;
    qint64 nDoc = 0;
    QDate fecha;        ///< purchase date
    QDate fechaIngreso; ///< stock entry date
    bool ingreso = false;
    int idPVenta = 0;
    bool cargarEnvio = false;
    int idMovPVEnvio = 0; ///< the shipment's movement when one was loaded
    Dinero total;
    Dinero descuento;
    double tc = 1;
    QString notas;
    bool actualizarCosto = true;
    QVector<LineaGrid> lineas;
    const PagosCompra* pagos = nullptr;
    existencias::CapturaNSerie* series = nullptr;
};

struct ResultadoCompra {
    int idMov = 0;
    int idCompra = 0;
    int idMovPV = 0;
    /// The cheques written, as `ImprimirCheque` takes them, to be printed after the commit.
    QVector<QVariantList> cheques;
    /// Per cash line (`Efectivo::Id`), the number its cash-out was stored with.
    QMap<int, qint64> numerosCaja;
};

/// Posts and commits the purchase; throws ErrorBaseDatos (nothing is kept then).
ResultadoCompra GuardarCompra(const DatosCompra& d);

/// Highest net unit cost (amount / quantity) among the lines of the product and presentation.
Dinero CostoMayorCompra(const QVector<LineaGrid>& lineas, int idProducto, int idDerivado);

} // namespace zelbo::compras
