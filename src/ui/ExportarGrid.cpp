/*
 * Turns a grid or a model into an .xlsx or .odt file, or into printed pages. Both routes first
 * copy the data into a Tabla, so the writers and the painter do not go back to the model. An
 * export passes through escribir, which checks the path and picks the writer by the suffix; it
 * returns an empty string on success and otherwise a message for the user. Printing and preview
 * share ImprimirGrid, which prepares the page and leaves the layout to DibujarGrid. The file
 * choosers only return a path, empty when there is none to write.
 */
#include "ui/ExportarGrid.h"

#include "core/ArchivosBase.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/Globales.h"
#include "ui/AjusteColumnas.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QTemporaryFile>
#include <QVector>
#include <functional>
#include <utility>
#include <xlsxwriter.h>

namespace zelbo {

namespace {

// Positions here are those of the export, not of the model: column c is the c-th exported column
// in titulos, in each row of filas and valores, and in alineaciones. When valores is not empty it
// has one row for each row of filas.
struct Tabla {
    QStringList titulos;
    QVector<QStringList> filas;
    QVector<QVariantList> valores;        ///< the model's own values, when it keeps them apart from the text
    QVector<int> anchos;                  ///< the grid's column widths (printing only)
    QVector<Qt::Alignment> alineaciones;  ///< the first row's alignment (printing only)
};

// Copies the titles and the texts in the order of the two index lists, which hold the model's own
// column and row numbers. The caller's function makes each text. The remaining fields stay empty,
// and hojaDeCalculo then judges the cells by their text alone.
Tabla leer(const QAbstractItemModel& m, const QVector<int>& columnas, const QVector<int>& filas,
           const std::function<QString(const QModelIndex&)>& texto)
{
    Tabla t;
    for (int c : columnas) t.titulos << m.headerData(c, Qt::Horizontal).toString();
    for (int f : filas) {
        QStringList fila;
        for (int c : columnas) fila << texto(m.index(f, c));
        t.filas.append(fila);
    }
    return t;
}

// A value of the model that is a number, a date or a time goes to the sheet as one, whatever
// the grid shows.
enum class TipoCelda { Texto, Numero, Fecha };
// Sets `numero` only when it answers Numero, and `fecha` is usable only when it answers Fecha.
// Texto tells the caller to fall back on the text of the cell, which is also what becomes of a
// date or time that cannot be read.
TipoCelda tipoValor(const QVariant& v, double& numero, QDateTime& fecha)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        numero = v.toDouble();
        return TipoCelda::Numero;
    case QMetaType::QTime:
        // A time of day alone stands on the date that means "no date".
        fecha = v.toTime().isValid() ? QDateTime(FechaVacia(), v.toTime()) : QDateTime();
        // An invalid time makes an invalid QDateTime, so the cell is written from its text instead
        // of as midnight.
        return fecha.isValid() ? TipoCelda::Fecha : TipoCelda::Texto;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        fecha = LeerFechaHora(v);
        return fecha.isValid() ? TipoCelda::Fecha : TipoCelda::Texto;
    case QMetaType::QString: {
        // SQLite hands dates back as ISO text ("2024-03-01", with or without the time).
        const QString s = v.toString();
        // The cheap test of length and hyphens keeps ordinary texts away from the date parser. Ten
        // characters is a bare date; 26 leaves room for a time with six decimals, as in
        // "2024-03-01 14:05:30.123456". A text of that shape that is no date, such as
        // "ABCD-EF-GH", depends on LeerFechaHora giving an invalid result.
        if (s.size() >= 10 && s.size() <= 26 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
            fecha = LeerFechaHora(v);
            return fecha.isValid() ? TipoCelda::Fecha : TipoCelda::Texto;
        }
        return TipoCelda::Texto;
    }
    default:
        // The type number of Dinero is not a built-in constant and cannot be a case label, so it
        // is compared here.
        if (v.typeId() == qMetaTypeId<Dinero>()) {
            numero = v.value<Dinero>().aDouble();
            return TipoCelda::Numero;
        }
        return TipoCelda::Texto;
    }
}

/// How a date-time cell shows: its date, its time of day, or both, as the grid shows it.
struct FormatosFecha {
    // The formats belong to the workbook, which frees them when it closes. hojaDeCalculo fills all
    // five before it writes the first cell.
    lxw_format* fecha = nullptr;
    lxw_format* hora = nullptr;
    lxw_format* horaMinutos = nullptr;
    lxw_format* fechaHora = nullptr;
    lxw_format* fechaHoraMinutos = nullptr;
};

void escribirFecha(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, const QDateTime& valor, const QString& mostrado,
                   const FormatosFecha& f)
{
    // The shown text decides the format and the value supplies the figures. "01/03/2024 14:05" has
    // one colon and gets hours and minutes; "14:05:30" has two and gets seconds as well; a text
    // without a colon is written as a date alone.
    const bool conHora = mostrado.contains(QLatin1Char(':'));
    const bool segundos = mostrado.count(QLatin1Char(':')) > 1;
    const QTime t = valor.time();
    // The integer division drops the milliseconds before the fraction is taken. For 06:30:00 it is
    // 23400 / 86400, about 0.2708.
    const double diaFraccion = (t.msecsSinceStartOfDay() / 1000) / 86400.0;
    // A time of day alone is the fraction of a day, as the sheet keeps times.
    if (valor.date() == FechaVacia() && conHora) {
        worksheet_write_number(hoja, fila, col, diaFraccion, segundos ? f.hora : f.horaMinutos);
        return;
    }
    // When the grid shows no time, the time goes in as zero, so the sheet does not keep hours that
    // the user never saw and that would make two equal-looking dates differ.
    const QDate d = valor.date();
    lxw_datetime dt{d.year(), d.month(), d.day(), conHora ? t.hour() : 0, conHora ? t.minute() : 0,
                    conHora ? double(t.second()) : 0.0};
    worksheet_write_datetime(hoja, fila, col, &dt, !conHora ? f.fecha : segundos ? f.fechaHora : f.fechaHoraMinutos);
}

// A cell that is a plain number goes to the sheet as a number, so that it sums there.
bool comoNumero(const QString& s, double& v)
{
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!numero.match(s).hasMatch()) return false;
    bool ok = false;
    v = s.toDouble(&ok);
    return ok;
}

// `destino` is RutaResuelta(ruta): what was checked is what is written.
QString hojaDeCalculo(const Tabla& t, const QString& ruta, const QString& destino, const QString& titulo)
{
    // libxlsxwriter writes to a path: a temporary one in the same folder, renamed when complete.
    QTemporaryFile temporal(QFileInfo(destino).path() + QStringLiteral("/.exportar_XXXXXX.xlsx"));
    // Opening the temporary file reserves a unique name, and closing it lets the library write to
    // that name. The object must live until the end of the function, because its destructor
    // deletes the file; after the rename there is nothing left under the old name to delete.
    if (!temporal.open()) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    const QByteArray nombre = QFile::encodeName(temporal.fileName());
    temporal.close();

    lxw_workbook* libro = workbook_new(nombre.constData());
    if (!libro) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    // A sheet name may have at most 31 characters, so a longer title is cut.
    const QByteArray hojaNombre = (titulo.isEmpty() ? QStringLiteral("Hoja1") : titulo.left(31)).toUtf8();
    lxw_worksheet* hoja = workbook_add_worksheet(libro, hojaNombre.constData());
    lxw_format* negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    FormatosFecha formatos;
    // Each pair joins the address of a member of `formatos` with its pattern, so a new format
    // needs a field in FormatosFecha and a pair here.
    for (auto [formato, patron] : {std::pair{&formatos.fecha, "dd/mm/yyyy"}, {&formatos.hora, "hh:mm:ss"}, {&formatos.horaMinutos, "hh:mm"},
                                   {&formatos.fechaHora, "dd/mm/yyyy hh:mm:ss"}, {&formatos.fechaHoraMinutos, "dd/mm/yyyy hh:mm"}}) {
        *formato = workbook_add_format(libro);
        format_set_num_format(*formato, patron);
    }
    for (int c = 0; c < t.titulos.size(); ++c)
        worksheet_write_string(hoja, 0, lxw_col_t(c), t.titulos[c].toUtf8().constData(), negrita);
    for (int f = 0; f < t.filas.size(); ++f)
        for (int c = 0; c < t.filas[f].size(); ++c) {
            double v = 0;
            QDateTime fecha;
            // Without separate values this is an invalid QVariant, and the cell is judged by its
            // text.
            const QVariant valor = t.valores.isEmpty() ? QVariant() : t.valores[f].value(c);
            const TipoCelda tipo = valor.isValid() ? tipoValor(valor, v, fecha) : TipoCelda::Texto;
            // Row 0 holds the titles, so the first row of data goes to row 1 of the sheet.
            const auto fila = lxw_row_t(f + 1);
            const auto col = lxw_col_t(c);
            if (tipo == TipoCelda::Numero) {
                worksheet_write_number(hoja, fila, col, v, nullptr);
            } else if (tipo == TipoCelda::Fecha) {
                escribirFecha(hoja, fila, col, fecha, t.filas[f][c], formatos);
            } else if (valor.isNull() && valor.isValid()) {
                // The condition asks for isValid too, because the invalid QVariant used when there
                // are no separate values also counts as null, and those cells must go on to the
                // tests of their text.
                continue; // NULL: an empty cell
            } else if (comoNumero(t.filas[f][c], v)) {
                worksheet_write_number(hoja, fila, col, v, nullptr);
            } else {
                worksheet_write_string(hoja, fila, col, t.filas[f][c].toUtf8().constData(), nullptr);
            }
        }
    // The library assembles and writes the file on closing, so a full disk or a similar failure
    // shows up here. The call also frees the workbook, and neither `libro` nor its formats may be
    // used afterwards.
    if (workbook_close(libro) != LXW_NO_ERROR) {
        QFile::remove(temporal.fileName());
        return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    }
    // QFile::rename refuses a name that is already taken, so the old file has to go first. By this
    // point the new workbook is complete on disk.
    QFile::remove(destino);
    if (!QFile::rename(temporal.fileName(), destino)) {
        QFile::remove(temporal.fileName());
        return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    }
    return {};
}

QString documento(const Tabla& t, const QString& ruta, const QString& destino, const QString& titulo)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    if (!titulo.isEmpty()) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        cursor.insertText(titulo, f);
        cursor.insertBlock();
    }
    QTextTableFormat formato;
    // A header row is repeated at the top of each page the table runs on to.
    formato.setHeaderRowCount(1);
    formato.setBorder(0.5);
    formato.setCellPadding(2);
    // One row more than the data, for the titles, and one column at least, because insertTable
    // makes no table out of zero columns.
    QTextTable* tabla = cursor.insertTable(int(t.filas.size()) + 1, qMax(1, int(t.titulos.size())), formato);
    QTextCharFormat negrita;
    negrita.setFontWeight(QFont::Bold);
    for (int c = 0; c < t.titulos.size(); ++c) tabla->cellAt(0, c).firstCursorPosition().insertText(t.titulos[c], negrita);
    for (int f = 0; f < t.filas.size(); ++f)
        for (int c = 0; c < t.filas[f].size(); ++c) tabla->cellAt(f + 1, c).firstCursorPosition().insertText(t.filas[f][c]);

    // The writer closes the device it writes to: it writes to memory, the file takes the bytes.
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    QTextDocumentWriter escritor(&memoria, "odf");
    if (!escritor.write(&doc)) return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    // QSaveFile keeps the bytes aside and replaces the destination only in commit(). After a short
    // write commit() is not reached, and a file that was already there stays as it was.
    QSaveFile archivo(destino);
    if (!archivo.open(QIODevice::WriteOnly)) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    if (archivo.write(memoria.data()) != memoria.data().size() || !archivo.commit())
        return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    return {};
}

// The suffix comes from the path as the user gave it, in any case, so "Ventas.XLSX" is a workbook.
// The check against the open database comes before any writer can touch the file. Messages name
// `ruta`, while the writers work on the resolved path.
QString escribir(const Tabla& t, const QString& ruta, const QString& titulo)
{
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (EsArchivoDeBaseAbierta(ruta)) return ruta + QStringLiteral(": es la base de datos en uso.");
    const QString destino = RutaResuelta(ruta);
    if (destino.isEmpty()) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    if (ext == QLatin1String("xlsx")) return hojaDeCalculo(t, ruta, destino, titulo);
    if (ext == QLatin1String("odt")) return documento(t, ruta, destino, titulo);
    return QStringLiteral("El tipo de archivo de %1 no se puede exportar.").arg(ruta);
}

} // namespace

// Takes every row and column in the model's own order, with no delegate and no separate values.
// The texts alone decide the cells: "12.5" goes to the sheet as a number, but a date goes as text.
QString ExportarModelo(const QAbstractItemModel& modelo, const QString& ruta, const QString& titulo)
{
    QVector<int> columnas, filas;
    for (int c = 0; c < modelo.columnCount(); ++c) columnas << c;
    for (int f = 0; f < modelo.rowCount(); ++f) filas << f;
    return escribir(leer(modelo, columnas, filas, [](const QModelIndex& i) { return i.data(Qt::DisplayRole).toString(); }), ruta,
                    titulo);
}

namespace {

// The visible columns in the order shown and the rows the grid shows, as the grid shows them.
Tabla tablaVisible(const QTableView& grid)
{
    // A grid without a model gives an empty table, which still exports or prints without rows.
    const QAbstractItemModel* m = grid.model();
    if (!m) return {};
    QVector<int> columnas, filas;
    const QHeaderView* h = grid.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // The header is walked by position on the screen and translated to the model's column. If
        // the user dragged column 2 to the front, v = 0 gives c = 2 and it is exported first.
        const int c = h->logicalIndex(v);
        if (!grid.isColumnHidden(c)) columnas << c;
    }
    for (int f = 0; f < m->rowCount(); ++f)
        if (!grid.isRowHidden(f)) filas << f;
    // The texts as the grid shows them, through its delegates.
    auto texto = [&grid](const QModelIndex& i) {
        // A delegate of another kind gives no text here, and the plain value is used. The C locale
        // offers the delegate a decimal point and no grouping, so a number such as "1234.5" keeps
        // a form that comoNumero recognises.
        const auto* d = qobject_cast<const QStyledItemDelegate*>(grid.itemDelegateForIndex(i));
        const QVariant v = i.data(Qt::DisplayRole);
        return d ? d->displayText(v, QLocale::c()) : v.toString();
    };
    Tabla t = leer(*m, columnas, filas, texto);
    // The values apart from the text only where the model keeps them so (a result grid).
    bool propios = false;
    // Only the first visible row is compared, and it decides for the whole table. An empty grid
    // skips the loop and leaves `valores` empty.
    for (int f = 0; f < std::min<int>(int(filas.size()), 1) && !propios; ++f)
        for (int c : columnas) {
            const QModelIndex i = m->index(filas[f], c);
            if (i.data(Qt::EditRole) != i.data(Qt::DisplayRole)) propios = true;
        }
    if (propios) {
        // Filled from the same two lists as the texts, so that valores[f][c] and filas[f][c] are
        // the same cell.
        t.valores.reserve(filas.size());
        for (int f : filas) {
            QVariantList fila;
            fila.reserve(columnas.size());
            for (int c : columnas) fila << m->index(f, c).data(Qt::EditRole);
            t.valores.append(fila);
        }
    }
    for (int c : columnas) {
        t.anchos << std::max(1, grid.columnWidth(c));
        // The first visible row speaks for its whole column, title included; without rows, or
        // without an alignment of its own, the column goes to the left.
        const QVariant a = filas.isEmpty() ? QVariant() : m->index(filas.first(), c).data(Qt::TextAlignmentRole);
        t.alineaciones << (a.isValid() ? Qt::Alignment(a.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return t;
}

} // namespace

QString ExportarGrid(const QTableView& grid, const QString& ruta, const QString& titulo)
{
    return escribir(tablaVisible(grid), ruta, titulo);
}

QString ElegirArchivoExportar(QWidget* padre, const QString& nombrePropuesto)
{
    return ElegirArchivoGuardar(padre, nombrePropuesto,
                                {{QStringLiteral("Archivos Excel (*.xlsx)"), QStringLiteral("xlsx")},
                                 {QStringLiteral("Archivos Word (*.odt)"), QStringLiteral("odt")}});
}

QString ElegirArchivoGuardar(QWidget* padre, const QString& nombrePropuesto, const QList<FormatoArchivo>& formatos)
{
    QString nombre = nombrePropuesto;
    // Slashes would be taken for folders, so a proposed name such as "Ventas 01/03/2024" becomes
    // "Ventas 01-03-2024".
    nombre.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const auto d = NuevoDialogoArchivo(padre);
    const QString carpeta = d->directory().absolutePath();
    d->setObjectName(QStringLiteral("dlgExportar"));
    d->setAcceptMode(QFileDialog::AcceptSave);
    QStringList filtros;
    for (const FormatoArchivo& f : formatos) filtros << f.filtro;
    d->setNameFilters(filtros);
    d->selectFile(QDir(carpeta).filePath(nombre));
    QString ruta = ArchivoElegido(*d);
    if (ruta.isEmpty()) return {};
    // The suffix is lowered before it is compared, so the suffixes in `formatos` must be given in
    // lower case and without the point.
    const QString sufijo = QFileInfo(ruta).suffix().toLower();
    // A name may hold points of its own ("Plan 1.5"): only the offered formats count as a suffix.
    for (const FormatoArchivo& f : formatos)
        if (sufijo == f.sufijo) return ruta;
    // "Plan 1.5" has the suffix "5", which is not on offer; with the .odt filter selected it
    // becomes "Plan 1.5.odt". If the dialog reports a filter that is not in the list, the first
    // format is used.
    const qsizetype elegido = filtros.indexOf(d->selectedNameFilter());
    // The name with its suffix is another file, checked again.
    ruta += QLatin1Char('.') + formatos.value(elegido < 0 ? 0 : elegido).sufijo;
    return RechazarArchivoDeBase(ruta) ? QString() : ruta;
}

namespace {

/// A text's lines drawn from `y` down, `alto` apart, in `ancho` from `x`.
void dibujarLineas(QPainter& pintor, const QStringList& lineas, qreal x, qreal y, qreal ancho, qreal alto, Qt::Alignment alineacion)
{
    // Only the horizontal part of the alignment is kept, since each line is centred in its own
    // strip. Text that is slightly too large for the strip is drawn whole, not cut.
    for (const QString& l : lineas) {
        pintor.drawText(QRectF(x, y, ancho, alto), int((alineacion & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextDontClip), l);
        y += alto;
    }
}

/// A grid wider than the upright page goes on the page turned, as the screen shows it.
void orientarPagina(const QTableView& grid, QPrinter& impresora)
{
    // A page that already lies on its side is left alone; this function only ever turns upright
    // pages.
    if (impresora.pageLayout().orientation() != QPageLayout::Portrait) return;
    const Tabla t = tablaVisible(grid);
    const QFont cuerpo(QFont(), &impresora);
    // The test is whether each value fits on one line. The margins must already be set, because
    // they decide the width of pageRect.
    if (!CabenEnUnaLinea(t.titulos, t.filas, cuerpo, &impresora, impresora.pageRect(QPrinter::DevicePixel).width()))
        impresora.setPageOrientation(QPageLayout::Landscape);
}

} // namespace

// Works in two passes: it first splits all cells into lines, measures the rows and shares them out
// among pages, and only then draws, because the footer needs the total number of pages. All
// measures use the painter's own device, so the same code serves the printer and the preview.
// Returns the number of pages drawn.
int DibujarGrid(const QTableView& grid, const OpcionesImpresionGrid& opciones, QPainter& pintor, const QRectF& area,
                const std::function<void()>& nuevaPagina)
{
    const Tabla t = tablaVisible(grid);
    const QPaintDevice* d = pintor.device();
    // Every value whole: the columns take the width their values need, text columns wrap, and
    // the font gets smaller where the page is still too narrow.
    const AjusteColumnas ajuste = AjustarColumnas(t.titulos, t.filas, pintor.font(), d, area.width(), opciones.puntosMinimos);
    const QFont cuerpo = ajuste.cuerpo;
    QFont titulos = cuerpo;
    titulos.setBold(true);
    const qreal linea = QFontMetricsF(cuerpo, d).height() * 1.2;
    const qreal lineaTitulo = QFontMetricsF(titulos, d).height() * 1.2;
    // Holds the column edges, one more than there are columns: from a left edge of 0, widths of
    // 100 and 200 give 0, 100, 300. Column c runs from x[c] to x[c + 1], and the text keeps
    // `margen` free on both sides.
    QVector<qreal> x{area.left()};
    for (qreal a : ajuste.anchos) x << x.last() + a;
    const qreal margen = ajuste.margen;
    // A column that AjustarColumnas marks as whole stays on one line; the others are split at the
    // inner width of the column. Titles are always allowed to split.
    auto lineasCelda = [&](int c, const QString& s, const QFont& f, bool entera) {
        if (entera) return QStringList{s};
        return PartirTexto(s, f, d, x[c + 1] - x[c] - 2 * margen);
    };

    const qreal altoLineaEncabezado = QFontMetricsF(opciones.fuenteEncabezado, d).height();
    const QStringList encabezado =
        opciones.encabezado.isEmpty() ? QStringList() : PartirTexto(opciones.encabezado, opciones.fuenteEncabezado, d, area.width());
    // The extra 0.6 of a line is the gap below the heading: two lines take up 2.6 line heights.
    const qreal altoEncabezado = encabezado.isEmpty() ? 0 : altoLineaEncabezado * (encabezado.size() + 0.6);
    const QFont fuentePie = opciones.fuentePie.value_or(cuerpo);
    const qreal altoLineaPie = QFontMetricsF(fuentePie, d).height();
    auto lineasPie = [&](int pagina, int paginas) { return PartirTexto(opciones.pie.arg(pagina).arg(paginas), fuentePie, d, area.width()); };
    // The footer's room is the widest page number's.
    const qreal altoPie = opciones.pie.isEmpty() ? 0 : altoLineaPie * (lineasPie(99999, 99999).size() + 0.6);

    QVector<QStringList> celdasTitulo;
    int lineasTitulo = 1;
    for (int c = 0; c < t.titulos.size(); ++c) {
        celdasTitulo << lineasCelda(c, t.titulos[c], titulos, false);
        lineasTitulo = std::max(lineasTitulo, int(celdasTitulo.last().size()));
    }
    const qreal altoTitulos = lineasTitulo * lineaTitulo;
    QVector<QVector<QStringList>> celdas;
    QVector<qreal> altos;
    for (const QStringList& fila : t.filas) {
        QVector<QStringList> f;
        // The tallest cell sets the height of the row: cells of 1, 3 and 2 lines make a row of 3
        // lines. An empty row still takes one.
        int n = 1;
        for (int c = 0; c < fila.size(); ++c) {
            f << lineasCelda(c, fila[c], cuerpo, ajuste.enteras.value(c));
            n = std::max(n, int(f.last().size()));
        }
        celdas << f;
        altos << n * linea;
    }
    // The rows each page takes: as many whole rows as its body holds, one at least.
    const qreal cuerpoPagina = area.height() - altoEncabezado - altoPie - altoTitulos;
    // Holds the first row of each page. With room for 100 and rows of 40, 40 and 40, the third
    // would reach 120, so the starts are 0 and 2. The test f > inicios.last() gives a row taller
    // than the page a page to itself instead of opening empty ones. Without rows there is still
    // one page, with its titles.
    QVector<int> inicios{0};
    qreal usado = 0;
    for (int f = 0; f < altos.size(); ++f) {
        if (f > inicios.last() && usado + altos[f] > cuerpoPagina) {
            inicios << f;
            usado = 0;
        }
        usado += altos[f];
    }
    const int paginas = int(inicios.size());

    for (int p = 0; p < paginas; ++p) {
        // The caller has the first page ready, so a new one is asked for only between pages. A
        // painter without pages may pass an empty function.
        if (p > 0 && nuevaPagina) nuevaPagina();
        qreal y = area.top();
        if (!encabezado.isEmpty()) {
            pintor.setFont(opciones.fuenteEncabezado);
            dibujarLineas(pintor, encabezado, area.left(), y, area.width(), altoLineaEncabezado, Qt::AlignLeft);
            y += altoEncabezado;
        }
        pintor.setFont(titulos);
        for (int c = 0; c < celdasTitulo.size(); ++c)
            dibujarLineas(pintor, celdasTitulo[c], x[c] + margen, y, x[c + 1] - x[c] - 2 * margen, lineaTitulo, t.alineaciones.value(c));
        y += altoTitulos;
        pintor.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        pintor.setFont(cuerpo);
        // The last page has no next start and runs to the end of the rows.
        const int hasta = p + 1 < paginas ? inicios[p + 1] : int(celdas.size());
        // The height is added before f moves on, so y advances by the row just drawn.
        for (int f = inicios[p]; f < hasta; y += altos[f], ++f)
            for (int c = 0; c < celdas[f].size(); ++c)
                dibujarLineas(pintor, celdas[f][c], x[c] + margen, y, x[c + 1] - x[c] - 2 * margen, linea, t.alineaciones.value(c));
        // The footer is placed up from the bottom of the area, so it stands at the same height on
        // a last page with few rows.
        if (!opciones.pie.isEmpty()) {
            pintor.setFont(fuentePie);
            const QStringList pie = lineasPie(p + 1, paginas);
            dibujarLineas(pintor, pie, area.left(), area.bottom() - altoLineaPie * pie.size(), area.width(), altoLineaPie,
                          opciones.alineacionPie);
        }
    }
    return paginas;
}

// Returns the number of pages, or 0 when the printer cannot be started. The margins go first,
// because both the decision to turn the page and the drawing area depend on them.
int ImprimirGrid(const QTableView& grid, const OpcionesImpresionGrid& opciones, QPrinter& impresora)
{
    impresora.setPageMargins(opciones.margenes, QPageLayout::Millimeter);
    if (opciones.girarSiNoCabe) orientarPagina(grid, impresora);
    QPainter pintor;
    if (!pintor.begin(&impresora)) return 0;
    // The painter's origin is already the corner inside the margins, so the area starts at 0,0 and
    // takes only its size from pageRect.
    const QRectF area(QPointF(0, 0), impresora.pageRect(QPrinter::DevicePixel).size());
    const int paginas = DibujarGrid(grid, opciones, pintor, area, [&impresora] { impresora.newPage(); });
    pintor.end();
    return paginas;
}

bool VistaPreviaGrid(const QTableView& grid, const OpcionesImpresionGrid& opciones, QWidget* padre)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageMargins(opciones.margenes, QPageLayout::Millimeter);
    // The page is turned once, before the user sees it: the page set-up's choice and the
    // preview's own buttons then stand.
    if (opciones.girarSiNoCabe) orientarPagina(grid, impresora);
    if (opciones.configurarPagina) {
        QPageSetupDialog configurar(&impresora, padre);
        configurar.setObjectName(QStringLiteral("dlgConfigurarPagina"));
        // Cancelling the page set-up cancels the preview as well, and false tells the caller so.
        if (MostrarModal(configurar) != QDialog::Accepted) return false;
    }
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setObjectName(QStringLiteral("dlgVistaPrevia"));
    if (!opciones.titulo.isEmpty()) vista.setWindowTitle(opciones.titulo);
    OpcionesImpresionGrid comoQuedo = opciones;
    // The preview asks for the pages again whenever its settings change. With the flag still on,
    // ImprimirGrid would turn the page back each time the user chose it upright.
    comoQuedo.girarSiNoCabe = false;
    // The options are copied into the handler, but the grid is only referred to; it must stay
    // alive while the preview is open.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&grid, comoQuedo](QPrinter* p) { ImprimirGrid(grid, comoQuedo, *p); });
    MostrarModal(vista);
    // True means that the preview was shown, not that anything was printed.
    return true;
}

} // namespace zelbo
