#pragma once
// The dispatch of waiting sales without its screen: the dispatch document types, the number to
// propose and the posting that hands the goods of one or several sales out under one number.

#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <utility>

namespace zelbo::existencias {
class CapturaNSerie;
}

namespace zelbo::ruta {

/// Texts the posting refuses with (shown as they are).
inline const QString kVentaDespachada = QStringLiteral("La venta ya fue despachada.");
inline const QString kVentaAnulada = QStringLiteral("La venta fue anulada: ya no se puede despachar.");
inline const QString kNumeroDespachoUsado = QStringLiteral("El número del documento\nya existe.");

struct SolicitudDespacho {
    QVector<int> ventas;   ///< IdVenta of each sale, in the order they are posted
    int idDocRg = 0;
    NumeroTecleado nDoc;
    /// `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile, the dispatch
    /// is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha;           ///< the dispatch date stored on each movement
    int idDespachador = 0; ///< user recorded as the author; 0 records the session user
    QString documento;     ///< shown name of the document type
    QString cliente;       ///< client caption ("Múltiple Consolidado" for several sales)
    /// Serials captured for the sale on screen, stored against the movement of the last sale
    /// inside the posting's transaction; nullptr when none were captured.
    existencias::CapturaNSerie* series = nullptr;
};

struct ResultadoDespacho {
    int idMovVenta = 0; ///< IdMov of the last sale posted
    int idMovPV = 0;    ///< its stock movement
    int idMovLog = 0;   ///< the log row written
    qint64 nDoc = 0;    ///< the number stored: an Auto type's next when none was typed
};

/// The dispatch's motive (each dispatched movement keeps the sale's own ahead of it) and the log row's text.
QString MotivoDespacho(const QString& documento, qint64 nDoc);
QString TextoLogDespacho(const QString& cliente, const QString& documento, qint64 nDoc);

/// Posts the dispatch in one transaction: each sale's waiting movement is claimed under its
/// state, then the log row and the counter. Throws the refusal texts above, or the database
/// error; on any throw nothing is stored.
ResultadoDespacho GuardarDespacho(const SolicitudDespacho& s);

/// Dispatch document types (`TipoD` 4): IdDocRg and name, in IdDocRg order.
QVector<std::pair<int, QString>> DocumentosDespacho();
/// The number to propose for a type: its counter unchanged.
qint64 NumeroPropuesto(int idDocRg);

} // namespace zelbo::ruta
