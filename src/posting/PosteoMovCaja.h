#pragma once
// Cash movements outside a sale: cash and new documents into a register, client advances, and
// the moves of the documents that lie in a register (to another register, to a bank account,
// out for collection, out for good, uncollectable, annulled, and back). The screen fills a
// `MovimientoCaja`; the checks and the posting work on it alone.

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace zelbo::caja {

/// Which documents the screen lists.
enum class Seleccion { Ingreso = 0, EnCaja = 1, EnCobro = 2, Incobrables = 5 };

enum class TipoMov {
    Ninguno,
    IngresarCaja, IngresarAnticipo,                                        // Ingreso
    Trasladar, Depositar, EgresarCobro, EgresarNoRetornable, EgresarIncobrables, Anular, // en caja
    RetornarEfectivo, RetornarRechazados, RetornarDoc,                    // en cobro
    RetornarCaja,                                                          // incobrables
};

/// The kind's text, exactly as the screen offers it ("1. Trasladar a otra Caja").
QString TextoTipo(TipoMov t);
/// The kinds a selection offers, in order; a transfer only when there is another register.
QList<TipoMov> TiposDeSeleccion(Seleccion s, bool variasCajas);
Seleccion SeleccionDeTipo(TipoMov t);
/// The reason the screen proposes for the kind.
QString MotivoDeTipo(TipoMov t);
/// 1 in, 2 out.
int TipoMDe(TipoMov t);
bool EsIngreso(TipoMov t);
/// Kinds that carry a cash amount besides their documents.
bool LlevaEfectivo(TipoMov t);

/// A row of the document list: a listed document (`idDocPago` set) or one typed in.
struct DocumentoMov {
    int idDocPago = 0;
    int idPago = 0;           ///< 0 = not chosen
    int idEmisor = -1;        ///< -1 = not chosen (0 is the business itself)
    QString info;
    QDate fechaV;
    qint64 nDoc = 0;
    std::optional<Dinero> monto;
    bool seleccion = false;
    bool rechazado = false;
};

/// The client credit note an advance leaves (written by the posting under the movement's key).
struct AnticipoCliente {
    int idCliente = 0;
    qint64 nDoc = 0;
};

struct MovimientoCaja {
    TipoMov tipo = TipoMov::Ninguno;
    int idCaja = 0;
    QString caja;             ///< the register's name
    int idCajaDestino = 0;    ///< transfer
    int idCuenta = 0;         ///< deposit
    NumeroTecleado nDeposito; ///< deposit slip (`txtDeposito`), as typed
    int idDocRg = 0;          ///< cash document type (`TipoD` 5); 0 when none exists
    NumeroTecleado nDoc;
    /// `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile, the movement
    /// is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha = QDate::currentDate();
    QString motivo;
    Dinero efectivo;
    int idGasto = 0;          ///< "4. Egresar (no retornable)" only; 0 = no expense
    QList<DocumentoMov> documentos;
    std::optional<AnticipoCliente> anticipo; ///< set once the client was chosen
};

/// The first failed check: the message as shown, and where the focus goes.
struct FallaMovimiento {
    QString mensaje;
    int estilo = 32;
    QString titulo = QStringLiteral("Cajas");
    QString foco;             ///< control name, empty = unchanged
    int fila = -1;            ///< row checks: the list row and column to edit
    int columna = -1;
    explicit operator bool() const { return !mensaje.isEmpty(); }
};

/// Condition on `MovDocPago` that keeps only each document's newest row (its place).
extern const QString kUltimoLugarDocumento;
/// Joins `DocPago` to its newest `MovDocPago` row (its place) through the per-document index:
/// starting from a few documents (by state or key), it reads no other history.
extern const QString kJoinUltimoLugar;

/// The message the screens give when no cash document type exists.
extern const QString kSinDocumentoCaja;

/// Rows that get a line: every row of an entry kind, else the ticked rows (filtered or not).
bool Cuenta(const MovimientoCaja& m, const DocumentoMov& d);
/// Cash plus every counted row.
Dinero CalcularTotal(const MovimientoCaja& m);
/// The checks before saving; the reason is cleaned (apostrophes, blanks) in place.
FallaMovimiento ValidarMovimiento(MovimientoCaja& m);
/// Documents whose newest place is the register: state 1 lists states 1 and 3 (3 marked
/// rejected), another state those in it; 0 an empty list. Credit notes are never listed.
QList<DocumentoMov> ListarDocumentos(int idCaja, int estado);
/// Sum of the documents that count in the register's balance (states 1 and 3).
Dinero DocumentosEnCaja(int idCaja);

struct ResultadoMovimiento {
    int idMov = 0;
    qint64 nDoc = 0;          ///< the number stored
};

/// Posts the movement in one transaction; throws (everything rolled back) on any failure.
ResultadoMovimiento GuardarMovimiento(const MovimientoCaja& m);

} // namespace zelbo::caja
