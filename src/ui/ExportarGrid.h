#pragma once
// Export of what a grid shows: its visible columns under their titles and its rows in the
// order shown, to a spreadsheet (.xlsx) or a word-processor document (.odt), chosen by the
// file's extension. The file takes its name only when complete.

#include <QString>

class QAbstractItemModel;
class QTableView;

namespace zelbo {

/// Writes every column and row of `modelo`; empty text when done, else the reason it failed.
QString ExportarModelo(const QAbstractItemModel& modelo, const QString& ruta, const QString& titulo = QString());
/// Writes the view's visible columns and rows as it shows them (sorted, filtered).
QString ExportarGrid(const QTableView& grid, const QString& ruta, const QString& titulo = QString());

} // namespace zelbo
