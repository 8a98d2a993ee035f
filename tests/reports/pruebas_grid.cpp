// The result grid: columns by kind alike on both databases, the columns kept out of sight,
// remembered widths, the extended filter row, sorting, bold "Total" cells and Ctrl+C; and the
// synchronisation screen's copy, set apart by its options.

#include "PruebaReportes.h"
#include "support/ColumnasPrueba.h"

#include "core/Conversion.h"
#include "core/Registro.h"
#include "reports/GridResultado.h"
#include "search/Agrupar.h"
#include "ui/Pantalla.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

class Grid : public prueba::PruebaReportes {
protected:
    void TearDown() override
    {
        for (const char* sub : {"Reportes\\Caja", "Reportes\\Cuentas", "Sincro\\Productos"})
            for (const char* v : {"Monto", "Número", "IdVenta", "Producto"}) GuardarRegistro(QString::fromUtf8(v), QString(), 3, QString::fromLatin1(sub));
        PruebaReportes::TearDown();
    }
    /// Shows `sql` in the grid as a new result of `categoria`.
    static void mostrar(GridResultado& g, const QString& sql, const TiposColumnas& tipos = {}, const QStringList& costos = {},
                        const QString& categoria = QStringLiteral("Caja"))
    {
        g.Preparar();
        QSqlQuery q = EjecutarSql(sql);
        g.modelo()->cargar(q);
        g.Mostrar(categoria, tipos, costos);
    }
    static int columna(const GridResultado& g, const char* titulo) { return g.modelo()->indiceColumna(QString::fromUtf8(titulo)); }
    static QStringList columnaMostrada(const GridResultado& g, const char* titulo)
    {
        QStringList r;
        const int c = columna(g, titulo);
        for (int f = 0; f < int(g.FilasMostradas().size()); ++f) r << g.Texto(f, c);
        return r;
    }
    static void filtrar(GridResultado& g, const char* titulo, const QString& texto)
    {
        QLineEdit* celda = g.filaFiltro()->celda(columna(g, titulo));
        ASSERT_NE(celda, nullptr);
        celda->setFocus();
        celda->selectAll();
        if (texto.isEmpty()) QTest::keyClick(celda, Qt::Key_Delete);
        else QTest::keyClicks(celda, texto);
    }
    static void clicEncabezado(GridResultado& g, int c, Qt::KeyboardModifiers mods = {})
    {
        QHeaderView* h = g.dgrRpt->horizontalHeader();
        // A user clicks a header the screen has laid out.
        QApplication::processEvents();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
};

const QString kColumnas = QStringLiteral(
    "SELECT 7 AS \"IdCliente\", 'Café' AS \"Producto\", 100 AS \"Monto\", 2.5 AS \"Cantidad\", 4 AS \"Existencia\", "
    "12.5 AS \"Costo\", 30 AS \"Costo Total\", 2.5 AS \"P/Unitario\", 0.5 AS \"Valor Comisión\", 1.5 AS \"Comision\", "
    "1234.5 AS \"Total\", '2024-03-05' AS \"Fecha\", '14:30' AS \"Hora\", 'L-1' AS \"Lote\", 12 AS \"UBase\", "
    "3 AS \"DerCantidad\", 1 AS \"Fraccion\", 'Largo' AS \"Observaciones\"");

const TiposColumnas kTipos = {{"Monto", TipoColumna::Dinero},   {"Cantidad", TipoColumna::Cantidad},
                              {"Existencia", TipoColumna::Entero}, {"Costo", TipoColumna::Dinero},
                              {"Costo Total", TipoColumna::Dinero}, {"Fecha", TipoColumna::Fecha},
                              {"Hora", TipoColumna::Hora},       {"Observaciones", TipoColumna::TextoLargo}};

// Each column as its kind shows it, alike on both databases (a whole amount is an integer to the
// embedded database, a decimal to the server); columns without a kind show by their values'
// type and caption. Keys, lots and units switched off, and cost for a user who may not see it,
// stay out of sight.
TEST_P(Grid, ColumnasPorTipo)
{
    stFormatoPrecio = QStringLiteral("0.00");
    stFormatoPorcentaje = QStringLiteral("0.00");
    GridResultado g;
    g.show();
    mostrar(g, kColumnas, kTipos, {QStringLiteral("Costo"), QStringLiteral("Costo Total")});
    const struct {
        const char* titulo;
        const char* texto;
        int ancho; ///< 0: hidden
        Qt::Alignment alineacion;
    } casos[] = {
        {"IdCliente", "7", 0, Qt::AlignRight},
        {"Producto", "Café", 225, Qt::AlignLeft},
        {"Monto", "Q 100.00", 100, Qt::AlignRight},
        {"Cantidad", "2.5", 100, Qt::AlignRight},
        {"Existencia", "4", 60, Qt::AlignRight},
        {"Costo", "Q12.50", 100, Qt::AlignRight},
        {"Costo Total", "Q 30.00", 100, Qt::AlignRight},
        {"P/Unitario", "Q2.50", 100, Qt::AlignRight},
        {"Valor Comisión", "0.50", 100, Qt::AlignRight},
        {"Comision", "1.5", 100, Qt::AlignRight},
        {"Total", "Q 1,234.50", 100, Qt::AlignRight},
        {"Fecha", "05/Mar/2024", 70, Qt::AlignHCenter},
        {"Hora", "14:30:00", 60, Qt::AlignHCenter},
        {"Lote", "L-1", 0, Qt::AlignLeft},
        {"UBase", "12", 0, Qt::AlignRight},
        {"DerCantidad", "3", 0, Qt::AlignRight},
        {"Fraccion", "1", 0, Qt::AlignRight},
        {"Observaciones", "Largo", 225, Qt::AlignLeft},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const int col = columna(g, c.titulo);
        ASSERT_GE(col, 0);
        EXPECT_EQ(g.Texto(0, col), QString::fromUtf8(c.texto));
        EXPECT_EQ(g.dgrRpt->isColumnHidden(col), c.ancho == 0);
        if (c.ancho) { EXPECT_EQ(g.dgrRpt->columnWidth(col), c.ancho); }
        const auto alineacion = Qt::Alignment(g.filtro()->index(0, col).data(Qt::TextAlignmentRole).toInt());
        EXPECT_TRUE(alineacion & c.alineacion);
    }

    // Lots and units on show their columns; a user who may not see costs loses both cost columns.
    blLotes = blUnidades = true;
    usuario(2, QStringLiteral("Cajero"), 0);
    mostrar(g, kColumnas, kTipos, {QStringLiteral("Costo"), QStringLiteral("Costo Total")});
    for (const char* t : {"Lote", "UBase", "DerCantidad", "Fraccion"}) EXPECT_FALSE(g.dgrRpt->isColumnHidden(columna(g, t))) << t;
    for (const char* t : {"Costo", "Costo Total", "IdCliente"}) EXPECT_TRUE(g.dgrRpt->isColumnHidden(columna(g, t))) << t;
    usuario(3, QStringLiteral("Supervisor"), 1);
    mostrar(g, kColumnas, kTipos, {QStringLiteral("Costo"), QStringLiteral("Costo Total")});
    EXPECT_FALSE(g.dgrRpt->isColumnHidden(columna(g, "Costo")));
    EXPECT_TRUE(g.ColumnaCantidad());
}

// A date column without a kind whose first row holds only a time of day shows times.
TEST_P(Grid, HorasSinTipo)
{
    GridResultado g;
    g.show();
    g.Preparar();
    g.modelo()->definir({{QStringLiteral("Hora"), lista::TipoCampo::Fecha}});
    g.modelo()->agregarFila({QDateTime(FechaVacia(), QTime(9, 5, 7))});
    g.modelo()->agregarFila({QDateTime(QDate(2024, 3, 5), QTime(10, 0))});
    g.modelo()->terminarCarga();
    g.Mostrar(QStringLiteral("Caja"), {}, {});
    EXPECT_EQ(g.Texto(0, 0), QStringLiteral("09:05:07"));
    EXPECT_EQ(g.dgrRpt->columnWidth(0), 60);
}

// A width the user gives a column is kept under the window and category, and used by every
// report of that category with a column of that caption; "0" hides; a stored width never shows a
// column a rule hides; another category keeps its own.
TEST_P(Grid, AnchosRecordados)
{
    venta(QDate(2024, 3, 5), 20);
    GridResultado g;
    g.show();
    const QString sql = QStringLiteral("SELECT IdVenta AS \"IdVenta\", NDoc AS \"Número\", Monto AS \"Monto\" FROM Ventas");
    mostrar(g, sql, {{"Monto", TipoColumna::Dinero}});
    EXPECT_EQ(LeerRegistro(QStringLiteral("Monto"), 3, QStringLiteral("Reportes\\Caja")), QString());
    g.dgrRpt->setColumnWidth(2, 120);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Monto"), 3, QStringLiteral("Reportes\\Caja")), QString());
    prueba::ArrastrarColumna(g.dgrRpt, 2, 150);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Monto"), 3, QStringLiteral("Reportes\\Caja")), QStringLiteral("150"));
    GuardarRegistro(QStringLiteral("Número"), QStringLiteral("0"), 3, QStringLiteral("Reportes\\Caja"));
    GuardarRegistro(QStringLiteral("IdVenta"), QStringLiteral("80"), 3, QStringLiteral("Reportes\\Caja"));

    mostrar(g, QStringLiteral("SELECT Monto AS \"Monto\", IdVenta AS \"IdVenta\", NDoc AS \"Número\" FROM Ventas"),
            {{"Monto", TipoColumna::Dinero}});
    EXPECT_EQ(g.dgrRpt->columnWidth(0), 150);
    EXPECT_TRUE(g.dgrRpt->isColumnHidden(1));
    EXPECT_TRUE(g.dgrRpt->isColumnHidden(2));
    EXPECT_EQ(g.ColumnasVisibles(), QList<int>{0});

    mostrar(g, sql, {{"Monto", TipoColumna::Dinero}}, {}, QStringLiteral("Cuentas"));
    EXPECT_EQ(g.dgrRpt->columnWidth(2), 100);
    EXPECT_FALSE(g.dgrRpt->isColumnHidden(1));
}

// The extended filter row, cell by cell as the user types: numbers alone or after a comparison,
// dates, text from its start with "*" for anything; what a column cannot take asks for
// nothing; a filter that matches no row shows them all again.
TEST_P(Grid, FiltroExtendido)
{
    GridResultado g;
    g.show();
    mostrar(g, QStringLiteral("SELECT 1 AS \"N\", 'abc' AS \"Texto\", '2024-03-05' AS \"Fecha\", 10.5 AS \"Monto\" "
                              "UNION ALL SELECT 5, 'abd', '2024-03-06', 100 "
                              "UNION ALL SELECT 9, 'xbc', '2024-03-05', 250.25 ORDER BY 1"),
            {{"Fecha", TipoColumna::Fecha}, {"Monto", TipoColumna::Dinero}});
    EXPECT_TRUE(g.filaFiltro()->isVisible());
    const struct {
        const char* columna;
        const char* texto;
        QStringList filas; ///< the "N" shown
        bool filtrado;
    } casos[] = {
        {"N", "<=5", {"1", "5"}, true},
        {"N", "5", {"5"}, true},
        {"N", "<>5", {"1", "9"}, true},
        {"N", "abc", {"1", "5", "9"}, true},
        {"Texto", "ab", {"1", "5"}, true},
        {"Texto", "AB", {"1", "5"}, true},
        {"Texto", "*", {"1", "5", "9"}, false},
        {"Texto", "*bc", {"1", "9"}, true},
        {"Texto", "a*d", {"5"}, true},
        {"Texto", "b", {"1", "5", "9"}, false},
        {"Fecha", "05/03/2024", {"1", "9"}, true},
        {"Fecha", "marzo", {"1", "5", "9"}, true},
        {"Monto", ">=100", {"5", "9"}, true},
        {"Monto", "250.25", {"9"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + c.texto);
        filtrar(g, c.columna, QString::fromUtf8(c.texto));
        EXPECT_EQ(columnaMostrada(g, "N"), c.filas);
        EXPECT_EQ(g.Filtrado(), c.filtrado);
        filtrar(g, c.columna, QString());
    }
    EXPECT_FALSE(g.Filtrado());

    // Enter on a data cell filters by its value; Enter in the filter row tells the totals.
    int avisos = 0;
    QObject::connect(&g, &GridResultado::filtroCambiado, &g, [&avisos] { ++avisos; });
    g.dgrRpt->setFocus();
    g.dgrRpt->setCurrentIndex(g.filtro()->index(1, columna(g, "Monto")));
    QTest::keyClick(g.dgrRpt, Qt::Key_Return);
    EXPECT_EQ(g.filaFiltro()->celda(columna(g, "Monto"))->text(), QStringLiteral("100"));
    EXPECT_EQ(columnaMostrada(g, "N"), QStringList{"5"});
    EXPECT_GT(avisos, 0);
    avisos = 0;
    QTest::keyClick(g.filaFiltro()->celda(columna(g, "Monto")), Qt::Key_Return);
    EXPECT_EQ(avisos, 1);
}

// A header click sorts by its column; with Ctrl it adds a further key. "Total" cells are bold and
// Ctrl+C copies the current cell.
TEST_P(Grid, OrdenNegritaYCopia)
{
    GridResultado g;
    g.resize(800, 400);
    g.show();
    mostrar(g, QStringLiteral("SELECT 'b' AS \"Grupo\", 2 AS \"N\", 'x' AS \"Número\" UNION ALL SELECT 'a', 3, 'Total' "
                              "UNION ALL SELECT 'b', 1, 'y' UNION ALL SELECT 'a', 1, 'z'"));
    clicEncabezado(g, 1);
    EXPECT_EQ(columnaMostrada(g, "N"), (QStringList{"1", "1", "2", "3"}));
    clicEncabezado(g, 0);
    clicEncabezado(g, 1, Qt::ControlModifier);
    EXPECT_EQ(columnaMostrada(g, "Grupo"), (QStringList{"a", "a", "b", "b"}));
    EXPECT_EQ(columnaMostrada(g, "N"), (QStringList{"1", "3", "1", "2"}));

    const int c = columna(g, "Número");
    EXPECT_TRUE(g.filtro()->index(1, c).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g.filtro()->index(0, c).data(Qt::FontRole).value<QFont>().bold());
    g.dgrRpt->setFocus();
    g.dgrRpt->setCurrentIndex(g.filtro()->index(1, c));
    QTest::keyClick(g.dgrRpt, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Total"));
}

// The synchronisation screen's copy: lots always shown, units by presentations alone, amounts
// unformatted but for the price columns, Enter on a data cell does nothing, widths under "Sincro".
TEST_P(Grid, CopiaDeSincronizacion)
{
    OpcionesGrid o;
    o.ventana = QStringLiteral("Sincro");
    o.ocultarLotes = false;
    o.unidadesSoloDerivados = true;
    o.formatosPorTitulo = false;
    o.filtrarPorCelda = false;
    o.columnaCantidad = false;
    blUnidades = true;
    GridResultado g(o);
    g.show();
    mostrar(g, kColumnas, kTipos, {}, QStringLiteral("Productos"));
    EXPECT_FALSE(g.dgrRpt->isColumnHidden(columna(g, "Lote")));
    EXPECT_TRUE(g.dgrRpt->isColumnHidden(columna(g, "UBase")));
    EXPECT_EQ(g.Texto(0, columna(g, "Monto")), QStringLiteral("100"));
    EXPECT_EQ(g.Texto(0, columna(g, "Costo")), QStringLiteral("Q12.50"));
    EXPECT_FALSE(g.ColumnaCantidad());
    g.dgrRpt->setFocus();
    g.dgrRpt->setCurrentIndex(g.filtro()->index(0, columna(g, "Producto")));
    QTest::keyClick(g.dgrRpt, Qt::Key_Return);
    EXPECT_EQ(g.filaFiltro()->celda(columna(g, "Producto"))->text(), QString());
    prueba::ArrastrarColumna(g.dgrRpt, columna(g, "Producto"), 140);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Producto"), 3, QStringLiteral("Sincro\\Productos")), QStringLiteral("140"));
}

ZELBO_INSTANCIAR_BD(Grid);

} // namespace
