#pragma once
// Export of what a grid shows: its visible columns under their titles and its rows in the
// order shown, to a spreadsheet (.xlsx) or a word-processor document (.odt), chosen by the
// file's extension. The file takes its name only when complete.
//
// Beside it, what every grid export and grid preview shares: the one save dialog, and the
// grid printed page by page (header, column titles, rows, footer with the page count).

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QPainter;
class QPrinter;
class QRectF;
class QTableView;
class QWidget;

namespace zelbo {

/// Writes every column and row of `modelo`; empty text when done, else the reason it failed.
QString ExportarModelo(const QAbstractItemModel& modelo, const QString& ruta, const QString& titulo = QString());
/// Writes the view's visible columns and rows as it shows them (sorted, filtered).
QString ExportarGrid(const QTableView& grid, const QString& ruta, const QString& titulo = QString());

/// The save dialog of every grid export, shown through the dialog seam: the two formats the
/// export writes, the name proposed in the workstation's data folder, and the chosen format's
/// suffix added to a name typed without one. Empty text when the user cancelled.
QString ElegirArchivoExportar(QWidget* padre, const QString& nombrePropuesto);

/// A format a save dialog offers: its filter text ("Archivos PVK (*.pvk)") and its suffix.
struct FormatoArchivo {
    QString filtro;
    QString sufijo;
};
/// The same save dialog for other formats (the first is preselected): the name proposed in the
/// data folder, and the chosen format's suffix added to a name typed without one of them.
QString ElegirArchivoGuardar(QWidget* padre, const QString& nombrePropuesto, const QList<FormatoArchivo>& formatos);

/// How a grid prints: the page header (one line, in its own font), the footer ("%1" the page,
/// "%2" the pages; empty for none) and the page margins in millimetres.
struct OpcionesImpresionGrid {
    QString encabezado;
    QFont fuenteEncabezado;
    QString pie = QStringLiteral("Página %1 de %2");
    QMarginsF margenes{10, 10, 10, 10};
    /// Qt's page set-up comes first; cancelling it cancels the preview.
    bool configurarPagina = false;
    /// Font of the footer; the body's bold when unset.
    std::optional<QFont> fuentePie;
    Qt::Alignment alineacionPie = Qt::AlignHCenter;
    /// Caption of the preview window.
    QString titulo;
    /// A grid wider than the upright page turns the page (before the page set-up, which may turn it back).
    bool girarSiNoCabe = true;
    /// The smallest font, in points, the rows take to fit the page's width.
    qreal puntosMinimos = 6;
};

/// Draws the grid's visible columns and rows, as it shows them, on pages of `area` (the
/// printable rectangle in the painter's coordinates), calling `nuevaPagina` between two pages.
/// Every value prints whole: the columns are fitted to the width (text columns wrapped, the
/// painter's font made smaller down to the options' floor).
/// Returns the number of pages (at least one, also for an empty grid).
int DibujarGrid(const QTableView& grid, const OpcionesImpresionGrid& opciones, QPainter& pintor, const QRectF& area,
                const std::function<void()>& nuevaPagina);
/// Prints the grid on `impresora` (a printer, or a PDF file) with the options' margins.
/// Returns the number of pages, 0 when the printer could not be opened.
int ImprimirGrid(const QTableView& grid, const OpcionesImpresionGrid& opciones, QPrinter& impresora);
/// Qt's print preview of the grid, shown modally through the dialog seam, after the page
/// set-up when the options ask for it. False when the user cancelled the set-up.
bool VistaPreviaGrid(const QTableView& grid, const OpcionesImpresionGrid& opciones, QWidget* padre);

} // namespace zelbo
