// The printed report: every title of every category, generated on the screen and printed from
// its preview to PDF, carries each amount, number and date of its grid whole, and each word of
// its texts; the total under the grid too. Read back with pdftotext.

#include "AyudasPantalla.h"
#include "TiendaReportes.h"

#include "core/Registro.h"
#include "reports/frmReportes.h"
#include "support/DialogosGuion.h"
#include "support/VistaPreviaPdf.h"
#include "ui/AjusteColumnas.h"

#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

class ReporteImpreso : public prueba::TiendaReportes {
protected:
    void SetUp() override
    {
        TiendaReportes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        GuardarRegistro(QStringLiteral("Company"), QStringLiteral("Tienda Central"), 1);
        // Amounts of a real shop's size and a client's long name, as the counter stores them.
        for (const char* s : {"INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado, IdPVenta, Comision) VALUES (1, 'Ana', 'Ruiz', 1, 0, 5)",
                              "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, Codigo) "
                              "VALUES (5, 2, 'CONSUMIDOR FINAL', 'DE LA TIENDA', 'Calle Real 12', '1234567-8', '5555-1234', 1, 'C5')"})
            EjecutarSql(QString::fromUtf8(s));
        int linea = 1;
        for (const auto& [dia, monto] : {std::pair{2, 1234567.89}, std::pair{15, 98765.43}, std::pair{28, 7.5}}) {
            const int v = venta(QDate(2024, 3, dia), monto, monto / 100);
            EjecutarSql(QStringLiteral("UPDATE Ventas SET IdDocRg = 2, IdCliente = 5, NDoc = ? WHERE IdVenta = ?"), {QString::number(v), v});
            EjecutarSql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (?, 1)"), {v});
            EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, "
                                       "Descuento, Costo) VALUES (?, ?, 1, 1, 0, 12, ?, 0, 8)"),
                        {linea++, v, monto});
        }
    }
    void TearDown() override
    {
        GuardarRegistro(QStringLiteral("Company"), QString(), 1);
        TiendaReportes::TearDown();
    }

    /// The texts the grid shows, row by row, in its visible columns.
    static QVector<QStringList> celdas(const QTableView& g)
    {
        QVector<QStringList> r;
        const QAbstractItemModel* m = g.model();
        const QHeaderView* h = g.horizontalHeader();
        for (int f = 0; f < m->rowCount(); ++f) {
            if (g.isRowHidden(f)) continue;
            QStringList fila;
            for (int v = 0; v < h->count(); ++v) {
                const int c = h->logicalIndex(v);
                if (g.isColumnHidden(c)) continue;
                const QModelIndex i = m->index(f, c);
                const auto* d = qobject_cast<const QStyledItemDelegate*>(g.itemDelegateForIndex(i));
                fila << (d ? d->displayText(i.data(), QLocale::c()) : i.data().toString());
            }
            r << fila;
        }
        return r;
    }
    /// Whether `parte` stands in `texto` as words of its own (not the start of a cut value).
    static bool comoPalabras(const QString& texto, const QString& parte)
    {
        const QRegularExpression e(QStringLiteral("(^|\\s)") + QRegularExpression::escape(parte.simplified()) + QStringLiteral("(\\s|$)"));
        return e.match(texto).hasMatch();
    }

    QTemporaryDir dir;
    prueba::DialogosGuion guion;
};
ZELBO_INSTANCIAR_BD(ReporteImpreso);

TEST_P(ReporteImpreso, CadaValorEnteroEnElPdf)
{
    frmReportes f;
    f.show();
    f.Check3->setChecked(false); // straight to the preview, on the page the report asks for
    int impresos = 0;
    const PreferenciasReportes p = PreferenciasReportes::actuales();
    for (const QString& categoria : prueba::opciones(f.cmbTipoR)) {
        prueba::elegir(f.cmbTipoR, categoria);
        for (const QString& titulo : prueba::opciones(f.cmbReportes)) {
            SCOPED_TRACE((categoria + QStringLiteral(" / ") + titulo).toStdString());
            prueba::elegir(f.cmbReportes, titulo);
            f.dtpFecha1->setDate(QDate(2024, 3, 1));
            f.dtpFecha2->setDate(QDate(2024, 3, 31));
            QTest::keyClick(&f, Qt::Key_F10);
            guion.mensajes.clear();
            if (!f.dgrRpt->isVisible() || !f.btnPrint->isEnabled()) continue;
            const QVector<QStringList> grid = celdas(*f.dgrRpt);
            const QString pdf = dir.filePath(QStringLiteral("r%1.pdf").arg(impresos++));
            int paginas = 0;
            guion.alAbrir(prueba::menuAcciones(QStringLiteral("Imprimir")));
            guion.alAbrir([&](QDialog& d) { return prueba::ImprimirVistaPrevia(d, pdf, paginas); });
            QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
            ASSERT_GE(paginas, 1);
            const QString texto = prueba::TextoPdf(pdf);
            ASSERT_FALSE(texto.isEmpty());
            for (const QStringList& fila : grid)
                for (const QString& celda : fila) {
                    if (celda.trimmed().isEmpty()) continue;
                    if (TextoEntero(celda)) {
                        EXPECT_TRUE(comoPalabras(texto, celda)) << celda.toStdString() << " en\n" << texto.toStdString();
                        continue;
                    }
                    // A text column wraps at its blanks: each word is there.
                    for (const QString& palabra : celda.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                        if (palabra.size() > 12) continue;
                        EXPECT_TRUE(comoPalabras(texto, palabra)) << palabra.toStdString() << " de " << celda.toStdString();
                    }
                }
            for (QLabel* total : {f.lblTot[0], f.lblTot[1]}) {
                if (total->isHidden()) continue;
                EXPECT_TRUE(comoPalabras(texto, total->text())) << total->text().toStdString();
            }
        }
    }
    EXPECT_GT(impresos, 20);
}

// The kinds of text a column keeps whole, and the ones it may wrap.
TEST(AjusteColumnas, TextosEnteros)
{
    for (const char* s : {"Q 1,234,567.89", "Q -5.00", "-12", "12.5%", "Q 250.00 (35.71%)", "05/03/2024", "2024-03-05", "01-mar-2024",
                          "14:30", "05/03/2024 14:30:00", "US$ 3.10", "1,000"})
        EXPECT_TRUE(TextoEntero(QString::fromUtf8(s))) << s;
    for (const char* s : {"CONSUMIDOR FINAL", "Agua sixpack", "Calle 5 y 6", "A1-6"}) EXPECT_FALSE(TextoEntero(QString::fromUtf8(s))) << s;
}

// A grid whose amounts are too wide for the page at the body's size takes a smaller font, each
// amount still whole in its column; a long text wraps within its column; below the floor only
// where the amounts alone need it.
TEST(AjusteColumnas, LetraMenorYTextoPartido)
{
    QImage hoja(10, 10, QImage::Format_RGB32);
    QFont base;
    base.setPointSizeF(10);
    const QString monto = QStringLiteral("Q 1,234,567.89");
    const QString texto = QStringLiteral("CONSUMIDOR FINAL DE LA TIENDA CENTRAL");
    for (const int montos : {4, 10, 20}) {
        SCOPED_TRACE(montos);
        QStringList titulos{QStringLiteral("Cliente")};
        QStringList fila{texto};
        for (int i = 0; i < montos; ++i) {
            titulos << QStringLiteral("Monto %1").arg(i);
            fila << monto;
        }
        const qreal ancho = QFontMetricsF(base, &hoja).horizontalAdvance(monto) * 8;
        const AjusteColumnas a = AjustarColumnas(titulos, {fila}, base, &hoja, ancho, 6);
        ASSERT_EQ(a.anchos.size(), montos + 1);
        EXPECT_TRUE(a.cabe);
        qreal total = 0;
        for (qreal w : a.anchos) total += w;
        EXPECT_LE(total, ancho + 0.5);
        const QFontMetricsF m(a.cuerpo, &hoja);
        for (int c = 1; c <= montos; ++c) {
            EXPECT_TRUE(a.enteras[c]);
            EXPECT_GE(a.anchos[c] - 2 * a.margen, m.horizontalAdvance(monto) - 0.01);
        }
        EXPECT_FALSE(a.enteras[0]);
        EXPECT_EQ(a.cuerpo.pointSizeF() < 10, montos >= 10);
        EXPECT_EQ(a.cuerpo.pointSizeF() < 6, montos >= 20);
        const QStringList lineas = PartirTexto(texto, a.cuerpo, &hoja, a.anchos[0] - 2 * a.margen);
        EXPECT_EQ(lineas.join(QLatin1Char(' ')), texto);
        for (const QString& l : lineas) EXPECT_LE(m.horizontalAdvance(l), a.anchos[0] - 2 * a.margen + 0.5) << l.toStdString();
    }
}

} // namespace
