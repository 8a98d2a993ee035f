#include "ui/ExportarGrid.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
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
#include <xlsxwriter.h>

namespace zelbo {

namespace {

struct Tabla {
    QStringList titulos;
    QVector<QStringList> filas;
};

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

// A cell that is a plain number goes to the sheet as a number, so that it sums there.
bool comoNumero(const QString& s, double& v)
{
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!numero.match(s).hasMatch()) return false;
    bool ok = false;
    v = s.toDouble(&ok);
    return ok;
}

QString hojaDeCalculo(const Tabla& t, const QString& ruta, const QString& titulo)
{
    // libxlsxwriter writes to a path: a temporary one in the same folder, renamed when complete.
    QTemporaryFile temporal(QFileInfo(ruta).absolutePath() + QStringLiteral("/.exportar_XXXXXX.xlsx"));
    if (!temporal.open()) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    const QByteArray nombre = QFile::encodeName(temporal.fileName());
    temporal.close();

    lxw_workbook* libro = workbook_new(nombre.constData());
    if (!libro) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    const QByteArray hojaNombre = (titulo.isEmpty() ? QStringLiteral("Hoja1") : titulo.left(31)).toUtf8();
    lxw_worksheet* hoja = workbook_add_worksheet(libro, hojaNombre.constData());
    lxw_format* negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    for (int c = 0; c < t.titulos.size(); ++c)
        worksheet_write_string(hoja, 0, lxw_col_t(c), t.titulos[c].toUtf8().constData(), negrita);
    for (int f = 0; f < t.filas.size(); ++f)
        for (int c = 0; c < t.filas[f].size(); ++c) {
            double v = 0;
            if (comoNumero(t.filas[f][c], v)) worksheet_write_number(hoja, lxw_row_t(f + 1), lxw_col_t(c), v, nullptr);
            else worksheet_write_string(hoja, lxw_row_t(f + 1), lxw_col_t(c), t.filas[f][c].toUtf8().constData(), nullptr);
        }
    if (workbook_close(libro) != LXW_NO_ERROR) {
        QFile::remove(temporal.fileName());
        return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    }
    QFile::remove(ruta);
    if (!QFile::rename(temporal.fileName(), ruta)) {
        QFile::remove(temporal.fileName());
        return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    }
    return {};
}

QString documento(const Tabla& t, const QString& ruta, const QString& titulo)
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
    formato.setHeaderRowCount(1);
    formato.setBorder(0.5);
    formato.setCellPadding(2);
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
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return QStringLiteral("No se puede crear el archivo %1.").arg(ruta);
    if (archivo.write(memoria.data()) != memoria.data().size() || !archivo.commit())
        return QStringLiteral("No se puede escribir el archivo %1.").arg(ruta);
    return {};
}

QString escribir(const Tabla& t, const QString& ruta, const QString& titulo)
{
    const QString ext = QFileInfo(ruta).suffix().toLower();
    if (ext == QLatin1String("xlsx")) return hojaDeCalculo(t, ruta, titulo);
    if (ext == QLatin1String("odt")) return documento(t, ruta, titulo);
    return QStringLiteral("El tipo de archivo de %1 no se puede exportar.").arg(ruta);
}

} // namespace

QString ExportarModelo(const QAbstractItemModel& modelo, const QString& ruta, const QString& titulo)
{
    QVector<int> columnas, filas;
    for (int c = 0; c < modelo.columnCount(); ++c) columnas << c;
    for (int f = 0; f < modelo.rowCount(); ++f) filas << f;
    return escribir(leer(modelo, columnas, filas, [](const QModelIndex& i) { return i.data(Qt::DisplayRole).toString(); }), ruta,
                    titulo);
}

QString ExportarGrid(const QTableView& grid, const QString& ruta, const QString& titulo)
{
    const QAbstractItemModel* m = grid.model();
    if (!m) return escribir({}, ruta, titulo);
    QVector<int> columnas, filas;
    const QHeaderView* h = grid.horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!grid.isColumnHidden(c)) columnas << c;
    }
    for (int f = 0; f < m->rowCount(); ++f)
        if (!grid.isRowHidden(f)) filas << f;
    // The texts as the grid shows them, through its delegates.
    auto texto = [&grid](const QModelIndex& i) {
        const auto* d = qobject_cast<const QStyledItemDelegate*>(grid.itemDelegateForIndex(i));
        const QVariant v = i.data(Qt::DisplayRole);
        return d ? d->displayText(v, QLocale::c()) : v.toString();
    };
    return escribir(leer(*m, columnas, filas, texto), ruta, titulo);
}

} // namespace zelbo
