#pragma once
// Production without widgets: the raw-material grid's columns, the checks, the posting in one
// transaction (raw materials out of the origin, the finished product into the destination)
// and the bookkeeping of a deleted line.

#include "stock/Traspasos.h"

namespace zelbo::produccion {

namespace col {
enum : int {
    Cantidad = 0,
    Descripcion = 1,
    Costo = 2,
    Importe = 3,
    IdProducto = 4,
    Lote = 5,
    FechaV = 6,
    Unidades = 7,
    Ubicacion = 8,
    DescLarga = 9,
    IdLote = 10,
    IdDerivado = 11,
    Total = 12
};
}

QVector<ColumnaLinea> EsquemaProduccion(bool lotes);

/// The checks before the posting, in their order (the motive as trimmed).
traspasos::Revision RevisarProduccion(const QString& motivo, int idProductoFinal, const QString& destino, int idDocRg, const NumeroTecleado& nDoc);

/// Base units of all raw materials: what the screen proposes as the generated quantity.
double CantidadGenerada(const QVector<LineaGrid>& lineas);

struct DatosProduccion {
    int idOrigen = 0;
    QString origen;
    int idDestino = 0;
    QString destino;
    int idDocRg = 0;
    NumeroTecleado nDoc;
    /// `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile, the
    /// production is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha;
    QString motivo;
    int idProductoFinal = 0;
    double generada = 0; ///< base units of the finished product
    QVector<LineaGrid> lineas;
};

struct ResultadoProduccion {
    int idMov = 0;
    int idMovPVOrigen = 0;
    int idMovPVDestino = 0;
    int idLote = 0; ///< the lot the finished product entered
    qint64 nDoc = 0; ///< the number stored
};

/// Posts and commits the production; throws ErrorBaseDatos, and then nothing is kept.
ResultadoProduccion GuardarProduccion(const DatosProduccion& d);

/// A line taken off the grid: the origin's kind-2 counter of that product and lot goes down,
/// and its rows that reach zero go.
void DescontarExistenciaTemp(int idOrigen, int idProducto, int idLote);

} // namespace zelbo::produccion
