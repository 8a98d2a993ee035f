// The transfer and production screens driven as a user drives them, offscreen: a serial-tracked
// product in two lots transferred with its serials, shown again and printed, a service order's
// parts sent to its workshop, a failed posting that leaves the screen as typed (a lot sold out
// at another station among them), a production.

#include "TraspasosPrueba.h"

#include "core/Avisos.h"
#include "core/Registro.h"
#include "posting/Reintento.h"
#include "shell/PantallasMenu.h"
#include "stock/PantallasTraspasos.h"
#include "stock/frmProduccion.h"
#include "stock/frmTraspasos.h"
#include "support/DialogosGuion.h"
#include "support/OtraEstacion.h"
#include "support/PrimeraImpresion.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::traspasos;

namespace {

// Fixture for the transfer and production screens: it runs them against the test database with the
// registry redirected to a private file, dialog answers scripted through `guion` and printing
// replaced by a hook that only records. Tests drive widgets with key clicks and then read both the
// grid and the tables, so a check covers what the user sees and what was stored. An answer has to
// be queued before the key that raises its dialog.
class PantallaTraspasos : public PruebaTraspasos {
protected:
    void SetUp() override
    {
        // The base fixture goes first because everything below needs its setup. A fatal failure or
        // a skip there does not return from this function by itself, hence the explicit check.
        PruebaTraspasos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The current registry path is read before the redirect; taken afterwards, it would name
        // the temporary file and TearDown would have nothing real to restore. The private file
        // keeps origins, destinations and layouts remembered by one test from reaching the next.
        anterior_ = Registro::archivoActual();
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        RegistrarPantallasTraspasos();
        // Stands in for the printer: it notes mode, widget name and bare file name, as in
        // "1|frmTraspasos|traspaso.qib", and returns 0. It captures `this`, so TearDown has to
        // unregister it before the fixture goes away.
        RegistrarImprimirPlantilla([this](int modo, QWidget* w, QString& archivo, int, int, QString&, const QString&, QString&) {
            impresos << QStringLiteral("%1|%2|%3").arg(modo).arg(w->objectName(), QFileInfo(archivo).fileName());
            return 0;
        });
    }
    void TearDown() override
    {
        // The hooks are global and may hold references to the fixture or to locals of the finished
        // test, so they are emptied before anything else is torn down.
        RegistrarBuscarEnLista({});
        RegistrarImprimirPlantilla({});
        existencias::RegistrarCapturaSeries({});
        // Deleting one window can destroy another in the same list. QPointer turns null when that
        // happens, and deleting null does nothing, so no window is deleted twice. Windows with a
        // parent are left to that parent, and menus are passed over.
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent() && !w->inherits("QMenu")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        // The registry goes back only after the screens are destroyed, so anything a screen writes
        // while closing still lands in the temporary file.
        Registro::usarArchivo(anterior_);
        PreferenciasPorOmision();
        PruebaTraspasos::TearDown();
    }
    /// The transfer screen from the menu, from "Bodega" to "Sala", products taken by code.
    static frmTraspasos* abrirDeBodegaASala()
    {
        // The remembered choices are written before the screen opens, since it takes them from the
        // registry when it loads. Ids 2 and 1 are the points of sale shown as "Bodega" and "Sala".
        GuardarRegistro(QStringLiteral("Origen"), QStringLiteral("2"), 3, QStringLiteral("Traspasos"));
        GuardarRegistro(QStringLiteral("Destino"), QStringLiteral("1"), 3, QStringLiteral("Traspasos"));
        GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Traspasos"));
        // Gives null when the screen cannot be opened or is of another class, so callers assert
        // the pointer before using it. The screen stays alive after the call: TearDown deletes it
        // unless the test does so earlier.
        if (!AbrirPantalla(QStringLiteral("frmTraspasos"), Apertura::Frente)) return nullptr;
        return qobject_cast<frmTraspasos*>(CargarPantalla(QStringLiteral("frmTraspasos")));
    }
    static void asentar()
    {
        // The second round handles events posted during the first. Deferred deletions need their
        // own call, because processEvents does not deliver them when no event loop is running;
        // without it, closed cell editors would linger.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList columna(ModeloLineas* m, int c)
    {
        // Collects one column as text in row order. Comparing the whole list also checks the
        // number and order of the rows, so an extra or missing line fails the test.
        QStringList r;
        for (const LineaGrid& l : m->lineas()) r << l.celdas[c];
        return r;
    }
    /// Product "A" by its code, then `cantidad` typed into its quantity cell, as a user enters a line.
    static ModeloLineas* lineaDeA(frmTraspasos* f, Qt::Key cantidad)
    {
        // Works on row 0, so the grid must be empty beforehand. The single key both opens the cell
        // editor and becomes its content, which limits the quantity to one digit; Return commits
        // it and `asentar` lets the editor go before the caller looks at the model.
        f->txtProducto->setFocus();
        QTest::keyClicks(f->txtProducto, QStringLiteral("A"));
        QTest::keyClick(f->txtProducto, Qt::Key_Return);
        ModeloLineas* m = f->mshMovPVenta->modelo();
        f->mshMovPVenta->setCurrentIndex(m->index(0, col::Cantidad));
        f->mshMovPVenta->setFocus();
        QTest::keyClick(f->mshMovPVenta, cantidad);
        QTest::keyClick(f->mshMovPVenta->editorAbierto(), Qt::Key_Return);
        asentar();
        return m;
    }
    /// A layout whose description column takes twelve Courier characters.
    QString plantilla()
    {
        // Builds a one-element layout bound to the `mshMovPVenta` grid and saves it in the
        // temporary directory. With twelve characters per row, "Sierra con serie" (16) breaks into
        // "Sierra con" and "serie", and two serials such as "S/ S-1   S/ S-2" (15) cannot share a
        // row.
        plantilla::Plantilla p;
        p.encabezado = plantilla::CrearLinea({QStringLiteral("800"), QStringLiteral("400")});
        p.elementos.push_back(plantilla::CrearLinea(
            {QStringLiteral("Descripción"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("Courier New"), QStringLiteral("10"),
             QStringLiteral("60"), QStringLiteral("0"), QString(), QStringLiteral("0000")},
            {QStringLiteral("2"), QStringLiteral("2"), QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("mshMovPVenta"),
             QString(), QString(), QString(), QStringLiteral("96")}));
        const QString ruta = dir_.filePath(QStringLiteral("traspaso.qib"));
        // EXPECT rather than ASSERT, because the fatal macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(plantilla::Escribir(ruta, p));
        return ruta;
    }

    // Holds the queued answers and the messages shown. `mensajes` accumulates through a test, so
    // the second dialog is read at index 1 unless the list is cleared in between.
    DialogosGuion guion;
    QTemporaryDir dir_;
    QString anterior_;
    QStringList impresos;
};

// Follows one transfer through its whole life on a single screen: entry, refusal, posting,
// clearing, reloading from the list and printing. The steps depend on each other, as the reload
// looks up the movement that the posting created.
TEST_P(PantallaTraspasos, TraspasoConSeriesRecargaEImpresion)
{
    blLotes = true;
    blNumerosDeSerie = true;
    blDescripcionPS = true;
    stEtiquetaNSerie = QStringLiteral("S/");
    // The serial product sits in two lots at the warehouse.
    EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdProducto = 5"));
    // Two units in lot 2 and one in lot 3 make three, the same as the number of serials supplied
    // below.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) VALUES "
                               "(2, 5, 2, 2, 'E2', 0), (2, 5, 3, 1, 'E3', 0)"));
    // Replaces the serial capture dialog with one that already holds S-1, S-2 and S-3 for product
    // 5. Their count has to match the quantities finally entered, 1 + 2.
    existencias::RegistrarCapturaSeries([](QWidget*) {
        auto c = std::make_unique<CapturaPrueba>();
        for (const char* s : {"S-1", "S-2", "S-3"}) {
            series::FilaSerie f;
            f.IdProducto = 5;
            f.NSerie = QString::fromLatin1(s);
            c->filas.append(f);
        }
        return c;
    });
    auto* f = abrirDeBodegaASala();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtMotivo->text(), QStringLiteral("Traspaso de Bodega a Sala"));
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("5"));

    // The code gives one line per lot, the earliest expiry first; the origin locks.
    f->txtProducto->setFocus();
    QTest::keyClicks(f->txtProducto, QStringLiteral("S"));
    QTest::keyClick(f->txtProducto, Qt::Key_Return);
    ModeloLineas* m = f->mshMovPVenta->modelo();
    EXPECT_EQ(columna(m, col::IdLote), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(columna(m, col::Lote), (QStringList{QStringLiteral("L3"), QStringLiteral("L2")}));
    EXPECT_FALSE(f->dcbOrigen->isEnabled());
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("200.00"));

    // More than the origin holds is refused; 2 of lot L2 is taken.
    f->mshMovPVenta->setCurrentIndex(m->index(1, col::Cantidad));
    f->mshMovPVenta->setFocus();
    // Typing 4 against the 2 units of lot 2 raises a dialog, so its answer is queued before the
    // keys are sent. The cell is selected again afterwards and takes 2, exactly what the lot
    // holds, which shows that the limit itself is allowed.
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f->mshMovPVenta, Qt::Key_4);
    QTest::keyClick(f->mshMovPVenta->editorAbierto(), Qt::Key_Return);
    asentar();
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No hay suficiente existencia. "));
    f->mshMovPVenta->setCurrentIndex(m->index(1, col::Cantidad));
    f->mshMovPVenta->setFocus();
    QTest::keyClick(f->mshMovPVenta, Qt::Key_2);
    QTest::keyClick(f->mshMovPVenta->editorAbierto(), Qt::Key_Return);
    asentar();
    EXPECT_EQ(columna(m, col::Cantidad), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Traspaso realizado con éxito."));
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    // Each lot arrives at point of sale 1 with its quantity and location, for example "1|2|2|E2"
    // for lot 2. The origin's rows remain with a stock of 0 instead of being removed.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, IdLote, Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdProducto = 5 "
                                   "ORDER BY IdPVenta, IdLote")),
              (QStringList{QStringLiteral("1|2|2|E2"), QStringLiteral("1|3|1|E3"), QStringLiteral("2|2|0|E2"), QStringLiteral("2|3|0|E3")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT NSerie, IdPVenta, Estado FROM NSerie ORDER BY NSerie")),
              (QStringList{QStringLiteral("S-1|1|1"), QStringLiteral("S-2|1|1"), QStringLiteral("S-3|1|1")}));
    // The transfer writes two movements, TipoM 2 for the origin and 1 for the destination, and
    // each carries all three serials.
    EXPECT_EQ(filas(QStringLiteral("SELECT m.TipoM, l.Estado, COUNT(*) FROM MovPVNSerie l JOIN DetalleMovPVenta d ON d.IdDetMovPV = l.IdDetMovPV "
                                   "JOIN MovPVenta m ON m.IdMovPV = d.IdMovPV GROUP BY m.TipoM, l.Estado ORDER BY m.TipoM")),
              (QStringList{QStringLiteral("1|1|3"), QStringLiteral("2|104|3")}));
    // The serials are listed under the product's lines for printing.
    EXPECT_EQ(columna(m, col::Descripcion), (QStringList{QStringLiteral("Sierra"), QStringLiteral("Sierra"), QStringLiteral("S/ S-1   S/ S-2   S/ S-3")}));
    const int idMovPVDestino = uno(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE TipoM = 1")).toInt();

    // Shown again through the list of earlier transfers, with its serials, wrapped for the layout.
    const QString quib = plantilla();
    // The layout is remembered before the transfer is shown again, because its column width
    // decides how the descriptions are wrapped during that load.
    GuardarRegistro(QStringLiteral("Quib"), quib, 3, QStringLiteral("Traspasos\\Traspaso"));
    QList<quint8> listas;
    // Plays the user picking a transfer from the list: it hands back the destination's movement
    // id, the extra ids and the number shown. `listas` records the list type, which proves that
    // the list was opened exactly once.
    RegistrarBuscarEnLista([&](quint8 tipo, const QString& texto, int& id) {
        listas << tipo;
        EXPECT_EQ(texto, QStringLiteral("Traspasos~2"));
        id = idMovPVDestino;
        lnIdsExtra = {2, 1};
        return QStringLiteral("5");
    });
    // Ctrl+Z readies the screen for a new transfer, which enables the accept button again; the
    // shortcut after it opens the list. Loading a stored transfer has to disable the button once
    // more.
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    QTest::keyClick(f, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(listas, QList<quint8>{43});
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("5"));
    EXPECT_EQ(f->txtMotivo->text(), QStringLiteral("Traspaso de Bodega"));
    // Each product line is followed by its wrapped long description, and the serials appear once,
    // one per row, under the first line.
    EXPECT_EQ(columna(m, col::Descripcion), (QStringList{QStringLiteral("Sierra"), QStringLiteral("Sierra con"), QStringLiteral("serie"),
                                                         QStringLiteral("S/ S-1"), QStringLiteral("S/ S-2"), QStringLiteral("S/ S-3"),
                                                         QStringLiteral("Sierra"), QStringLiteral("Sierra con"), QStringLiteral("serie")}));
    // Only the first row of each product line has a quantity: 1 at row 0, five blank rows for text
    // and serials, then 2 at row 6.
    EXPECT_EQ(columna(m, col::Cantidad).mid(0, 7),
              (QStringList{QStringLiteral("1"), QString(), QString(), QString(), QString(), QString(), QStringLiteral("2")}));
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    QTest::keyClick(f, Qt::Key_F10); // nothing: a shown transfer is not posted again
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("1"));
    f->btnPrint->click();
    EXPECT_EQ(impresos, QStringList{QStringLiteral("1|frmTraspasos|traspaso.qib")});
}

// On a new installation a posted transfer prints on the starting layout, with no file chosen:
// its number, motive and lines.
TEST_P(PantallaTraspasos, TraspasoSeImprimeConLaPlantillaInicial)
{
    // Set up before the screen opens, so that the screen finds the installed layout and shows its
    // name in `chkQuib` without any choice being made.
    PrimeraImpresion primera(dir_.path());
    ASSERT_GT(primera.instaladas, 0);
    const QString pdf = primera.pdf(QStringLiteral("Traspasos\\Traspaso"));
    auto* f = abrirDeBodegaASala();
    ASSERT_TRUE(f);
    const QString nombre = PrimeraImpresion::nombre(plantilla::DocumentoInicial::Traspaso);
    EXPECT_EQ(f->chkQuib->text(), nombre);
    for (const char* codigo : {"A", "B"}) {
        f->txtProducto->setFocus();
        QTest::keyClicks(f->txtProducto, QString::fromLatin1(codigo));
        QTest::keyClick(f->txtProducto, Qt::Key_Return);
    }
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Traspaso realizado con éxito."));
    f->btnPrint->click();
    EXPECT_EQ(primera.impresos, QStringList{nombre + QLatin1Char('|')});
    QString texto;
    // The helper returns the expected texts it did not find, so an empty list means that all were
    // printed. The text read from the PDF is added to the failure message.
    EXPECT_EQ(PrimeraImpresion::faltanEnPdf(pdf, {QStringLiteral("Traspaso"), QStringLiteral("Documento: Traspaso"),
                                                  QStringLiteral("Número: 5"), QStringLiteral("Motivo: Traspaso de Bodega a Sala"),
                                                  QStringLiteral("1 Aceite A"), QStringLiteral("1 Bebida B")},
                                            &texto),
              QStringList())
        << texto.toStdString();
    // The count is still the one from posting: printing raised no dialog of its own.
    EXPECT_EQ(guion.mensajes.size(), 1);
}

// Loads a workshop order as a transfer, makes the posting fail by removing its counter row, then
// restores the row and posts from the same screen without retyping anything.
TEST_P(PantallaTraspasos, PiezasDeOrdenYFalloQueNoCongela)
{
    blTaller = true;
    EjecutarSql(QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdVenta, IdMovPV, Fecha, Estado, IdPVenta) "
                               "VALUES (1, 1, 31, 70, 0, 0, ?, 1, 3)"),
                {QDate::currentDate()});
    // Only the first part, 3 of service 2 with state 0, is to be loaded. The second has state 1
    // and must neither appear in the grid nor be touched by the posting.
    EjecutarSql(QStringLiteral("INSERT INTO ServiciosOrdenS (IdOrdenServicio, IdServicio, Cantidad, IdEstado, IdTipo, IdDerivado) VALUES "
                               "(1, 2, 3, 0, 1, 0), (1, 1, 4, 1, 1, 0)"));
    GuardarRegistro(QStringLiteral("Origen"), QStringLiteral("2"), 3, QStringLiteral("Traspasos"));
    GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("31"), 3, QStringLiteral("Traspasos"));
    // Built on the stack instead of through `AbrirPantalla`, so it is destroyed when the test body
    // ends, before TearDown looks for open windows.
    frmTraspasos f;
    f.show();
    // With document type 31 remembered, the screen starts on the type that loads orders. Once the
    // order is loaded that type leaves the combo, the count drops from 2 to 1, and the number
    // shown is the transfer's own, 5.
    ASSERT_EQ(f.dcbDocRg->count(), 2);
    EXPECT_EQ(f.byTipoD, 9);
    RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
        EXPECT_EQ(tipo, 42);
        EXPECT_EQ(texto, QStringLiteral("Traspaso"));
        id = 1;
        return QStringLiteral("Cliente");
    });
    f.btnCargar->click();
    // Three boxes of B spread over its lots (two in L2, one in L3); a part in another state stays out.
    ModeloLineas* m = f.mshMovPVenta->modelo();
    // The 3 boxes ordered become 1 from lot 3 and 2 from lot 2. The destination is taken from the
    // order's point of sale, 3.
    EXPECT_EQ(columna(m, col::Cantidad), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(columna(m, col::IdLote), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(f.dcbDestino->currentData().toInt(), 3);
    EXPECT_EQ(f.dcbDocRg->count(), 1);
    EXPECT_FALSE(f.btnCargar->isEnabled());
    EXPECT_EQ(f.lblCargar->text(), QStringLiteral("Orden de taller 70"));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("5"));

    // The counter row is gone: the posting fails, nothing is kept and the screen stays editable.
    EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 30"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    // No movement may survive the failure; a partial one would leave stock half moved and be
    // repeated by the second attempt.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), QStringLiteral("0"));
    EXPECT_EQ(columna(m, col::Cantidad), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 5, 'Traspaso', 4, 0)"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Traspaso realizado con éxito."));
    // The transferred part leaves the order's list, while the part in state 1 keeps its quantity
    // of 4.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdServicio, Cantidad FROM ServiciosOrdenS ORDER BY IdServicio")), QStringList{QStringLiteral("1|4")});
    // Stock is kept in units while the grid counts boxes: 2 boxes of lot 2 arrive as 24 and 1 box
    // of lot 3 as 12, so a box holds 12.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdPVenta = 3 ORDER BY IdLote")),
              (QStringList{QStringLiteral("2|24"), QStringLiteral("3|12")}));
    // The order now points at the origin's movement, TipoM 2, where it held 0 before.
    EXPECT_EQ(uno(QStringLiteral("SELECT o.IdPVenta, m.TipoM FROM OrdenesServicio o JOIN MovPVenta m ON m.IdMovPV = o.IdMovPV")),
              QStringLiteral("3|2"));
}

// Without a transfer type the screen proposes none (never the workshop order's type, which only
// loads an order) and says which class to create; F10 refuses and stores nothing.
TEST_P(PantallaTraspasos, SinDocumentoDeTraspaso)
{
    blTaller = true;
    EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 30"));
    auto* f = abrirDeBodegaASala();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dcbDocRg->count(), 1);
    EXPECT_EQ(f->dcbDocRg->currentIndex(), -1);
    EXPECT_EQ(f->dcbDocRg->placeholderText(), kSinDocumentoTraspaso);
    // A valid line is entered first, so the refusal can only come from the missing document type
    // and not from an empty grid.
    f->txtProducto->setFocus();
    QTest::keyClicks(f->txtProducto, QStringLiteral("A"));
    QTest::keyClick(f->txtProducto, Qt::Key_Return);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, kSinDocumentoTraspaso);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), QStringLiteral("0"));
}

// Opened with nothing of its own remembered, the screen proposes a transfer type other than the
// one dispatch uses (the dispatch screen's last, or one a dispatched sale carries) and a
// destination other than the origin.
TEST_P(PantallaTraspasos, PropuestaAlAbrir)
{
    // Type 20 has the same TipoD, 4, as the transfer type and a lower id, so a screen that simply
    // took the first match would propose it.
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (20, 1, 'Despacho', 4, 1)"));
    // Two independent signs that type 20 belongs to dispatch: the dispatch screen remembers it, or
    // a movement of that type shares IdMov 900 with a sale.
    const std::function<void()> despachos[] = {
        [] { GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("20"), 3, QStringLiteral("Despacho")); },
        [] {
            EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov) VALUES (1, 900)"));
            EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc) VALUES (1, 900, 1, 20, 1)"));
        },
    };
    for (const auto& despachar : despachos) {
        SCOPED_TRACE(&despachar - despachos);
        despachar();
        ASSERT_TRUE(AbrirPantalla(QStringLiteral("frmTraspasos"), Apertura::Frente));
        auto* f = qobject_cast<frmTraspasos*>(CargarPantalla(QStringLiteral("frmTraspasos")));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->dcbDocRg->currentText(), QStringLiteral("Traspaso"));
        EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("5"));
        EXPECT_EQ(f->dcbOrigen->currentText(), QStringLiteral("Sala"));
        EXPECT_EQ(f->dcbDestino->currentText(), QStringLiteral("Bodega"));
        EXPECT_EQ(f->txtMotivo->text(), QStringLiteral("Traspaso de Sala a Bodega"));
        CerrarPantalla(QStringLiteral("frmTraspasos"));
        // A fresh registry file drops the type remembered in the first pass. Otherwise the second
        // pass could succeed on that memory and would prove nothing about the dispatched sale. The
        // switch comes after the screen is closed.
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro%1.ini").arg(&despachar - despachos)));
    }
}

// A transfer that deadlocks with another station on every try: one message, nothing stored,
// and the screen as typed, to be accepted again once the other station is done.
TEST_P(PantallaTraspasos, InterbloqueoPersistenteDejaLaPantallaComoSeEscribio)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite serialises writers: they never deadlock";
    // The destination gets a row with zero stock because FOR UPDATE needs an existing row to lock;
    // without one the two stations would not contend for it.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 1, 1, 0, '', 0)"));
    auto* f = abrirDeBodegaASala();
    ASSERT_TRUE(f);
    ModeloLineas* m = lineaDeA(f, Qt::Key_3);
    ASSERT_EQ(columna(m, col::Cantidad), QStringList{QStringLiteral("3")});

    guion.responder(Respuesta::Aceptar);
    // The other station locks the destination's row and the origin's row, and clashes as many
    // times as the posting tries, so that no attempt is left to succeed.
    EXPECT_EQ(ChocaOtraEstacion(datos_,
                                QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 1 FOR UPDATE"),
                                QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1 FOR UPDATE"),
                                posteo::kIntentosConflicto, [&] { QTest::keyClick(f, Qt::Key_F10); }),
              "");
    // A single message for all the attempts: the retries themselves stay silent.
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, posteo::kMensajeConflicto);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(columna(m, col::Cantidad), QStringList{QStringLiteral("3")});
    EXPECT_EQ(columna(m, col::Descripcion), QStringList{QStringLiteral("Aceite")});
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("5"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("0"));
    // Stock is still 0 and 10 after the failure. The second F10 moves the 3 units once, giving 3
    // and 7, which also shows that no failed attempt left a partial change.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, Existencia FROM ExistenciaPVenta WHERE IdProducto = 1 ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("1|0"), QStringLiteral("2|10")}));

    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Traspaso realizado con éxito."));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, Existencia FROM ExistenciaPVenta WHERE IdProducto = 1 ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("1|3"), QStringLiteral("2|7")}));
}

// The line of 5 was accepted while the warehouse held 10; another station sells 8 before the
// transfer is accepted: the refusal names what is left, and the screen keeps the line.
TEST_P(PantallaTraspasos, LoteVendidoEntreLaLineaYElGuardado)
{
    auto* f = abrirDeBodegaASala();
    ASSERT_TRUE(f);
    ModeloLineas* m = lineaDeA(f, Qt::Key_5);
    ASSERT_EQ(columna(m, col::Cantidad), QStringList{QStringLiteral("5")});
    {
        // The block ends the other station's life before F10, so the sale is already stored and
        // holds nothing open when the transfer reads the stock: 10 - 8 leaves 2, less than the 5
        // on the line.
        OtraEstacion otra(datos_);
        ASSERT_TRUE(otra.ejecutar(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia - 8 "
                                                 "WHERE IdPVenta = 2 AND IdProducto = 1 AND IdLote = 1")))
            << otra.error;
    }
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto,
              QStringLiteral("Ya no hay existencia suficiente de Aceite en el lote General: el lote tiene ahora 2 y el punto de venta 2."));
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(columna(m, col::Cantidad), QStringList{QStringLiteral("5")});
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), QStringLiteral("0"));
    // Stock stays at the 2 left by the sale; posting the line of 5 would have taken it to -3.
    EXPECT_EQ(uno(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1")), QStringLiteral("2"));
}

// Another station stores transfer No. 5 of a self-numbering type while the screen shows it: F10
// stores No. 6 and says so after the commit. The same number typed is refused, nothing stored.
TEST_P(PantallaTraspasos, NumeroTomadoEntreLaCargaYElGuardado)
{
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NAuto = 1 WHERE IdDocRg = 30"));
    // One way of arriving at number 5 on the screen, with the messages expected in order and the
    // number finally stored.
    struct Caso {
        const char* nombre;
        QString tecleado; ///< typed over the proposal, even its own digits; empty keeps it
        QStringList mensajes;
        QString guardado; ///< "NULL": nothing stored
    };
    const Caso casos[] = {
        {"propuesto", QString(),
         {QStringLiteral("El Traspaso se guardó con el No. 6: el No. 5 ya lo había tomado otro documento."),
          QStringLiteral("Traspaso realizado con éxito.")},
         QStringLiteral("6")},
        {"tecleado", QStringLiteral("5"), {QStringLiteral("El número de documento ya existe.\rLo tiene un movimiento de existencias.")},
         QStringLiteral("NULL")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each pass starts with no movements and the counter back at 5. Stock is not reset, but
        // the first pass moves only 1 of the 10 units, which leaves enough for the second.
        EjecutarSql(QStringLiteral("DELETE FROM MovPVenta"));
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 5 WHERE IdDocRg = 30"));
        auto* f = abrirDeBodegaASala();
        ASSERT_TRUE(f);
        ASSERT_EQ(f->txtDocRg->text(), QStringLiteral("5"));
        lineaDeA(f, Qt::Key_1);
        if (!c.tecleado.isEmpty()) {
            // Typing 5 over the proposed 5 leaves the same text but makes it the user's own
            // number, which must be refused and not silently replaced by 6.
            f->txtDocRg->selectAll();
            QTest::keyClicks(f->txtDocRg, c.tecleado);
        }
        {
            OtraEstacion otra(datos_);
            // Id 900 marks the other station's movement, so the query further down can leave it
            // out and see only what this screen stored.
            ASSERT_TRUE(otra.ejecutar(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                                     "VALUES (900, 900, 2, 30, 5, '2026-03-01', 'Otra estación', 2, 1)")))
                << otra.error;
            ASSERT_TRUE(otra.ejecutar(QStringLiteral("UPDATE DocumentosRg SET NDoc = 6 WHERE IdDocRg = 30"))) << otra.error;
        }
        // Cleared so that the whole list can be compared with this case's messages. One answer is
        // queued per expected dialog: two when the number is proposed, one when it is typed.
        guion.mensajes.clear();
        for (int i = 0; i < c.mensajes.size(); ++i) guion.responder(Respuesta::Aceptar);
        QTest::keyClick(f, Qt::Key_F10);
        QStringList textos;
        for (const MensajeMostrado& m : guion.mensajes) textos << m.texto;
        EXPECT_EQ(textos, c.mensajes);
        // MIN over no rows yields SQL NULL, which `uno` gives as the text "NULL"; that is how the
        // refused case shows that nothing was stored.
        EXPECT_EQ(uno(QStringLiteral("SELECT MIN(NDoc) FROM MovPVenta WHERE IdMovPV <> 900")), c.guardado);
        if (c.guardado != QStringLiteral("NULL")) {
            EXPECT_EQ(f->txtDocRg->text(), c.guardado);
        }
        // The screen is destroyed so that the next pass opens a new one, which reads the reset
        // counter and starts with an empty grid.
        delete f;
        asentar();
    }
}

// Production takes components from the origin and puts a different, finished product into the
// destination. Its choices are remembered under a registry section of its own, "Producción".
TEST_P(PantallaTraspasos, Produccion)
{
    GuardarRegistro(QStringLiteral("Origen"), QStringLiteral("2"), 3, QStringLiteral("Producción"));
    GuardarRegistro(QStringLiteral("Destino"), QStringLiteral("1"), 3, QStringLiteral("Producción"));
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Producción"));
    ASSERT_TRUE(AbrirPantalla(QStringLiteral("frmProduccion"), Apertura::Frente));
    auto* f = qobject_cast<frmProduccion*>(CargarPantalla(QStringLiteral("frmProduccion")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtMotivo->text(), QStringLiteral("Traspaso (Producción) a Sala"));
    // Product A is entered twice, one unit each time, so the total is 2.
    for (const char* codigo : {"A", "A"}) {
        f->txtProducto->setFocus();
        QTest::keyClicks(f->txtProducto, QString::fromLatin1(codigo));
        QTest::keyClick(f->txtProducto, Qt::Key_Return);
    }
    EXPECT_EQ(f->txtCantTotal->text(), QStringLiteral("2"));
    // No finished product yet: refused.
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("REX MADRE?"));
    RegistrarBuscarEnLista([](quint8 tipo, const QString&, int& id) {
        EXPECT_EQ(tipo, 2);
        id = 6;
        return QStringLiteral("Fertilizante");
    });
    f->txtProdFinal->setFocus();
    QTest::keyClick(f->txtProdFinal, Qt::Key_Return);
    EXPECT_EQ(f->lnIdProductoFinal, 6);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Traspaso realizado con éxito."));
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    // The 2 units of A leave the origin, 10 down to 8, and 2 units of product 6 appear at the
    // destination. Product 1 has no row there, since the component itself is not transferred.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, IdProducto, Existencia FROM ExistenciaPVenta WHERE IdProducto IN (1, 6) ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("1|6|2"), QStringLiteral("2|1|8")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringLiteral("Traspaso a Sala por Traspaso (Producción) a Sala"));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 32")), QStringLiteral("9"));
}

// Runs the suite once per configured database. A TEST_P suite has no parameters until it is
// instantiated, so without this line none of the tests above would run.
ZELBO_INSTANCIAR_BD(PantallaTraspasos);

} // namespace
