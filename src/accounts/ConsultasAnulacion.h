#pragma once
// What the two annulment screens list and how each kind is undone, without widgets: the SQL of
// each list (the same text on both databases, dates bound), the kinds of operation offered
// under the preferences, and the annulment of one listed row.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zelbo::anulaciones {

/// A route settlement's row (`CuadreVendedores`) holds no document of its own (type 1, number
/// 0): it is named by the document and number of the sale it was posted under, or its own pair
/// without one. The joins bring that document in as `DocumentosRg`; the expression is its number.
inline const QString kJoinDocumentoCuadre = QStringLiteral(
    "LEFT JOIN Ventas VentaCuadre ON VentaCuadre.IdVenta = (SELECT MIN(v.IdVenta) FROM Ventas v WHERE v.IdMov = CuadreVendedores.IdMov) "
    "JOIN DocumentosRg ON DocumentosRg.IdDocRg = COALESCE(VentaCuadre.IdDocRg, CuadreVendedores.IdDoc) ");
inline const QString kNumeroCuadre = QStringLiteral("COALESCE(VentaCuadre.NDoc, CuadreVendedores.NDoc)");

struct Consulta {
    QString sql;
    QVariantList valores;
};

/// The sales of the range: completed and consignment sales, or with authorised invoices every
/// sale not annulled, with its numbering range.
Consulta ConsultaVentas(bool equipoAutorizado, const QDate& del, const QDate& al);

/// The kinds offered, in the list's (alphabetical) order: the seven fixed ones and those whose
/// preference is on.
QStringList TiposTransaccion();
/// The list of one kind; an empty text for a kind that is not offered.
Consulta ConsultaTransaccion(const QString& tipo, const QDate& del, const QDate& al);

/// Annuls one listed row of a kind: a delivered kitchen order goes back to waiting, anything
/// else through the annulment engine; the stations are told after the commit. False when the
/// engine refused (it has shown why). `avisos`: the engine's word on the costs and prices a
/// later write kept from coming back exactly, for the screen to show.
bool AnularTransaccion(const QString& tipo, int clave, QStringList* avisos = nullptr);
/// What AnularTransaccion of the row would refuse now, empty when it would go through; writes nothing.
QString RechazoTransaccion(const QString& tipo, int clave);

/// After a committed annulment: the cash desks and the dispatch screens reload their queues.
void AvisarAnulacion();

} // namespace zelbo::anulaciones
