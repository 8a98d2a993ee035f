#pragma once
// The one order in which a posting takes rows of several tables. Two stations deadlock only
// when each holds a row the other waits for; while every writer takes its rows in this order,
// none can. A writer takes (or creates) the rows of a step before any row of a later step, and
// within a step by key:
//
//  1. A route seller (Vendedores), then his settlements (CuadreVendedores) by key: a
//     settlement's claim on him, before anything of his.
//  2. Stock rows (ExistenciaPVenta) by point, product, presentation, lot: `TomarExistencias`,
//     or `CrearExistencias` where a receipt may have to create some of them.
//  3. Lots (Lotes) by key: the dates a receipt writes, the lot screen's names.
//  4. Products (Productos) by key: the cost a purchase or a receipt writes, a hand edit or an
//     import sets and an annulment takes again, read only once the row is taken, so that the
//     order of the cost steps is the order written; the place among them a stock posting marks
//     for what it moved (taken with its stock rows: `PosteoExistencias::TomarExistencias`). A
//     product's row also stands for its price rows, which a receipt and its annulment write after it.
//  5. Points of sale (PVentas) by key: `TomarPorClave`.
//  6. Receivables and payables (CuentasC, CuentasP) by key.
//  7. The sale or purchase a posting acts on (Ventas, Compras and their lines): a return, a
//     receipt of a loaded purchase, a payment that settles a document, an annulment; the
//     workshop order (OrdenesServicio) a sale bills or a transfer brings the parts of; then the
//     loyalty points rows (MovPuntos) a sale spends or its annulment gives back, by key.
//  8. Registers and cash boxes (Cajas), then banks, by key.
//  9. Credit notes and payment documents by key.
// 10. A client (Clientes) whose first balance note a payment makes: his row is the claim on it.
//     Taken only while he has no such note, so no writer can hold that note and wait for him.
// 11. A shipment waiting for its purchase (MovPVenta): the purchase that loads it claims it last,
//     and its annulment takes it after its stock rows and costs, with nothing of 5 to 10 to hold.
//
// Document counters (DocumentosRg) stay where each numbering needs them: a stock or purchase
// document claims its counter before step 1, a sale document (sales, settlements) after step 10,
// just before the commit. A document type serves one kind or the other, so the two never wait
// for each other. A stock document stored without a number claims no counter.
//
// A document's highest number (NumerosDocumento) goes with its counter: only a number claimed
// under the counter raises it, a manual type's at the claim, an automatic one's at the commit
// (the triggers on every table of the series): only the station holding the counter ever takes
// it, so nobody waits for it. A row stored under a number the document already gave (an
// annulment's counter-entries carry the annulled document's) reads the mark and leaves its row
// alone.
//
// SQLite lets one writer in at a time: there, nothing needs taking.

#include <QList>
#include <QString>
#include <QVector>

namespace zelbo::orden {

/// Takes the stock rows of `productos` (every lot and presentation) at the points, and with
/// `componentes` those of the combos' components, in the order above; held until the commit.
void TomarExistencias(QList<int> puntos, QList<int> productos, bool componentes = false);

/// The stock rows a movement moved, at the points of its headers, every lot of each product:
/// what its annulment will write.
void TomarExistenciasDeMovimiento(int idMov);

/// A stock row by its key; `ubicacion` is the location a row created here starts with.
struct FilaExistencia {
    int idPVenta = 0;
    int idProducto = 0;
    int idDerivado = 0;
    int idLote = 1;
    QString ubicacion;
};
/// Takes the rows, creating those missing (with no stock) in the same order: a receipt's lines
/// come in whatever order they were typed.
void CrearExistencias(QVector<FilaExistencia> filas);

/// Takes the products' rows (step 4), with `componentes` those of the combos' components; returns
/// the keys taken (none on SQLite).
QList<int> TomarProductos(QList<int> productos, bool componentes = false);

/// Takes the rows of `tabla` whose `clave` is among `claves`, by key; returns how many exist.
/// On SQLite only counts them.
int TomarPorClave(const QString& tabla, const QString& clave, QList<int> claves);

} // namespace zelbo::orden
