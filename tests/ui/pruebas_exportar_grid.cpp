// The pieces every grid export and grid preview shares: the one save dialog, and the grid drawn
// page by page as a preview or a printer shows it.

#include "core/Globales.h"
#include "support/DialogosGuion.h"
#include "support/SuperficieGrabadora.h"
#include "ui/ExportarGrid.h"
#include "ui/Pantalla.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

// What the user does in the save dialog: the name typed, the format chosen, or Esc.
struct CasoArchivo {
    const char* nombre;
    bool word;
    bool cancelar;
    const char* esperado; ///< relative to the data folder; empty when nothing is exported
};

TEST(ElegirArchivoExportar, PropuestaYSufijoDelFormato)
{
    QTemporaryDir dir;
    stRutaDatos = dir.path() + QLatin1Char('/');
    const CasoArchivo casos[] = {
        {"Plan", false, false, "Plan.xlsx"},
        {"Plan", true, false, "Plan.odt"},
        // A point of the name itself is not a suffix.
        {"Plan 1.5_Productos", false, false, "Plan 1.5_Productos.xlsx"},
        {"Lista.ODT", false, false, "Lista.ODT"},
        {"Plan", false, true, ""},
    };
    for (const CasoArchivo& c : casos) {
        SCOPED_TRACE(c.nombre);
        prueba::DialogosGuion guion;
        QString propuesto, carpeta;
        guion.alAbrir([&](QDialog& d) {
            auto& f = dynamic_cast<QFileDialog&>(d);
            propuesto = f.selectedFiles().value(0);
            carpeta = f.directory().absolutePath();
            EXPECT_EQ(f.nameFilters(), QStringList({QStringLiteral("Archivos Excel (*.xlsx)"), QStringLiteral("Archivos Word (*.odt)")}));
            EXPECT_EQ(f.acceptMode(), QFileDialog::AcceptSave);
            if (c.cancelar) return int(QDialog::Rejected);
            if (c.word) f.selectNameFilter(f.nameFilters().at(1));
            f.selectFile(dir.filePath(QString::fromUtf8(c.nombre)));
            return int(QDialog::Accepted);
        });
        const QString ruta = ElegirArchivoExportar(nullptr, QStringLiteral("Comisión/Mayo"));
        EXPECT_EQ(carpeta, QDir(dir.path()).absolutePath());
        EXPECT_EQ(QFileInfo(propuesto).fileName(), QStringLiteral("Comisión-Mayo"));
        EXPECT_EQ(ruta, *c.esperado ? dir.filePath(QString::fromUtf8(c.esperado)) : QString());
        EXPECT_EQ(guion.modales, QStringList{QStringLiteral("dlgExportar")});
    }
    stRutaDatos.clear();
}

// A grid of `filas` rows: code, name (hidden), amount; the amount column moved before the code.
class GridImpreso : public ::testing::Test {
protected:
    void SetUp() override
    {
        modelo.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("IdOculto"), QStringLiteral("Monto")});
        for (int i = 1; i <= 30; ++i)
            modelo.appendRow({new QStandardItem(QStringLiteral("C%1").arg(i)), new QStandardItem(QString::number(i)),
                              new QStandardItem(QStringLiteral("%1.00").arg(i * 10))});
        filtro.setSourceModel(&modelo);
        grid.setModel(&filtro);
        grid.setColumnHidden(1, true);
        grid.horizontalHeader()->moveSection(2, 0);
        opciones.encabezado = QStringLiteral("Empresa       Puntos asignados por Producto");
        opciones.fuenteEncabezado.setBold(true);
        opciones.fuenteEncabezado.setPointSize(11);
    }
    QStandardItemModel modelo;
    FiltroGrid filtro;
    QTableView grid;
    OpcionesImpresionGrid opciones;
};

// Each page repeats the header and the titles, shows the rows the grid shows in its column
// order, and ends with its number among all of them.
TEST_F(GridImpreso, PaginasConEncabezadoTitulosYPie)
{
    filtro.setFiltro(0, QStringLiteral("C1")); // C1, C10..C19: 11 rows
    prueba::SuperficieGrabadora hoja(600, 400);
    QPainter p(&hoja);
    const int paginas = DibujarGrid(grid, opciones, p, QRectF(20, 20, 560, 200), [&hoja] { hoja.nuevaPagina(); });
    p.end();
    ASSERT_EQ(paginas, hoja.paginas());
    ASSERT_GE(paginas, 2);
    QStringList filas;
    for (int i = 0; i < paginas; ++i) {
        SCOPED_TRACE(i);
        const QStringList t = hoja.textosDe(i);
        ASSERT_GE(t.size(), 4);
        EXPECT_EQ(t.value(0), opciones.encabezado);
        EXPECT_EQ(t.mid(1, 2), QStringList({QStringLiteral("Monto"), QStringLiteral("Código")}));
        EXPECT_EQ(t.last(), QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas));
        filas << t.mid(3, t.size() - 4);
    }
    QStringList esperadas;
    for (int i : {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) esperadas << QStringLiteral("%1.00").arg(i * 10) << QStringLiteral("C%1").arg(i);
    EXPECT_EQ(filas, esperadas);
}

// An empty grid still prints one page with its titles; no footer when none is asked for.
TEST_F(GridImpreso, GridVacioUnaPagina)
{
    filtro.setFiltro(0, QStringLiteral("X"));
    opciones.pie.clear();
    prueba::SuperficieGrabadora hoja;
    QPainter p(&hoja);
    EXPECT_EQ(DibujarGrid(grid, opciones, p, QRectF(0, 0, 800, 1000), [&hoja] { hoja.nuevaPagina(); }), 1);
    p.end();
    EXPECT_EQ(hoja.textosDe(0), QStringList({opciones.encabezado, QStringLiteral("Monto"), QStringLiteral("Código")}));
}

// On a printer (a PDF file here) the pages come out as drawn.
TEST_F(GridImpreso, ImpresoEnPdf)
{
    QTemporaryDir dir;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(dir.filePath(QStringLiteral("grid.pdf")));
    impresora.setPageSize(QPageSize(QPageSize::A6));
    const int paginas = ImprimirGrid(grid, opciones, impresora);
    ASSERT_GE(paginas, 2);
    QFile pdf(impresora.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(pdf.readAll());
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), paginas);
}

// The preview comes after the page set-up when asked for; cancelling the set-up cancels it.
TEST_F(GridImpreso, VistaPreviaTrasConfigurarPagina)
{
    opciones.configurarPagina = true;
    {
        prueba::DialogosGuion guion;
        guion.alAbrir([](QDialog& d) {
            EXPECT_NE(dynamic_cast<QPageSetupDialog*>(&d), nullptr);
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(VistaPreviaGrid(grid, opciones, nullptr));
        EXPECT_EQ(guion.modales, QStringList{QStringLiteral("dlgConfigurarPagina")});
    }
    prueba::DialogosGuion guion;
    int paginas = 0;
    guion.alAbrir([](QDialog&) { return int(QDialog::Accepted); });
    guion.alAbrir([&paginas](QDialog& d) {
        auto* w = d.findChild<QPrintPreviewWidget*>();
        EXPECT_NE(w, nullptr);
        if (w) {
            w->updatePreview();
            paginas = w->pageCount();
        }
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(VistaPreviaGrid(grid, opciones, nullptr));
    EXPECT_EQ(guion.modales, QStringList({QStringLiteral("dlgConfigurarPagina"), QStringLiteral("dlgVistaPrevia")}));
    EXPECT_GE(paginas, 1);
}

} // namespace
