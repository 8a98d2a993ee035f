#pragma once
// The texts the report's output builds from the screen: the clipboard copy and its message, the
// preview's page header and footer, the export's remaining time. Plain, so that each case is
// checked without a window.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelbo::reportes {

/// Every value followed by TAB, every row by CR LF; a TAB or line break inside a value becomes
/// a blank, since it would move the cells that follow.
QString TextoPortapapeles(const QList<QStringList>& filas);
QString MensajeRango(int columnas, int filas);

/// "       Del: d1  Al: d2", or "       Fecha: d1" when both dates are the same day.
QString ParteFechas(const QDate& del, const QDate& al);
/// Company, report and dates, and the seller when the report is chosen by one.
QString EncabezadoVista(const QString& empresa, const QString& reporte, const QDate& del, const QDate& al,
                        const std::optional<QString>& vendedor);

struct TotalVisible {
    QString titulo, valor;
};
/// The totals shown, then the page numbering with "%1" for the page and "%2" for the pages.
QString PieVista(const std::optional<TotalVisible>& total1, const std::optional<TotalVisible>& total2);

/// "hh:mm:ss" left when `hechas` of `total` steps took `transcurridos` milliseconds.
QString TiempoEstimado(qint64 transcurridos, qint64 hechas, qint64 total);

} // namespace zelbo::reportes
