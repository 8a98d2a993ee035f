#pragma once
// Stock movements outside a sale and a purchase: the kinds the movement screen offers, the
// meaning of its line columns, and the postings of an issue, a receipt (with the credit note
// or cash refund of a return) and a physical count. Each posting is one transaction through
// the stock-posting service; nothing is kept unless all of it is.

#include "core/Dinero.h"
#include "posting/CapturaSeries.h"
#include "posting/PosteoNotas.h"
#include "stock/ArchivoTraspaso.h"
#include "ui/GridLineas.h"
#include "posting/NumeroTecleado.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <optional>

namespace zelbo::conciliacion {

/// Columns of the movement grid; every line cell is text.
enum Columna : int {
    cCantidad = 0, cDescripcion, cValorU, cTotal, cIdProducto, cLote, cFechaV, cUBase, cUbicacion,
    cDescripcionLarga, cIdLote, cIdDerivado, cIndicador, cFacturar, cCosto, cCodigo, cExistencia, cCodBar,
    kColumnas
};
QVector<ColumnaLinea> EsquemaConciliacion(bool lotes);

enum class Clase { Egreso, Ingreso, DevolucionProveedores, DevolucionClientes, Ajuste };

QString TextoClase(Clase c);
std::optional<Clase> ClaseDeTexto(const QString& texto);
/// True for the kinds whose goods leave the point ("Egreso" direction).
bool EsSalida(Clase c);
/// "Egreso" or "Ingreso".
QString Direccion(Clase c);
/// The kinds offered, in order: issue and receipt with the receipts menu item, the two returns
/// always, the count to a supervisor who holds both the receipts and the transfers items.
QList<Clase> ClasesOfrecidas(bool ingresoHabilitado, bool traspasoHabilitado, int rol);

struct LimitesCantidad {
    int minimo = 1;
    int maximo = 999999;
    int inicial = 1;
};
LimitesCantidad Limites(Clase c);

struct Movimiento {
    Clase clase = Clase::Egreso;
    int idPVenta = 0;
    QString pVenta;
    int idDocRg = 0;
    NumeroTecleado nDoc;
    /// `nDoc` is the screen's proposal for a self-numbering type: taken meanwhile, the movement
    /// is stored under the next free number. A typed number is refused instead.
    bool numeroPropuesto = false;
    QDate fecha = QDate::currentDate();
    QString motivo;
    QVector<LineaGrid> lineas;
    int idVenta = 0; ///< a client's return: the sale it was loaded from (0 = typed)
};

/// The credit note of a return: a client's (with the returned lines as its detail, as
/// DetalleNota writes them) or a supplier's.
using NotaDevolucion = notas::NotaCredito;

/// The lines a client's credit note keeps: for every grid row its quantity, description and
/// line total joined by "~", each row ending in ";".
QString DetalleNota(const QVector<LineaGrid>& lineas);

/// A cash refund to a client, as the cash-withdrawal dialog gave it.
struct ReembolsoEfectivo {
    int idCaja = 0;
    int idDocRg = 1;
    NumeroTecleado nDoc; ///< as typed in the cash-out dialog; blank takes the next
    QDate fecha = QDate::currentDate();
    QString descripcion;
    Dinero monto;
    /// `nDoc` is the cash-out dialog's proposal left as shown: taken meanwhile, the next free
    /// number is stored. A typed number is refused instead.
    bool numeroPropuesto = false;
};

struct Resultado {
    int idMov = 0;
    int idMovPV = 0; ///< the issue's header (the count's last header)
    qint64 nDoc = 0; ///< the number stored
    qint64 nDocCaja = 0; ///< the number a cash refund was stored with
};

inline const QString kNumeroUsado = QStringLiteral("El número de documento ya existe.");
inline const QString kAjusteVacio = QStringLiteral("El ajuste no tiene productos.");

/// Lines that post: item rows with a description (serial-number rows only print).
bool LineaDeProducto(const LineaGrid& l);

/// What the stock issue of sale `idVenta` took of each product, lot by lot in the order it took
/// them, in base units. A client's return of the sale puts the goods back into these lots.
QHash<int, QVector<existencias::PiezaLote>> LotesVendidos(int idVenta);

/// Posts an issue or a receipt, with the note or the refund of a return, in one transaction.
/// Throws ErrorBaseDatos (rule refusals with number posteo::kErrorRegla).
Resultado GuardarMovimiento(const Movimiento& m, existencias::CapturaNSerie* series = nullptr,
                            const NotaDevolucion* nota = nullptr, const ReembolsoEfectivo* reembolso = nullptr);

/// What a count line posts, in base units: above 0 short, below 0 over.
qint64 Diferencia(const LineaGrid& l);
/// Posts a count: one issue header for what is short and one receipt header for what is over,
/// under one movement-log row. A count without lines is refused with kAjusteVacio.
Resultado GuardarAjuste(const Movimiento& m);

/// The serial-number text rows after the item lines they belong to, four entries to a row
/// (a range counts two).
void AgregarLineasSerie(QVector<LineaGrid>& lineas, const QVector<existencias::SerieCapturada>& series);

/// The item lines of a movement as transfer-file lines (serial text rows and empty rows stay
/// home: the other site would take them for items).
QVector<stock::LineaTraspaso> LineasTraspaso(const QVector<LineaGrid>& lineas);

/// A money cell as the price format wrote it ("Q 1,234.50"): its digits, point and sign.
Dinero MontoCelda(const QString& texto);

/// "dd/mm/yyyy" or ISO text; an invalid date for anything else.
QDate LeerFecha(const QString& texto);

} // namespace zelbo::conciliacion
