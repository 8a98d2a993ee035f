#pragma once
// Transfers between points of sale, without widgets: the line grid's columns, the checks of
// the header, the posting in one transaction, the serial text rows under the posted lines and
// the split of a stored quantity into product units and presentations for a reloaded transfer.

#include "posting/CapturaSeries.h"
#include "posting/NumeroTecleado.h"
#include "ui/GridLineas.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace zelbo::traspasos {

namespace col {
enum : int {
    Cantidad = 0,
    Descripcion = 1,
    Costo = 2,
    Importe = 3,
    IdProducto = 4,
    Lote = 5,
    FechaV = 6,
    Unidades = 7, ///< base units per line unit; on a serial text row, the units it lists
    Ubicacion = 8,
    DescLarga = 9,
    IdLote = 10,
    IdDerivado = 11,
    Marca = 12,  ///< "1" on an item line, "0" on a serial text row
    Series = 13, ///< serial text of a reloaded line
    Combo = 14,
    Codigo = 15,
    CodBar = 16,
    Total = 17
};
}

/// The transfer grid's columns; lot columns only with `lotes`.
QVector<ColumnaLinea> EsquemaTraspaso(bool lotes);

/// What the header checks ask of the user: a message, or a question whose No stops.
struct Revision {
    enum Resultado { Bien, Rechazo, Pregunta } resultado = Bien;
    QString texto;
    int estilo = 0;
    QString titulo;
    bool focoMotivo = false;
};

/// What the transfer screen says while no transfer document type exists.
inline const QString kSinDocumentoTraspaso =
    QStringLiteral("No hay documentos para traspasos: cree uno en \"Datos Varios\" con la clase Egresos.");

/// The checks before the posting, in their order; the motive is checked as trimmed.
/// `origen`, `destino` are the chosen keys as text ("" when none).
Revision RevisarTraspaso(const QString& motivo, const QString& origen, const QString& destino, int idDocRg, const NumeroTecleado& nDoc);

/// Drops the rows that hold no line.
void QuitarFilasVacias(QVector<LineaGrid>& lineas);

struct DatosTraspaso {
    int idOrigen = 0;
    QString origen;  ///< the origin's name, for the log sentence and the destination's motive
    int idDestino = 0;
    int idDocRg = 0;
    NumeroTecleado nDoc;
    /// `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile, the transfer
    /// is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha;
    QString motivo;
    QVector<LineaGrid> lineas;
    int idOrdenServicio = 0; ///< the service order whose parts these lines are; 0 = none
    int idMovPVOrden = 0;    ///< the order's movement when its parts were loaded
    int cambioOrden = 0;     ///< the order's change stamp when its parts were loaded
    /// The capture prepared by the screen (state 104 and the origin); nullptr without serials.
    existencias::CapturaSeries* series = nullptr;
};

struct ResultadoTraspaso {
    int idMov = 0;
    int idMovPVOrigen = 0;
    int idMovPVDestino = 0; ///< 0 for a branch
    qint64 nDoc = 0;        ///< the number stored
};

/// Serial state at a destination of that kind: workshop 2, RMA 99, any other 1.
int EstadoSerieDestino(int tipoPV);

/// Posts and commits the transfer; throws ErrorBaseDatos, and then nothing is kept.
ResultadoTraspaso GuardarTraspaso(const DatosTraspaso& d);

/// Adds the rows that list the captured serials under their lines (up to four units a row, a
/// range counting two), for the printed document.
void AgregarFilasSeries(QVector<LineaGrid>& lineas, const QVector<existencias::SerieCapturada>& series);

/// A stored base quantity shown again: whole product units, then presentations greedily in the
/// order given; what none takes stays with the product line as a fraction of a unit.
struct PiezaCarga {
    int idDerivado = 0; ///< 0 = the product line
    double cantidad = 0;
};
struct Presentacion {
    int idDerivado = 0;
    double unidades = 0;
};
QVector<PiezaCarga> PartirCantidad(double base, double uBase, const QVector<Presentacion>& presentaciones);

/// The serial text a reloaded line shows for one stored serial or range.
QString TextoSerieCargada(const QString& etiqueta, const QString& nSerie, const QString& nSerieFin);

} // namespace zelbo::traspasos
