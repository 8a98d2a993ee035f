#pragma once
// The synchronisation file another site reads into its consolidated reports or its catalogue:
// a header of four fields (kind or category, name, the two dates), the caption line and one
// line per row, each caption and value followed by "~". Both writers (the report screen and the
// catalogue export) write through here, on the line level of the transfer-file codec.

#include "stock/ArchivoTraspaso.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zelbo::lista {
class ModeloLista;
}

namespace zelbo::reportes {

/// A value as the file carries it: numbers plainly ("." for decimals, no grouping, no currency
/// sign), dates "dd/mm/yyyy", NULL as nothing; the "~" it cannot carry becomes "-" and a line
/// break a blank.
QString CampoSincronizacion(const QVariant& valor);

/// The plain header: the four fields without a final "~".
QString EncabezadoSincronizacion(const QString& campo1, const QString& campo2, const QDate& del, const QDate& al);

/// Writes one file; it takes its name only on `terminar`. Failures throw stock::ErrorTraspaso.
class EscritorSincronizacion {
public:
    explicit EscritorSincronizacion(const QString& ruta) : lineas_(ruta) {}

    void encabezado(const QString& campo1, const QString& campo2, const QDate& del, const QDate& al);
    void columnas(const QStringList& titulos);
    void fila(const QVariantList& valores);
    void terminar() { lineas_.terminar(); }

private:
    stock::EscritorLineas lineas_;
};

class GridResultado;

/// A cell as the file and the clipboard carry it: the value the model keeps, except that a
/// time-of-day column (shown "hh:mm:ss") gives the time alone, not the date it stands on.
QVariant ValorExportado(const lista::ModeloLista& modelo, int fila, int columna);

/// The report file of what the grid shows: its visible columns and its rows as filtered and
/// sorted, their values as the model keeps them. `avance` hears after each row (done, of total).
void EscribirReporteSincronizacion(const GridResultado& grid, const QString& ruta, const QString& categoria, const QString& reporte,
                                   const QDate& del, const QDate& al,
                                   const std::function<void(qint64 hechas, qint64 total)>& avance = {});

} // namespace zelbo::reportes
