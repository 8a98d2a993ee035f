#pragma once
// What the cash desk and the reprint screen build alike: their named controls (the document
// frame's makers: the object name is what tests and layout documents find a control by, the
// "Tag" what a layout fills it from), the sale grid and the custom-field grid.

#include "ui/MarcoDocumento.h"

#include <QHeaderView>
#include <QTableWidget>
#include <memory>
#include <utility>

namespace zelbo::caja {

using zelbo::Control;
using zelbo::Rotulo;

/// A flex grid without captions: row 0 is the first line.
inline QTableWidget* Rejilla(QWidget* padre, const char* nombre, int columnas, const char* tag = nullptr)
{
    QTableWidget* t = Control<QTableWidget>(padre, nombre, tag);
    t->setColumnCount(columnas);
    t->setRowCount(1);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

/// The detail's captions ("Cantidad", "Descripción", "Precio U.", "Importe") in the sale grid's
/// own header, each over its column whatever the widths; `rotulo`, one line of them spaced by
/// blanks, is hidden, as it never lines up with the columns.
inline void CabeceraDetalle(QTableWidget& venta, QWidget& rotulo)
{
    const std::pair<int, const char*> titulos[] = {{0, "Cantidad"}, {1, "Descripción"}, {2, "Precio U."}, {4, "Importe"}};
    for (const auto& [col, titulo] : titulos) venta.setHorizontalHeaderItem(col, new QTableWidgetItem(QString::fromUtf8(titulo)));
    venta.horizontalHeader()->show();
    rotulo.hide();
}

/// Text of a cell, empty when the cell was never written.
inline QString Celda(const QTableWidget* t, int fila, int col)
{
    const QTableWidgetItem* i = t->item(fila, col);
    return i ? i->text() : QString();
}

} // namespace zelbo::caja

class QCheckBox;

namespace zelbo::ventas {
struct AjustesDocumento;
class DocumentoVenta;
struct DatosRecibo;
} // namespace zelbo::ventas

namespace zelbo::caja {

/// One column per custom client field (from column 1, in IdCampo order) and the grid's "Tag"
/// entries "2,11,C_<field>,<column>,<IdCampo>;" by which a layout prints them.
void ConstruirCampos(QTableWidget& campos);
/// Row 0 of the custom-field grid: the client's values; a field he has no value for stays empty.
void PonerCampos(QTableWidget& campos, int idCliente);
/// What a receipt takes from the named controls of a cash-desk or reprint screen: document,
/// number, client and the lines of "mshVenta".
void LeerPantallaRecibo(const QWidget& pantalla, ventas::DatosRecibo& d);
/// The choice of a document's layout file and printer, stored under the screen's `subclave`
/// ("Caja\Factura"); `ajustes` and `chkQuib` follow what was chosen.
void ElegirPlantilla(QWidget& pantalla, std::unique_ptr<ventas::DocumentoVenta>& documento, ventas::AjustesDocumento& ajustes,
                     QCheckBox& chkQuib, const QString& subclave);

} // namespace zelbo::caja
