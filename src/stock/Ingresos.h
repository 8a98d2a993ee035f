#pragma once
// A stock receipt decided and posted without widgets: the checks, the posting of its lines
// through the stock-posting service with the loaded purchase's line states, the serial numbers
// and the counter, the cost and price update, and the serial-number rows the printed receipt
// shows below each line. One receipt is one transaction.

#include "core/Dinero.h"
#include "posting/CapturaSeries.h"
#include "posting/NumeroTecleado.h"
#include "stock/PrecioPredeterminado.h"
#include "ui/GridLineas.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

namespace zelbo::stock {

struct DatosIngreso {
    int idPVenta = 0;          ///< destination
    QString pVenta;            ///< its name, for the movement log
    int idDocRg = 0;           ///< 0 when no document type is chosen
    NumeroTecleado nDoc;
    /// `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile, the receipt
    /// is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha;
    QString motivo;
    bool pendienteCompra = false; ///< stored with Estado 3, waiting for its purchase entry
    bool compraCargada = false;
    int idCompra = 0;
    QVector<LineaGrid> lineas;
    existencias::CapturaNSerie* series = nullptr;

    /// The cost update runs inside the posting; `actualizarPrecios` adds prices and notes.
    bool actualizarCostos = false;
    bool actualizarPrecios = false;
    bool precioComoCosto = false;
};

/// A refused check: the message as the screen shows it and the control to focus (empty: none).
struct Aviso {
    QString mensaje;
    int estilo = 0;
    QString titulo;
    QString foco;
    bool vacio() const { return mensaje.isEmpty(); }
};

/// What the receipt screen says while no receipt document type exists.
inline const QString kSinDocumentoIngreso = QStringLiteral("Cree un documento de la clase Ingresos en Datos Varios.");

/// The checks before a posting, in order. Trims the motive and drops the rows without a
/// description from `d.lineas`.
Aviso ValidarIngreso(DatosIngreso& d);

struct ResultadoIngreso {
    int idMov = 0;
    int idMovPV = 0;
    qint64 nDoc = 0; ///< the number stored
};

/// Posts and commits the receipt; throws ErrorBaseDatos, and then nothing is kept.
/// `variables` holds the screen's formula values (PRECIO as the margin update sets it).
ResultadoIngreso GuardarIngreso(const DatosIngreso& d, const PreferenciasPrecio& pref, VariablesPrecio& variables);

/// Cost per product unit into the product, with `actualizarPrecios` the typed price into the
/// predetermined price and the note into the receipt's lines. Runs in the caller's transaction,
/// after the lines are posted under `idMovPV` (their products are read from there).
void ActualizarPrecioCosto(const QVector<LineaGrid>& lineas, int idMovPV, bool actualizarPrecios, bool precioComoCosto,
                           const PreferenciasPrecio& pref, VariablesPrecio& variables);

/// The grid with the serial-number rows inserted below their lines, for the printed receipt.
QVector<LineaGrid> AgregarFilasSerie(QVector<LineaGrid> lineas, const QVector<existencias::SerieCapturada>& series);

} // namespace zelbo::stock
