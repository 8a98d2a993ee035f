// The capture dialog as a stock-moving screen drives it: opened through the entry point over the
// screen's line grid, typed through its cells and keys, and stored by the stock posting.

#include "catalog/RegistroSeries.h"
#include "catalog/frmNSerie.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/CapturaSeries.h"
#include "posting/Reintento.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zelbo;

namespace {

// Runs a serial-number capture from the screen's grid to the rows of the NSerie table. Each test
// builds a grid with one line, loads a capture over it through cargar, queues what the user does
// in the dialog and then calls Mostrar, which plays that script. Two of the tests go on to post
// the movement with postear, failing one attempt on purpose, and compare the whole table through
// guardadas. The script has to be queued before Mostrar, and the capture has to be accepted before
// it is posted.
constexpr int kBodega = 1;

/// A movement screen: quantity in column 0, product in 4, presentation in 11.
class PantallaMovimiento : public QWidget {
public:
    PantallaMovimiento()
    {
        setObjectName(QStringLiteral("frmIngresos"));
        grid = new QTableWidget(0, 12, this);
        // cargar looks the grid up by this object name through NombreControl, so the two strings
        // have to stay equal.
        grid->setObjectName(QStringLiteral("mshMovPVenta"));
    }
    void linea(double cantidad, int producto, int derivado = 0)
    {
        // The row count before the insert is the index of the new last row, so lines keep the
        // order in which they were added.
        const int f = grid->rowCount();
        grid->insertRow(f);
        grid->setItem(f, 0, new QTableWidgetItem(QString::number(cantidad)));
        grid->setItem(f, 4, new QTableWidgetItem(QString::number(producto)));
        grid->setItem(f, 11, new QTableWidgetItem(QString::number(derivado)));
    }
    QTableWidget* grid;
};

// Gives the line edit open on the current cell, or null when that cell has no widget or one of
// another type. Moving to another cell changes the answer, so callers ask again after each key
// that moves instead of keeping the pointer.
QLineEdit* editorActual(frmNSerie& d)
{
    return qobject_cast<QLineEdit*>(d.dgrNSerie()->indexWidget(d.dgrNSerie()->currentIndex()));
}

/// Types a first and a last serial into the current row, as the user does: text, Tab, text, Enter.
void escribirRango(frmNSerie& d, const QString& inicio, const QString& fin)
{
    QLineEdit* e = editorActual(d);
    // ASSERT_TRUE leaves this function but not its caller: after a failure here the dialog script
    // still goes on to its accept key or click, and later checks may fail as a consequence.
    ASSERT_TRUE(e) << "no editor open on the current cell";
    QTest::keyClicks(e, inicio);
    QTest::keyClick(e, Qt::Key_Tab);
    // Tab has moved the current cell to the last-serial column, so the editor is fetched again;
    // the old pointer belongs to the first-serial cell.
    e = editorActual(d);
    ASSERT_TRUE(e);
    EXPECT_EQ(d.dgrNSerie()->currentIndex().column(), ModeloSeries::ColNSerieFin);
    QTest::keyClicks(e, fin);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid commits an Enter once the editor has seen it
}

// Writes each stored row as first..last:state, for example "A0001..A0010:1"; a serial without an
// end shows nothing after the dots, as in "B01..:1". Sorting by id lets the tests compare rows in
// a fixed order, with the pieces of a cut range after the range itself.
std::vector<std::string> guardadas()
{
    std::vector<std::string> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NSerie, NSerieFin, Estado FROM NSerie ORDER BY IdNSerie"));
    while (q.next())
        r.push_back(QStringLiteral("%1..%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()).toStdString());
    return r;
}

// Fixture with one point of sale, one product and serial numbers switched on. The static helpers
// hold the steps the tests share: loading a capture, scripting an issue and posting it.
class DialogoSeries : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that method alone, so it is
        // checked here before any SQL runs on a schema that may not be ready.
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        blNumerosDeSerie = true;
        RegistrarSeriesLotes();
        // The first value is the id that kBodega names; cargar and postear both use it, so the row
        // and the constant have to change together.
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
        // Product id 10 is written out again in postear and in the linea calls of the tests, where
        // it is the second argument.
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                                   "VALUES (10, 1, 'T1', 'Teléfono', 100, 1, 1, '2')"));
    }
    void TearDown() override
    {
        // The flag is a global that outlives the test, so it is switched off again for suites that
        // run later in the same process.
        blNumerosDeSerie = false;
        PruebaEsquema::TearDown();
    }
    /// Loads the capture over the screen's grid with the movement's state.
    static void cargar(existencias::CapturaSeries& c, PantallaMovimiento& pantalla, int estado)
    {
        // The capture is given the address of the screen. The tests declare the screen before the
        // capture, so the capture is destroyed first and the address stays valid for its whole
        // life.
        c.Formulario = &pantalla;
        c.NombreControl = QStringLiteral("mshMovPVenta");
        c.colIdProducto = 4;
        c.colIdDerivado = 11;
        // The grid fills no type column, so there is no index to give here.
        c.colIdTipo = -1;
        c.Estado = estado;
        c.IdPVenta = kBodega;
        // Comes last because it takes no arguments and depends on the fields set above. Calling
        // cargar again on the same capture brings back what was typed, which the retry and cancel
        // tests rely on.
        c.CargarProductos();
    }
    /// The capture over `salida`, the range A0004..A0006 typed into it and accepted.
    static std::unique_ptr<existencias::CapturaSeries> capturarSalida(prueba::DialogosGuion& guion, PantallaMovimiento& salida)
    {
        std::unique_ptr<existencias::CapturaSeries> captura = existencias::CrearCapturaSeries(&salida);
        cargar(*captura, salida, 104);
        guion.alAbrir([](QDialog& dlg) {
            // The cast is unchecked, so the scripts have to be queued in the order in which the
            // dialogs open; a script run on another kind of dialog would be undefined behaviour.
            auto& d = static_cast<frmNSerie&>(dlg);
            d.show();
            escribirRango(d, QStringLiteral("A0004"), QStringLiteral("A0006"));
            QTest::keyClick(&d, Qt::Key_F10);
            return d.result();
        });
        captura->Mostrar();
        return captura;
    }
    /// One posting of the screen's line: in (tipoM 1) or out (2), the serials stored by Terminar.
    static void postear(existencias::CapturaSeries& c, int tipoM, double cantidad, bool fallar = false,
                        const QString& numeroFallo = QStringLiteral("-1"))
    {
        // The posting lives as long as this call, so each attempt starts with a new one. The ids
        // chain the steps: the movement id opens the header, and the header id goes into the line
        // and into Terminar.
        existencias::PosteoExistencias p;
        const int idMov = p.AbrirMovimiento(QStringLiteral("4"), QStringLiteral("Prueba"));
        const int mpv = p.AbrirEncabezado(idMov, kBodega, tipoM, 1, 7, QDate(2024, 3, 1), QStringLiteral("Prueba"));
        if (tipoM == 1) {
            existencias::LineaIngreso l;
            l.idMovPV = mpv;
            l.idProducto = 10;
            l.cantidad = cantidad;
            l.idLote = 1;
            p.Ingresar(l);
        } else {
            existencias::LineaEgreso l;
            l.idMovPV = mpv;
            l.idProducto = 10;
            l.cantidad = cantidad;
            p.EgresarDeLote(l);
        }
        p.Terminar(mpv, 1, 7, &c);
        // Thrown after Terminar has stored the serials and before Confirmar, so the posting is
        // destroyed unconfirmed. The tests then expect the table to look as it did before the
        // attempt.
        if (fallar) throw ErrorBaseDatos(numeroFallo, QStringLiteral("falla forzada"));
        p.Confirmar();
    }
};

TEST_P(DialogoSeries, RangoEscritoGuardadoYCortadoPorLaSalida)
{
    prueba::DialogosGuion guion;
    PantallaMovimiento pantalla;
    pantalla.linea(10, 10);

    std::unique_ptr<existencias::CapturaSeries> entrada = existencias::CrearCapturaSeries(&pantalla);
    ASSERT_TRUE(entrada);
    cargar(*entrada, pantalla, 1);
    ASSERT_TRUE(entrada->CargarProd);
    guion.alAbrir([](QDialog& dlg) {
        auto& d = static_cast<frmNSerie&>(dlg);
        d.show();
        // The dialog opens with one row per unit: a quantity of 10 gives ten rows.
        EXPECT_EQ(d.dgrNSerie()->model()->rowCount(), 10);
        escribirRango(d, QStringLiteral("A0001"), QStringLiteral("A0010"));
        EXPECT_EQ(d.dgrNSerie()->model()->rowCount(), 1); // the range took the other nine units
        QTest::mouseClick(d.btnAceptar(), Qt::LeftButton);
        return d.result();
    });
    entrada->Mostrar();
    EXPECT_FALSE(entrada->Cancelo);
    postear(*entrada, 1, 10);
    entrada->Descargar();
    EXPECT_EQ(guardadas(), (std::vector<std::string>{"A0001..A0010:1"}));

    // The issue of three serials; its posting fails after the serials were stored.
    PantallaMovimiento salida;
    salida.linea(3, 10);
    std::unique_ptr<existencias::CapturaSeries> captura = capturarSalida(guion, salida);
    ASSERT_FALSE(captura->Cancelo);
    EXPECT_THROW(postear(*captura, 2, 3, true), ErrorBaseDatos);
    // Had the failed issue left anything behind, the range would show state 0 here and its pieces
    // would follow it.
    EXPECT_EQ(guardadas(), (std::vector<std::string>{"A0001..A0010:1"})); // the range stays whole

    // Tried again: the typed range comes back, is checked again and the range is cut.
    cargar(*captura, salida, 104);
    guion.alAbrir([](QDialog& dlg) {
        auto& d = static_cast<frmNSerie&>(dlg);
        d.show();
        // One row stands for all three units, because the remembered range A0004..A0006 covers
        // them; F10 can then accept without any typing.
        EXPECT_EQ(d.modelo()->filas().size(), 1);
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    captura->Mostrar();
    ASSERT_FALSE(captura->Cancelo);
    postear(*captura, 2, 3);
    // Taking A0004..A0006 out of A0001..A0010 leaves A0001..A0003 and A0007..A0010 in state 1. The
    // original row is kept with state 0, and the issued range gets its own row with the movement's
    // state, 104.
    EXPECT_EQ(guardadas(), (std::vector<std::string>{"A0001..A0010:0", "A0001..A0003:1", "A0007..A0010:1", "A0004..A0006:104"}));
    const auto series = captura->Series();
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series[0].NSerie, QStringLiteral("A0004"));
}

TEST_P(DialogoSeries, RechazoMenuDeAccionesYCancelar)
{
    prueba::DialogosGuion guion;
    // Puts B01 in stock at the same point before the capture, so that typing it again as an entry
    // is a duplicate.
    EjecutarSql(QStringLiteral("INSERT INTO NSerie VALUES (1, 10, 0, 0, 1, 'B01', '', 1)"));
    PantallaMovimiento pantalla;
    pantalla.linea(2, 10);
    std::unique_ptr<existencias::CapturaSeries> c = existencias::CrearCapturaSeries(&pantalla);
    cargar(*c, pantalla, 1);
    c->IdMovPVBD = 0;
    // Queued ahead of the dialog script because the refusal message appears while that script is
    // still running.
    guion.responder(Respuesta::Aceptar);
    guion.alAbrir([](QDialog& dlg) {
        auto& d = static_cast<frmNSerie&>(dlg);
        d.show();
        QTest::keyClicks(editorActual(d), QStringLiteral("B01"));
        QTest::keyClick(editorActual(d), Qt::Key_Down);
        QTest::keyClicks(editorActual(d), QStringLiteral("B02"));
        QTest::keyClick(&d, Qt::Key_F10); // B01 is in stock already: refused, the dialog stays
        EXPECT_EQ(d.dgrNSerie()->currentIndex().row(), 0);
        EXPECT_TRUE(editorActual(d));
        return d.result();
    });
    guion.alAbrir([](QDialog& dlg) { // Esc, then "Cancelar" in the action menu
        auto& d = static_cast<frmNSerie&>(dlg);
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    // Runs nested inside the previous script: the Esc sent there opens this menu, so it has to be
    // queued right after it.
    guion.alAbrir([](QDialog& dlg) {
        auto& m = static_cast<frmMenu&>(dlg);
        m.seleccionar(1);
        QTest::keyClick(&m, Qt::Key_Return);
        return m.result();
    });
    c->Mostrar();
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Número de Serie: \rB01\r ya fue ingresado"));
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("No. Serie"));
    c->Mostrar();
    EXPECT_TRUE(c->Cancelo);

    // Loaded again after the cancel: what was typed comes back.
    cargar(*c, pantalla, 1);
    std::vector<std::string> textos;
    // Both serials are expected, although B01 was refused and the capture was then cancelled:
    // neither event discards the typed text.
    for (const auto& s : c->Series()) textos.push_back(s.NSerie.toStdString());
    EXPECT_EQ(textos, (std::vector<std::string>{"B01", "B02"}));
}

TEST_P(DialogoSeries, UnaVentaOfreceLasSeriesEnExistenciaDelPunto)
{
    prueba::DialogosGuion guion;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (2, 'Tienda', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO NSerie VALUES (1, 10, 0, 0, 1, 'B01', '', 1), (2, 10, 0, 0, 2, 'B02', '', 1), "
                               "(3, 10, 0, 0, 1, 'B03', '', 101), (4, 10, 0, 0, 1, 'C01', 'C09', 1)"));
    PantallaMovimiento pantalla;
    pantalla.linea(1, 10);
    std::unique_ptr<existencias::CapturaSeries> c = existencias::CrearCapturaSeries(&pantalla);
    cargar(*c, pantalla, 101);
    guion.alAbrir([](QDialog& dlg) {
        auto& d = static_cast<frmNSerie&>(dlg);
        d.show();
        QLineEdit* e = editorActual(d);
        // An ASSERT macro returns without a value and would not compile in a lambda that returns
        // int, so the check is an EXPECT and the if below guards the pointers.
        EXPECT_TRUE(e && e->completer());
        if (e && e->completer()) {
            QStringList ofrecidas;
            for (int f = 0; f < e->completer()->model()->rowCount(); ++f) ofrecidas << e->completer()->model()->index(f, 0).data().toString();
            // Of the four stored rows, B02 is at point 2 and B03 already has state 101, so neither
            // is offered. The range C01..C09 is offered by its first serial.
            EXPECT_EQ(ofrecidas, (QStringList{QStringLiteral("B01"), QStringLiteral("C01")}));
        }
        QTest::keyClick(d.btnCancelar(), Qt::Key_Space);
        return d.result();
    });
    c->Mostrar();
    EXPECT_TRUE(c->Cancelo);
}

// An issue the server aborts after its serials were stored runs again from the serials as
// captured: the range is cut once, as if the first try had never run.
TEST_P(DialogoSeries, UnPosteoRepetidoPorUnConflictoParteDeLoCapturado)
{
    prueba::DialogosGuion guion;
    // Stock is written straight into the tables instead of through an entry: the serial range here
    // and the matching ten units of lot 1 below, from which the issue draws its three.
    EjecutarSql(QStringLiteral("INSERT INTO NSerie (IdNSerie, IdProducto, IdDerivado, IdPadre, IdPVenta, NSerie, NSerieFin, Estado) "
                               "VALUES (1, 10, 0, 0, 1, 'A0001', 'A0010', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 10, 1, 10, '', 0)"));
    PantallaMovimiento salida;
    salida.linea(3, 10);
    std::unique_ptr<existencias::CapturaSeries> captura = capturarSalida(guion, salida);
    ASSERT_FALSE(captura->Cancelo);

    int intentos = 0;
    posteo::ReintentarSiChoca(
        [&] {
            ++intentos;
            // Just the first attempt fails. 40P01 is PostgreSQL's code for a detected deadlock, a
            // conflict that is worth running again, unlike the default "-1" used for a plain
            // failure.
            postear(*captura, 2, 3, intentos == 1, QStringLiteral("40P01"));
        },
        captura->Recordar());
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(guardadas(), (std::vector<std::string>{"A0001..A0010:0", "A0001..A0003:1", "A0007..A0010:1", "A0004..A0006:104"}));
}

// TEST_P defines the tests without running them; this instantiation supplies their parameters, and
// a new TEST_P on this fixture is covered by it too.
ZELBO_INSTANCIAR_BD(DialogoSeries);

} // namespace
